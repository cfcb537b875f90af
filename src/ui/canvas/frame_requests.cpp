/*
 * Turns the wishes recorded while a frame was drawn into the tab's list of render requests.
 * settle_render_requests drives the work: it adds neighbour pages, sorts the wishes, prunes the
 * cached tiles, filters the wishes while the view moves, and then appends requests for missing
 * page texts. Page and tile requests therefore stand before text requests in the list. The result
 * is written to the tab in one step at the end, replacing the previous frame's list and visible
 * pages.
 */
#include "ui/canvas/frame_requests.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/white_space.hpp"
#include "ui/canvas/render_request_filter.hpp"
#include "ui_services/spread_pages.hpp"

namespace folionix::ui::canvas {

namespace {

// Subtracts the smaller from the larger because the numbers are unsigned: pages 2 and 5 give 3 in
// either order instead of wrapping.
std::uint64_t pages_between(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// While the view moves, a slow page that has something to show is not rendered again: the
// slow pages are the filter's page set, and a tile (the request of the other kind) waits while
// the page has a picture or any tile of its own.
bool keep_while_moving(const DocumentTab& tab, const RenderRequest& request,
                       std::uint64_t render_key) {
    return keep_render_request(
        [&](std::uint64_t page) { return tab.slow_pages.contains(page); },
        [&](std::uint64_t page) { return tab.page_renders.contains(page); },
        [&](std::uint64_t page) {
            return std::ranges::any_of(tab.tile_renders,
                                       [&](const auto& e) { return e.first.page == page; });
        },
        render_key,
        RenderRequestKey<std::uint64_t, std::uint64_t>{request.page, request.key,
                                                       static_cast<std::uint8_t>(request.tile ? 1 : 0)});
}

// A text request carries text_key_bit as its key in place of a render key, since text does not
// depend on a zoom level.
RenderRequest text_request_for(std::uint64_t page) {
    RenderRequest request;
    request.page = page;
    request.key = text_key_bit;
    request.text = true;
    return request;
}

}  // namespace

// A scale of 1.5 gives 98304. Rounding to whole units lets scales that differ by less than a unit
// share a key.
std::uint64_t render_key_for(float scale) {
    const double units = std::round(static_cast<double>(scale) * 65536.0);
    // The negated comparison also catches not-a-number, for which every ordering comparison is
    // false.
    if (!(units > 0))
        return 0;  // negative or not a number
    // The constant is 2 to the power 64. Converting a double that large, or infinity, to the
    // integer type is undefined, so the key saturates instead.
    if (units >= 18446744073709551616.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(units);
}

// Candidates are the following pages, then the preceding ones. A spread showing pages 4 and 5
// yields 6, 7, 2, 3. The wishes are whole pages without a tile.
void add_neighbour_wishes(const DocumentTab& tab, std::span<const engine::PageInfo> pages,
                          FrameRenderInput& input) {
    if (tab.continuous || input.visible.empty())
        return;
    const std::uint64_t width = tab.two_page ? 2 : 1;
    const std::uint64_t first = input.visible.front();
    const std::uint64_t last = input.visible.back();
    std::vector<std::uint64_t> candidates;
    for (std::uint64_t i = 1; i <= width; ++i)
        candidates.push_back(last + i);
    // The guard stops first - width from wrapping below zero: with first 1 and width 2 the loop
    // starts at 0 and adds page 0 alone.
    for (std::uint64_t p = first >= width ? first - width : 0; p < first; ++p) {
        candidates.push_back(p);
    }
    const float high = static_cast<float>(std::min(input.max_texture_side, prefetch_side_limit));
    const float low = static_cast<float>(std::min(input.max_texture_side, prefetch_shrunk_side));
    for (const std::uint64_t page : candidates) {
        // Candidates past the end are dropped here, and pages is checked separately because it is
        // indexed below. A page with a recorded render error is not prefetched.
        if (page >= tab.page_count || page >= pages.size() || tab.render_errors.contains(page)) {
            continue;
        }
        // The floor of 1 keeps the division below away from zero for a page without size.
        const float longest = std::max({pages[page].width, pages[page].height, 1.0f});
        // With a texture limit of at least 4096, a page 1000 units long at scale 5 would need 5000
        // pixels, so it is asked for at 2048 / 1000 = 2.048. Its key then differs from the view's.
        if (longest * input.render_scale > high) {
            const float scale = low / longest;
            input.wishes.push_back({page, render_key_for(scale), scale, std::nullopt});
        } else {
            input.wishes.push_back({page, input.render_key, input.render_scale, std::nullopt});
        }
    }
}

// Works in two passes: the first drops tiles by page, the second limits the remaining tiles of
// other zoom levels by number and bytes. Tiles at the present render key are not counted in the
// second.
void retain_tiles(DocumentTab& tab, const FrameRenderInput& input) {
    std::set<std::uint64_t> tiled;
    for (const RenderWish& wish : input.wishes) {
        if (wish.tile)
            tiled.insert(wish.page);
    }
    const std::set<std::uint64_t> visible(input.visible.begin(), input.visible.end());
    std::erase_if(tab.tile_renders, [&](const auto& e) {
        const TileKey& key = e.first;
        // With current page 10, pages 8 to 12 are near. Farther tiles go even when they match the
        // present zoom.
        const bool near = pages_between(key.page, tab.current_page) < 3;
        const bool wanted =
            key.key == input.render_key || tiled.contains(key.page) || visible.contains(key.page);
        return !(near && wanted);
    });

    // Of the tiles made at other zoom levels, those nearest the present zoom stay.
    std::vector<std::pair<double, TileKey>> others;
    for (const auto& [key, texture] : tab.tile_renders) {
        if (key.key == input.render_key)
            continue;
        // The logarithm makes zooming in and out count alike: tiles at half and at double the
        // present scale are both about 0.69 away.
        const double ratio = (static_cast<double>(key.key) / 65536.0) / input.render_scale;
        others.emplace_back(std::abs(std::log(ratio)), key);
    }
    std::ranges::stable_sort(others,
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    for (const auto& [closeness, key] : others) {
        const TextureRef& texture = tab.tile_renders.at(key);
        const std::uint64_t size = texture ? texture->bytes() : 0;
        // The sum saturates rather than wraps, so an overflowing total fails the budget check
        // below.
        const std::uint64_t total = bytes > std::numeric_limits<std::uint64_t>::max() - size
                                        ? std::numeric_limits<std::uint64_t>::max()
                                        : bytes + size;
        // A tile that does not fit is dropped without ending the loop, so a smaller one further
        // from the present zoom may still stay. With 100 MiB kept, a 40 MiB tile goes, and a
        // following 20 MiB tile is kept.
        if (kept < other_zoom_tile_limit && total <= other_zoom_tile_budget) {
            ++kept;
            bytes = total;
        } else {
            tab.tile_renders.erase(key);
        }
    }
}

// The input is taken by value, so the added neighbours and the new order do not reach the caller.
void settle_render_requests(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                            FrameRenderInput input) {
    add_neighbour_wishes(tab, pages, input);
    const std::set<std::uint64_t> visible(input.visible.begin(), input.visible.end());
    if (input.wishes.size() >= 2) {
        const std::uint64_t current = tab.current_page;
        // Visible pages come first, then nearer pages, then whole pages before tiles; the stable
        // sort leaves ties in wish order. For pages 4 and 5 shown with 4 current, the neighbours
        // follow as 3, 6, 2, 7.
        std::ranges::stable_sort(input.wishes, [&](const RenderWish& a, const RenderWish& b) {
            const bool a_visible = visible.contains(a.page);
            const bool b_visible = visible.contains(b.page);
            if (a_visible != b_visible)
                return a_visible;
            const std::uint64_t da = pages_between(a.page, current);
            const std::uint64_t db = pages_between(b.page, current);
            if (da != db)
                return da < db;
            return !a.tile && b.tile;
        });
    }
    retain_tiles(tab, input);

    const bool moving = tab.render_settle_time > input.now || input.now < tab.scroll_settle_until;
    std::vector<RenderRequest> requests;
    for (const RenderWish& wish : input.wishes) {
        RenderRequest request;
        request.page = wish.page;
        request.key = wish.key;
        request.tile = wish.tile;
        request.scale = wish.scale;
        // Whole pages at another scale than the view's (prefetched, shrunk) say so.
        request.option =
            !wish.tile && (wish.scale != input.render_scale || wish.key != input.render_key) ? 1
                                                                                             : 0;
        // A wish held back here is left out of this frame's list only; it can pass once the view
        // has settled and the wish is made again.
        if (moving && !keep_while_moving(tab, request, input.render_key))
            continue;
        requests.push_back(request);
    }

    const auto text_missing = [&](std::uint64_t page) {
        return id_is_new(tab.page_texts, tab.text_errors, page);
    };
    // Shared by both loops below, so a visible page that the search also needs is asked for once.
    std::set<std::uint64_t> asked;
    if (!input.hand_tool) {
        for (const std::uint64_t page : input.visible) {
            if (text_missing(page) && asked.insert(page).second) {
                requests.push_back(text_request_for(page));
            }
        }
    }
    // Tests the query last searched, not the one being typed; a blank one asks for no text.
    if (tab.find && !base::trim_white_space(tab.find->searched).empty() && tab.page_count > 0) {
        const std::uint64_t start = std::min(tab.current_page, tab.page_count - 1);
        for (std::uint64_t i = 0; i < tab.page_count; ++i) {
            // Goes once round the document from the current page: with 5 pages and page 3 current,
            // the order is 3, 4, 0, 1, 2.
            const std::uint64_t page = (start + i) % tab.page_count;
            if (text_missing(page) && asked.insert(page).second) {
                requests.push_back(text_request_for(page));
            }
        }
    }
    tab.render_requests = std::move(requests);
    tab.visible_pages = visible;
}

}  // namespace folionix::ui::canvas
