// Rectangles, ovals, lines, polygons (plain or cloudy), connected lines and freehand drawings,
// with the value label of measurements; all in page coordinates.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/appearance/appearance_state.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/appearance/cloud_path.hpp"
#include "annot/appearance/ink_stroke.hpp"
#include "annot/appearance/line_ending.hpp"
#include "annot/number_filters.hpp"
#include "annot/standard_font_dict.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"

namespace folionix::annot::appearance {
namespace {

// A longer label is left out entirely, not shortened, and the shape is still drawn.
constexpr std::size_t kMaxLabelCharacters = 256;
constexpr double kLabelSize = 10;
constexpr Rgb kLabelBlue{0, 0.47, 0.84};

std::optional<Rgb> interior_colour(const State& state) {
    // An unusable IC only loses the fill; an unusable C stops the whole appearance.
    const ColourEntry interior = read_colour(state.annotation, "IC");
    return interior.present() ? std::optional<Rgb>(interior.rgb) : std::nullopt;
}

// Takes the numbers in x, y pairs; an odd one at the end is dropped.
std::vector<Point> as_points(const Numbers& numbers) {
    std::vector<Point> points;
    points.reserve(numbers.size() / 2);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

std::string point_op(Point p, std::string_view op) {
    return fmt::format("{} {} {}\n", format_number(p.x), format_number(p.y), op);
}

// The two LE names when LE is a direct array of exactly two known style names; an absent LE
// gives two "None". None when LE is unusable.
std::optional<std::pair<std::string, std::string>> two_endings(const cos::Dictionary& annotation) {
    // An absent LE and a broken one are told apart: the first draws a plain line, the second makes
    // the callers give no appearance.
    const cos::Object* value = annotation.get("LE");
    if (!value)
        return std::pair<std::string, std::string>{"None", "None"};
    const cos::Array* array = value->as_array();
    if (!array || array->size() != 2)
        return std::nullopt;
    const auto first = (*array)[0].as_name();
    const auto second = (*array)[1].as_name();
    if (!first || !second)
        return std::nullopt;
    std::pair<std::string, std::string> names{std::string(*first), std::string(*second)};
    // Checking both names here lets the callers refuse bad styles before they write the line.
    if (has_unknown_line_ending({names.first, names.second}))
        return std::nullopt;
    return names;
}

// PDF renders a line of width 0 as the thinnest the device can show, so a zero border must not
// reach S or B. A stroked and filled shape of width 0 gets f, and one without a fill gets n, which
// ends the path unpainted.
std::string_view paint_operator(bool stroked, bool filled, double width) {
    if (stroked)
        return filled ? (width > 0 ? "B\n" : "f\n") : (width > 0 ? "S\n" : "n\n");
    return filled ? "f\n" : "n\n";
}

// Scallops grow with the border and with the effect's intensity, limited to 0.5..2.
double cloud_scallop_size(const State& state) {
    double intensity = 1;
    if (const cos::Object* effect = state.annotation.get("BE")) {
        const cos::Dictionary* dict =
            effect->as_stream() ? &effect->as_stream()->dict : effect->as_dict();
        const cos::Object* value = dict ? dict->get("I") : nullptr;
        // NaN would pass through clamp unchanged, so it is refused and the intensity stays 1.
        // Infinities are clamped like other numbers.
        if (const auto number = value ? value->as_number() : std::nullopt;
            number && !std::isnan(*number))
            intensity = std::clamp(*number, 0.5, 2.0);
    }
    // A border of 2 with intensity 2 gives (3 + 6) * 2 = 18.
    return (state.border * 1.5 + 6) * intensity;
}

// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte "é" counts once.
std::size_t count_characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::ranges::count_if(
        utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The value of a measurement, centred under the top edge of the rect.
void add_measurement_label(State& state) {
    // A missing or overlong value leaves the content as it was and does not fail the shape.
    const auto text = string_entry(state.annotation, "FXMeasureValue");
    if (!text || count_characters(*text) > kMaxLabelCharacters)
        return;
    // The width is needed to centre the text, as Td sets its left end: in a rect from 100 to 300,
    // text 40 wide starts at (400 - 40) / 2 = 180. The size must be the one given to Tf.
    const double text_width = fonts::helvetica_text_width(*text, kLabelSize);
    state.content += fmt::format(
        "{}BT /Helv {} Tf {} {} Td {} Tj ET\n", write_fill_rgb(colour_or(state, kLabelBlue)),
        format_number(kLabelSize), format_number((state.x0 + state.x1 - text_width) / 2),
        format_number(state.y1 - 12), fonts::pdf_literal_string(fonts::winansi_text(*text)));
    // The key must be the font name used by Tf above, otherwise the viewer cannot find the font.
    cos::Dictionary fonts;
    fonts.set("Helv", helvetica_font_dict("Helvetica"));
    state.resources.set("Font", std::move(fonts));
}

}  // namespace

// A stroke lies half on each side of its path, so the path is drawn in by half the border to stay
// within the rect: a border of 4 on 0 to 100 gives 2 to 98.
Drawn draw_box_shape(State& state) {
    const double half = state.border / 2;
    const double left = state.x0 + half;
    const double bottom = state.y0 + half;
    const double right = state.x1 - half;
    const double top = state.y1 - half;
    const auto interior = interior_colour(state);
    // Colours, width and dashes are written ahead of the path, because PDF allows no such
    // operators between building a path and painting it.
    if (interior)
        state.content += write_fill_rgb(*interior);
    // With neither border colour nor fill the result is a finished stream without a shape, not a
    // refusal.
    if (!state.colour.present() && !interior)
        return state.finish_in_rect();
    if (state.colour.present()) {
        state.content += fmt::format("{}{} w\n{}", write_stroke_rgb(state.colour.rgb),
                                     format_number(state.border), dash_pattern(state.annotation));
    }
    // Every subtype other than "Square" is drawn as an ellipse.
    if (state.subtype == "Square") {
        state.content += fmt::format("{} {} {} {} re\n", format_number(left), format_number(bottom),
                                     format_number(right - left), format_number(top - bottom));
    } else {
        state.content += ellipse_path(left, bottom, right, top);
    }
    state.content += paint_operator(state.colour.present(), interior.has_value(), state.border);
    return state.finish_in_rect();
}

// Line, colour and endings are all checked before any content is written. The line is stroked
// first, so the endings lie on top of it.
Drawn draw_line(State& state) {
    const auto line = keep_finite_rect(dict_get_numbers(state.annotation, "L"));
    if (!line || !state.colour.present())
        return std::nullopt;
    const auto endings = two_endings(state.annotation);
    if (!endings)
        return std::nullopt;
    const Point start{(*line)[0], (*line)[1]};
    const Point end{(*line)[2], (*line)[3]};
    // Without a usable IC the closed endings are filled in the line's own colour.
    const Rgb fill = interior_colour(state).value_or(state.colour.rgb);
    state.content += fmt::format("{}{}{} w 1 J 1 j\n{}", write_stroke_rgb(state.colour.rgb),
                                 write_fill_rgb(fill), format_number(state.border),
                                 dash_pattern(state.annotation));
    // The dash pattern is switched off after the line so that the outlines of the endings are
    // solid.
    state.content +=
        fmt::format("{} {} m {} {} l S\n[] 0 d\n", format_number(start.x), format_number(start.y),
                    format_number(end.x), format_number(end.y));
    // Each end gets the opposite end as its neighbour, which gives the two decorations opposite
    // directions. If either is refused, the whole appearance is dropped, including the line
    // already written.
    if (!write_line_ending(state.content, endings->first, start, end, state.border) ||
        !write_line_ending(state.content, endings->second, end, start, state.border))
        return std::nullopt;
    add_measurement_label(state);
    return state.finish_in_rect();
}

// Subtype "Polygon" gives a closed shape that may be filled or cloudy. Any other subtype gives an
// open line that may have endings.
Drawn draw_polygon(State& state) {
    const auto vertices = keep_point_list(dict_get_numbers(state.annotation, "Vertices"));
    if (!vertices)
        return std::nullopt;
    const bool polygon = state.subtype == "Polygon";
    std::optional<std::pair<std::string, std::string>> endings;
    // LE is read just when it exists, so an open line without it is not bound by the colour check
    // that endings bring further down.
    if (!polygon && state.annotation.contains_key("LE")) {
        endings = two_endings(state.annotation);
        if (!endings)
            return std::nullopt;
    }
    const std::vector<Point> points = as_points(*vertices);
    // On an open line IC colours the endings, so it must not fill the area between the points.
    const auto interior = polygon ? interior_colour(state) : std::nullopt;
    if (interior)
        state.content += write_fill_rgb(*interior);
    if (state.colour.present()) {
        state.content += fmt::format("{}{} w 1 J 1 j\n{}", write_stroke_rgb(state.colour.rgb),
                                     format_number(state.border), dash_pattern(state.annotation));
    }
    if (polygon && state.cloudy) {
        // Without a path the appearance is given up. The budget is the state's own, shared by
        // everything this appearance draws from it.
        const auto path = cloud_path(points, cloud_scallop_size(state), state.budget);
        if (!path)
            return std::nullopt;
        state.content += *path;
    } else {
        for (std::size_t i = 0; i < points.size(); ++i)
            state.content += point_op(points[i], i == 0 ? "m" : "l");
        if (polygon)
            state.content += "h\n";
    }
    state.content += paint_operator(state.colour.present(), interior.has_value(), state.border);
    if (endings) {
        // Endings are stroked and filled in the line's colour, so they cannot be drawn without
        // one.
        if (!state.colour.present())
            return std::nullopt;
        const Rgb fill = interior_colour(state).value_or(state.colour.rgb);
        state.content += "[] 0 d\n" + write_fill_rgb(fill);
        // The neighbours are points[1] and points[last - 1], so this needs at least two points.
        // With exactly two, each end is the other's neighbour.
        const std::size_t last = points.size() - 1;
        if (!write_line_ending(state.content, endings->first, points[0], points[1], state.border) ||
            !write_line_ending(state.content, endings->second, points[last], points[last - 1],
                               state.border))
            return std::nullopt;
    }
    add_measurement_label(state);
    return state.finish_in_rect();
}

// Strokes are separate paths that share one colour and width. One malformed stroke gives up the
// whole drawing, so a partial one is never shown.
Drawn draw_ink(State& state) {
    if (!state.colour.present())
        return std::nullopt;
    const cos::Object* list = state.annotation.get("InkList");
    const cos::Array* strokes = list ? list->as_array() : nullptr;
    if (!strokes)
        return std::nullopt;
    state.content += fmt::format("{}{} w 1 J 1 j\n", write_stroke_rgb(state.colour.rgb),
                                 format_number(state.border));
    for (const cos::Object& element : *strokes) {
        const cos::Array* stroke = element.as_array();
        if (!stroke)
            return std::nullopt;
        std::vector<Point> points;
        points.reserve(stroke->size() / 2);
        // Pairs are read up to the last complete one, and i + 1 < size keeps an empty stroke from
        // wrapping round.
        for (std::size_t i = 0; i + 1 < stroke->size(); i += 2) {
            const auto x = (*stroke)[i].as_number();
            const auto y = (*stroke)[i + 1].as_number();
            // A point that is not finite would be written into the content as it comes.
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
                return std::nullopt;
            points.push_back({*x, *y});
        }
        // A leftover coordinate is tolerated if it is a number: [1 2 3] is the single point (1,
        // 2), while a name in third place refuses the drawing.
        if (stroke->size() % 2 == 1 && !stroke->back().as_number())
            return std::nullopt;
        // An empty stroke, or one with a lone number, draws nothing but does not fail the others.
        if (points.empty())
            continue;
        state.content +=
            fmt::format("{} {} m\n", format_number(points[0].x), format_number(points[0].y));
        if (points.size() == 1) {
            // The round cap shows a dot for this tiny line.
            state.content += fmt::format("{} {} l\n", format_number(points[0].x + 0.01),
                                         format_number(points[0].y));
        } else if (points.size() == 2) {
            // Smoothing two points would put both controls on the straight line between them, so a
            // plain line gives the same shape.
            state.content +=
                fmt::format("{} {} l\n", format_number(points[1].x), format_number(points[1].y));
        } else {
            // The curves start from the current point, which the move to points[0] above has set.
            state.content += write_ink_stroke(points);
        }
        state.content += "S\n";
    }
    return state.finish_in_rect();
}

}  // namespace folionix::annot::appearance
