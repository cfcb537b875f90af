/*
 * Turns property elements into the plain records of the template model. read_common gathers what
 * containers share by passing the margin, border, font, para and bind children to their readers;
 * read_border in turn builds on read_edge and read_fill, and read_events on read_script. No state
 * is kept between calls, so the readers can run in any order. Missing input keeps the record's
 * defaults, or an empty optional where the caller must be able to tell "absent" from a real value
 * such as 0.
 */
#include "xfa/template_properties.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/template_values.hpp"

namespace folionix::xfa {
namespace {

constexpr std::size_t kMaxEvents = 64;

// The colour of the element's color child.
std::optional<Rgb> color_child(const Element& element) {
    const auto color = element.child("color");
    if (!color) return std::nullopt;
    const std::string* value = color->attr("value");
    // A color child without a value gives the same result as no color child, so each caller's own
    // fallback covers both: black for an edge, white for a fill, none for a font.
    return value == nullptr ? std::nullopt : parse_color(*value);
}

// Only an absent attribute inherits. A value other than `on` means Off, so a weight of "heavy"
// switches bold off instead of leaving it to the surroundings. The comparison is exact, without
// trimming or case folding.
TriState switch_attr(const Element& element, std::string_view name, std::string_view on) {
    const std::string* value = element.attr(name);
    if (value == nullptr) return TriState::Inherit;
    return *value == on ? TriState::On : TriState::Off;
}

}  // namespace

Edge read_edge(const Element& element) {
    Edge edge;
    edge.presence = parse_presence(element.attr("presence"));
    // Without a thickness the model's 0.5 stays. A negative one becomes 0, which widget_border
    // counts as no visible edge.
    if (const auto thickness = measurement_attr(element, "thickness"))
        edge.thickness = std::max(*thickness, 0.0);
    edge.color = color_child(element).value_or(Rgb{});
    const std::string* stroke = element.attr("stroke");
    const std::string_view s = stroke == nullptr ? std::string_view() : std::string_view(*stroke);
    // The model knows fewer strokes than the attribute: the three dash patterns become one, as do
    // the four relief styles. Unknown values stay Solid.
    if (s == "dashed" || s == "dashDot" || s == "dashDotDot") edge.stroke = Stroke::Dashed;
    else if (s == "dotted") edge.stroke = Stroke::Dotted;
    else if (s == "raised" || s == "etched" || s == "lowered" || s == "embossed")
        edge.stroke = Stroke::Raised;
    return edge;
}

std::optional<Rgb> read_fill(const std::optional<Element>& fill) {
    // A fill that is not visible counts as no fill at all, while a visible one without a usable
    // colour paints white.
    if (!fill || parse_presence(fill->attr("presence")) != Presence::Visible) return std::nullopt;
    return color_child(*fill).value_or(Rgb{1, 1, 1});
}

std::optional<Border> read_border(const std::optional<Element>& element) {
    if (!element) return std::nullopt;
    Border border;
    std::vector<Edge> edges;
    for (const Element& e : element->children("edge")) edges.push_back(read_edge(e));
    // Row n - 1 says which of n given edges the top, right, bottom and left sides take: edges A
    // and B give A B A B, and A, B and C give A B C B. Edges after the fourth are read but not
    // used.
    const std::size_t spread[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    // Without an edge child the four default edges stay: visible, solid, black and 0.5 thick.
    if (!edges.empty()) {
        const std::size_t row = std::min<std::size_t>(edges.size(), 4) - 1;
        for (int side = 0; side < 4; ++side) border.edges[side] = edges[spread[row][side]];
    }
    // Kept beside the edges' own presence, not merged into it, so a reader of the record has to
    // check both, as widget_border does.
    border.presence = parse_presence(element->attr("presence"));
    border.fill = read_fill(element->child("fill"));
    return border;
}

Font read_font(const std::optional<Element>& element) {
    Font font;
    if (!element) return font;
    if (const std::string* typeface = element->attr("typeface"))
        font.typeface = std::string(base::trim_white_space(*typeface));
    // Zero and negative sizes are dropped, which keeps the model's rule that a size is above 0.
    if (const auto size = measurement_attr(*element, "size"); size && *size > 0) font.size = size;
    font.weight = switch_attr(*element, "weight", "bold");
    font.posture = switch_attr(*element, "posture", "italic");
    // Here the off value is the one tested: "0" switches underlining off, and whatever else is
    // written switches it on.
    if (const std::string* underline = element->attr("underline"))
        font.underline = *underline == "0" ? TriState::Off : TriState::On;
    // The colour is taken directly, not through read_fill: a fill without a colour then leaves the
    // font's colour unset instead of making the text white. The fill's presence plays no part.
    if (const auto fill = element->child("fill")) font.color = color_child(*fill);
    return font;
}

Para read_para(const std::optional<Element>& element) {
    Para para;
    if (!element) return para;
    para.h_align = parse_halign(element->attr("hAlign"));
    para.v_align = parse_valign(element->attr("vAlign"));
    // Only the line height has to be above 0; the margins, spaces and indent below are stored as
    // measurement_attr returns them.
    if (const auto height = measurement_attr(*element, "lineHeight"); height && *height > 0)
        para.line_height = height;
    para.margin_left = measurement_attr(*element, "marginLeft");
    para.margin_right = measurement_attr(*element, "marginRight");
    para.space_above = measurement_attr(*element, "spaceAbove");
    para.space_below = measurement_attr(*element, "spaceBelow");
    para.text_indent = measurement_attr(*element, "textIndent");
    return para;
}

Margin read_margin(const std::optional<Element>& element) {
    Margin margin;
    if (!element) return margin;
    margin.top = measurement_attr(*element, "topInset").value_or(0);
    margin.right = measurement_attr(*element, "rightInset").value_or(0);
    margin.bottom = measurement_attr(*element, "bottomInset").value_or(0);
    margin.left = measurement_attr(*element, "leftInset").value_or(0);
    return margin;
}

Bind read_bind(const std::optional<Element>& element) {
    Bind bind;
    if (!element) return bind;
    const std::string* match = element->attr("match");
    const std::string_view m = match == nullptr ? std::string_view() : base::trim_white_space(*match);
    // Values are compared in their exact case after trimming. "once", an absent match and unknown
    // words all fall through to the default.
    if (m == "global") {
        bind.match = BindMatch::Global;
    } else if (m == "none") {
        bind.match = BindMatch::None;
    } else if (m == "dataRef") {
        // A data reference without a target binds as the name would.
        const std::string* ref = element->attr("ref");
        const std::string_view r = ref == nullptr ? std::string_view() : base::trim_white_space(*ref);
        // Match and ref are set together, so DataRef comes with a non-empty ref and the other
        // matches with an empty one.
        if (!r.empty()) {
            bind.match = BindMatch::DataRef;
            bind.ref = std::string(r);
        }
    }
    return bind;
}

NodeCommon read_common(const Element& element) {
    NodeCommon common;
    if (const std::string* name = element.attr("name")) common.name = *name;
    if (const std::string* id = element.attr("id")) common.id = *id;
    common.x = measurement_attr(element, "x");
    common.y = measurement_attr(element, "y");
    common.w = measurement_attr(element, "w");
    common.h = measurement_attr(element, "h");
    common.min_w = measurement_attr(element, "minW");
    common.max_w = measurement_attr(element, "maxW");
    common.min_h = measurement_attr(element, "minH");
    common.max_h = measurement_attr(element, "maxH");
    std::tie(common.anchor_h, common.anchor_v) = parse_anchor(element.attr("anchorType"));
    common.presence = parse_presence(element.attr("presence"));
    common.margin = read_margin(element.child("margin"));
    common.border = read_border(element.child("border"));
    common.font = read_font(element.child("font"));
    common.para = read_para(element.child("para"));
    if (const std::string* span = element.attr("colSpan")) {
        const auto value = parse_unsigned(base::trim_white_space(*span));
        // Zero or an unparsable span leaves 1, and 200 becomes 64. The limit is applied in 64 bits
        // before the cast, since narrowing first would turn 4294967297 into 1.
        if (value && *value > 0) common.col_span = static_cast<unsigned>(std::min<std::uint64_t>(*value, 64));
    }
    common.bind = read_bind(element.child("bind"));
    return common;
}

std::vector<Script> read_events(const Element& element) {
    std::vector<Script> scripts;
    std::size_t seen = 0;
    for (const Element& event : element.children("event")) {
        // Events are counted, not scripts: if 10 of the first 64 have no script child, the result
        // holds 54.
        if (++seen > kMaxEvents) break;
        const auto script = event.child("script");
        if (!script) continue;
        const std::string* activity = event.attr("activity");
        scripts.push_back(read_script(*script, activity == nullptr ? "click" : *activity));
    }
    return scripts;
}

Script read_script(const Element& element, std::string_view activity) {
    Script script;
    script.activity = activity;
    script.text = std::string(base::trim_white_space(element_text(element)));
    if (const std::string* type = element.attr("contentType")) {
        std::string lower = *type;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        });
        // "application/x-JavaScript" is folded to lower case and gives false; without a
        // contentType the script keeps the default, FormCalc.
        script.is_formcalc = lower.find("javascript") == std::string::npos;
    }
    return script;
}

std::optional<std::string> trimmed_text(const std::optional<Element>& element) {
    if (!element) return std::nullopt;
    // Held in a local because `t` below is a view into it.
    const std::string text = element_text(*element);
    const std::string_view t = base::trim_white_space(text);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

std::optional<std::string> read_tooltip(const Element& element) {
    const auto assist = element.child("assist");
    return assist ? trimmed_text(assist->child("toolTip")) : std::nullopt;
}

}  // namespace folionix::xfa
