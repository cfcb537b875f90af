/*
 * Builds a comment's appearance stream from its dictionary. The entry point validates and
 * normalises the rectangle, cloud effect, opacity, colour and border into one State, then hands it
 * to the drawing routine for the subtype. That routine appends operators and resources to the
 * State and finishes it as a Form XObject. Bad input ends in no result at the first failed check,
 * before anything is drawn.
 */
#include "annot/appearance/build_appearance.hpp"

#include <algorithm>
#include <cmath>

#include "annot/appearance/appearance_state.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/number_filters.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace appearance {

// The offsets bring the turned box back over the rect. With rect (100,200)-(150,300) and angle 90
// the box is 100 wide and 50 high: (0,0) lands on (150,200), (100,0) on (150,300) and (0,50) on
// (100,200). Any angle other than 90 and 180 gets the 270 matrix, so callers must not pass 0.
cos::Array quarter_turn_matrix(int angle, const State& state) {
    switch (angle) {
        case 90:
            return {0.0, 1.0, -1.0, 0.0, state.x1, state.y0};
        case 180:
            return {-1.0, 0.0, 0.0, -1.0, state.x1, state.y1};
        default:
            return {0.0, -1.0, 1.0, 0.0, state.x0, state.y1};
    }
}

std::optional<std::string> string_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::String* text = value ? value->as_string() : nullptr;
    if (!text)
        return std::nullopt;
    return cos::decode_text_string(text->bytes);
}

// An invalid colour never gets this far from build_appearance, so the fallback there stands for a
// transparent or missing C.
Rgb colour_or(const State& state, Rgb fallback) {
    return state.colour.present() ? state.colour.rgb : fallback;
}

namespace {

bool is_cloudy(const cos::Dictionary& annotation) {
    const cos::Object* effect = annotation.get("BE");
    if (!effect)
        return false;
    const cos::Dictionary* dict = effect->as_dict();
    if (!dict && effect->as_stream())
        dict = &effect->as_stream()->dict;
    return dict && dict->get_name("S") == std::optional<std::string_view>("C");
}

// Clamps CA to 0..1: 1.5 becomes 1 and -0.2 becomes 0. A missing or non-numeric entry means fully
// opaque.
double read_opacity(const cos::Dictionary& annotation) {
    const cos::Object* value = annotation.get("CA");
    const auto opacity = value ? value->as_number() : std::nullopt;
    if (!opacity)
        return 1;
    if (!(*opacity >= 0))
        return 0;  // NaN too
    return std::min(1.0, *opacity);
}

// Multiplies highlights into the page (at any opacity) and applies the comment's opacity.
void add_opacity_state(State& state) {
    const bool highlight = state.subtype == "Highlight";
    // An opaque comment needs no graphics state, except a highlight, which needs the blend mode to
    // keep the text under it visible.
    if (!(state.opacity < 1) && !highlight)
        return;
    cos::Dictionary gs;
    gs.set("Type", cos::Object::name("ExtGState"));
    if (highlight)
        gs.set("BM", cos::Object::name("Multiply"));
    // CA governs strokes and ca governs fills, so both are set to fade the whole drawing evenly.
    gs.set("CA", state.opacity);
    gs.set("ca", state.opacity);
    cos::Dictionary states;
    states.set("GS0", std::move(gs));
    state.resources.set("ExtGState", std::move(states));
    state.content += "/GS0 gs\n";
}

// Names are matched exactly, case included. A subtype without a branch here yields no appearance.
Drawn draw_by_subtype(State& state) {
    const std::string_view s = state.subtype;
    if (s == "Highlight" || s == "Underline" || s == "StrikeOut" || s == "Squiggly")
        return draw_text_markup(state);
    if (s == "Redact")
        return draw_redaction(state);
    if (s == "Square" || s == "Circle")
        return draw_box_shape(state);
    if (s == "Line")
        return draw_line(state);
    if (s == "Polygon" || s == "PolyLine")
        return draw_polygon(state);
    if (s == "Ink")
        return draw_ink(state);
    if (s == "FreeText")
        return draw_free_text(state);
    if (s == "Text")
        return draw_note(state);
    if (s == "FileAttachment")
        return draw_attachment(state);
    if (s == "Caret")
        return draw_caret(state);
    if (s == "Stamp")
        return draw_stamp(state);
    return std::nullopt;
}

}  // namespace
}  // namespace appearance

std::optional<cos::Stream> build_appearance(const cos::Dictionary& annotation) {
    // A measurement whose value has not been written yet would show a bare shape.
    if (annotation.contains_key("Measure") && !annotation.contains_key("FXMeasureValue"))
        return std::nullopt;
    const auto subtype = annotation.get_name("Subtype");
    if (!subtype)
        return std::nullopt;
    // A rectangle that is not finite would reach BBox and the content.
    const auto rect = keep_finite_rect(dict_get_numbers(annotation, "Rect"));
    if (!rect)
        return std::nullopt;
    // The State keeps a reference to the annotation and a view of its subtype, so the dictionary
    // must outlive it.
    appearance::State state(annotation, *subtype);
    const auto& r = *rect;
    // Rect may name any two opposite corners: [150 300 100 200] becomes x0 100, y0 200, x1 150, y1
    // 300. The drawing code relies on this order for non-negative sizes.
    state.x0 = std::min(r[0], r[2]);
    state.x1 = std::max(r[0], r[2]);
    state.y0 = std::min(r[1], r[3]);
    state.y1 = std::max(r[1], r[3]);
    // Sizes derived from the rect and the border feed the content: keep them finite too.
    if (!std::isfinite(state.width()) || !std::isfinite(state.height()))
        return std::nullopt;
    state.cloudy = appearance::is_cloudy(annotation);
    // Polygon is the one subtype drawn with a cloudy edge; others give no result rather than a
    // plain outline.
    if (state.cloudy && *subtype != "Polygon")
        return std::nullopt;
    state.opacity = appearance::read_opacity(annotation);
    state.colour = read_colour(annotation, "C");
    if (state.colour.kind == ColourEntry::Kind::Invalid)
        return std::nullopt;
    state.border = border_width(annotation);
    if (!std::isfinite(state.border))
        return std::nullopt;
    // This must run before drawing, because the gs operator affects just the content that follows
    // it.
    appearance::add_opacity_state(state);
    return appearance::draw_by_subtype(state);
}

cos::Stream appearance_stream(const FormBox& box, std::string_view content,
                              cos::Dictionary resources) {
    cos::Dictionary form;
    form.set("Type", cos::Object::name("XObject"));
    form.set("Subtype", cos::Object::name("Form"));
    form.set("FormType", 1);
    form.set("BBox", cos::Array{box[0], box[1], box[2], box[3]});
    form.set("Resources", std::move(resources));
    return cos::Stream::new_flate(std::move(form), cos::as_bytes(content));
}

}  // namespace folionix::annot
