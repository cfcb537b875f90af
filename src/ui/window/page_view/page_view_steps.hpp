#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/document/page_info.hpp"
#include "engine/session/open_document.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/canvas/snapshot_image.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/canvas/tools/rectangle_tools.hpp"

// Steps of the page view's frame that run around the page area: the close request at the start,
// the tips over the pages, the finished drag of the snapshot and marquee tools and the links into
// other PDF files at the end.
namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::canvas {

// The hover tip the canvas chose, beside the pointer.
void page_hover_tip(std::optional<ScreenPoint> pointer, const std::optional<std::string>& hover_text);
// The current page's size while the pointer is in the view's lower-left quarter.
void page_size_tip_step(AppCore& app, const DocumentTab& tab, std::span<const engine::PageInfo> pages,
                        bool interactive, std::optional<ScreenPoint> pointer);

// The finished drag of the snapshot or marquee-zoom tool, by the current tool; a snapshot is
// also kept in `last_snapshot`.
void area_request_step(AppCore& app, std::optional<SnapshotImage>& last_snapshot, DocumentTab& tab,
                       const engine::OpenDocument& doc, const MarqueeRequest& request);

// The rectangle of a screen drag on a drawn page in points of the rendered page image (its
// top-left corner the origin, the page's own rotation applied, the view's undone); none when
// the page is not drawn.
std::optional<ScreenRect> page_image_rect(const DocumentTab& tab,
                                          std::span<const engine::PageInfo> pages,
                                          std::uint64_t page, const ScreenRect& screen);

}  // namespace folionix::ui::canvas
