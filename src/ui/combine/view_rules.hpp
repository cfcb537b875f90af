#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/combine/combine_state.hpp"

// What the combine workspace works out from its list on every frame.
namespace folionix::ui::combine {

// Why Combine can't run yet ("Add at least two files", a locked file, a bad page range), or none.
std::optional<std::string> blocking_message(CombineState& state);

// Per entry: the same file (name, size and bytes) was added more than once from another source.
std::vector<bool> duplicate_marks(const std::vector<CombineEntry>& files);
// The marks of the present list, worked out again only when the list has changed: comparing the
// bytes of two large copies of a file on every frame would cost the frame.
const std::vector<bool>& cached_duplicate_marks(CombineState& state);

// Before a frame: the selection keeps only listed entries, the page selection only pages the
// grid shows (none in the list view, which shows no pages), and only cards that list pages stay
// unfolded. A page left selected on a folded card would otherwise be removed by Delete unseen.
void prune_view_state(CombineState& state, bool list_view);

// The unlock prompt's title and hint for the entries it unlocks.
struct UnlockWording {
    std::string title;
    std::string hint;
    bool several = false;  // more than one listed entry: the note that one password serves all
};
UnlockWording unlock_wording(const CombineState& state, const std::vector<std::uint64_t>& ids);

// The unreadable files, one per source in list order, as (name, problem).
std::vector<std::pair<std::string, std::string>> unreadable_files(const CombineState& state);

}  // namespace folionix::ui::combine
