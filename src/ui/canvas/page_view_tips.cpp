/*
 * Decides whether the pointer calls for the page-size tip and formats its text. Every refusal
 * returns nullopt, and the page index is checked before the page list is read.
 */
#include "ui/canvas/page_view_tips.hpp"

#include <cmath>

#include "ui/commands/page_size_label.hpp"

namespace folionix::ui::canvas {

std::optional<std::string> page_size_tip(std::uint64_t current_page,
                                         std::span<const engine::PageInfo> pages,
                                         bool interactive, const ScreenRect& view,
                                         std::optional<ScreenPoint> pointer, std::uint8_t units) {
    if (!interactive || !pointer || current_page >= pages.size()) return std::nullopt;
    const ScreenPoint p = *pointer;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    const ScreenPoint middle = view.centre();
    // In a view from (0, 0) to (800, 600), the pointer (0, 600) counts, while (400, 500) and (100,
    // 300) lie on the excluded middle lines.
    const bool lower_left = p.x >= view.min.x && p.x < middle.x && p.y > middle.y && p.y <= view.max.y;
    if (!lower_left) return std::nullopt;
    const engine::PageInfo& page = pages[current_page];
    return format_page_size(units, page.width, page.height);
}

}  // namespace folionix::ui::canvas
