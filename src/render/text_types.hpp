#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::render {

// An axis-aligned box: left x0, top y0, right x1, bottom y1.
struct Box {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    bool operator==(const Box&) const = default;
};

struct Point {
    float x = 0;
    float y = 0;

    bool operator==(const Point&) const = default;
};

// A glyph's box as four points, its first edge along the writing direction.
using Quad = std::array<Point, 4>;

// Writing direction of axis-aligned text.
enum class Orientation : std::uint8_t { Rightward = 0, Downward = 1, Leftward = 2, Upward = 3 };

// One glyph collected from a page, in drawing order.
struct GlyphRecord {
    double direction_x = 1;
    double direction_y = 0;
    std::uint8_t orientation = 0;
    std::string text;
    Box rect;
    Quad quad{};
    Point direction_single{1, 0};
};

// One glyph prepared for the reading-order pass; `box` is in the group's reading frame
// (x along the writing direction, y towards the following lines). The text is the glyph's own,
// which outlives the pass.
struct TextItem {
    std::string_view text;
    Box box;
    Quad quad{};
    Point direction{1, 0};
};

// A range [first, last) of positions in the pass's list of kept items.
struct Segment {
    std::size_t first = 0;
    std::size_t last = 0;
};

// Reading order of one group of glyphs.
struct LineFlow {
    std::vector<std::size_t> order;          // glyph indices in reading order
    std::vector<std::uint32_t> lines;        // line number per index, from 0 within the group
    std::vector<std::uint8_t> space_before;  // 1 when a space separates it from the entry before
    float min_top = 0;                       // smallest page-space top of the group's glyphs
    std::uint8_t frame_flag = 0;
    std::uint8_t orientation = 0;
};

// Heights below this count as this, so that zero-height glyphs still have a scale.
inline constexpr float min_item_height = 0.1f;

inline float item_height(const Box& b) {
    const float h = b.y1 - b.y0;
    return h > min_item_height ? h : min_item_height;
}

inline float item_width(const Box& b) {
    return b.x1 - b.x0;
}

inline Box box_union(const Box& a, const Box& b) {
    return Box{a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1,
               a.y1 > b.y1 ? a.y1 : b.y1};
}

}  // namespace folionix::render
