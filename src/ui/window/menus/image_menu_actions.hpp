#pragma once

#include <cstdint>
#include <optional>

#include "engine/commands/edit_records.hpp"

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::canvas {
struct TabView;
}  // namespace folionix::ui::canvas

// The image context menu's entries that act on a placed picture of the current document without
// the clipboard.
namespace folionix::ui::canvas {

// Picture `image` of `page` as the page's image placements number them: its box in page
// coordinates, cut to its clip; none without a current document or past the last placement.
std::optional<engine::Rect> image_rect(AppCore& app, std::uint64_t page, std::uint64_t image);

// "Redact Image": a redaction mark over the picture through the edit path, said on the status
// line only once the mark is made.
void redact_image(AppCore& app, std::uint64_t page, std::uint64_t image);

// "Create Link…": the link dialog for a new link over the picture.
void link_image(AppCore& app, std::uint64_t page, std::uint64_t image);

}  // namespace folionix::ui::canvas

namespace folionix::ui::menus {

// An image context menu's entry (replace, save, copy, cut, redact, link, text recognition) on the
// view's document, once, in the page view's pass of requests.
void image_request(AppCore& app, ToolRecords& records, canvas::TabView& view,
                   const engine::OpenDocument& doc);

}  // namespace folionix::ui::menus
