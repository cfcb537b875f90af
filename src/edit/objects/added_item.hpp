#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::edit {

// A text box or picture the editor puts on a page. Coordinates are in the page's upright
// display space, so an item stays where the user put it whatever the page's /Rotate.
struct AddedText {
    std::string text;  // UTF-8; a line feed separates paragraphs
    // An embedded font program; none means a standard face.
    std::shared_ptr<const std::vector<std::uint8_t>> font;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double size = 12;
    double r = 0, g = 0, b = 0;  // stored as given, clamped only when drawn
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::uint8_t family = 0;  // 0 Helvetica, 1 Times, 2 Courier; other values draw as Courier
    std::uint8_t align = 0;   // 0 left, 1 centre, 2 right, 3 justified

    bool operator==(const AddedText&) const = default;
};

struct AddedPicture {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double crop_left = 0, crop_bottom = 0, crop_right = 0, crop_top = 0;
    cos::ObjectId image;
    std::uint8_t turns = 0;  // quarter turns counter-clockwise; only the two low bits count
    std::uint8_t flip_h = 0;
    std::uint8_t flip_v = 0;

    bool operator==(const AddedPicture&) const = default;
};

using AddedItem = std::variant<AddedText, AddedPicture>;

// An item read back from a page. The stream id is its identity: changing the item stores the
// new stream under the same id.
struct AddedItemEntry {
    AddedItem item;
    std::uint64_t page_index = 0;
    cos::ObjectId stream;
};

// A copy of the item with another rectangle (x0, y0, x1, y1), what a drag or resize of it
// stores; everything else is kept, a text box's font program shared rather than copied.
AddedItem with_rect(const AddedItem& item, const std::array<double, 4>& rect);

// Family (0 Helvetica, 1 Times, 2 Courier), bold and italic read back from a standard face's
// name: "Times…" and "Courier…" name their families, every other name is Helvetica; "Bold"
// anywhere makes it bold, "Italic" or "Oblique" italic.
struct StandardFontStyle {
    std::uint8_t family = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const StandardFontStyle&) const = default;
};
StandardFontStyle standard_font_style(std::string_view name);

// A text string, direct or behind a reference, decoded as PDF text; none for any other object.
std::optional<std::string> read_text_string(const cos::Document& document,
                                            const cos::Object& value);

// "Helvetica-BoldOblique" and the like, from family, bold and italic.
std::string standard_face_name(const AddedText& text);

// The FXAdded description written into the item's stream dictionary. `rect` is the item's
// occupied rectangle (for a text box the laid-out bounds); `embedded_font` is the font resource
// entry a text box with an embedded font is drawn with (written as FXFont, before UserUnit).
cos::Dictionary added_item_description(const AddedItem& item, const std::array<double, 4>& rect,
                                       double user_unit,
                                       const cos::Object* embedded_font = nullptr);

// Reads one FXAdded dictionary; none when it does not describe an item. `page_user_unit` is the
// page's current /UserUnit: an item written under another one is scaled to keep its place.
std::optional<AddedItem> read_added_item(const cos::Document& document,
                                         const cos::Dictionary& description,
                                         double page_user_unit);

}  // namespace folionix::edit
