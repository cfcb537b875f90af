#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The finished drag of the snapshot and marquee-zoom tools: which pixels a snapshot takes, and
// how the marquee zooms.
namespace folionix::ui::canvas {

// Snapshot scale limits and the largest image a snapshot makes.
inline constexpr float snapshot_min_scale = 0.5f;
inline constexpr float snapshot_max_scale = 8;
inline constexpr std::uint64_t snapshot_max_pixels = 64'000'000;
// Pixels per point assumed when the interface cannot tell.
inline constexpr float snapshot_fallback_pixels_per_point = 2;
// A snapshot area narrower or lower than this (points) does nothing.
inline constexpr float snapshot_min_side = 2;
// A marquee smaller than this on either side counts as a click: one zoom step about its centre.
inline constexpr float marquee_min_side = 6;
inline constexpr float marquee_click_factor = 1.5f;

// The pixels of the rendered page image that a snapshot takes.
struct SnapshotPixels {
    float scale = 1;  // pixels per page point
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;

    bool operator==(const SnapshotPixels&) const = default;
};

// The scale of a snapshot: pixels per point times the zoom, within 0.5..8.
float snapshot_scale(std::optional<float> pixels_per_point, float zoom);

// The image a snapshot of `page_rect` (points, top-left origin of the page image) takes at
// `scale`: from the floor of its corner, ceiling of its size, at least one pixel each; refused
// above 64,000,000 pixels with "the area is too large at this zoom".
std::expected<SnapshotPixels, std::string> snapshot_pixels(const ScreenRect& page_rect, float scale);

// True when a snapshot area is too thin to take.
bool snapshot_too_small(const ScreenRect& page_rect);

// The marquee zoom of a finished drag: fill the view with the rectangle, or (a click or a thin
// drag) zoom in by 1.5 about its centre.
void marquee_zoom(DocumentTab& tab, const ScreenRect& screen_rect);

}  // namespace folionix::ui::canvas
