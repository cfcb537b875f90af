#pragma once

#include <cstdint>

// Which page-render requests of a frame still need doing.
namespace folionix::ui::canvas {

// The parts of a page-render request the filter reads: its page, its render key (zoom, rotation
// and the like, compared whole) and its kind (0 for the page picture, other values for the
// page's other results).
template <typename Page, typename RenderKey>
struct RenderRequestKey {
    Page page;
    RenderKey key;
    std::uint8_t kind = 0;
};

// Only pages of the tab's page set are filtered; any other request is kept. For such a page, a
// request of another kind is dropped once the page has a result or anything is in flight for it;
// a picture request is dropped once the page has a result rendered for the current key.
// `in_page_set(page)`, `has_result(page)` and `in_flight(page)` answer from the tab's tables.
template <typename Page, typename RenderKey, typename InSet, typename HasResult, typename InFlight>
bool keep_render_request(InSet&& in_page_set, HasResult&& has_result, InFlight&& in_flight,
                         const RenderKey& current_key,
                         const RenderRequestKey<Page, RenderKey>& request) {
    if (!in_page_set(request.page)) return true;
    if (request.kind != 0) return !(has_result(request.page) || in_flight(request.page));
    return !(request.key == current_key && has_result(request.page));
}

}  // namespace folionix::ui::canvas
