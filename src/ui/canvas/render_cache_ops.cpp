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
