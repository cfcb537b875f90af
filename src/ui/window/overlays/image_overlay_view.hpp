#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "engine/session/open_document.hpp"
#include "render/page_job.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/canvas/snapshot_image.hpp"

namespace folionix::ui {
struct App;
}

// The window's side of editing images in place: the image context menu and the requests its
// entries leave (replace, save, copy, cut, redact, link, text recognition).
namespace folionix::ui::canvas {

struct TabView;

// The context menu's entries for the image; what a chosen entry leaves.
ImageMenuOutcome image_context_menu(std::uint64_t page, std::uint64_t image,
                                    const std::vector<ImageRecord>& images,
                                    ImageSelection& selection);

// The page job that draws `box` of the page as shown, at about `pixel_width` pixels across; the
// error says why the box cannot be drawn. Any thread may render it with its own context.
std::expected<render::PageJob, std::string> image_area_job(const engine::PageInfo& info,
                                                           std::uint64_t page,
                                                           const engine::Rect& box,
                                                           std::uint32_t pixel_width,
                                                           bool with_annotations);

// The drawing's visible part as the page shows it, at about the image's own resolution; without
// `with_annotations`, the page's content alone (no comments or form fields drawn over it).
std::expected<SnapshotImage, std::string> render_image_area(const engine::OpenDocument& doc,
                                                            std::uint64_t page,
                                                            const engine::Rect& box,
                                                            std::uint32_t pixel_width,
                                                            bool with_annotations = true);

// After the canvas: shows the image context menu the overlay asked for and queues the edit a
// menu entry leaves; the request an entry leaves waits in the tab's image state for the command
// layer.
void image_overlay_window_step(App& app, TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
