#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

CombineSnapshot CombineState::snapshot() const {
    return CombineSnapshot{files, selected, sort_column, sort_order};
}

void CombineState::checkpoint() {
    push_undo(snapshot());
    pending_snapshot.reset();
}

void CombineState::push_undo(CombineSnapshot step) {
    ++revision;
    if (undo_stack.size() >= kMaxUndoSteps)
        undo_stack.erase(undo_stack.begin());
    undo_stack.push_back(std::move(step));
    redo_stack.clear();
}

bool CombineState::undo_redo(bool undo) {
    if (unlock_prompt)
        return false;
    std::vector<CombineSnapshot>& from = undo ? undo_stack : redo_stack;
    std::vector<CombineSnapshot>& to = undo ? redo_stack : undo_stack;
    if (from.empty())
        return false;
    CombineSnapshot step = std::move(from.back());
    from.pop_back();
    to.push_back(snapshot());
    files = std::move(step.files);
    selected = std::move(step.selected);
    sort_column = step.sort_column;
    sort_order = step.sort_order;
    selected_pages.clear();
    page_anchor.reset();
    pending_snapshot.reset();
    ++revision;
    return true;
}

void CombineState::reset() {
    const std::uint64_t kept_revision = revision + 1;
    const std::uint8_t kept_column = sort_column;
    // A fresh map also takes fresh hashing state, so nothing keyed before survives.
    *this = CombineState{};
    revision = kept_revision;
    sort_column = kept_column;
}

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
        if (state.selected.contains(state.files[i].id))
            positions.push_back(i);
    }
    return positions;
}

}  // namespace folionix::ui::combine
