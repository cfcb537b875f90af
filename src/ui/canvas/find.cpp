#include <algorithm>
#include <limits>

#include "base/white_space.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {

namespace {

// A hit is shown this far below the top of the view, so the lines above it give context.
constexpr float hit_context_above = 60;

}  // namespace

void DocumentTab::restart_find() {
    if (!find)
        return;
    // Pages whose text failed before are asked for again: a failure need not last (a page the
    // renderer did skip is answered again at once), and a search must not stay short for good.
    text_errors.clear();
    find->searched = find->query;
    find->hits.clear();
    find->current.reset();
    if (base::trim_white_space(find->query).empty())
        return;
    for (const auto& [page, text] : page_texts) {  // ascending page order
        if (!text)
            continue;
        for (const render::CharRange& range :
             text->find_all(find->query, find->match_case, find->whole_words,
                            std::numeric_limits<std::size_t>::max())) {
            find->hits.push_back({page, range.start, range.end});
        }
    }
    std::ranges::stable_sort(find->hits, [](const FindHit& a, const FindHit& b) {
        return a.page != b.page ? a.page < b.page : a.first < b.first;
    });
    if (find->hits.empty())
        return;
    const auto at_or_after = std::ranges::find_if(
        find->hits, [&](const FindHit& hit) { return hit.page >= current_page; });
    const std::size_t index = at_or_after == find->hits.end()
                                  ? 0
                                  : static_cast<std::size_t>(at_or_after - find->hits.begin());
    find->current = index;
    scroll_to_hit(find->hits[index].page);
}

void DocumentTab::scroll_to_hit(std::uint64_t page) {
    float fraction = 0;
    if (find && find->current && *find->current < find->hits.size()) {
        const FindHit& hit = find->hits[*find->current];
        const auto text = page_texts.find(hit.page);
        if (text != page_texts.end() && text->second && hit.first < text->second->chars.size() &&
            page < page_heights.size() && page_heights[page] > 0) {
            const float y = text->second->chars[hit.first].rect.y0;
            fraction = std::clamp((y - hit_context_above) / page_heights[page], 0.0f, 1.0f);
        }
    }
    pending_scroll = PendingScroll{page, fraction};
    current_page = page;
    reset_wheel_accel();
}

void DocumentTab::go_to_hit(std::size_t index) {
    if (!find || index >= find->hits.size())
        return;
    find->current = index;
    const std::uint64_t page = find->hits[index].page;
    go_to_page(page);
    pending_destination.reset();
    scroll_to_hit(page);
}

void DocumentTab::step_hit(bool forward) {
    if (!find || find->hits.empty())
        return;
    const std::size_t n = find->hits.size();
    const std::size_t i = find->current.value_or(0);
    go_to_hit(forward ? (i + 1) % n : (i + n - 1) % n);
}

}  // namespace folionix::ui
