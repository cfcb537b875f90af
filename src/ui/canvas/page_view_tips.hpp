#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/document/page_info.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The small tips floating over the page area: the hover tip the canvas chose and the size of
// the current page while the pointer rests in the lower-left quarter of the view.
namespace folionix::ui::canvas {

// The hover tip sits this far right of and below the point the canvas named; it wraps here.
inline constexpr ScreenPoint hover_tip_offset{14, 16};
inline constexpr float hover_tip_wrap = 320;
// The page-size tip's bottom-left corner relative to the pointer.
inline constexpr ScreenPoint page_size_tip_offset{14, -14};

// The current page's size in the chosen unit (0 in, 1 mm, 2 cm, 3 pt) while the pointer lies in
// the lower-left quarter of the view (left edge and bottom edge included); none otherwise, when
// the view is not interactive or the current page is past the page list.
std::optional<std::string> page_size_tip(std::uint64_t current_page,
                                         std::span<const engine::PageInfo> pages,
                                         bool interactive, const ScreenRect& view,
                                         std::optional<ScreenPoint> pointer, std::uint8_t units);

}  // namespace folionix::ui::canvas
