/*
 * Draws the current page at a scale chosen from its longer side, finds the box its ink fills and
 * turns that box into a zoom and a destination for the tab. The view changes only through the
 * tab's fields, which are written after the last step that can fail. An error therefore leaves
 * zoom, fit mode and scrolling as they were.
 */
#include "ui/window/commands/view_fit.hpp"

#include <algorithm>
#include <span>

#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "ui/commands/fit_visible.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::commands {

namespace {

// Where the top-left corner of the ink lands, from the view's top-left corner.
constexpr float fit_visible_offset_x = 16;
constexpr float fit_visible_offset_y = 28;

}  // namespace

std::optional<std::string> fit_visible(AppCore& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return std::string("no document");
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab_index].document_id);
    if (doc == nullptr) return std::string("no document");
    DocumentTab& tab = canvas::tab_view_for(app, tab_index).tab;

    auto context = doc->render_context(render::mupdf::mupdf_engine());
    if (!context) return context.error().to_string();
    const std::uint64_t page = tab.current_page;
    std::optional<double> side;
    // A page index past the end leaves side empty; a 612 by 792 page gives 792.
    if (page < doc->pages.size())
        side = std::max(doc->pages[page].width, doc->pages[page].height);
    const double scale = fit_visible_scale(side);
    const render::RenderResult drawn =
        context->render_page(render::page_image_job(page, static_cast<float>(scale)));
    if (drawn.error) return *drawn.error;

    // Each pixel element is viewed as four bytes, so 5000 elements give a span of 20000.
    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
    const std::optional<InkBox> ink = ink_box(pixels, drawn.width, drawn.height);
    const auto laid_out = std::find_if(tab.page_rects.begin(), tab.page_rects.end(),
                                       [&](const auto& entry) { return entry.first == page; });
    if (!ink || laid_out == tab.page_rects.end()) {
        tab.fit_mode = FitMode::FitWidth;
        return std::nullopt;
    }
    // The box is measured on the drawn image, so the tab's own rotation is applied before the view
    // is worked out.
    const FitVisibleView view =
        fit_visible_view(displayed_ink_box(*ink, tab.view_rotation), tab.zoom, laid_out->second.width(),
                         tab.view_rect.width());
    tab.zoom = view.zoom;
    tab.fit_mode = FitMode::Manual;
    // Earlier anchor and scroll requests are dropped so that they cannot compete with the
    // destination set next.
    tab.zoom_anchor.reset();
    tab.pending_scroll.reset();
    tab.pending_destination = PendingDestination{view.left, view.top, page,
                                                 {fit_visible_offset_x, fit_visible_offset_y}};
    return std::nullopt;
}

}  // namespace folionix::ui::commands
