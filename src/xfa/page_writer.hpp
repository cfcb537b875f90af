#pragma once

// Laid-out pages stored as PDF pages: one content stream drawing the boxes, lines, texts and
// pictures in twelve standard fonts (none embedded, WinAnsi only), with the page's widgets.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/laid_out_page.hpp"

namespace folionix::xfa {

// The most pictures one conversion remembers for sharing.
inline constexpr std::size_t kMaxSharedPictures = 1000;
// The most pixels one conversion decodes over all its pictures: each may be large, but a form
// of many large pictures would hold gigabytes of samples.
inline constexpr std::uint64_t kMaxDecodedPixels = 200'000'000;

// A radio group's parent field and its widgets in writing order.
struct RadioGroup {
    cos::ObjectId parent;
    std::vector<cos::ObjectId> widgets;
};

// A signed signature field's value and appearance from before a layout, given to the new field
// of the same SOM expression.
struct KeptSignature {
    cos::Object value;
    std::optional<cos::Object> appearance;
};

// What one conversion shares among its pages.
struct WriteContext {
    explicit WriteContext(cos::Document& target) : document(target) {}

    cos::Document& document;
    std::vector<std::string> notes;
    // SHA-256 of picture bytes -> the image XObject holding them, so a picture is stored once.
    std::map<std::array<std::uint8_t, 32>, cos::ObjectId> digests;
    // Top-level fields made, in order, for the AcroForm's Fields.
    std::vector<cos::ObjectId> fields;
    std::uint64_t field_count = 0;
    std::map<std::string, RadioGroup> radio_groups;
    // Group key -> the on-state name of its button that is on.
    std::map<std::string, std::string> radio_choices;
    std::map<std::string, KeptSignature> signatures;
    // Whether a button may open this address; without a check no address becomes an action.
    std::function<bool(std::string_view)> accept_uri;
    // Pixels the conversion may still decode; pictures past it are left out with a note.
    std::uint64_t pixel_budget = kMaxDecodedPixels;
};

// The resource name and base font of a standard face.
struct StandardFont {
    const char* resource;
    const char* base_font;
};
StandardFont standard_font(Typeface typeface, bool bold, bool italic);

// Stores the page (its object, content stream, fonts, pictures and, in item order, the widgets
// of its fields) under `parent` and returns its id. Never fails: a picture that cannot be used
// is left out with a note.
cos::ObjectId write_page(WriteContext& context, const LaidOutPage& page, cos::ObjectId parent);

// At most three decimals, no trailing zeros; tiny and non-finite values as "0".
std::string format_number(double value);
// Three numbers as format_number writes them, one space apart (a colour's components).
std::string format_triple(double a, double b, double c);

}  // namespace folionix::xfa
