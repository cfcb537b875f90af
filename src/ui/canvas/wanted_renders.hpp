#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_cache.hpp"

// Which renders a tab on screen wants this frame, in priority order, and the trimming of its
// caches to the memory budgets (counted at 4 bytes per pixel; visible pages are exempt).
namespace folionix::ui::canvas {

inline constexpr std::uint64_t page_image_budget = std::uint64_t{128} << 20;
inline constexpr std::uint64_t tile_budget = std::uint64_t{128} << 20;
inline constexpr std::uint64_t thumbnail_budget = std::uint64_t{24} << 20;
// Page images kept in all, once the visible pages are in.
inline constexpr std::size_t kept_page_limit = 24;
// Page texts kept near the current page besides the visible, selected and found ones.
inline constexpr std::size_t kept_text_limit = 24;
// The box a thumbnail fits into, in page units at factor 1.
inline constexpr float thumbnail_box_width = 240;
inline constexpr float thumbnail_box_height = 320;

struct PixelSize {
    std::uint32_t width = 1;
    std::uint32_t height = 1;

    bool operator==(const PixelSize&) const = default;
};

// The pixels of a page of this size at this scale: each side rounded up, at least 1.
PixelSize pixel_size(float width, float height, float scale);
std::uint64_t pixel_bytes(PixelSize size);

// The factor thumbnails are drawn at over their box when `wanted` thumbnails share the budget:
// the pixels per point, within 0.25..4, never more than the budget's share allows.
float thumbnail_factor(std::size_t wanted, float pixels_per_point);
// A page's ordinary thumbnail at that factor, in pixels: the width and height of the page
// (each at least 1 unit) fitted into the thumbnail box.
PixelSize thumbnail_pixels(float page_width, float page_height, float factor);

// Takes the view's requests (leaving the tab's list empty), releases what is neither wanted nor
// near the current page, and returns the wanted list: the view's page, tile and print requests
// in its order, organise-grid cells, then thumbnails and page texts once the visible pages are
// rendered or have failed.
std::vector<RenderRequest> wanted_renders(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                                          std::uint64_t page_count, float pixels_per_point);

}  // namespace folionix::ui::canvas
