#pragma once

#include <expected>
#include <string>
#include <vector>

#include "render/page_text.hpp"
#include "render/text_device.hpp"
#include "render/text_types.hpp"

namespace folionix::render {

inline constexpr const char* mixed_span_message =
    "a replacement text span mixes included and excluded content; disable the exclusions to "
    "count this page";

// Turns what the capture device collected on a page of size width × height into the page's
// text in reading order: removes glyphs that repeat a replacement text, groups the glyphs by
// direction and orders each group.
std::expected<PageText, std::string> build_page_text(TextDevice device, float width,
                                                     float height);

// Drops runs of glyphs that repeat what a replacement span already stands for, or merges them
// into one glyph carrying the span's text.
std::vector<GlyphRecord> remove_replaced_duplicates(std::vector<GlyphRecord> glyphs,
                                                    const std::vector<ReplacementSpan>& spans);

// The lines of each non-empty group of glyph indices, quarters 0 to 3 in turn, each built from
// the glyphs' boxes turned into an upright frame (text running up, left or down laid out as if
// it ran rightwards on an upright page).
std::vector<LineFlow> upright_boxes(const std::vector<GlyphRecord>& glyphs,
                                    std::array<std::vector<std::size_t>, 4> groups, float width,
                                    float height);

// The same flows sorted by their top edge.
std::vector<LineFlow> order_orientation_buckets(const std::vector<GlyphRecord>& glyphs,
                                                std::array<std::vector<std::size_t>, 4> buckets,
                                                float width, float height);

// Reading order of a group of rotated glyphs that share one direction (`path` false) or of a
// path line whose glyphs turn along a curve (`path` true).
LineFlow order_rotated_group(const std::vector<GlyphRecord>& glyphs,
                             std::vector<std::size_t> indices, bool path);

}  // namespace folionix::render
