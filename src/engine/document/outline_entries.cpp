#include "engine/document/outline_entries.hpp"

#include <algorithm>

#include "organize/outline_reader.hpp"

namespace folionix::engine {

std::vector<OutlineEntry> outline_entries(const Engine& engine, std::uint64_t id) {
    std::vector<OutlineEntry> entries;
    const OpenDocument* doc = engine.find(id);
    if (!doc || !doc->document)
        return entries;
    // The same reading as the outline editor's, so a bookmark found here is the one an edit of
    // its position changes.
    const organize::outline::OutlinePage top =
        organize::outline::read_outline(*doc->document, 0, 0, organize::outline::kNoLimit);
    for (const organize::outline::OutlineItem& item : top.items) {
        if (item.page)
            entries.push_back(OutlineEntry{item.title, *item.page});
    }
    return entries;
}

std::vector<OutlineEntry> first_entry_per_page(std::vector<OutlineEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OutlineEntry& a, const OutlineEntry& b) { return a.page < b.page; });
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const OutlineEntry& a, const OutlineEntry& b) { return a.page == b.page; }),
        entries.end());
    return entries;
}

}  // namespace folionix::engine
