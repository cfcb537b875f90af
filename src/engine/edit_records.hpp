#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/object_id.hpp"

// The plain records that edit operations carry. Their meaning belongs to the code that builds and
// applies each kind; here they only need to be copied whole.
namespace folionix::engine {

using PageList = std::vector<std::uint64_t>;
using BookmarkPath = std::vector<std::uint64_t>;
// Immutable bytes shared between copies: a source document, an image or a font file.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct Pair {
    double x = 0;
    double y = 0;
    bool operator==(const Pair&) const = default;
};
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rect&) const = default;
};
using Quad = std::array<Pair, 4>;
using Stroke = std::vector<Pair>;
using Rgb = std::array<double, 3>;

// A comment, or an item placed by the editor, on its page.
struct ItemRef {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool operator==(const ItemRef&) const = default;
};

struct Transition {
    struct Effect {
        std::string style;
        std::uint16_t dimension = 0;
        std::uint16_t motion = 0;
        std::uint64_t duration_ms = 0;
        std::uint8_t direction = 0, scale = 0, opaque = 0;
    };
    std::optional<Effect> effect;
    std::uint32_t display_seconds = 0;
    std::uint32_t flags = 0;
};

struct Measurement {
    std::uint8_t kind = 0;  // 0 distance, 1 perimeter, 2 area
    std::uint64_t page = 0;
    std::vector<Pair> points;
    std::string label;
    std::string unit;
    double value = 0;
};

struct MeasurementScale {
    double page_length = 72.0;
    double real_length = 1.0;
    std::string unit;
    std::uint8_t decimals = 2;
};

// Equal when both are absent, the same buffer, or buffers of equal bytes: a shared buffer is
// compared by identity first so that unchanged pictures cost no byte comparison.
inline bool same_bytes(const SharedBytes& a, const SharedBytes& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

// A form field's value. Compared member by member, so that choosing the value a field already
// has makes no edit.
struct FieldValue {
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Check {
        bool checked = false;
        bool operator==(const Check&) const = default;
    };
    struct Radio {
        std::optional<std::string> export_value;
        bool operator==(const Radio&) const = default;
    };
    struct Choice {
        std::vector<std::string> selected;
        bool operator==(const Choice&) const = default;
    };
    std::variant<Text, Check, Radio, Choice> value;
    bool operator==(const FieldValue&) const = default;
};

// A field's properties change: every property optional, absent meaning unchanged.
struct FieldPropertiesChange {
    std::optional<std::string> name;
    std::optional<std::string> tooltip;
    std::optional<std::uint64_t> widget_index;
    std::optional<Rect> widget_rect;
    std::optional<std::uint32_t> max_length;
    std::optional<std::string> default_value;
    std::vector<std::pair<std::uint32_t, bool>> flag_changes;
};

struct InitialViewSettings {
    std::uint8_t layout = 0;
    std::uint8_t magnification = 0;
    std::uint8_t panel = 0;
    std::optional<std::uint64_t> open_page;
    bool fit_window = false, center_window = false, show_title = false;
    bool hide_menubar = false, hide_toolbar = false;
};

// Move, rotate, flip, crop, replace or delete one image, with its values.
struct ImageOperation {
    std::uint8_t operation = 0;  // 0 move, 1 rotate, 2 flip, 3 crop, 4 replace, 5 delete
    std::uint64_t image = 0;
    std::array<double, 4> values{};
    SharedBytes replacement;
};

struct ScriptEntry {
    std::string name;
    std::string source;
};

struct RecognisedText {
    std::uint64_t page = 0;
    std::string text;
    Rect box;
};

struct LinkAction {
    struct GoToPage {
        std::uint64_t page = 0;
    };
    struct WebAddress {
        std::string url;
    };
    struct Named {
        std::string name;
    };
    std::variant<GoToPage, WebAddress, Named> target;
};

struct LinkDescription {
    std::uint64_t page = 0;
    Rect rect;
    LinkAction action;
};

// An edited text block as the paragraph editor hands it over.
struct TextBlock {
    std::string text;
    std::string font_name;
    double font_size = 0;
    Rect box;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> style_ranges;
};

struct HeaderFooterSettings {
    std::array<std::string, 6> texts;  // left, centre, right of header and footer
    std::string font_name;
    double font_size = 0;
    Rgb colour{};
    std::array<double, 4> margins{};
};

struct TextItem {
    std::string text;
    SharedBytes font;
    Rect rect;
    double font_size = 0;
    Rgb colour{};
};

struct PictureItem {
    Rect rect;
    double rotation = 0;
    double opacity = 1;
};

// The kind of a new form field.
struct NewFieldKind {
    struct Text {
        std::uint8_t multiline = 0;
    };
    struct Date {};
    struct CheckBox {};
    struct Group {
        std::string name;
        std::optional<std::string> export_value;
    };
    struct Dropdown {
        std::vector<std::string> options;
        std::uint8_t editable = 0;
    };
    struct ListBox {
        std::vector<std::string> options;
        std::uint8_t multiple = 0;
    };
    struct Button {
        std::string caption;
    };
    struct Image {};
    struct Signature {};
    std::variant<Text, Date, CheckBox, Group, Dropdown, ListBox, Button, Image, Signature> kind;
};

struct ProtectionSettings {
    std::optional<std::string> open_password;
    std::optional<std::string> permissions_password;
    std::uint32_t permissions = 0;
    std::uint16_t encryption = 0;
};

// The geometry of each comment tool, for the comment a tool made. (At namespace scope: a
// variant of nested types with member initialisers cannot be default-constructed in place.)
namespace comment_tool {

struct Common {
    std::uint64_t page = 0;
    Rgb colour{};
    double opacity = 1, width = 1;
    Pair origin;
    std::string author;
    std::string contents;
};
struct StickyNote {
    Pair at;
    std::uint8_t icon = 0;
};
struct TextMarkup {
    std::vector<Quad> quads;
    std::uint8_t style = 0;  // highlight, underline, strikethrough, squiggly
};
struct Rectangle {
    Rect rect;
};
struct Oval {
    Rect rect;
};
struct Line {
    Pair start, end;
    std::uint8_t start_ending = 0, end_ending = 0;
};
struct Drawing {
    std::vector<Stroke> strokes;
};
struct TextBox {
    Rect rect;
    std::uint64_t font_size = 0;
};
struct Typewriter {
    Rect rect;
    std::uint64_t font_size = 0;
};
struct Symbol {
    Rect rect;
    std::uint8_t symbol = 0;  // check mark, cross, dot
};
struct Signature {
    std::vector<Stroke> strokes;
};
struct Stamp {
    Rect rect;
    std::uint8_t stamp = 0;
    std::optional<std::string> label;
};
struct SignatureBox {
    Rect rect;
    std::vector<Stroke> strokes;
};
struct PictureStamp {
    Rect rect;
    std::string name;
    std::uint32_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t format = 0;
    Pair scale;
};
struct RedactionMark {
    Rect rect;
    std::vector<Quad> quads;
    std::string overlay_text;
    std::uint64_t fill = 0;
};
struct Polygon {
    std::vector<Pair> points;
    bool cloud = false;
};
struct ConnectedLines {
    std::vector<Pair> points;
    std::uint8_t start_ending = 0, end_ending = 0;
};
struct Callout {
    Rect rect;
    Pair knee, tip;
    std::uint64_t font_size = 0;
    std::uint8_t ending = 0;
};
struct InsertedText {
    Rect rect;
};
struct FileAttachment {
    Pair at;
    std::string file_name;
    std::string description;
    std::uint8_t icon = 0;
};
}  // namespace comment_tool

// The comment a comment tool made: a common part and the tool's geometry.
struct NewComment {
    using Geometry = std::variant<
        comment_tool::StickyNote, comment_tool::TextMarkup, comment_tool::Rectangle,
        comment_tool::Oval, comment_tool::Line, comment_tool::Drawing, comment_tool::TextBox,
        comment_tool::Typewriter, comment_tool::Symbol, comment_tool::Signature,
        comment_tool::Stamp, comment_tool::SignatureBox, comment_tool::PictureStamp,
        comment_tool::RedactionMark, comment_tool::Polygon, comment_tool::ConnectedLines,
        comment_tool::Callout, comment_tool::InsertedText, comment_tool::FileAttachment>;
    comment_tool::Common common;
    Geometry geometry;
};

}  // namespace folionix::engine
