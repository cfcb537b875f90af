// Sticky notes, file attachments, carets and stamps (typed signatures, pictures, Fill & Sign
// marks and standard stamps).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/appearance/appearance_state.hpp"
#include "annot/appearance/line_ending.hpp"
#include "annot/appearance/note_icons.hpp"
#include "annot/appearance/stamp_appearance.hpp"
#include "annot/appearance/stamp_table.hpp"
#include "annot/number_filters.hpp"

namespace folionix::annot::appearance {
namespace {

// Each of the three colours below is handed to colour_or beside the state, by the note, by the
// attachment and caret, and by the stamp code in that order.
constexpr Rgb kNoteYellow{1, 0.82, 0};
constexpr Rgb kMarkBlue{0, 0.47, 0.84};
constexpr Rgb kBlack{0, 0, 0};
// Notes and attachments are drawn in this fixed 20 by 20 space instead of page coordinates, so
// every icon path has to fit inside it.
constexpr FormBox kIconBox{0, 0, 20, 20};

// The fallback covers a missing Name. A name that no icon has is passed on as it is, and the path
// functions choose their default drawing for it.
std::string_view icon_name(const State& state, std::string_view fallback) {
    return state.annotation.get_name("Name").value_or(fallback);
}

// Each number is followed by a space, so {1, 2} with "m " gives "1 2 m ". No line break is added;
// a caller that wants one puts it into op.
std::string numbers_line(std::initializer_list<double> values, std::string_view op) {
    std::string text;
    for (const double v : values) {
        text += format_number(v);
        text += ' ';
    }
    return text + std::string(op);
}

// The contour numbers are fractions of the rect, taken as x, y pairs: 0.5 in a rect from 100 to
// 300 lands on 200. All contours go into one path that is painted once at the end.
Drawn draw_outline_signature(State& state, const cos::Array& contours) {
    state.content += write_fill_rgb(colour_or(state, kBlack));
    for (const cos::Object& element : contours) {
        const cos::Array* contour = element.as_array();
        // An element that is no array is skipped, while a non-finite number in a contour gives up
        // the whole signature.
        if (!contour)
            continue;
        const Numbers numbers = collect_numbers(*contour);
        if (!std::ranges::all_of(numbers, [](double v) { return std::isfinite(v); }))
            return std::nullopt;
        // Written as i + 1 < size so that an empty contour does not wrap the unsigned subtraction,
        // and an odd last number is left out.
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            const double x = state.x0 + state.width() * numbers[i];
            const double y = state.y0 + state.height() * numbers[i + 1];
            state.content +=
                fmt::format("{} {} {}\n", format_number(x), format_number(y), i == 0 ? "m" : "l");
        }
        // Six numbers make three points, the fewest that can enclose an area.
        if (numbers.size() >= 6)
            state.content += "h\n";
    }
    // The even-odd rule leaves the inner contour of a letter such as "o" open, whichever way round
    // the contours run. Painting contour by contour would fill it in.
    state.content += "f*\n";
    return state.finish_in_rect();
}

// An image XObject always covers the unit square, so its scale is the rect's size itself. Any
// other picture is measured in its own units, so the scale is divided by FXPictureSize: a 200 wide
// rect and a size of 50 give 4.
Drawn draw_picture(State& state, cos::ObjectId picture) {
    const cos::Object* image_flag = state.annotation.get("FXPictureImage");
    // A missing flag, or one that is not a boolean, counts as false and makes FXPictureSize
    // mandatory.
    const bool image = image_flag && image_flag->as_bool() == std::optional<bool>(true);
    double scale_x = state.width();
    double scale_y = state.height();
    if (!image) {
        const auto size = keep_positive_pair(dict_get_numbers(state.annotation, "FXPictureSize"));
        if (!size)
            return std::nullopt;
        scale_x /= (*size)[0];
        scale_y /= (*size)[1];
        // A size so small that the scale overflows would put infinities into the content.
        if (!std::isfinite(scale_x) || !std::isfinite(scale_y))
            return std::nullopt;
    }
    // q and Q keep the scaling to the picture alone. The name after the slash must match the key
    // set in the XObject resources below.
    const std::string placement = numbers_line({scale_x, 0, 0, scale_y, state.x0, state.y0}, "cm");
    state.content += fmt::format("q {} /Pic Do Q\n", placement);
    cos::Dictionary xobjects;
    xobjects.set("Pic", picture);
    state.resources.set("XObject", std::move(xobjects));
    cos::Stream form = state.finish_in_rect();
    // A turned image: the viewer fits the turned box into the rect.
    const int angle = image ? picture_rotation(state.annotation).angle : 0;
    // 90 maps (x, y) to (-y, x), so (2, 1) becomes (-1, 2). The offsets can stay zero because the
    // viewer moves the turned box onto the rect. Other angles write no Matrix.
    if (angle == 90)
        form.dict.set("Matrix", cos::Array{0.0, 1.0, -1.0, 0.0, 0.0, 0.0});
    else if (angle == 180)
        form.dict.set("Matrix", cos::Array{-1.0, 0.0, 0.0, -1.0, 0.0, 0.0});
    else if (angle == 270)
        form.dict.set("Matrix", cos::Array{0.0, -1.0, 1.0, 0.0, 0.0, 0.0});
    return form;
}

// The four Fill & Sign marks; false for any other name.
bool draw_fill_sign_mark(State& state, std::string_view name) {
    const Rgb colour = colour_or(state, kBlack);
    const double w = state.width();
    const double h = state.height();
    // Dot radius and the stroke widths of cross and check follow the shorter side, so a 40 by 20
    // rect gives a round dot of radius 6 and strokes 2.4 wide.
    const double m = std::min(w, h);
    const double cx = state.x0 + w / 2;
    const double cy = state.y0 + h / 2;
    std::string& out = state.content;
    if (name == "FXDot") {
        const double r = 0.3 * m;
        out += write_fill_rgb(colour) + ellipse_path(cx - r, cy - r, cx + r, cy + r) + "f\n";
    } else if (name == "FXLine") {
        // The rect's height serves as line thickness, held within 0.5 to 2: a height of 1 stays 1,
        // and 20 becomes 2.
        out += fmt::format("{}{} w 1 J\n", write_stroke_rgb(colour),
                           format_number(std::min(2.0, std::max(0.5, h))));
        out += numbers_line({state.x0, cy}, "m ") + numbers_line({state.x1, cy}, "l S\n");
    } else if (name == "FXCross") {
        const double dx = 0.18 * w;
        const double dy = 0.18 * h;
        out += fmt::format("{}{} w 1 J\n", write_stroke_rgb(colour), format_number(0.12 * m));
        out += numbers_line({state.x0 + dx, state.y0 + dy}, "m ") +
               numbers_line({state.x1 - dx, state.y1 - dy}, "l ") +
               numbers_line({state.x0 + dx, state.y1 - dy}, "m ") +
               numbers_line({state.x1 - dx, state.y0 + dy}, "l S\n");
    } else if (name == "FXCheck") {
        // Unlike the cross, which is two separate lines, the check has a corner, hence the round
        // join.
        out += fmt::format("{}{} w 1 J 1 j\n", write_stroke_rgb(colour), format_number(0.12 * m));
        out += numbers_line({state.x0 + 0.15 * w, state.y0 + 0.5 * h}, "m ") +
               numbers_line({state.x0 + 0.4 * w, state.y0 + 0.2 * h}, "l ") +
               numbers_line({state.x0 + 0.88 * w, state.y0 + 0.85 * h}, "l S\n");
    } else {
        // Nothing has been written at this point, so the caller can go on to a standard stamp with
        // the content unchanged.
        return false;
    }
    return true;
}

// Gives no appearance unless FXStamp is true and the name maps to a known stamp, so an unfamiliar
// stamp is not replaced by a guess.
Drawn draw_standard_stamp(State& state, std::string_view name) {
    const cos::Object* flag = state.annotation.get("FXStamp");
    if (!flag || flag->as_bool() != std::optional<bool>(true))
        return std::nullopt;
    const StandardStamp stamp = stamp_label(name);
    if (stamp == kNoStandardStamp)
        return std::nullopt;
    const QuarterTurn turn = stamp_rotation(state.annotation);
    FormBox box = state.rect();
    // A turned stamp is laid out upright at the origin and turned by the Matrix below. For 90 and
    // 270 the sides swap: a 200 by 50 rect gives a box 50 wide and 200 high.
    if (turn.angle != 0) {
        const bool sideways = turn.angle != 180;
        const double box_width = sideways ? state.height() : state.width();
        const double box_height = sideways ? state.width() : state.height();
        if (box_width < 1 || box_height < 1)
            return std::nullopt;
        box = {0, 0, box_width, box_height};
    }
    // The resources are moved out of the state, so the state must not be used to finish a stream
    // after this call.
    cos::Stream form = stamp_appearance(box, stamp, colour_or(state, stamp_info(stamp).colour),
                                        string_entry(state.annotation, "FXByLine"), state.opacity,
                                        std::move(state.resources));
    if (turn.angle != 0)
        form.dict.set("Matrix", quarter_turn_matrix(turn.angle, state));
    return form;
}

}  // namespace

Drawn draw_note(State& state) {
    state.content +=
        note_icon_path(icon_name(state, default_note_icon()), colour_or(state, kNoteYellow));
    // The path is in icon coordinates, so the box is the icon's own and not the rect.
    return state.finish(kIconBox);
}

Drawn draw_attachment(State& state) {
    state.content += attachment_icon_path(icon_name(state, default_attachment_icon()),
                                          colour_or(state, kMarkBlue));
    return state.finish(kIconBox);
}

// Two mirrored curves rise from the bottom corners to a point at the top centre, and h closes the
// base. In a rect from 0 0 to 20 20 the first runs from (0, 0) with controls (8, 4) and (10, 15)
// to (10, 20).
Drawn draw_caret(State& state) {
    const double mid = (state.x0 + state.x1) / 2;
    const double k = 0.1 * state.width();
    const double h = state.height();
    state.content +=
        write_fill_rgb(colour_or(state, kMarkBlue)) + numbers_line({state.x0, state.y0}, "m ") +
        numbers_line({mid - k, state.y0 + 0.2 * h, mid, state.y1 - 0.25 * h, mid, state.y1}, "c ") +
        numbers_line({mid, state.y1 - 0.25 * h, mid + k, state.y0 + 0.2 * h, state.x1, state.y0},
                     "c h f\n");
    return state.finish_in_rect();
}

// The sources are tried in a fixed order: outline, picture, Fill & Sign mark, standard stamp. The
// first two end the search even when their drawing fails; an FXOutline that is no array is passed
// over.
Drawn draw_stamp(State& state) {
    if (const cos::Object* outline = state.annotation.get("FXOutline")) {
        if (const cos::Array* contours = outline->as_array())
            return draw_outline_signature(state, *contours);
    }
    if (const auto picture = state.annotation.get_reference("FXPicture"))
        return draw_picture(state, *picture);
    const auto name = state.annotation.get_name("Name");
    if (!name)
        return std::nullopt;
    if (draw_fill_sign_mark(state, *name))
        return state.finish_in_rect();
    return draw_standard_stamp(state, *name);
}

}  // namespace folionix::annot::appearance
