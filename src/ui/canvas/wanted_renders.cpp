/*
 * Turns the render requests a tab collected for a frame into the list of renders still to be done,
 * and evicts cached results that no longer fit the memory budgets. One pass over the requests
 * decides which page images and tiles are wanted, and the eviction of both caches then works from
 * the sets and byte totals that pass filled, so it has to come second. Thumbnails, the trimming of
 * page texts and the text requests form a last stage, which is skipped while a visible page still
 * waits for an image.
 */
#include "ui/canvas/wanted_renders.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "base/white_space.hpp"

namespace folionix::ui::canvas {

namespace {

// A key with none of these bits is an ordinary page or tile image, the kind that can hold back the
// last stage.
constexpr std::uint64_t special_key_bits =
    thumbnail_key_bit | text_key_bit | grid_key_bit | print_key_bit;

// Saturates instead of wrapping, so a sum too large for 64 bits still compares as over budget
// rather than as a small number.
std::uint64_t add_bytes(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint32_t pixel_side(float size, float scale) {
    const float v = size * scale - 0.01f;
    if (!std::isfinite(v))
        return 1;
    // Double holds the largest 32-bit value exactly and float doesn't, so the range test below is
    // exact and the final cast can't go out of range.
    const double up = std::ceil(static_cast<double>(v));
    if (up < 1)
        return 1;
    if (up > double{std::numeric_limits<std::uint32_t>::max()}) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(up);
}

// A page without info counts as 0 by 0, which pixel_size turns into a single pixel.
std::pair<float, float> page_units(std::span<const engine::PageInfo> pages, std::uint64_t page) {
    if (page >= pages.size())
        return {0, 0};
    return {pages[page].width, pages[page].height};
}

std::uint64_t texture_bytes(const TextureRef& texture) {
    return texture ? texture->bytes() : 0;
}

// The larger value comes first because an unsigned difference would wrap.
std::uint64_t page_distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Pages sorted nearest to the current page first.
std::vector<std::uint64_t> nearest_first(std::vector<std::uint64_t> pages, std::uint64_t current) {
    // Equally distant pages, such as 4 and 6 around page 5, may come out in either order.
    std::ranges::sort(pages, [&](std::uint64_t a, std::uint64_t b) {
        return page_distance(a, current) < page_distance(b, current);
    });
    return pages;
}

// Spends the thumbnail budget on the wanted pages, requests those whose held thumbnail is missing,
// stale or of another scale, and evicts the rest.
void add_thumbnails(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                    std::uint64_t page_count, float pixels_per_point,
                    std::vector<RenderRequest>& output) {
    std::vector<std::pair<std::uint64_t, bool>> wanted(tab.thumbnails_wanted.begin(),
                                                       tab.thumbnails_wanted.end());
    // Urgent pages come first, then lower page numbers, so the budget runs out on the less
    // pressing ones.
    std::ranges::stable_sort(wanted, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second : a.first < b.first;
    });
    std::set<std::uint64_t> kept;
    if (!wanted.empty()) {
        const float factor = thumbnail_factor(wanted.size(), pixels_per_point);
        std::uint64_t bytes = 0;
        for (const auto& [page, urgent] : wanted) {
            if (page >= page_count)
                continue;
            const auto [w, h] = page_units(pages, page);
            const float width = std::max(w, 1.0f);
            const float height = std::max(h, 1.0f);
            RenderRequest request;
            request.page = page;
            // The smaller ratio keeps the whole page inside the box: a 480 by 640 page at factor 2
            // gets min(0.5, 0.5) * 2 = 1.
            request.scale =
                std::min(thumbnail_box_width / width, thumbnail_box_height / height) * factor;
            // The scale's bits are part of the key, so a new factor makes a held thumbnail count
            // as outdated.
            request.key = thumbnail_key_bit | std::bit_cast<std::uint32_t>(request.scale);
            request.option = 1;
            const std::uint64_t size = pixel_bytes(pixel_size(width, height, request.scale));
            // Skipping rather than stopping lets a smaller thumbnail further on still fit. A page
            // that failed to render isn't kept either.
            if (add_bytes(bytes, size) > thumbnail_budget || tab.render_errors.contains(page)) {
                continue;
            }
            kept.insert(page);
            bytes = add_bytes(bytes, size);
            // An outdated thumbnail stays in the cache while its replacement is requested, because
            // its page is already in the kept set.
            const auto held = tab.thumbnail_renders.find(page);
            const bool current = held != tab.thumbnail_renders.end() &&
                                 held->second.key == request.key &&
                                 !tab.stale_thumbnails.contains(page);
            if (!current)
                output.push_back(request);
        }
    }
    // With no thumbnails wanted the kept set is empty, and both containers are cleared.
    std::erase_if(tab.thumbnail_renders, [&](const auto& e) { return !kept.contains(e.first); });
    std::erase_if(tab.stale_thumbnails, [&](std::uint64_t page) { return !kept.contains(page); });
}

void trim_page_texts(DocumentTab& tab) {
    if (tab.page_texts.size() <= kept_text_limit)
        return;
    // While a search runs its texts are its working set; trimming would lose hits.
    if (tab.find && !base::trim_white_space(tab.find->searched).empty())
        return;
    // Pages in this set are kept however many they are; the limit applies only to the others.
    std::set<std::uint64_t> keep(tab.visible_pages.begin(), tab.visible_pages.end());
    if (tab.text_selection)
        keep.insert(tab.text_selection->page);
    if (tab.find) {
        for (const FindHit& hit : tab.find->hits)
            keep.insert(hit.page);
    }
    std::vector<std::uint64_t> others;
    for (const auto& [page, text] : tab.page_texts) {
        if (!keep.contains(page))
            others.push_back(page);
    }
    others = nearest_first(std::move(others), tab.current_page);
    if (others.size() > kept_text_limit)
        others.resize(kept_text_limit);
    keep.insert(others.begin(), others.end());
    std::erase_if(tab.page_texts, [&](const auto& e) { return !keep.contains(e.first); });
}

}  // namespace

PixelSize pixel_size(float width, float height, float scale) {
    return {pixel_side(width, scale), pixel_side(height, scale)};
}

// The count is rounded up to a power of two so the factor, and with it the thumbnail keys, doesn't
// change with every page scrolled into view. For 100 wanted the share is 24 MiB / 128 = 196608
// bytes; 307200 is the box at 4 bytes per pixel, so the result is at most 0.98 * sqrt(0.64) =
// 0.784. The 0.98 leaves room for sides being rounded up.
float thumbnail_factor(std::size_t wanted, float pixels_per_point) {
    // Many wanted thumbnails share the budget, so each gets smaller.
    const double share = static_cast<double>(thumbnail_budget) /
                         static_cast<double>(std::bit_ceil(std::max<std::size_t>(wanted, 1)));
    return std::min({4.0f, std::max(pixels_per_point, 0.25f),
                     static_cast<float>(0.98 * std::sqrt(share / 307200.0))});
}

// Has to use the same fit as add_thumbnails, or the size given here would differ from the one
// requested there.
PixelSize thumbnail_pixels(float page_width, float page_height, float factor) {
    const float width = std::max(page_width, 1.0f);
    const float height = std::max(page_height, 1.0f);
    return pixel_size(width, height,
                      std::min(thumbnail_box_width / width, thumbnail_box_height / height) * factor);
}

// The product of two 32-bit sides fits 64 bits; only the factor 4 can overflow, and then the
// result saturates.
std::uint64_t pixel_bytes(PixelSize size) {
    const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
    return pixels > std::numeric_limits<std::uint64_t>::max() / 4
               ? std::numeric_limits<std::uint64_t>::max()
               : pixels * 4;
}

std::vector<RenderRequest> wanted_renders(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                                          std::uint64_t page_count, float pixels_per_point) {
    // The requests are held locally because the text ones are read again at the end.
    const std::vector<RenderRequest> requests = std::exchange(tab.render_requests, {});
    std::vector<RenderRequest> output;
    std::vector<RenderRequest> grid;
    std::set<std::uint64_t> kept_pages;
    std::uint64_t image_bytes = 0;
    RequestSet tile_keys;
    std::uint64_t tile_bytes = 0;
    std::set<std::uint64_t> tile_render_keys;

    for (const RenderRequest& request : requests) {
        if (request.text || request.page >= page_count)
            continue;
        const bool visible = tab.visible_pages.contains(request.page);
        // Grid cells are charged to no budget and wait in their own list until the view's requests
        // are through.
        if (request.key & grid_key_bit) {
            grid.push_back(request);
        } else if (request.key & print_key_bit) {
            if (!tab.render_errors.contains(request.page))
                output.push_back(request);
        } else if (request.tile) {
            const std::uint64_t bytes =
                std::uint64_t{request.tile->width} * request.tile->height * 4;
            // Visible tiles are let in whatever the total, but their bytes still count and leave
            // less for tiles off screen. A 512 by 512 tile costs 1 MiB of the 128.
            if (!visible && add_bytes(tile_bytes, bytes) > tile_budget)
                continue;
            const TileKey key{request.page, request.key, request.tile->column, request.tile->row};
            if (tile_keys.insert(key))
                continue;
            tile_render_keys.insert(request.key);
            tile_bytes = add_bytes(tile_bytes, bytes);
            const bool held = tab.tile_renders.contains(key) && !tab.stale_tiles.contains(key);
            if (!held)
                output.push_back(request);
        } else {
            const auto [w, h] = page_units(pages, request.page);
            const std::uint64_t bytes = pixel_bytes(pixel_size(w, h, request.scale));
            // Tested before the page joins the kept set, so a refused page's cached image can
            // still compete for the leftover room below.
            if (!visible && (add_bytes(image_bytes, bytes) > page_image_budget ||
                             kept_pages.size() >= kept_page_limit)) {
                continue;
            }
            // The first request for a page wins.
            if (!kept_pages.insert(request.page).second)
                continue;
            image_bytes = add_bytes(image_bytes, bytes);
            const auto held = tab.page_renders.find(request.page);
            // An image held under another key stays cached while the new one is requested, since
            // its page is kept.
            if (held == tab.page_renders.end() || held->second.key != request.key) {
                output.push_back(request);
            }
        }
    }

    // Keep the images nearest the current page that still fit, for turning back quickly.
    std::vector<std::uint64_t> others;
    for (const auto& [page, render] : tab.page_renders) {
        if (!kept_pages.contains(page))
            others.push_back(page);
    }
    for (const std::uint64_t page : nearest_first(std::move(others), tab.current_page)) {
        // The pages come from the map's own keys, so the subscript never inserts. The charge is
        // the texture's real size, and a far smaller image may still fit after a nearer one
        // didn't.
        const std::uint64_t bytes = texture_bytes(tab.page_renders[page].texture);
        if (kept_pages.size() < kept_page_limit &&
            add_bytes(image_bytes, bytes) <= page_image_budget) {
            kept_pages.insert(page);
            image_bytes = add_bytes(image_bytes, bytes);
        }
    }
    std::erase_if(tab.page_renders, [&](const auto& e) { return !kept_pages.contains(e.first); });

    // Tiles of a scale still in use go when they left the view; other scales wait for theirs.
    std::erase_if(tab.tile_renders, [&](const auto& e) {
        const TileKey& key = e.first;
        return !tile_keys.contains(key) && tile_render_keys.contains(key.key) &&
               !tab.visible_pages.contains(key.page);
    });
    // Runs after the tile eviction so that no stale mark outlives its tile.
    std::erase_if(tab.stale_tiles.keys,
                  [&](const TileKey& key) { return !tab.tile_renders.contains(key); });

    output.insert(output.end(), grid.begin(), grid.end());

    // A failed page doesn't count as waiting; otherwise one page that can't be rendered would hold
    // back thumbnails and texts for good.
    const bool visible_page_waits = std::ranges::any_of(output, [&](const RenderRequest& r) {
        return (r.key & special_key_bits) == 0 && tab.visible_pages.contains(r.page) &&
               !tab.render_errors.contains(r.page);
    });
    // Text requests are dropped here, as the tab's list is already empty, so they have to be made
    // again in a later frame.
    if (visible_page_waits)
        return output;

    add_thumbnails(tab, pages, page_count, pixels_per_point, output);
    trim_page_texts(tab);
    for (const RenderRequest& request : requests) {
        if (request.text && request.page < page_count)
            output.push_back(request);
    }
    return output;
}

}  // namespace folionix::ui::canvas
