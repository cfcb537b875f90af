#include "ui/canvas/render_schedule.hpp"

#include <algorithm>

#include "ui/canvas/wanted_renders.hpp"

namespace folionix::ui::canvas {

void release_offscreen_tab(DocumentTab& tab, TabRenderer& renderer) {
    tab.document_changed = false;
    tab.thumbnails_wanted.clear();
    tab.render_requests.clear();
    tab.visible_pages.clear();
    tab.stale_thumbnails.clear();
    tab.stale_tiles.keys.clear();
    tab.render_waits.clear();
    tab.page_renders.clear();
    tab.tile_renders.clear();
    tab.thumbnail_renders.clear();
    tab.grid_renders.clear();
    tab.print_renders.clear();
    tab.dragged_object.reset();
    tab.edit_snapshot.reset();
    if (!tab.sent_requests.empty()) {
        renderer.sync_requests({});
        tab.sent_requests.clear();
    }
    if (!renderer.is_inline()) {
        while (renderer.next_result()) {
        }
    }
}

void keep_offscreen_tab(DocumentTab& tab, TabRenderer& renderer, bool& released) {
    if (!released) {
        release_offscreen_tab(tab, renderer);
        released = true;
        return;
    }
    if (renderer.is_inline()) return;
    while (renderer.next_result()) {
    }
}

RepaintWish schedule_visible_tab(DocumentTab& tab, TabRenderer& renderer,
                                 std::span<const engine::PageInfo> pages, float pixels_per_point,
                                 TextureSink& sink) {
    if (tab.document_changed) {
        // Renders queued for the old document are worthless; the view asks afresh next frame.
        tab.document_changed = false;
        tab.thumbnails_wanted.clear();
        tab.render_requests.clear();
        tab.visible_pages.clear();
        tab.sent_requests.clear();
        renderer.sync_requests({});
        return RepaintWish::Now;
    }
    std::vector<RenderRequest> wanted = wanted_renders(tab, pages, pages.size(), pixels_per_point);
    // A still view leaves the renderer's queue alone.
    if (wanted != tab.sent_requests) {
        renderer.sync_requests(wanted);
        tab.sent_requests = std::move(wanted);
    }
    take_render_results(tab, renderer, sink);
    return tab.sent_requests.empty() ? RepaintWish::None : RepaintWish::Soon;
}

}  // namespace folionix::ui::canvas
