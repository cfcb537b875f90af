#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

struct ReadingOrder {
    std::vector<std::size_t> order;          // positions into the item list
    std::vector<std::uint32_t> lines;        // line number per entry
    std::vector<std::uint8_t> space_before;  // space flag per entry
};

// Puts one group of glyphs into reading order: drops overprinted duplicates and repeated lines,
// builds and merges lines, gathers them into blocks and reads side-by-side columns one after
// the other.
ReadingOrder reading_order(std::vector<TextItem> items);

// Reading order of the group `indices` of the page's glyphs, whose reading-frame boxes are
// `boxes`; the result names glyph indices.
LineFlow build_line_flow(std::span<const GlyphRecord> glyphs, std::vector<std::size_t> indices,
                         std::vector<Box> boxes, std::uint8_t frame_flag,
                         std::uint8_t orientation);

}  // namespace folionix::render
