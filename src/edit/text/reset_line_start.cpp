#include "edit/text/reset_line_start.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/run_geometry.hpp"

namespace folionix::edit {
namespace {

// Starts closer than this are one edge (page units).
constexpr double kSameEdge = 0.3;
// A first word's padding is less than this share of the font size; a wider step in is an
// indent of the line's own.
constexpr double kMaxPaddingEms = 0.5;

std::optional<double> line_left(const TextBlock& block, const std::vector<TextRun>& runs,
                                std::size_t line) {
    const auto box = runs_bounds(runs, block.lines[line]);
    if (!box || !std::isfinite((*box)[0]))
        return std::nullopt;
    return (*box)[0];
}

// The edge the lines around `line` start at, the first line's own indent left out; none when
// they part ways.
std::optional<double> neighbours_edge(const TextBlock& block, const std::vector<TextRun>& runs,
                                      std::size_t line) {
    std::optional<double> edge;
    for (const std::size_t other : {line - 1, line + 1}) {
        if (other == 0 || other >= block.lines.size())
            continue;
        const auto left = line_left(block, runs, other);
        if (!left)
            return std::nullopt;
        if (edge && std::abs(*edge - *left) > kSameEdge)
            return std::nullopt;
        edge = edge ? std::min(*edge, *left) : *left;
    }
    return edge;
}

// The old line's first word: its leftmost run's.
std::string_view old_first_word(const TextBlock& block, const std::vector<TextRun>& runs,
                                std::size_t line) {
    const TextRun* leftmost = nullptr;
    for (const std::size_t index : block.lines[line]) {
        if (index < runs.size() &&
            (leftmost == nullptr || runs[index].bounds[0] < leftmost->bounds[0]))
            leftmost = &runs[index];
    }
    return leftmost == nullptr ? std::string_view{} : first_word_at(leftmost->text, 0);
}

}  // namespace

std::string_view first_word_at(std::string_view text, std::size_t from) {
    std::size_t start = std::string_view::npos;
    for (std::size_t at = std::min(from, text.size()); at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        const bool white = base::is_white_space(step.code_point);
        if (white && start != std::string_view::npos)
            return text.substr(start, at - start);
        if (!white && start == std::string_view::npos)
            start = at;
        at += std::max<std::size_t>(step.length, 1);
    }
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

double reset_line_start(const TextBlock& block, const std::vector<TextRun>& runs, std::size_t line,
                        double old_start, std::string_view first_word) {
    if (line == 0 || line >= block.lines.size() || !std::isfinite(old_start))
        return old_start;
    const auto edge = neighbours_edge(block, runs, line);
    if (!edge)
        return old_start;
    const double step_in = old_start - *edge;
    if (step_in <= kSameEdge || step_in >= kMaxPaddingEms * block.font_size)
        return old_start;
    return old_first_word(block, runs, line) == first_word ? old_start : *edge;
}

}  // namespace folionix::edit
