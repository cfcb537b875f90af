#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace folionix::ui::combine {

// What the page walk reads of a combine-list entry.
struct SelectionEntry {
    std::uint64_t id = 0;
    std::string selection;         // the page-selection text, as typed
    std::uint64_t page_count = 0;  // pages of the entry's file
};

// (entry id, page index) for every page of the selected entries: entries in list order, page
// indices 0 up to the number of pages the entry's selection names. `parse` is the page-selection
// parser, (text, page count) -> an expected list of page indices; a selection that does not
// parse counts as no pages.
template <typename Parse>
std::vector<std::pair<std::uint64_t, std::uint64_t>> selected_pages(
    const std::vector<SelectionEntry>& list, const std::set<std::uint64_t>& selected,
    Parse&& parse) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pages;
    for (const SelectionEntry& entry : list) {
        if (!selected.contains(entry.id))
            continue;
        const auto chosen = parse(entry.selection, entry.page_count);
        const std::uint64_t count = chosen ? chosen->size() : 0;
        for (std::uint64_t page = 0; page < count; ++page)
            pages.emplace_back(entry.id, page);
    }
    return pages;
}

}  // namespace folionix::ui::combine
