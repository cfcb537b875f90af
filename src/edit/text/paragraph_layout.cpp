/*
 * Computes the numbers that place a paragraph's lines: width limits, extents, writing direction,
 * indent and line starts. The direction is taken from a run's matrices, and both the indent and
 * the baseline offset are built on it. Line starts turn page units into text space by dividing by
 * the scale.
 */
#include "edit/text/paragraph_layout.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::edit {

Error error_paragraph_not_movable() {
    return Error::message("the paragraph is drawn in a space it can't be moved in");
}

Error error_paragraph_width() {
    return Error::message("the paragraph's width must be a number");
}

Result<double> clamp_width(double requested, double minimum) {
    // These checks come first because std::clamp needs a minimum no greater than its maximum. With
    // a minimum of 12, a request of 5 gives 12 and one of 20000 gives 14400.
    if (!std::isfinite(requested) || std::isnan(minimum) || minimum > kMaxParagraphWidth)
        return std::unexpected(error_paragraph_width());
    return std::clamp(requested, minimum, kMaxParagraphWidth);
}

double widest_line_width(std::string_view text, const WidthSetup& setup, double start) {
    double widest = start;
    std::size_t from = 0;
    while (true) {
        // With no line feed left, find returns the greatest size_t, which min turns into the end
        // of the text.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const double width = replacement_text_width(setup, text.substr(from, end - from));
        if (!std::isnan(width) && (std::isnan(widest) || width > widest))
            widest = width;
        if (end == text.size())
            break;
        from = end + 1;
    }
    return widest;
}

namespace {

// The smaller (or greater) of two values where a NaN gives way to the other one.
double min_of_numbers(double a, double b) {
    // The result is NaN only when both values are; std::min alone would let the order of its
    // arguments decide.
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
double max_of_numbers(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

}  // namespace

std::optional<Box> runs_line_extent(const std::vector<const TextRun*>& runs) {
    if (runs.empty())
        return std::nullopt;
    // Starting from a real run rather than zeros keeps the page origin out of the union.
    Box box = runs.front()->line_extent;
    for (const TextRun* run : runs) {
        box[0] = min_of_numbers(box[0], run->line_extent[0]);
        box[1] = min_of_numbers(box[1], run->line_extent[1]);
        box[2] = max_of_numbers(box[2], run->line_extent[2]);
        box[3] = max_of_numbers(box[3], run->line_extent[3]);
    }
    return box;
}

std::array<double, 2> paragraph_run_direction(const TextRun& run) {
    const geom::Matrix& m = run.ctm;
    // The text-space x axis taken through both matrices; their translations don't matter to a
    // direction.
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    if (!std::isfinite(length) || length <= 1e-9)
        return {1, 0};
    return {x / length, y / length};
}

double first_line_indent(const TextBlock& block, const TextRun& first) {
    const auto [dx, dy] = paragraph_run_direction(first);
    if (block.lines.size() < 2 || dx < 1 - 1e-6 || std::abs(dy) > 1e-3)
        return 0;
    const double indent = first.origin[0] - block.bounds[0];
    const double size = first.font_size;
    // At a font size of 10, an indent of 20 counts, while 5 and 61 both give 0.
    return indent > 0.5 * size && indent <= 6 * size ? indent : 0;
}

double run_baseline_offset(const TextRun& run) {
    const auto [dx, dy] = paragraph_run_direction(run);
    // For direction (1, 0) this is the origin's y; for (0, 1) it is minus its x.
    return run.origin[1] * dx - run.origin[0] * dy;
}

double line_start_offset(double line_width, const LineAlignment& setup) {
    double free = std::max(setup.width - line_width, 0.0) / setup.scale;
    if (std::isnan(free))
        free = 0;
    switch (setup.alignment) {
        case ParagraphAlign::Center:
            return free / 2;
        case ParagraphAlign::Right:
            if (setup.single_rtl_run)
                return (setup.alignment_width - line_width) / setup.scale;
            return free;
        case ParagraphAlign::Justify:
            // Right-to-left lines start after the free space, which keeps them flush right.
            return setup.mostly_rtl ? free : 0;
        case ParagraphAlign::Auto:
        case ParagraphAlign::Left:
            return 0;
    }
    return 0;
}

}  // namespace folionix::edit
