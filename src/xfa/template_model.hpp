#pragma once

// The template model of an XFA form: what the template packet says about the form's
// containers, fields, draws, styling, scripts and page sets. The template reader fills it once;
// afterwards it is read-only input for data binding, layout and the scripting session. Every
// record is a plain value: copying one copies its whole subtree. Lengths are points (1/72 inch),
// texts UTF-8.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/boxed.hpp"

namespace folionix::xfa {

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class Presence : std::uint8_t { Visible, Invisible, Hidden, Inactive };
enum class Access : std::uint8_t { Open, ReadOnly, Protected, NonInteractive };
enum class UiKind : std::uint8_t {
    TextEdit,
    NumericEdit,
    DateTimeEdit,
    CheckButton,
    ChoiceList,
    Button,
    Signature,
    ImageEdit,
    Barcode,
    PasswordEdit,
    Other,
};
enum class LayoutKind : std::uint8_t { Position, Tb, LrTb, RlTb, Table, Row };
enum class Stroke : std::uint8_t { Solid, Dashed, Dotted, Raised };
enum class CaptionPlacement : std::uint8_t { Left, Right, Top, Bottom, Inline };
enum class HAlign : std::uint8_t { Left, Center, Right, Justify };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };
// A style switch that rich text or a font may leave to the surroundings.
enum class TriState : std::uint8_t { Off, On, Inherit };

struct Edge {
    double thickness = 0.5;
    Rgb color;
    Presence presence = Presence::Visible;
    Stroke stroke = Stroke::Solid;
    bool operator==(const Edge&) const = default;
};

// Also the record of a rectangle value.
struct Border {
    std::optional<Rgb> fill;  // none without a visible fill child
    Edge edges[4];            // top, right, bottom, left
    Presence presence = Presence::Visible;
    bool operator==(const Border&) const = default;
};

struct Font {
    std::optional<std::string> typeface;
    std::optional<double> size;  // above 0
    std::optional<Rgb> color;
    TriState weight = TriState::Inherit;     // On: bold
    TriState posture = TriState::Inherit;    // On: italic
    TriState underline = TriState::Inherit;  // On: underlined
    bool operator==(const Font&) const = default;
};

struct Para {
    std::optional<HAlign> h_align;
    std::optional<VAlign> v_align;
    std::optional<double> line_height;  // above 0
    std::optional<double> margin_left, margin_right, space_above, space_below, text_indent;
    bool operator==(const Para&) const = default;
};

struct Margin {
    double top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const Margin&) const = default;
};

struct Script {
    std::string activity = "click";  // the event's activity; "calculate" or "validate"
    std::string text;                // trimmed, at most 1 MiB
    bool is_formcalc = true;         // contentType does not name JavaScript
    bool operator==(const Script&) const = default;
};

struct RichSpan {
    std::string text;
    std::optional<double> size{};  // above 0
    TriState bold = TriState::Inherit;
    TriState italic = TriState::Inherit;
    TriState underline = TriState::Inherit;
    std::optional<std::string> embed{};  // id of the field shown in its place, without "#"
    bool operator==(const RichSpan&) const = default;
};

struct RichParagraph {
    std::vector<RichSpan> spans;
    std::optional<HAlign> align;
    bool operator==(const RichParagraph&) const = default;
};

struct RichText {
    std::vector<RichParagraph> paragraphs;
    bool operator==(const RichText&) const = default;
};

struct ImageContent {
    std::string content_type;         // "" when absent
    std::vector<std::uint8_t> data;  // at most 32 MiB
    bool operator==(const ImageContent&) const = default;
};

struct LineContent {
    Edge edge;
    bool rising = false;  // slope "/": from lower left to upper right
    bool operator==(const LineContent&) const = default;
};

// The value of a draw, field or caption; the alternatives in the order None, Text, RichText,
// Image, Line, Rectangle.
using Content = std::variant<std::monostate, std::string, RichText, ImageContent, LineContent, Border>;

// How a container finds its data node: by its name where its parent's data is (once), by its
// name anywhere in the record (global), not at all (none: a subform's children bind in the
// parent's data, a field keeps no data), or along `ref` (dataRef).
enum class BindMatch : std::uint8_t { Once, Global, None, DataRef };
struct Bind {
    BindMatch match = BindMatch::Once;
    std::string ref;  // the dataRef expression, trimmed; "" otherwise
    bool operator==(const Bind&) const = default;
};

// The part read for every container.
struct NodeCommon {
    std::optional<std::string> name;  // as written
    std::optional<std::string> id;
    std::optional<double> x, y, w, h;
    std::optional<double> min_w, max_w, min_h, max_h;
    double anchor_h = 0;  // fraction of the width at which x lies: 0, 0.5 or 1
    double anchor_v = 0;
    Presence presence = Presence::Visible;
    Margin margin;
    std::optional<Border> border;
    Font font;
    Para para;
    unsigned col_span = 1;  // 1 to 64
    Bind bind;
    bool operator==(const NodeCommon&) const = default;
};

struct Caption {
    std::optional<double> reserve;  // 0 or more
    Font font;
    Para para;
    Content value;
    Presence presence = Presence::Visible;
    CaptionPlacement placement = CaptionPlacement::Left;
    bool operator==(const Caption&) const = default;
};

struct Field {
    NodeCommon common;
    UiKind ui = UiKind::TextEdit;
    std::optional<Border> ui_border;
    Margin ui_margin;
    std::optional<double> ui_size;  // above 0
    bool round = false;
    bool multi_line = false;
    bool list_open = false;     // choice list shown as a list box
    bool multi_select = false;  // choice list with several selections
    bool text_entry = false;    // choice list the user may type into
    bool numeric = false;
    std::optional<std::uint64_t> max_chars;  // above 0
    Content value;
    std::optional<Caption> caption;
    std::vector<std::string> items;       // display texts, at most 1000
    std::vector<std::string> save_items;  // empty, or at least as long as items
    std::vector<Script> events;
    std::optional<std::string> tooltip;
    std::optional<std::string> picture;  // the edit picture clause
    std::optional<Script> calculate;
    std::optional<Script> validate;
    std::optional<std::string> validate_message;
    Access access = Access::Open;
    bool operator==(const Field&) const = default;
    // A copy sharing nothing with this field (caption, items, value bytes).
    Field clone() const { return *this; }
};

struct Draw {
    NodeCommon common;
    Content value;
    bool operator==(const Draw&) const = default;
};

struct ExclGroup {
    NodeCommon common;
    LayoutKind layout = LayoutKind::Position;
    std::vector<Field> fields;
    std::vector<Script> events;
    std::optional<std::string> tooltip;
    bool operator==(const ExclGroup&) const = default;
};

struct Subform;
struct Area;

// One child of a container; the alternatives are the kinds Subform (also a subformSet), Area,
// Field, Draw and ExclGroup, in that order.
using TemplateItem = std::variant<base::Boxed<Subform>, base::Boxed<Area>, Field, Draw, ExclGroup>;
enum class ItemKind : std::uint8_t { Subform, Area, Field, Draw, ExclGroup };
inline ItemKind kind_of(const TemplateItem& item) { return static_cast<ItemKind>(item.index()); }
const NodeCommon& common_of(const TemplateItem& item);
NodeCommon& common_of(TemplateItem& item);

struct ContentArea {
    double x = 0, y = 0, w = 612, h = 792;
    bool operator==(const ContentArea&) const = default;
};

struct PageArea {
    std::optional<std::string> name;
    double width = 612;   // 1 to 14400
    double height = 792;  // 1 to 14400
    std::vector<ContentArea> content_areas;  // at least one
    std::vector<TemplateItem> items;
    unsigned occur_min = 0;
    std::optional<unsigned> occur_max;  // none: unbounded
};

struct Area {
    NodeCommon common;
    std::vector<TemplateItem> items;
};

struct Subform {
    NodeCommon common;
    LayoutKind layout = LayoutKind::Position;
    std::vector<TemplateItem> items;
    std::vector<Script> events;
    std::vector<double> column_widths;  // at most 256
    std::optional<std::vector<PageArea>> page_set;
    unsigned occur_min = 1;             // 0 to 1000
    std::optional<unsigned> occur_max = 1;  // none: unbounded
    unsigned occur_initial = 1;
    bool break_before = false;
    bool break_after = false;
    std::optional<std::string> overflow_leader;
    // A copy of the whole subtree (items, page areas, their values) sharing nothing with this
    // one: the boxed children copy deeply, so changing the copy never reaches the template read.
    Subform clone() const { return *this; }
};

// A field whose ready or layoutReady script shows the page number or the page count.
struct PageNumberField {
    std::string name;
    bool is_count = false;
    bool operator==(const PageNumberField&) const = default;
};

struct Template {
    Subform root;
    std::vector<PageNumberField> page_number_fields;
    // For the user, in order: pictures left out, choice lists cut.
    std::vector<std::string> notes;
};

// Containers deeper than this below the root subform are not in the model, and every walk over
// it stops there.
inline constexpr unsigned kMaxContainerDepth = 64;

}  // namespace folionix::xfa
