#include "ui/combine/view_rules.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/combine/list_actions.hpp"

namespace folionix::ui::combine {

std::optional<std::string> blocking_message(CombineState& state) {
    std::set<std::uint64_t> readable_sources;
    for (const CombineEntry& entry : state.files) {
        if (!entry.unreadable())
            readable_sources.insert(entry.file_key);
    }
    const auto cannot = [](const CombineEntry& entry) {
        return i18n::fill_placeholders(i18n::tr("{name} can't be combined: {why}"),
                                       {{"name", entry.name}, {"why", *entry.problem}});
    };
    if (readable_sources.size() < 2) {
        for (const CombineEntry& entry : state.files) {
            if (entry.unreadable())
                return cannot(entry);
        }
        return std::string(i18n::tr("Add at least two files"));
    }
    for (CombineEntry& entry : state.files) {
        if (entry.unreadable())
            continue;
        if (entry.problem)
            return cannot(entry);
        const CachedSelection pages = page_range::cached_selection(entry);
        if (const auto* why = std::get_if<std::string>(&pages)) {
            return i18n::fill_placeholders(i18n::tr("Check the pages of {name}: {why}"),
                                           {{"name", entry.name}, {"why", *why}});
        }
    }
    return std::nullopt;
}

std::vector<bool> duplicate_marks(const std::vector<CombineEntry>& files) {
    std::vector<bool> marks(files.size(), false);
    const auto length = [](const CombineEntry& e) { return e.input_bytes ? e.input_bytes->size() : 0; };
    std::map<std::pair<std::string, std::size_t>, std::vector<std::size_t>> by_name;
    for (std::size_t i = 0; i < files.size(); ++i)
        by_name[{files[i].name, length(files[i])}].push_back(i);
    for (const auto& [key, members] : by_name) {
        if (members.size() < 2)
            continue;
        // Groups of equal bytes, each led by its first member.
        std::vector<std::vector<std::size_t>> equal;
        for (const std::size_t i : members) {
            bool placed = false;
            for (std::vector<std::size_t>& group : equal) {
                const CombineEntry& first = files[group.front()];
                const bool same = first.input_bytes == files[i].input_bytes ||
                                  (first.input_bytes && files[i].input_bytes &&
                                   std::ranges::equal(first.input_bytes->bytes(), files[i].input_bytes->bytes()));
                if (same) {
                    group.push_back(i);
                    placed = true;
                    break;
                }
            }
            if (!placed)
                equal.push_back({i});
        }
        for (const std::vector<std::size_t>& group : equal) {
            bool other_source = false;
            for (const std::size_t i : group)
                other_source |= files[i].file_key != files[group.front()].file_key;
            if (!other_source)
                continue;
            for (const std::size_t i : group)
                marks[i] = true;
        }
    }
    return marks;
}

const std::vector<bool>& cached_duplicate_marks(CombineState& state) {
    std::vector<std::uint64_t> ids;
    ids.reserve(state.files.size());
    for (const CombineEntry& entry : state.files)
        ids.push_back(entry.id);
    if (!state.duplicates || state.duplicates->revision != state.revision ||
        state.duplicates->ids != ids)
        state.duplicates = CombineState::DuplicateMarks{state.revision, std::move(ids),
                                                        duplicate_marks(state.files)};
    return state.duplicates->marks;
}

void prune_view_state(CombineState& state, bool list_view) {
    std::erase_if(state.selection, [&](std::uint64_t id) { return !state.find(id); });
    if (list_view) {
        state.selected_pages.clear();
    } else if (!state.selected_pages.empty()) {
        const std::vector<PageKey> tiles = page_tiles(state);
        const std::set<PageKey> shown(tiles.begin(), tiles.end());
        std::erase_if(state.selected_pages, [&](const PageKey& key) { return !shown.contains(key); });
    }
    if (state.selected_pages.empty())
        state.page_anchor.reset();
    std::erase_if(state.expanded, [&](std::uint64_t id) {
        const CombineEntry* entry = state.find(id);
        return !entry || !card_pages(state.card_pages_cache, *entry);
    });
}

UnlockWording unlock_wording(const CombineState& state, const std::vector<std::uint64_t>& ids) {
    std::vector<const CombineEntry*> targets;
    for (const CombineEntry& entry : state.files) {
        if (std::ranges::find(ids, entry.id) != ids.end())
            targets.push_back(&entry);
    }
    UnlockWording wording;
    wording.several = targets.size() > 1;
    if (targets.size() == 1) {
        wording.title =
            i18n::fill_placeholders(i18n::tr("Unlock {name}"), {{"name", targets.front()->name}});
    } else {
        wording.title = i18n::fill_placeholders(i18n::tr("Unlock {n} files"),
                                                {{"n", std::to_string(targets.size())}});
    }
    const bool all_restricted =
        !targets.empty() && std::ranges::all_of(targets, [](const CombineEntry* e) {
            return e->lock == LockState::NeedsPermissionsPassword;
        });
    wording.hint =
        std::string(all_restricted ? i18n::tr("Enter the permissions password to allow combining")
                                   : i18n::tr("Enter the password that opens it"));
    return wording;
}

std::vector<std::pair<std::string, std::string>> unreadable_files(const CombineState& state) {
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::uint64_t> sources;
    for (const CombineEntry& entry : state.files) {
        if (entry.unreadable() && sources.insert(entry.file_key).second)
            found.emplace_back(entry.name, *entry.problem);
    }
    return found;
}

}  // namespace folionix::ui::combine
