#include <algorithm>
#include <limits>

#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {

namespace {

std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t bytes_of(const canvas::TextureRef& texture) {
    return texture ? texture->bytes() : 0;
}

}  // namespace

void DocumentTab::invalidate_page(std::uint64_t page) {
    if (auto it = page_renders.find(page); it != page_renders.end()) {
        it->second.key = canvas::stale_render_key;
    }
    if (thumbnail_renders.contains(page))
        stale_thumbnails.insert(page);
    if (auto it = print_renders.find(page); it != print_renders.end()) {
        it->second.key = canvas::stale_render_key;
    }
    // A grid cell's large image holds no key to mark; the cell shows the thumbnail meanwhile.
    grid_renders.erase(page);

    // Tiles at the view's scale stay on screen until re-rendered; other scales go.
    std::uint64_t kept_key = current_render_key;
    if (kept_key == 0) {
        for (const auto& [key, texture] : tile_renders) {
            if (key.page == page)
                kept_key = std::max(kept_key, key.key);
        }
    }
    std::erase_if(tile_renders,
                  [&](const auto& e) { return e.first.page == page && e.first.key != kept_key; });
    std::erase_if(stale_tiles.keys,
                  [&](const canvas::TileKey& k) { return k.page == page && k.key != kept_key; });
    for (const auto& [key, texture] : tile_renders) {
        if (key.page == page)
            stale_tiles.insert(key);
    }

    slow_pages.erase(page);
    page_texts.erase(page);
    text_errors.erase(page);
    render_errors.erase(page);
    // The page's next image includes every markup made on it so far.
    for (canvas::RecentMarkups::Entry& markup : recent_markups.entries) {
        if (markup.page == page)
            markup.settled = true;
    }
    recent_shapes.settle(page);
    sent_requests.clear();
    if (text_selection && text_selection->page == page)
        text_selection.reset();
}

void DocumentTab::drop_edit_preview_for_page(std::optional<canvas::EditSnapshot>& preview,
                                             std::uint64_t page, std::uint64_t drawn_state) {
    if (!preview || !preview->awaits_image || preview->page != page) return;
    // The old state's renderer may still hand in an image it drew before the edit went in.
    if (drawn_state < preview->edited_state) return;
    // The toolkit texture goes with its last holder: the editor's page background may still
    // paint it this frame.
    preview.reset();
}

void DocumentTab::want_thumbnail(std::uint64_t page, bool urgent) {
    if (page >= page_count)
        return;
    if (auto it = thumbnails_wanted.find(page); it != thumbnails_wanted.end()) {
        it->second = it->second || urgent;
        return;
    }
    if (thumbnails_wanted.size() >= thumbnails_wanted_limit) {
        if (!urgent)
            return;
        const auto relaxed =
            std::ranges::find_if(thumbnails_wanted, [](const auto& e) { return !e.second; });
        if (relaxed == thumbnails_wanted.end())
            return;
        thumbnails_wanted.erase(relaxed);
    }
    thumbnails_wanted.emplace(page, urgent);
}

std::optional<std::uintptr_t> DocumentTab::page_texture(std::uint64_t page) const {
    const auto it = page_renders.find(page);
    if (it == page_renders.end() || !it->second.texture)
        return std::nullopt;
    return it->second.texture->id;
}

std::vector<std::pair<std::uint64_t, std::string>> DocumentTab::render_error_list() const {
    return {render_errors.begin(), render_errors.end()};  // the map keeps page order
}

CacheStats DocumentTab::cache_stats() const {
    CacheStats stats;
    for (const auto& [page, render] : thumbnail_renders) {
        stats.thumbnail_bytes = saturating_sum(stats.thumbnail_bytes, bytes_of(render.texture));
    }
    for (const auto& [page, render] : page_renders) {
        stats.page_bytes = saturating_sum(stats.page_bytes, bytes_of(render.texture));
    }
    for (const auto& [key, texture] : tile_renders) {
        stats.tile_bytes = saturating_sum(stats.tile_bytes, bytes_of(texture));
    }
    stats.thumbnail_count = thumbnail_renders.size();
    stats.page_count = page_renders.size();
    stats.tile_count = tile_renders.size();
    stats.thumbnail_demand = thumbnails_wanted.size();
    stats.pending_requests = sent_requests.size();
    return stats;
}

}  // namespace folionix::ui
