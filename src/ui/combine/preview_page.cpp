/*
 * Finds the page the preview shows from a stored position and the entry's parsed page range.
 * refresh_preview stores the parse and corrects the position. previewed_page changes nothing in
 * the state: it uses the stored parse while that still fits and otherwise makes one for the single
 * call.
 */
#include "ui/combine/preview_page.hpp"

#include <algorithm>

#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

namespace {

// Both the range text and the page count must match, since a new page count can change what the
// same text selects.
bool cache_holds(const PreviewState& preview, const CombineEntry& entry) {
    return preview.cache && preview.cache->pages && preview.cache->pages_text == entry.pages &&
           preview.cache->page_count == entry.page_count;
}

}  // namespace

std::optional<PreviewedPage> previewed_page(const CombineState& state) {
    if (!state.preview) return std::nullopt;
    const CombineEntry* entry = state.find(state.preview->entry_id);
    if (entry == nullptr) return std::nullopt;
    std::shared_ptr<const std::vector<std::uint64_t>> pages;
    if (cache_holds(*state.preview, *entry)) {
        pages = state.preview->cache->pages;
    } else if (auto parsed = page_range::parse_selection(*entry)) {
        pages = std::make_shared<const std::vector<std::uint64_t>>(std::move(*parsed));
    }
    if (!pages || pages->empty()) return std::nullopt;
    PreviewedPage shown;
    shown.entry = entry;
    shown.taken = pages->size();
    // The list isn't empty here, so size() - 1 can't wrap; position 7 among 3 pages becomes 2.
    shown.position = std::min<std::uint64_t>(state.preview->position, pages->size() - 1);
    shown.page = (*pages)[shown.position];
    return shown;
}

bool refresh_preview(CombineState& state) {
    if (!state.preview) return false;
    const CombineEntry* entry = state.find(state.preview->entry_id);
    // Resetting destroys what `preview` below refers to, so each use returns at once.
    const auto close = [&] {
        state.preview.reset();
        return false;
    };
    if (entry == nullptr || entry->lock != LockState::Open || entry->problem) return close();
    PreviewState& preview = *state.preview;
    if (!cache_holds(preview, *entry)) {
        auto parsed = page_range::parse_selection(*entry);
        if (!parsed) return close();
        preview.cache = PreviewPages{
            entry->pages, entry->page_count,
            std::make_shared<const std::vector<std::uint64_t>>(std::move(*parsed))};
    }
    const std::vector<std::uint64_t>& pages = *preview.cache->pages;
    if (pages.empty()) return close();
    preview.position = std::min<std::uint64_t>(preview.position, pages.size() - 1);
    preview.shown_page = pages[preview.position];
    return true;
}

}  // namespace folionix::ui::combine
