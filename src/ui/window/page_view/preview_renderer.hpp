#pragma once

#include <memory>

#include "engine/session/edit_previews.hpp"
#include "engine/session/open_document.hpp"
#include "render/renderer.hpp"
#include "ui/canvas/render_schedule.hpp"

namespace folionix::ui::canvas {

// A renderer of a preview document's own, with the open document's render settings. One worker:
// a preview asks for one page image at a time.
std::shared_ptr<TabRenderer> start_preview_renderer(const engine::PreviewDocument& preview);

// The renderer of a document's current state on the rendering workers.
std::unique_ptr<render::Renderer> document_renderer(const engine::OpenDocument& document,
                                                    const cos::SharedBuffer& bytes);

}  // namespace folionix::ui::canvas
