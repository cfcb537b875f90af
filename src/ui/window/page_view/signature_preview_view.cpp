#include "ui/window/page_view/signature_preview_view.hpp"

#include <memory>

#include "engine/document/stamp_signature_image.hpp"
#include "engine/session/edit_previews.hpp"
#include "ui/window/page_view/preview_renderer.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/native/texture_sink.hpp"

namespace folionix::ui::canvas {

namespace {

// A selected stamp under the select or Fill & Sign tool is the only case that wants a preview.
bool stamp_selected(const PageToolContext& tools) {
    using Kind = settings::QuickTool::Kind;
    if (tools.hand || (tools.tool.kind != Kind::Select && tools.tool.kind != Kind::FillSign)) {
        return false;
    }
    if (!tools.selected_comment || tools.annotations == nullptr) return false;
    for (const annot::Comment& c :
         *tools.annotations->comments.on_page(tools.selected_comment->first)) {
        if (c.index == tools.selected_comment->second) {
            return previewable_comment(c);
        }
    }
    return false;
}

// The background shows the page without the dragged stamp, so the renderer draws a copy of the
// document from which the stamp is taken out.
std::shared_ptr<TabRenderer> preview_renderer(const engine::OpenDocument& doc, std::uint64_t page,
                                              std::uint64_t comment) {
    const engine::PreviewOutcome preview = engine::preview_without_comment(doc, page, comment);
    if (!preview) return nullptr;
    return start_preview_renderer(*preview);
}

}  // namespace

void add_signature_preview(PageToolContext& tools, TabView& view,
                           const engine::OpenDocument& doc, float display_scale) {
    CanvasTools& state = view.tab.tools;
    if (!stamp_selected(tools)) {
        state.signature_preview_renderer.reset();
        state.signature_preview_made_for.reset();
        return;
    }
    // A changed document or another selected stamp needs a background without that stamp.
    const PreviewKey current{doc.revision(), tools.selected_comment->first,
                             tools.selected_comment->second};
    if (state.signature_preview_made_for != current) {
        state.signature_preview_renderer =
            preview_renderer(doc, current.page, current.comment);
        state.signature_preview_made_for = current;
    }
    if (auto* adapter = dynamic_cast<RendererAdapter*>(state.signature_preview_renderer.get())) {
        adapter->set_pages(doc.pages, max_texture_side());
    }
    const engine::OpenDocument* d = &doc;
    SignaturePreviewServices& services = tools.signature_preview;
    services.stamp_image = [d](std::uint64_t page, std::uint64_t comment)
        -> std::expected<std::optional<engine::StampSignatureImage>, std::string> {
        return engine::stamp_signature_image(*d, page, comment);
    };
    services.make_texture = [](const std::string& name, std::vector<std::uint32_t> pixels,
                               std::uint32_t width, std::uint32_t height) {
        WindowTextureSink sink(0);
        return sink.create_texture(name, std::move(pixels), width, height);
    };
    services.renderer = state.signature_preview_renderer.get();
    services.display_scale = display_scale;
}

}  // namespace folionix::ui::canvas
