#include "ui/combine/toolbar_rules.hpp"

#include <set>
#include <vector>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/combine/card_rules.hpp"

namespace folionix::ui::combine {

namespace {

// Counted texts shown from two on, through the catalogue's plural rule all the same.
std::string counted(std::string_view text, std::size_t n) {
    return i18n::tr_plural(i18n::current_language(), n, text, text);
}

}  // namespace

ToolbarStates toolbar_states(CombineState& state) {
    ToolbarStates states;
    bool unselected_seen = false;
    bool selected_seen = false;
    const CombineEntry* first_selected = nullptr;
    std::size_t files = 0;
    const std::vector<settings::CombineCard> cards = grid_card_facts(state.files);
    const std::set<std::uint64_t> locked = settings::locked_card_ids(cards);
    for (const CombineEntry& entry : state.files) {
        const bool selected = state.selection.contains(entry.id);
        if (selected) {
            ++files;
            if (!first_selected) first_selected = &entry;
            states.move_up = states.move_up || unselected_seen;
            states.unlock = states.unlock || locked.contains(entry.id);
        } else {
            states.move_down = states.move_down || selected_seen;
        }
        (selected ? selected_seen : unselected_seen) = true;
    }
    for (const std::uint64_t id : settings::expandable_card_ids(cards))
        states.expand_all = states.expand_all || !state.expanded.contains(id);
    const std::size_t pages = state.selected_pages.size();
    states.remove = files > 0 || pages > 0;
    states.collapse_all = !state.expanded.empty();
    if (pages == 1) {
        states.remove_tooltip = std::string(i18n::tr("Remove page"));
    } else if (pages > 1) {
        states.remove_tooltip = counted("Remove {n} pages", pages);
    } else if (files == 0) {
        states.remove_tooltip = std::string(i18n::tr("Remove"));
    } else if (files == 1) {
        states.remove_tooltip =
            i18n::fill_placeholders(i18n::tr("Remove {name}"), {{"name", first_selected->name}});
    } else {
        states.remove_tooltip = counted("Remove {n} files", files);
    }
    return states;
}

}  // namespace folionix::ui::combine
