// Highlights, underlines, strike-throughs, squiggly underlines and redaction outlines: one shape
// per quadrilateral of QuadPoints, in page coordinates.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/appearance/appearance_state.hpp"
#include "annot/number_filters.hpp"

namespace folionix::annot::appearance {
namespace {

constexpr std::size_t kMaxSquigglySegments = 10000;
constexpr Rgb kRedactionRed{0.89, 0.13, 0.13};

// P1, P2 the upper edge and P3, P4 the lower edge, each from the start of the text to its end.
struct Quad {
    Point p1, p2, p3, p4;

    double height() const { return std::hypot(p1.x - p3.x, p1.y - p3.y); }
};

// The quadrilaterals, or none when the entry is unusable. Coordinates that are not finite would
// be written into the content, so they make the whole entry unusable.
std::optional<std::vector<Quad>> read_quads(const cos::Dictionary& annotation) {
    const auto numbers = keep_quad_points(dict_get_numbers(annotation, "QuadPoints"));
    if (!numbers || !std::ranges::all_of(*numbers, [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    std::vector<Quad> quads;
    const auto& q = *numbers;
    for (std::size_t i = 0; i + 8 <= q.size(); i += 8) {
        quads.push_back(
            {{q[i], q[i + 1]}, {q[i + 2], q[i + 3]}, {q[i + 4], q[i + 5]}, {q[i + 6], q[i + 7]}});
    }
    return quads;
}

std::string outline(const Quad& q, std::string_view paint) {
    return fmt::format("{} {} m {} {} l {} {} l {} {} l h {}\n", format_number(q.p1.x),
                       format_number(q.p1.y), format_number(q.p2.x), format_number(q.p2.y),
                       format_number(q.p4.x), format_number(q.p4.y), format_number(q.p3.x),
                       format_number(q.p3.y), paint);
}

// A line parallel to the lower edge at the fraction `t` of the height.
std::string line_across(const Quad& q, double t, Rgb colour) {
    const Point a{q.p3.x + t * (q.p1.x - q.p3.x), q.p3.y + t * (q.p1.y - q.p3.y)};
    const Point b{q.p4.x + t * (q.p2.x - q.p4.x), q.p4.y + t * (q.p2.y - q.p4.y)};
    const double width = std::min(3.0, std::max(0.5, 0.07 * q.height()));
    return fmt::format("{}{} w\n{} {} m {} {} l S\n", write_stroke_rgb(colour),
                       format_number(width), format_number(a.x), format_number(a.y),
                       format_number(b.x), format_number(b.y));
}

std::size_t squiggly_segments(double length, double step) {
    const double n = std::ceil(length / step);
    if (!(n >= 1))
        return 1;
    if (n >= static_cast<double>(kMaxSquigglySegments))
        return kMaxSquigglySegments;
    return static_cast<std::size_t>(n);
}

std::size_t squiggly_segments(const Quad& q) {
    const double step = std::max(1.5, 0.25 * q.height());
    return squiggly_segments(std::hypot(q.p4.x - q.p3.x, q.p4.y - q.p3.y), step);
}

// A zigzag along the lower edge, peaks at twice the amplitude above it.
void squiggle(State& state, const Quad& q, Rgb colour) {
    const double h = q.height();
    const double amplitude = std::max(0.75, 0.06 * h);
    const std::size_t n = squiggly_segments(q);
    const Point up = h > 0 ? Point{(q.p1.x - q.p3.x) / h, (q.p1.y - q.p3.y) / h} : Point{0, 1};
    state.content += fmt::format("{}{} w 1 j\n", write_stroke_rgb(colour),
                                 format_number(std::min(2.0, std::max(0.5, 0.05 * h))));
    for (std::size_t k = 0; k <= n; ++k) {
        const double along = static_cast<double>(k) / static_cast<double>(n);
        const double offset = k % 2 == 0 ? 2 * amplitude : 0;
        state.content += fmt::format(
            "{} {} {}\n", format_number(q.p3.x + (q.p4.x - q.p3.x) * along + offset * up.x),
            format_number(q.p3.y + (q.p4.y - q.p3.y) * along + offset * up.y), k == 0 ? "m" : "l");
    }
    state.content += "S\n";
}

}  // namespace

Drawn draw_text_markup(State& state) {
    const auto quads = read_quads(state.annotation);
    if (!quads || !state.colour.present())
        return std::nullopt;
    const Rgb colour = state.colour.rgb;
    if (state.subtype == "Squiggly") {
        // Counted before anything is written, so a crafted comment costs no content.
        std::size_t points = 0;
        for (const Quad& q : *quads)
            points += squiggly_segments(q) + 1;
        if (!state.budget.take(points))
            return std::nullopt;
    }
    for (const Quad& q : *quads) {
        if (state.subtype == "Highlight") {
            state.content += write_fill_rgb(colour) + outline(q, "f");
        } else if (state.subtype == "Underline") {
            state.content += line_across(q, 0.08, colour);
        } else if (state.subtype == "StrikeOut") {
            state.content += line_across(q, 0.42, colour);
        } else {
            squiggle(state, q, colour);
        }
    }
    return state.finish_in_rect();
}

Drawn draw_redaction(State& state) {
    const auto quads = read_quads(state.annotation);
    if (!quads)
        return std::nullopt;
    state.content += write_stroke_rgb(colour_or(state, kRedactionRed)) + "1 w\n";
    for (const Quad& q : *quads)
        state.content += outline(q, "S");
    return state.finish_in_rect();
}

}  // namespace folionix::annot::appearance
