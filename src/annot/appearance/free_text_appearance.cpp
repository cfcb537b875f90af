// Text boxes, typewriter text and callouts: Helvetica text wrapped and clipped in a box, with an
// optional background, border and leader line; turned boxes drawn at the origin and mapped back
// onto the rect by the form matrix.
#include <fmt/format.h>

#include <cmath>

#include "annot/appearance/appearance_state.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/appearance/line_ending.hpp"
#include "annot/appearance/stamp_table.hpp"
#include "annot/default_appearance.hpp"
#include "annot/number_filters.hpp"
#include "annot/standard_font_dict.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/text_wrap.hpp"
#include "fonts/winansi.hpp"

namespace folionix::annot::appearance {
namespace {

// Fill set for the line ending when the comment has no colour of its own.
constexpr Rgb kCalloutWhite{1, 1, 1};

// The area the text is laid out in: page coordinates for upright boxes and callouts, but based at
// the origin for turned ones.
struct TextBox {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

enum class Alignment { Left, Centre, Right };

// A missing Q, or a value other than 1 and 2, aligns left.
Alignment read_alignment(const cos::Dictionary& annotation) {
    const auto q = annotation.get_integer("Q");
    if (q == 1)
        return Alignment::Centre;
    if (q == 2)
        return Alignment::Right;
    return Alignment::Left;
}

// The leader line from the spot pointed at to the box, with its ending; shrinks the box by RD.
// False when the callout can't be drawn.
bool draw_callout(State& state, TextBox& box, Rgb text_colour, double border) {
    const auto line = keep_callout_line(dict_get_numbers(state.annotation, "CL"));
    const auto differences = keep_rect_differences(dict_get_numbers(state.annotation, "RD"));
    if (!line || !differences)
        return false;
    const Numbers& rd = *differences;
    // RD insets the sides in the order left, bottom, right, top. Rect (0,0)-(200,100) with RD 50
    // 10 5 5 leaves the box (50,10)-(195,95), and the leader line has the freed margin to run in.
    box = {state.x0 + rd[0], state.y0 + rd[1], state.x1 - rd[2], state.y1 - rd[3]};
    // Written as negated comparisons so that NaN is refused along with boxes under 1 unit.
    if (!(box.right - box.left >= 1) || !(box.top - box.bottom >= 1))
        return false;
    std::string_view ending = "None";
    if (const cos::Object* le = state.annotation.get("LE")) {
        const auto name = le->as_name();
        // An ending that is present must be a known name; a bad one fails the callout instead of
        // falling back to None.
        if (!name || !LineEnding::from_name_bytes(*name))
            return false;
        ending = *name;
    }
    std::vector<Point> points;
    for (std::size_t i = 0; i + 1 < line->size(); i += 2) {
        if (!std::isfinite((*line)[i]) || !std::isfinite((*line)[i + 1]))
            return false;
        points.push_back({(*line)[i], (*line)[i + 1]});
    }
    // The leader keeps a visible width of at least 0.5 even when the border is 0.
    const double width = std::max(border, 0.5);
    state.content +=
        fmt::format("{}{}{} w 1 J 1 j\n", write_stroke_rgb(text_colour),
                    write_fill_rgb(colour_or(state, kCalloutWhite)), format_number(width));
    for (std::size_t i = 0; i < points.size(); ++i) {
        state.content += fmt::format("{} {} {}\n", format_number(points[i].x),
                                     format_number(points[i].y), i == 0 ? "m" : "l");
    }
    state.content += "S\n";
    // The ending goes at the first point, the spot pointed at. Content already appended is not
    // rolled back on failure, so the caller has to abandon the State, as draw_free_text does by
    // returning no result.
    return write_line_ending(state.content, ending, points[0], points[1], width);
}

double line_x(Alignment alignment, const TextBox& box, double inset, double wrap_width,
              double line_width) {
    switch (alignment) {
        case Alignment::Centre:
            return box.left + inset + (wrap_width - line_width) / 2;
        case Alignment::Right:
            return box.right - inset - line_width;
        case Alignment::Left:
            break;
    }
    return box.left + inset;
}

}  // namespace

// Paints in order: leader line, background, border, then clipped text, so that later parts cover
// earlier ones. The text colour from the default appearance also colours the border and the leader
// line.
Drawn draw_free_text(State& state) {
    const DefaultAppearance da = read_da(state.annotation);
    const Rgb text_colour{da.colour[0], da.colour[1], da.colour[2]};
    const double size = da.font_size;
    // Text boxes have no border unless they ask for one.
    const bool has_border =
        state.annotation.contains_key("BS") || state.annotation.contains_key("Border");
    // Without this test border_width would return its default of 1 and put a frame around plain
    // text.
    const double border = has_border ? border_width(state.annotation) : 0;

    TextBox box{state.x0, state.y0, state.x1, state.y1};
    // The form's box stays the full rect for a callout, though its text box shrinks; otherwise the
    // leader line would be cut off.
    FormBox bbox = state.rect();
    int angle = 0;
    // A callout takes precedence over rotation: angle stays 0 and the text is drawn upright.
    if (state.annotation.contains_key("CL")) {
        if (!draw_callout(state, box, text_colour, border))
            return std::nullopt;
    } else if ((angle = text_rotation(state.annotation).angle) != 0) {
        // A quarter turn swaps the sides, so a rect 50 wide and 100 high gives a layout box 100
        // wide and 50 high. Half a turn keeps them.
        const bool sideways = angle != 180;
        const double width = sideways ? state.height() : state.width();
        const double height = sideways ? state.width() : state.height();
        if (width < 1 || height < 1)
            return std::nullopt;
        box = {0, 0, width, height};
        bbox = {0, 0, width, height};
    }
    const double box_width = box.right - box.left;
    const double box_height = box.top - box.bottom;

    if (state.colour.present()) {
        state.content += fmt::format("{}{} {} {} {} re f\n", write_fill_rgb(state.colour.rgb),
                                     format_number(box.left), format_number(box.bottom),
                                     format_number(box_width), format_number(box_height));
    }
    if (border > 0) {
        // The rectangle is moved in by half the border width because a stroke is centred on its
        // path; this keeps the frame inside the box. The dash is reset afterwards so it doesn't
        // carry over.
        state.content += fmt::format(
            "{}{} w\n{}{} {} {} {} re S\n[] 0 d\n", write_stroke_rgb(text_colour),
            format_number(border), dash_pattern(state.annotation),
            format_number(box.left + border / 2), format_number(box.bottom + border / 2),
            format_number(box_width - border), format_number(box_height - border));
    }

    const std::string text = string_entry(state.annotation, "Contents").value_or("");
    // The clip is set after the leader line and border are painted, so it limits just the text.
    // Missing Contents still leaves the background and border.
    state.content +=
        fmt::format("{} {} {} {} re W n\nBT\n/Helv {} Tf\n{}", format_number(box.left),
                    format_number(box.bottom), format_number(box_width), format_number(box_height),
                    format_number(size), write_fill_rgb(text_colour));
    const double inset = border + 2;
    // At least 1 unit is kept for wrapping, since thick borders can use up a narrow box.
    const double wrap_width = box_width - 2 * inset > 1 ? box_width - 2 * inset : 1;
    const Alignment alignment = read_alignment(state.annotation);
    double baseline = box.top - inset - 0.9 * size;
    for (const std::string& line : fonts::wrap_text_helvetica(text, size, wrap_width)) {
        // A line this far down lies wholly below the box, so stopping loses nothing visible; a
        // partly visible line is still written and clipped.
        if (baseline < box.bottom - size)
            break;
        const double x =
            line_x(alignment, box, inset, wrap_width, fonts::helvetica_text_width(line, size));
        // Tm sets an absolute position for each line, so alignment doesn't build on the line
        // before.
        state.content +=
            fmt::format("1 0 0 1 {} {} Tm {} Tj\n", format_number(x), format_number(baseline),
                        fonts::pdf_literal_string(fonts::winansi_text(line)));
        baseline -= 1.2 * size;
    }
    state.content += "ET\n";

    cos::Dictionary fonts;
    fonts.set("Helv", helvetica_font_dict("Helvetica"));
    // Added beside any ExtGState entry already there. It must precede finish, which moves the
    // resources out of the State, so finish can be called once per build.
    state.resources.set("Font", std::move(fonts));
    cos::Stream form = state.finish(bbox);
    // Angle 0 must skip the matrix: the content is already in page coordinates.
    if (angle != 0)
        form.dict.set("Matrix", quarter_turn_matrix(angle, state));
    return form;
}

}  // namespace folionix::annot::appearance
