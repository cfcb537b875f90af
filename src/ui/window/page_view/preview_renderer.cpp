#include "ui/window/page_view/preview_renderer.hpp"

#include "render/mupdf/mupdf_engine.hpp"
#include "ui/window/page_view/tab_view.hpp"

namespace folionix::ui::canvas {

std::shared_ptr<TabRenderer> start_preview_renderer(const engine::PreviewDocument& preview) {
    auto renderer = std::make_unique<render::Renderer>(render::mupdf::mupdf_engine(), preview.bytes, 1,
                                                       preview.settings, false);
    return std::make_shared<RendererAdapter>(std::move(renderer));
}

}  // namespace folionix::ui::canvas
