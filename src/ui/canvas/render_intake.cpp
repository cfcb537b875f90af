/*
 * Moves finished render results into a document tab, a limited amount per frame.
 * take_render_results pulls results from the source and skips those the tab is not waiting for.
 * Page text goes to page_texts and on to update_find_hits, which rebuilds that page's search hits.
 * Images go to apply_image, which checks size and budget, turns the pixels into a texture through
 * the sink and stores it in the table that the request's key bits and tile select.
 */
#include "ui/canvas/render_intake.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/white_space.hpp"
#include "log/log.hpp"
#include "ui/canvas/wanted_renders.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr std::string_view intake_log_target = "folionix::ui::canvas";
// Pixel counts from here on cannot be a real image.
constexpr std::uint64_t absurd_pixel_count = std::uint64_t{1} << 62;

std::uint64_t held_bytes(const TextureRef& texture) {
    return texture ? texture->bytes() : 0;
}

std::uint64_t pages_apart(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Returns 0 when the budget is already exceeded, since the unsigned subtraction would wrap.
std::uint64_t room_left(std::uint64_t budget, std::uint64_t used) {
    return used >= budget ? 0 : budget - used;
}

// Decides whether a page image or thumbnail fits its table. Images farthest from the current
// page make room, visible page images never do; nothing is evicted, and the page's previous
// image stays, when the new one will not be taken after all.
bool make_room(std::map<std::uint64_t, PageRender>& table, std::uint64_t page, std::uint64_t bytes,
               std::uint64_t budget, bool protected_page, const DocumentTab& tab,
               bool spare_visible) {
    std::uint64_t used = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> candidates;  // page, bytes
    for (const auto& [held_page, render] : table) {
        // The page's own old image is not counted, because the new one replaces it.
        if (held_page == page)
            continue;
        used += held_bytes(render.texture);
        if (!(spare_visible && tab.visible_pages.contains(held_page))) {
            candidates.emplace_back(held_page, held_bytes(render.texture));
        }
    }
    std::ranges::sort(candidates, [&](const auto& a, const auto& b) {
        return pages_apart(a.first, tab.current_page) > pages_apart(b.first, tab.current_page);
    });
    std::size_t evicted = 0;
    // This only plans the evictions. With a budget of 100, 90 used and 30 incoming, dropping a
    // 25-byte image leaves 65, and 95 fits.
    while (used + bytes > budget && evicted < candidates.size()) {
        used -= std::min(used, candidates[evicted].second);
        ++evicted;
    }
    // A protected page is taken even over budget. For others, returning here leaves the table
    // untouched.
    if (!protected_page && room_left(budget, used) < bytes)
        return false;
    for (std::size_t i = 0; i < evicted; ++i)
        table.erase(candidates[i].first);
    return true;
}

// The document's id as textures are named after it, DocId(n): a texture in the toolkit's list
// then reads back to its document.
std::string document_label(const DocumentTab& tab) {
    return fmt::format("DocId({})", tab.document_id);
}

std::string texture_name(std::string_view kind, const DocumentTab& tab, std::uint64_t page) {
    return fmt::format("{}-{}-{}", kind, document_label(tab), page);
}

// Applies one image result; false when it was dropped.
void apply_image(DocumentTab& tab, RenderResult& result, TextureSink& sink,
                 std::uint64_t& new_bytes) {
    const RenderRequest& request = result.request;
    const std::uint64_t page = request.page;
    if (result.error) {
        // Page indexes start at 0, and the log shows them from 1.
        log::warn(intake_log_target, "page {}: {}", page + 1, *result.error);
        tab.render_errors[page] = *result.error;
        return;
    }
    const std::uint32_t side = sink.max_texture_side();
    if (result.width == 0 || result.height == 0 || result.width > side || result.height > side) {
        return;
    }
    // The page is marked slow even if its image is refused further down.
    if (result.render_ms >= slow_render_ms)
        tab.slow_pages.insert(page);
    const std::uint64_t pixels = std::uint64_t{result.width} * result.height;
    // The buffer must hold exactly one 32-bit value per pixel: a 100 by 50 image needs 5000
    // entries.
    if (pixels >= absurd_pixel_count || pixels != result.pixels.size())
        return;
    const std::uint64_t bytes = pixels * 4;
    const bool thumbnail = (request.key & thumbnail_key_bit) != 0;
    const bool protected_page = !thumbnail && tab.visible_pages.contains(page);

    if (request.key & (print_key_bit | grid_key_bit)) {
        // Always taken: they are few and asked for one at a time.
    } else if (request.tile) {
        const TileKey key{page, request.key, request.tile->column, request.tile->row};
        std::uint64_t used = 0;
        // Tiles evict nothing here. One that does not fit is refused unless its page is visible,
        // and a tile being replaced is not counted.
        for (const auto& [held, texture] : tab.tile_renders) {
            if (!(held == key))
                used += held_bytes(texture);
        }
        if (!protected_page && room_left(tile_budget, used) < bytes)
            return;
    } else {
        auto& table = thumbnail ? tab.thumbnail_renders : tab.page_renders;
        if (!make_room(table, page, bytes, thumbnail ? thumbnail_budget : page_image_budget,
                       protected_page, tab, !thumbnail)) {
            return;
        }
    }

    // Refused images have returned by now, so they use up none of the frame's byte allowance.
    new_bytes += bytes;
    const std::uint32_t width = result.width;
    const std::uint32_t height = result.height;
    if (request.key & print_key_bit) {
        // The pixels are moved into the sink below, so they must turn grey first.
        if (request.key & print_grey_key_bit) greyscale_image(result.pixels);
        tab.print_renders[page] = {request.key,
                                   sink.create_texture(texture_name("print", tab, page),
                                                       std::move(result.pixels), width, height)};
    } else if (request.key & grid_key_bit) {
        tab.grid_renders[page] = {
            width, sink.create_texture(texture_name("grid", tab, page), std::move(result.pixels),
                                       width, height)};
    } else if (request.tile) {
        const TileKey key{page, request.key, request.tile->column, request.tile->row};
        tab.tile_renders[key] = sink.create_texture(
            fmt::format("tile-{}-{}-{}-{}", document_label(tab), page, key.column, key.row),
            std::move(result.pixels), width, height);
        tab.stale_tiles.keys.erase(key);
    } else if (thumbnail) {
        tab.thumbnail_renders[page] = {sink.create_texture(texture_name("thumb", tab, page),
                                                           std::move(result.pixels), width, height),
                                       request.key};
        tab.stale_thumbnails.erase(page);
    } else {
        tab.page_renders[page] = {sink.create_texture(texture_name("page", tab, page),
                                                      std::move(result.pixels), width, height),
                                  request.key};
        // Only a whole-page image reaches this branch, so thumbnails, tiles, grid cells and prints
        // leave the recent markups and shapes in place.
        page_image_arrived(tab.dragged_object, tab.edit_snapshot, page, tab.renderer_revision);
        tab.recent_markups.clear_page(page);
        tab.recent_shapes.clear_page(page);
        tab.render_waits.erase(page);
    }
}

}  // namespace

// Replaces one page's hits and keeps the others. A null text means the page's text could not be
// read, and its hits are removed.
void update_find_hits(DocumentTab& tab, std::uint64_t page,
                      const std::shared_ptr<const render::PageText>& text) {
    if (!tab.find)
        return;
    FindState& find = *tab.find;
    if (text && base::trim_white_space(find.searched).empty())
        return;
    // The current hit is remembered by value, because erasing and sorting change the indexes.
    std::optional<FindHit> current;
    if (find.current && *find.current < find.hits.size())
        current = find.hits[*find.current];
    std::erase_if(find.hits, [&](const FindHit& hit) { return hit.page == page; });
    if (text) {
        for (const render::CharRange& range :
             text->find_all(find.searched, find.match_case, find.whole_words,
                            std::numeric_limits<std::size_t>::max())) {
            find.hits.push_back({page, range.start, range.end});
        }
        // The order by page, then by position, is what the search for the next hit below relies
        // on.
        std::ranges::stable_sort(find.hits, [](const FindHit& a, const FindHit& b) {
            return a.page != b.page ? a.page < b.page : a.first < b.first;
        });
    }
    find.current.reset();
    if (current) {
        const auto same = std::ranges::find(find.hits, *current);
        if (same != find.hits.end()) {
            // The same hit may have a new index: if it was at 2 and an earlier page gains three
            // hits, it is now at 5.
            find.current = static_cast<std::size_t>(same - find.hits.begin());
            return;
        }
    }
    if (find.hits.empty())
        return;
    // Picks the first hit on or after the current page, else wraps to the start. With hits on
    // pages 2 and 9, page 4 gives index 1 and page 10 gives index 0.
    const auto from_here = std::ranges::find_if(
        find.hits, [&](const FindHit& hit) { return hit.page >= tab.current_page; });
    const std::size_t index =
        from_here == find.hits.end() ? 0 : static_cast<std::size_t>(from_here - find.hits.begin());
    find.current = index;
    // Only a fresh hit found in a new text moves the view, never one left by a failure.
    if (text && !current)
        tab.scroll_to_hit(find.hits[index].page);
}

void take_render_results(DocumentTab& tab, RenderResultSource& source, TextureSink& sink) {
    const int limit = source.is_inline() ? results_per_tab_frame_inline : results_per_tab_frame;
    const double start = sink.now_seconds();
    std::uint64_t new_bytes = 0;
    for (int taken = 0; taken < limit; ++taken) {
        std::optional<RenderResult> result = source.next_result();
        if (!result)
            break;
        // A result whose request is no longer listed is discarded but still counts towards the
        // limit. DocumentTab::invalidate_page empties that list, so images asked for before an
        // edit are not stored unless the same request was sent again.
        if (std::ranges::find(tab.sent_requests, result->request) != tab.sent_requests.end()) {
            sink.request_repaint();
            const std::uint64_t page = result->request.page;
            if (result->request.text) {
                if (result->page_text) {
                    tab.page_texts[page] = result->page_text;
                    update_find_hits(tab, page, result->page_text);
                } else {
                    log::warn(intake_log_target, "page {} text: {}", page + 1,
                              result->error.value_or(""));
                    tab.text_errors.insert(page);
                    update_find_hits(tab, page, nullptr);
                }
            } else {
                apply_image(tab, *result, sink, new_bytes);
            }
        }
        // Checked after a result is handled, so one large image can pass the byte limit, and a
        // waiting result gets its turn even in a slow frame.
        if (new_bytes >= texture_bytes_per_frame ||
            sink.now_seconds() - start >= intake_seconds_per_frame) {
            break;
        }
    }
}

// Red is the lowest byte and alpha the highest, with colours premultiplied by alpha. Opaque red
// 255 gives 0.299 * 255, rounded to 76. Red 128 at alpha 128 is first divided back to 255, then
// its 76.2 is scaled by 128/255 to 38.
void greyscale_image(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t a = pixel >> 24;
        float r = static_cast<float>(pixel & 0xFF);
        float g = static_cast<float>((pixel >> 8) & 0xFF);
        float b = static_cast<float>((pixel >> 16) & 0xFF);
        // Alpha 0 is left out to avoid dividing by zero, and 255 needs no scaling.
        const bool partial = a > 0 && a < 255;
        const float alpha = static_cast<float>(a) / 255.0f;
        if (partial) {
            r /= alpha;
            g /= alpha;
            b /= alpha;
        }
        float l = 0.299f * r + 0.587f * g + 0.114f * b;
        if (partial)
            l *= alpha;
        const auto grey = static_cast<std::uint32_t>(std::clamp(std::round(l), 0.0f, 255.0f));
        pixel = grey | (grey << 8) | (grey << 16) | (a << 24);
    }
}

}  // namespace folionix::ui::canvas
