#include "engine/office/paragraph_lines.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::engine::office {
namespace {

// A paragraph's lines leave at most this many type sizes between their boxes; a figure stands
// further from the text around it than its labels do.
constexpr double kParagraphLineGap = 0.5;
// Two lines of a paragraph start within this many type sizes of each other (a justified or
// flush-left paragraph's lines share their left edge).
constexpr double kParagraphLineStart = 1;

bool alike_type_size(double a, double b) {
    return std::abs(a - b) <= 0.1 * std::max(a, b);
}

}  // namespace

bool paragraph_line(const LineExtent& line, const std::array<double, 4>& drawing,
                    std::span<const LineExtent> lines, std::size_t label_words) {
    const auto& [x0, y0, x1, y1] = line.box;
    const bool under = y1 <= drawing[1];
    return std::ranges::any_of(lines, [&](const LineExtent& other) {
        if (other.words <= label_words || !alike_type_size(other.size, line.size))
            return false;
        const auto& b = other.box;
        const double gap = under ? y0 - b[3] : b[1] - y1;
        return gap >= -kParagraphLineGap * line.size && gap <= kParagraphLineGap * line.size &&
               std::abs(b[0] - x0) <= kParagraphLineStart * line.size;
    });
}

}  // namespace folionix::engine::office
