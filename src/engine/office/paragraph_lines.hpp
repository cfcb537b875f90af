#pragma once

#include <array>
#include <cstddef>
#include <span>

// Short lines of body text beside a drawing look like its labels: the last line of a paragraph
// that ends in a word or two just over a figure, or the first of one under it. They are the
// paragraph's, and a figure's picture must not take them from it.
namespace folionix::engine::office {

struct LineExtent {
    std::array<double, 4> box{};  // x0, y0, x1, y1 on the displayed page
    double size = 0;              // type size
    std::size_t words = 0;
};

// Whether `line` goes on a paragraph of `lines`: a line of more words than a label holds
// (`label_words`) stands over it (or, for a line under the drawing `drawing`, under it) at the
// distance of a paragraph's lines, in its size, and starts where it starts.
bool paragraph_line(const LineExtent& line, const std::array<double, 4>& drawing,
                    std::span<const LineExtent> lines, std::size_t label_words);

}  // namespace folionix::engine::office
