#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/boxed.hpp"
#include "organize/view_settings.hpp"

namespace folionix::forms {
struct FieldPatch;
}  // namespace folionix::forms

// The plain records that edit operations carry. Their meaning belongs to the code that applies
// each kind; here they only need to be copied whole (texts and lists duplicated, file contents
// shared).
namespace folionix::engine {

// Page indices from 0, in the order the interface gave them.
using PageList = std::vector<std::uint64_t>;
// The child index at each level from the outline root down to one bookmark.
using OutlinePath = std::vector<std::uint64_t>;
// The whole contents of a file, immutable and shared between copies of an operation.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

inline SharedBytes share_bytes(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Equal when both are absent, the same buffer, or buffers of equal bytes: a shared buffer is
// compared by identity first so that unchanged pictures cost no byte comparison.
inline bool same_bytes(const SharedBytes& a, const SharedBytes& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

using base::Boxed;

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};
// Lower left, then upper right, in the page's own user space.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rect&) const = default;
};
using Colour = std::array<double, 3>;    // RGB, 0 to 1
using Quad = std::array<double, 8>;      // four corners of a piece of text
using Stroke = std::vector<Point>;

// A comment on its page: the page and its position among the page's annotations (/Annots order).
struct CommentRef {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool operator==(const CommentRef&) const = default;
};

// A structure element.
struct TagId {
    std::uint32_t object = 0;
    std::uint16_t generation = 0;
    bool operator==(const TagId&) const = default;
};

// A picture taken from a file; a PDF gives its page `page`.
struct PictureSource {
    std::string name;  // the file name, for messages
    SharedBytes bytes;
    std::uint64_t page = 0;
};

// A picture already placed in the document as an XObject.
struct PictureXObject {
    std::uint32_t object = 0;
    std::uint16_t generation = 0;
    double width = 0, height = 0;  // natural size in points
    bool is_image = true;          // false: a PDF page made into a Form XObject
};

// --- Pages ---------------------------------------------------------------------------------

// The change of one page box: dropped, set to a rectangle, or inset from the media box.
struct BoxChange {
    struct Remove {};
    struct Margins {
        double left = 0, bottom = 0, right = 0, top = 0;
    };
    std::variant<Remove, Rect, Margins> change;
};

inline constexpr std::uint8_t kCropBox = 1;

struct Transition {
    struct Effect {
        std::string style;  // Split, Blinds, Box, Wipe, Dissolve, Glitter, R, Fly, Push, ...
        std::optional<std::uint16_t> direction;
        float duration = 1;
        float fly_scale = 1;
        bool horizontal = false, inward = false, opaque = false;
    };
    std::optional<Effect> effect;
    std::optional<float> display_time;
};

// What a reader shows first, and how: the record the catalog's view entries are read into.
using ViewSettings = organize::ViewSettings;

// --- Comments and measurements -------------------------------------------------------------

// The look of a new comment.
struct CommentStyle {
    std::optional<Colour> colour;
    std::optional<Colour> fill;
    double opacity = 1;
    double width = 1;
    std::uint8_t border_style = 0;
};

struct MeasureScale {
    std::string page_unit, real_unit, number_format;
    std::pair<double, double> page_ratio{1, 1};
    std::pair<double, double> real_ratio{1, 1};
    std::uint8_t option = 0;
};

// The geometry of each comment tool; the alternative's position is the tool's number.
namespace comment_tool {
struct StickyNote { Point at; std::uint8_t icon = 0; };
struct TextMarkup { std::vector<Quad> quads; std::uint8_t style = 0; };  // highlight, underline, strikethrough, squiggly
struct Rectangle { Rect rect; };
struct Oval { Rect rect; };
struct Line { Point start, end; std::uint8_t start_ending = 0, end_ending = 0; };
struct Drawing { std::vector<Stroke> strokes; };
struct TextBox { Rect rect; double font_size = 0; std::string text; };
struct Typewriter { Rect rect; double font_size = 0; std::string text; };
struct Symbol { Rect rect; std::uint8_t symbol = 0; };  // check mark, cross, dot, line
struct Signature { std::vector<Stroke> strokes; };
struct Stamp { Rect rect; std::uint8_t stamp = 0; std::optional<std::string> label; };
struct SignatureBox { Rect rect; std::vector<Stroke> strokes; };
struct PictureStamp { PictureXObject picture; Point corner_a, corner_b; };
// The overlay is drawn in place of what the mark removes: size 0 or less is automatic; align
// left, centre, right; font Helvetica, Times-Roman, Courier.
struct RedactionMark {
    Rect rect;
    std::vector<Quad> quads;
    std::string overlay_text;
    double font_size = 0;
    Colour text_colour{1, 0, 0};
    std::uint8_t align = 1;
    std::uint8_t font = 0;
    bool repeat = false;
};
struct Polygon { std::vector<Point> points; bool cloud = false; };
struct ConnectedLines { std::vector<Point> points; std::uint8_t start_ending = 0, end_ending = 0; };
struct Callout { Rect rect; Point knee, tip; double font_size = 0; std::uint8_t ending = 0; };
struct InsertedText { Rect rect; };
struct FileAttachment { Point at; std::string file_name; SharedBytes contents; std::uint8_t icon = 0; };
}  // namespace comment_tool

// A comment as a comment tool made it.
struct NewComment {
    using Geometry = std::variant<
        comment_tool::StickyNote, comment_tool::TextMarkup, comment_tool::Rectangle,
        comment_tool::Oval, comment_tool::Line, comment_tool::Drawing, comment_tool::TextBox,
        comment_tool::Typewriter, comment_tool::Symbol, comment_tool::Signature,
        comment_tool::Stamp, comment_tool::SignatureBox, comment_tool::PictureStamp,
        comment_tool::RedactionMark, comment_tool::Polygon, comment_tool::ConnectedLines,
        comment_tool::Callout, comment_tool::InsertedText, comment_tool::FileAttachment>;

    CommentStyle style;
    std::uint64_t page = 0;
    std::string contents;
    std::string author;
    Geometry geometry;
};

// --- Forms ---------------------------------------------------------------------------------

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
        std::optional<std::string> export_value;  // none: off
        bool operator==(const Radio&) const = default;
    };
    struct Choice {
        std::vector<std::string> selected;
        bool operator==(const Choice&) const = default;
    };
    std::variant<Text, Check, Radio, Choice> value;
    bool operator==(const FieldValue&) const = default;
};

// The kind of a new form field with its kind's settings.
struct NewField {
    // No member initialiser in a first alternative: the variant could not be default-made
    // inside the enclosing record. The variant value-initialises it (false).
    struct Text { bool multiline; };
    struct Date {};
    struct CheckBox {};
    struct RadioButton { std::string group; std::optional<std::string> export_value; };
    struct Dropdown { std::vector<std::string> options; bool editable = false; };
    struct ListBox { std::vector<std::string> options; bool multiple = false; };
    struct Button { std::string caption; };
    struct Image {};
    struct Signature {};
    std::variant<Text, Date, CheckBox, RadioButton, Dropdown, ListBox, Button, Image, Signature> kind;
};

// The properties dialog's changes; every property optional, absent meaning unchanged.
struct FieldPatch {
    std::optional<std::string> name;
    std::optional<std::string> tooltip;
    std::optional<Rect> rect;
    std::optional<std::uint32_t> max_length;
    std::optional<std::string> default_value;
    std::vector<std::pair<std::uint32_t, bool>> flag_changes;
    // The index of the widget whose rectangle `rect` replaces.
    std::optional<std::uint64_t> widget;
    // Everything else the dialog changed (look, options, format, actions ...), written first;
    // the members above, where present, take its place.
    std::shared_ptr<const forms::FieldPatch> full;
};

namespace js {
// One form field that a script changed; each optional part is present only when it changed.
struct FieldChange {
    std::string name;
    std::optional<std::vector<std::string>> values;
    bool display_changed = false;
    std::uint32_t display = 0;  // 0 visible, 1 hidden, 2 noPrint, 3 noView
    std::optional<bool> read_only{};
    std::optional<bool> required{};
};
}  // namespace js

// --- Page content --------------------------------------------------------------------------

struct RecognisedWord {
    std::string text;
    std::array<double, 6> geometry{};  // origin, the vector along the text, the vector up to its top (points)
};

// Move, rotate, flip, crop, replace or delete one image of a page.
struct ImageAction {
    struct Move { Rect to; };
    struct Rotate { std::int32_t degrees = 0; };
    struct Flip { std::uint8_t axis = 0; };  // 0 vertical, 1 horizontal
    struct Crop { Rect to; };
    struct Replace { SharedBytes bytes; std::string file_name; };
    struct Delete {};
    std::variant<Move, Rotate, Flip, Crop, Replace, Delete> action;
};

// A page object as the page-object reader lists it.
using ObjectKey = std::array<std::uint64_t, 2>;

// A standard face in place of a text's own font, as the format bar's bold and italic toggles
// choose it: family 0 Helvetica, 1 Times, 2 Courier.
struct StandardFace {
    std::uint8_t family = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const StandardFace&) const = default;
};

// A change to some characters of a paragraph: byte offsets into the edit's text, end excluded.
// A replacement takes the characters' place and carries the range's formatting; every other
// setting left empty keeps what the characters have.
struct StyleRange {
    std::uint64_t start = 0, end = 0;
    std::optional<double> font_size{};
    std::optional<Colour> colour{};
    std::optional<double> char_spacing{};      // points
    std::optional<double> horizontal_scale{};  // percent
    std::optional<std::string> replacement{};
    std::optional<StandardFace> standard_face{};
    std::optional<bool> underline{};
    bool operator==(const StyleRange&) const = default;
};

// A paragraph edit: every setting optional.
struct ParagraphEdit {
    std::optional<double> font_size;
    std::optional<Colour> colour;
    std::optional<double> line_spacing;      // multiple of the font size
    std::optional<double> char_spacing;      // points
    std::optional<double> horizontal_scale;  // percent
    std::optional<bool> underline;           // the whole paragraph
    std::optional<Point> move;
    std::optional<double> width;
    std::optional<std::string> font;
    std::vector<StyleRange> style_ranges;
    // Text that takes the place of the whole paragraph's text.
    std::optional<std::string> replacement;
    using StandardFace = engine::StandardFace;
    std::optional<StandardFace> standard_face;
    std::optional<std::uint8_t> alignment;  // 0 left, 1 centre, 2 right, 3 justify
    bool operator==(const ParagraphEdit&) const = default;
};

// A text box placed by the content editor.
struct AddedItemSpec {
    std::string text;
    SharedBytes font;
    Rect rect;
    double rotation = 0;
    bool flip_horizontal = false, flip_vertical = false;
    double size = 12;
    Colour colour{};
    std::uint8_t alignment = 0;
    // The standard face without a font program: 0 Helvetica, 1 Times, 2 Courier, in its bold
    // or italic cut. A font program of the box's own ignores them.
    bool bold = false, italic = false;
    std::uint8_t family = 0;
};

// The geometry of an added picture.
struct PictureGeometry {
    Rect rect;
    double rotation = 0;
    bool flip_horizontal = false, flip_vertical = false;
    std::optional<Rect> crop;
};

struct HeaderFooterSettings {
    std::array<std::string, 6> texts;  // header left, centre, right, then footer
    double font_size = 10;
    Colour colour{};
    double margin_top = 36, margin_bottom = 36, margin_left = 72, margin_right = 72;
    std::uint32_t start_number = 1;
    bool underline = false;
};

// --- Links ---------------------------------------------------------------------------------

struct LinkTarget {
    struct Page { std::uint64_t page; };  // value-initialised to 0 (see NewField::Text)
    struct Web { std::string address; };
    struct Other { std::string text; };
    std::variant<Page, Web, Other> target;
};

struct LinkStyle {
    Colour colour{0, 0, 1};
    double width = 1;
    std::uint8_t highlight = 1;  // 0 None, 1 Invert, 2 Outline, 3 Push
    bool visible = false, dashed = false, underline = false;
};

// A web address found in a page's text, with the areas it covers.
struct FoundAddress {
    std::vector<Rect> areas;
    std::uint64_t page = 0;
    std::string address;
};

}  // namespace folionix::engine
