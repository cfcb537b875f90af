#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/block_cuts.hpp"

namespace folionix::render {
namespace {

// Blocks of a page (top down), named by letter; a region that parts no further reads top down.
std::string read(const std::vector<Box>& boxes) {
    const auto top_down = [&](std::vector<std::size_t> region) {
        std::stable_sort(region.begin(), region.end(),
                         [&](std::size_t a, std::size_t b) { return boxes[a].y0 < boxes[b].y0; });
        return region;
    };
    std::string out;
    for (std::size_t i : order_by_cuts(boxes, 5, top_down)) out += static_cast<char>('a' + i);
    return out;
}

// Two columns, the right one ending high up; the left one has a figure (no text) lower down,
// beside nothing, and a page number sits across the gutter.
std::vector<Box> columns_around_figure(float right_width) {
    return {
        {0, 0, 200, 60},      // a: left column
        {0, 70, 200, 130},    // b
        {0, 140, 200, 200},   // c: the figure's 80 empty points below
        {0, 280, 200, 340},   // d
        {0, 350, 200, 410},   // e
        {230, 0, 230 + right_width, 50},   // f: right column
        {230, 60, 230 + right_width, 110},  // g
        {230, 120, 230 + right_width, 170},  // h
        {190, 430, 240, 440},  // i: page number across the gutter
    };
}

TEST(BlockCuts, PageNumberAcrossTheGutterLeavesTheColumnsWhole) {
    // The widest empty band, beside the figure, lies within the left column: no cut there.
    EXPECT_EQ(read(columns_around_figure(200)), "abcdefghi");
    // A narrow strip beside the text is no column (a table's column, a figure's labels): the
    // page is still cut at its widest empty band.
    EXPECT_EQ(read(columns_around_figure(40)), "abcfghdei");
}

TEST(BlockCuts, TextAcrossTheGutterAmidTheColumnsStillCutsThePage) {
    std::vector<Box> boxes = columns_around_figure(200);
    boxes.push_back({0, 230, 430, 250});  // j: a line across both columns, below the right one
    // Above it the columns read one by one, then it, then what lies below it.
    EXPECT_EQ(read(boxes), "abcfghjdei");
}

}  // namespace
}  // namespace folionix::render
