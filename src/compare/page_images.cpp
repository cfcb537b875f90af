/*
 * Locates the visible differences between two page renderings. Each pixel of the first image is
 * compared with its counterpart in the second and marks its grid cell when they differ; a flood
 * fill then gathers nearby marked cells, and each group's extent becomes one box. Working on cells
 * rather than pixels keeps the fill small and merges the scattered pixels of a changed glyph.
 */
#include "compare/page_images.hpp"

#include <algorithm>
#include <cstdlib>

namespace folionix::compare {

namespace {

constexpr std::uint32_t kCell = 8;
// Changed cells this many cells apart, across, down or diagonally, are one change.
constexpr std::int64_t kReach = 2;

// Takes a pixel index and asks only for its red, green and blue bytes: pixel 2 needs 2 * 4 + 3 =
// 11 bytes, so a last pixel cut off before its alpha still counts.
bool has_colour(const RgbaImage& image, std::uint64_t pixel) {
    return pixel * 4 + 3 <= image.bytes.size();
}

}  // namespace

std::vector<PixelBox> diff_page_images(const RgbaImage& first, const RgbaImage& second,
                                       std::uint8_t tolerance) {
    std::vector<PixelBox> boxes;
    // The divisions below need a nonzero first size. The empty result is the same as for equal
    // images.
    if (first.width == 0 || first.height == 0 || second.width == 0 || second.height == 0) {
        return boxes;
    }
    // Rounded up so that a partial cell at the edge counts: a width of 20 gives 27 / 8 = 3
    // columns.
    const std::uint32_t columns = (first.width + kCell - 1) / kCell;
    const std::uint32_t rows = (first.height + kCell - 1) / kCell;
    std::vector<std::uint8_t> changed(std::size_t{columns} * rows, 0);
    for (std::uint32_t y = 0; y < first.height; ++y) {
        // Scales by proportion, rounding down: with heights 100 and 200, row 30 is compared with
        // row 60. The result stays below second.height because y is below first.height.
        const std::uint64_t y2 = std::uint64_t{y} * second.height / first.height;
        for (std::uint32_t x = 0; x < first.width; ++x) {
            const std::uint64_t x2 = std::uint64_t{x} * second.width / first.width;
            const std::uint64_t p1 = std::uint64_t{y} * first.width + x;
            const std::uint64_t p2 = y2 * second.width + x2;
            // Pixels missing from either buffer are passed over and mark no change.
            if (!has_colour(first, p1) || !has_colour(second, p2)) continue;
            const std::uint8_t* a = first.bytes.data() + p1 * 4;
            const std::uint8_t* b = second.bytes.data() + p2 * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int{a[c]} - int{b[c]}) > tolerance) {
                    changed[std::size_t{y / kCell} * columns + x / kCell] = 1;
                    break;
                }
            }
        }
    }
    std::vector<std::uint8_t> visited(changed.size(), 0);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < changed.size(); ++start) {
        if (!changed[start] || visited[start]) continue;
        visited[start] = 1;
        stack.push_back(start);
        std::uint32_t least_col = columns, least_row = rows, most_col = 0, most_row = 0;
        while (!stack.empty()) {
            const std::size_t cell = stack.back();
            stack.pop_back();
            const auto col = static_cast<std::int64_t>(cell % columns);
            const auto row = static_cast<std::int64_t>(cell / columns);
            least_col = std::min<std::uint32_t>(least_col, col);
            least_row = std::min<std::uint32_t>(least_row, row);
            most_col = std::max<std::uint32_t>(most_col, col);
            most_row = std::max<std::uint32_t>(most_row, row);
            for (std::int64_t dr = -kReach; dr <= kReach; ++dr) {
                for (std::int64_t dc = -kReach; dc <= kReach; ++dc) {
                    const std::int64_t r = row + dr, c = col + dc;
                    if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
                    const std::size_t near = static_cast<std::size_t>(r * columns + c);
                    if (changed[near] && !visited[near]) {
                        // Marked when pushed, not when popped, so that a cell with several changed
                        // neighbours is stacked only once.
                        visited[near] = 1;
                        stack.push_back(near);
                    }
                }
            }
        }
        // Back to pixels, clipped to the image: columns 0 to 2 of a 20-pixel width give x0 = 0 and
        // x1 = min(20, 24) = 20. Boxes follow the row order of each group's first cell, and boxes
        // of separate groups may overlap.
        boxes.push_back({least_col * kCell, least_row * kCell,
                         std::min(first.width, (most_col + 1) * kCell),
                         std::min(first.height, (most_row + 1) * kCell)});
    }
    return boxes;
}

}  // namespace folionix::compare
