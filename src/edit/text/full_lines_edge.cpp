#include "edit/text/full_lines_edge.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace folionix::edit {

std::optional<double> full_lines_edge(std::span<const double> ends, double right, double size) {
    const double close = 0.25 * size;
    if (ends.empty())
        return std::nullopt;
    if (std::ranges::all_of(ends, [&](double end) { return std::abs(end - right) < close; }))
        return right;
    std::vector<double> sorted(ends.begin(), ends.end());
    std::ranges::sort(sorted);
    // Most lines meet, so the middle one ends at the edge.
    const double middle = sorted[sorted.size() / 2];
    const auto past = static_cast<std::size_t>(
        std::ranges::count_if(sorted, [&](double end) { return end > middle + close; }));
    const std::size_t meeting = sorted.size() - past;
    // One such line at most: lines of code that share a length, and the few longer ones among
    // them, are no justified paragraph. A paragraph beside a float runs on past it in a wider
    // measure: its lines there end far further out than a word an overfull line could not break.
    if (past != 1 || meeting < 3 || sorted.back() - middle > 5 * size)
        return std::nullopt;
    if (sorted[meeting - 1] - sorted.front() >= close)
        return std::nullopt;
    // A line a little past the rest, within the tolerance, is overfull by a point or two too.
    return middle;
}

}  // namespace folionix::edit
