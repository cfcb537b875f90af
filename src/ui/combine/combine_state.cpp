/*
 * Keeps the combine list's undo and redo history and finds entries by id. Each step is a whole
 * `ListSnapshot`, and undoing swaps the present list with one from the stack. Recording a step,
 * taking one and resetting all raise `revision`, so anything remembered for an older revision can
 * be recognised as stale.
 */
#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

ListSnapshot CombineState::snapshot() const {
    return ListSnapshot{files, selection, sort_column, sort_order};
}

// Stores the list as it is now, so it has to be called before the change it should undo.
void CombineState::record_undo() {
    push_undo_snapshot(snapshot());
    pending_undo.reset();
}

void CombineState::push_undo_snapshot(ListSnapshot step) {
    ++revision;
    // At 100 steps the oldest, at the front, makes room for the new one.
    if (undo.size() >= kMaxUndoSteps)
        undo.erase(undo.begin());
    undo.push_back(std::move(step));
    redo.clear();
}

bool CombineState::undo_redo(bool backwards) {
    if (unlock)
        return false;
    std::vector<ListSnapshot>& from = backwards ? undo : redo;
    std::vector<ListSnapshot>& to = backwards ? redo : undo;
    if (from.empty())
        return false;
    ListSnapshot step = std::move(from.back());
    from.pop_back();
    // The present list must be saved before it is overwritten below, or the opposite step would
    // have nothing to restore.
    to.push_back(snapshot());
    files = std::move(step.files);
    selection = std::move(step.selection);
    sort_column = step.sort_column;
    sort_order = step.sort_order;
    // Selected pages are positions in an entry's page list, which may differ in the restored list.
    selected_pages.clear();
    page_anchor.reset();
    pending_undo.reset();
    ++revision;
    return true;
}

void CombineState::reset() {
    // Read before the assignment below wipes every field. Ids start again from 0, so `revision`
    // must not.
    const std::uint64_t kept_revision = revision + 1;
    const std::uint8_t kept_column = sort_column;
    // A fresh map also takes fresh hashing state, so nothing keyed before survives.
    *this = CombineState{};
    revision = kept_revision;
    sort_column = kept_column;
}

// The pointer leads into `files` and is good only until that vector changes.
const CombineEntry* CombineState::find(std::uint64_t id) const {
    for (const CombineEntry& entry : files) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

std::optional<std::size_t> CombineState::position_of(std::uint64_t id) const {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].id == id)
            return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> selected_indices(const CombineState& state) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        if (state.selection.contains(state.files[i].id))
            positions.push_back(i);
    }
    return positions;
}

}  // namespace folionix::ui::combine
