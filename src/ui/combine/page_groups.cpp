#include "ui/combine/page_groups.hpp"

#include <set>

#include "base/white_space.hpp"
#include "ui_services/card_run.hpp"

namespace folionix::ui::combine {

std::vector<Row> flatten_pages(const std::vector<PageGroup>& groups) {
    std::vector<Row> rows;
    for (const PageGroup& group : groups) {
        if (!group.pages) {
            rows.emplace_back(WholeRow{group.entry_id});
            continue;
        }
        for (std::uint64_t i = 0; i < group.pages->size(); ++i)
            rows.emplace_back(PageRow{group.file_key, group.entry_id, i, (*group.pages)[i]});
    }
    return rows;
}

std::vector<PageGroup> regroup_pages(const std::vector<Row>& rows,
                                     const std::vector<PageGroup>& before,
                                     const std::function<std::uint64_t()>& next_id) {
    std::vector<PageGroup> groups;
    std::set<std::uint64_t> taken;
    // Consecutive page rows of one file: (file key, the entry they were on, page).
    std::vector<RunEntry<std::uint64_t, std::uint64_t>> pending;
    std::vector<Card<std::uint64_t, std::uint64_t>> closed;
    const auto flush = [&] {
        close_card_run(pending, taken, next_id, closed);
        for (Card<std::uint64_t, std::uint64_t>& card : closed)
            groups.push_back(PageGroup{std::move(card.pages), card.id, card.file});
        closed.clear();
    };
    for (const Row& row : rows) {
        if (const auto* whole = std::get_if<WholeRow>(&row)) {
            flush();
            for (const PageGroup& group : before) {
                if (group.entry_id == whole->entry_id) {
                    groups.push_back(group);
                    taken.insert(group.entry_id);
                    break;
                }
            }
            continue;
        }
        const PageRow& page = std::get<PageRow>(row);
        if (!pending.empty() && pending.front().file != page.file_key)
            flush();
        pending.push_back({page.file_key, page.entry_id, page.page});
    }
    flush();
    return groups;
}

std::vector<PageGroup> page_groups(const std::vector<CombineEntry>& files) {
    std::vector<PageGroup> groups;
    for (const CombineEntry& entry : files) {
        PageGroup group{std::nullopt, entry.id, entry.file_key};
        if (entry.lock == LockState::Open && !entry.problem) {
            auto pages = page_range::parse_selection(entry);
            if (pages && !pages->empty())
                group.pages = std::move(*pages);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

namespace {

bool every_page_in_order(const std::vector<std::uint64_t>& pages, std::uint64_t page_count) {
    if (pages.size() != page_count)
        return false;
    for (std::uint64_t i = 0; i < pages.size(); ++i) {
        if (pages[i] != i)
            return false;
    }
    return true;
}

}  // namespace

void apply_page_groups(CombineState& state, const std::vector<PageGroup>& groups) {
    std::vector<CombineEntry> old = std::move(state.files);
    state.files.clear();
    std::set<std::uint64_t> expanded_sources;
    for (const CombineEntry& entry : old) {
        if (state.expanded.contains(entry.id))
            expanded_sources.insert(entry.file_key);
    }
    for (const PageGroup& group : groups) {
        const CombineEntry* from = nullptr;
        for (const CombineEntry& entry : old) {
            if (entry.id == group.entry_id) {
                from = &entry;
                break;
            }
        }
        if (!from) {
            for (const CombineEntry& entry : old) {
                if (entry.file_key == group.file_key) {
                    from = &entry;
                    break;
                }
            }
        }
        if (!from)
            continue;
        CombineEntry copy = *from;
        copy.id = group.entry_id;
        if (group.pages) {
            const auto parsed = page_range::parse_selection(copy);
            if (!parsed || *parsed != *group.pages) {
                copy.pages = every_page_in_order(*group.pages, copy.page_count)
                                 ? std::string()
                                 : page_range_text(*group.pages);
                copy.page_cache.reset();
            }
        }
        if (expanded_sources.contains(copy.file_key))
            state.expanded.insert(group.entry_id);
        state.files.push_back(std::move(copy));
    }
    std::erase_if(state.selection, [&](std::uint64_t id) { return state.find(id) == nullptr; });
}

std::string page_range_text(const std::vector<std::uint64_t>& pages) {
    std::string text;
    std::size_t i = 0;
    while (i < pages.size()) {
        const std::uint64_t first = pages[i];
        std::size_t end = i;
        if (i + 1 < pages.size() && (pages[i + 1] == first + 1 || pages[i + 1] + 1 == first)) {
            const bool up = pages[i + 1] == first + 1;
            while (end + 1 < pages.size() &&
                   (up ? pages[end + 1] == pages[end] + 1 : pages[end + 1] + 1 == pages[end]))
                ++end;
        }
        if (!text.empty())
            text += ", ";
        text += std::to_string(first + 1);
        if (end > i)
            text += "-" + std::to_string(pages[end] + 1);
        i = end + 1;
    }
    return text;
}

void merge_split_entries(CombineState& state) {
    const std::vector<PageGroup> groups = page_groups(state.files);
    std::set<std::uint64_t> sources;
    bool shared = false;
    for (const PageGroup& group : groups)
        shared |= !sources.insert(group.file_key).second;
    if (!shared)
        return;
    const std::vector<PageGroup> regrouped =
        regroup_pages(flatten_pages(groups), groups, [&] { return state.take_id(); });
    if (regrouped != groups)
        apply_page_groups(state, regrouped);
}

}  // namespace folionix::ui::combine
