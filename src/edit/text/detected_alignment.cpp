#include "edit/text/detected_alignment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "base/utf8.hpp"
#include "edit/text/full_lines_edge.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/wrap_lines.hpp"

namespace folionix::edit {
namespace {

void widen(std::optional<Box>& box, const Box& other) {
    if (!box) {
        box = other;
        return;
    }
    (*box)[0] = std::min((*box)[0], other[0]);
    (*box)[1] = std::min((*box)[1], other[1]);
    (*box)[2] = std::max((*box)[2], other[2]);
    (*box)[3] = std::max((*box)[3], other[3]);
}

std::optional<Box> line_extent(const std::vector<std::size_t>& line,
                               const std::vector<TextRun>& runs) {
    std::optional<Box> box;
    for (const std::size_t i : line) {
        if (i < runs.size())
            widen(box, runs[i].bounds);
    }
    return box;
}

// Where a line's last character starts when it is a CJK closing mark a typesetter may hang past
// the line's end; none when the line ends otherwise or its characters' places are not known.
std::optional<double> closing_mark_start(const std::vector<std::size_t>& line,
                                         const std::vector<TextRun>& runs) {
    const TextRun* last = nullptr;
    for (const std::size_t i : line) {
        if (i < runs.size() && (!last || runs[i].bounds[2] > last->bounds[2]))
            last = &runs[i];
    }
    if (!last)
        return std::nullopt;
    const std::string_view text = last->text;
    std::size_t start = text.size();
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
        --start;
    std::size_t characters = 0;
    std::size_t mark = start;
    for (std::size_t pos = 0; pos < start;) {
        mark = pos;
        pos += base::next_utf8(text, pos).length;
        ++characters;
    }
    if (characters == 0 || !hangs_past_line_end(base::next_utf8(text, mark).code_point))
        return std::nullopt;
    if (last->char_origins.size() < characters)
        return std::nullopt;
    return last->char_origins[characters - 1][0];
}

// The line's box ending at its last visible glyph: some producers (PDFKit) write a word gap's
// move after a line's last word too, which would make a justified line look longer than the rest.
std::optional<Box> visible_line_extent(const std::vector<std::size_t>& line,
                                       const std::vector<TextRun>& runs) {
    std::optional<Box> box = line_extent(line, runs);
    if (!box)
        return box;
    double end = -std::numeric_limits<double>::infinity();
    for (const std::size_t i : line) {
        if (i < runs.size())
            end = std::max(end, ink_end(runs[i]));
    }
    if (std::isfinite(end) && end > (*box)[0])
        (*box)[2] = std::min((*box)[2], end);
    return box;
}

// Each line's box to its last visible glyph; a line ending in a closing mark that reaches past the lines ending otherwise
// ends where they end: the mark hangs past the measure.
std::vector<std::optional<Box>> line_extents(const std::vector<std::vector<std::size_t>>& lines,
                                             const std::vector<TextRun>& runs) {
    std::vector<std::optional<Box>> extents;
    std::vector<std::optional<double>> marks;
    double plain = -std::numeric_limits<double>::infinity();
    for (const auto& line : lines) {
        extents.push_back(visible_line_extent(line, runs));
        marks.push_back(closing_mark_start(line, runs));
        if (extents.back() && !marks.back())
            plain = std::max(plain, (*extents.back())[2]);
    }
    if (!std::isfinite(plain))
        return extents;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        if (extents[i] && marks[i] && (*extents[i])[2] > plain + 1.0)
            (*extents[i])[2] = std::max(std::min(*marks[i], plain), (*extents[i])[0]);
    }
    return extents;
}

bool single_line_centred(const TextBlock& block, const std::vector<TextRun>& runs, double size) {
    std::optional<Box> column;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (std::ranges::find(block.runs, i) == block.runs.end() && runs[i].state.render_mode != 3)
            widen(column, runs[i].bounds);
    }
    const Box& own = block.bounds;
    return column && own[0] - (*column)[0] > size && (*column)[2] - own[2] > size &&
           std::abs((own[0] + own[2]) / 2 - ((*column)[0] + (*column)[2]) / 2) < 1;
}

// Three or more lines whose ends but the last's meet the paragraph's right edge, and whose starts
// but the first's (an indent) meet: ragged text rarely lines up twice on both sides.
// A paragraph set beside a floating box (a browser's picture or side note) is justified to the
// box's edge while it runs beside it and to the column's edge past it: its ends then meet at two
// places, each along consecutive lines, one of them the paragraph's right edge.
bool justified_in_two_widths(std::span<const Box> body, const Box& bounds, double size) {
    if (body.size() < 3)
        return false;
    const double close = 0.1 * size;
    std::vector<std::pair<double, std::size_t>> groups;  // an end and how many lines meet there
    for (const Box& b : body) {
        if (!groups.empty() && std::abs(b[2] - groups.back().first) < close)
            ++groups.back().second;
        else
            groups.emplace_back(b[2], 1);
    }
    if (groups.size() != 2)
        return false;
    const bool to_edge = std::ranges::any_of(groups, [&](const auto& g) { return std::abs(g.first - bounds[2]) < close; });
    const bool lined_up = std::ranges::any_of(groups, [](const auto& g) { return g.second >= 2; });
    return to_edge && lined_up;
}

bool justified(const std::vector<Box>& extents, const Box& bounds, double size) {
    if (extents.size() < 3)
        return false;
    std::vector<double> ends;
    for (std::size_t i = 0; i + 1 < extents.size(); ++i)
        ends.push_back(extents[i][2]);
    if (!full_lines_edge(ends, bounds[2], size))
        return false;
    auto rest = std::span(extents).subspan(1);
    // The lines beside a drop cap start after it, the first one too; those below it start where
    // it does.
    const double left = std::ranges::min(rest, {}, [](const Box& b) { return b[0]; })[0];
    std::size_t beside = 0;
    while (beside < rest.size() && rest[beside][0] - left > 0.5 * size &&
           std::abs(rest[beside][0] - extents[0][0]) <= 0.5 * size)
        ++beside;
    constexpr std::size_t kCapLines = 4;
    if (beside < rest.size() && beside < kCapLines)
        rest = rest.subspan(beside);
    const auto [low, high] = std::ranges::minmax(rest, {}, [](const Box& b) { return b[0]; });
    return !(high[0] - low[0] > 0.5 * size);
}

}  // namespace

std::vector<double> line_left_edges(const std::vector<std::vector<std::size_t>>& lines,
                                    const std::vector<TextRun>& runs) {
    std::vector<double> edges;
    for (const auto& line : lines) {
        if (const auto extent = line_extent(line, runs))
            edges.push_back((*extent)[0]);
    }
    return edges;
}

bool lines_centred(const std::vector<std::vector<std::size_t>>& lines,
                   const std::vector<TextRun>& runs, double centre, double size) {
    const auto extents = line_extents(lines, runs);
    return std::ranges::all_of(extents, [&](const std::optional<Box>& b) {
        return b && std::abs(((*b)[0] + (*b)[2]) / 2 - centre) < size;
    });
}

ParagraphAlign detected_alignment(const TextBlock& block, const std::vector<TextRun>& runs,
                                  double size) {
    if (block.lines.size() == 1)
        return single_line_centred(block, runs, size) ? ParagraphAlign::Center
                                                      : ParagraphAlign::Left;
    std::vector<Box> extents;
    for (const auto& extent : line_extents(block.lines, runs)) {
        if (extent)
            extents.push_back(*extent);
    }
    if (extents.size() < 2)
        return ParagraphAlign::Left;
    Box bounds = block.bounds;
    bounds[2] = measure_right(block, runs);
    if (justified(extents, bounds, size))
        return ParagraphAlign::Justify;
    const auto [low, high] = std::ranges::minmax(line_left_edges(block.lines, runs));
    // Lines that all start at one place are left-aligned, whatever their ends do.
    if (!(high - low > 0.5 * size))
        return ParagraphAlign::Left;
    if (lines_centred(block.lines, runs, (bounds[0] + bounds[2]) / 2, size))
        return ParagraphAlign::Center;
    // Right edges set by the producer meet closely; ragged ones rarely come this near.
    if (std::ranges::all_of(
            extents, [&](const Box& b) { return std::abs(b[2] - bounds[2]) < 0.25 * size; }))
        return ParagraphAlign::Right;
    return ParagraphAlign::Left;
}

double measure_right(const TextBlock& block, const std::vector<TextRun>& runs) {
    double right = -std::numeric_limits<double>::infinity();
    double reach = right;  // with the marks
    for (const auto& extent : line_extents(block.lines, runs)) {
        if (extent)
            right = std::max(right, (*extent)[2]);
    }
    for (const auto& line : block.lines) {
        if (const auto extent = line_extent(line, runs))
            reach = std::max(reach, (*extent)[2]);
    }
    return std::isfinite(right) && right < reach - 0.5 ? std::min(right, block.bounds[2])
                                                       : block.bounds[2];
}

bool justified_right_to_left(const TextBlock& block, const std::vector<TextRun>& runs) {
    constexpr double kNear = 1.0;
    if (block.lines.size() < 2)
        return false;
    // A line TeX left overfull passes the edge the others meet.
    std::vector<double> ends;
    for (std::size_t i = 0; i + 1 < block.lines.size(); ++i) {
        if (const auto extent = runs_bounds(runs, block.lines[i]))
            ends.push_back((*extent)[2]);
    }
    const double edge = full_lines_edge(ends, block.bounds[2], block.font_size).value_or(block.bounds[2]);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const auto extent = runs_bounds(runs, block.lines[i]);
        std::string text;
        for (const std::size_t r : block.lines[i]) {
            if (r < runs.size())
                text += runs[r].text;
        }
        if (!extent || !rtl_majority(text))
            return false;
        if (i + 1 < block.lines.size() &&
            ((*extent)[0] > block.bounds[0] + kNear || (*extent)[2] < edge - kNear))
            return false;
    }
    return true;
}

bool justified_beside_a_box(const TextBlock& block, const std::vector<TextRun>& runs, double size) {
    std::vector<Box> extents;
    for (const auto& line : block.lines) {
        if (const auto extent = line_extent(line, runs))
            extents.push_back(*extent);
    }
    if (extents.size() < 4)
        return false;
    const auto [low, high] = std::ranges::minmax(std::span(extents).subspan(1), {}, [](const Box& b) { return b[0]; });
    return !(high[0] - low[0] > 0.5 * size) &&
           justified_in_two_widths(std::span(extents).first(extents.size() - 1), block.bounds, size);
}

}  // namespace folionix::edit
