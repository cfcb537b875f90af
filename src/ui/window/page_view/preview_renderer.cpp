/*
 * Builds page renderers on the shared MuPDF engine, either wrapped in an adapter for the canvas or
 * handed over bare to the caller.
 */
#include "ui/window/page_view/preview_renderer.hpp"

#include "render/mupdf/mupdf_engine.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

std::shared_ptr<TabRenderer> start_preview_renderer(const engine::PreviewDocument& preview) {
    auto renderer = std::make_unique<render::Renderer>(render::mupdf::mupdf_engine(), preview.bytes, 1,
                                                       preview.settings, false);
    // The adapter takes over the renderer, so the returned shared pointer is the only handle the
    // caller holds.
    return std::make_shared<RendererAdapter>(std::move(renderer));
}

std::unique_ptr<render::Renderer> document_renderer(const engine::OpenDocument& document,
                                                    const cos::SharedBuffer& bytes) {
    // The document supplies just the settings here; the content drawn is whatever `bytes` holds.
    return std::make_unique<render::Renderer>(render::mupdf::mupdf_engine(), bytes,
                                              render::document_worker_count(),
                                              document.render_settings(), false);
}

}  // namespace folionix::ui::canvas
