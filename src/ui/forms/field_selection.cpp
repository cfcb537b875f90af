/*
 * Maintains which form widgets are selected, as one primary and a list of others. Each rebuild
 * gathers a single ordered list, clears the old selection, then makes the first entry the primary
 * and the rest the others. Requests left in `pending` are applied here, and a delete edit uses the
 * selection up.
 */
#include "ui/forms/field_selection.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace folionix::ui::forms {

namespace {

void select_widgets(FieldSelection& selection, std::span<const folionix::forms::Field> fields,
                    std::optional<std::uint64_t> page) {
    std::vector<SelectedWidget> found;
    for (const folionix::forms::Field& field : fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const std::optional<std::uint64_t>& on = field.widgets[i].page;
            // A widget without a page is skipped even when every page is wanted.
            if (on && (!page || *on == *page))
                found.push_back({field.name, i});
        }
    }
    selection.primary.reset();
    selection.others.clear();
    if (found.empty())
        return;
    selection.primary = std::move(found.front());
    selection.others.assign(std::make_move_iterator(found.begin() + 1),
                            std::make_move_iterator(found.end()));
}

}  // namespace

void keep_existing_widgets(FieldSelection& selection,
                           std::span<const folionix::forms::Field> fields) {
    const auto exists = [&](const SelectedWidget& w) {
        return std::ranges::any_of(fields, [&](const folionix::forms::Field& f) {
            return f.name == w.field && w.widget < f.widgets.size();
        });
    };
    // Leaves the selection untouched when every entry still exists. Without a primary the rebuild
    // below runs, so a surviving other can take its place.
    if (selection.primary && exists(*selection.primary) &&
        std::ranges::all_of(selection.others, exists))
        return;
    std::vector<SelectedWidget> kept;
    // The primary goes in first and so stays primary if it survives. If primary A is gone and B
    // and C remain, B becomes primary and C the only other.
    if (selection.primary) kept.push_back(std::move(*selection.primary));
    for (SelectedWidget& w : selection.others) kept.push_back(std::move(w));
    std::erase_if(kept, [&](const SelectedWidget& w) { return !exists(w); });
    selection.primary.reset();
    selection.others.clear();
    if (kept.empty()) return;
    selection.primary = std::move(kept.front());
    selection.others.assign(std::make_move_iterator(kept.begin() + 1),
                            std::make_move_iterator(kept.end()));
}

void select_all_on_page(FieldSelection& selection, std::span<const folionix::forms::Field> fields,
                        std::uint64_t page) {
    select_widgets(selection, fields, page);
}

void select_all_fields(FieldSelection& selection, std::span<const folionix::forms::Field> fields) {
    select_widgets(selection, fields, std::nullopt);
}

void take_pending_request(FieldSelection& selection) {
    // Set even when no request is waiting.
    selection.released = true;
    if (!selection.pending)
        return;
    std::vector<SelectedWidget> list = std::move(*selection.pending);
    // Moving the list out leaves the optional engaged, so without this reset the next call would
    // apply an emptied request.
    selection.pending.reset();
    selection.primary.reset();
    selection.others.clear();
    // An empty request is still a request: it clears the selection.
    if (list.empty())
        return;
    selection.primary = list.front();
    selection.others.assign(list.begin() + 1, list.end());
}

std::optional<engine::EditOp> take_pending_edit(FieldSelection& selection) {
    if (!selection.primary)
        return std::nullopt;
    // Both parts are taken out before the edit is built, so a second call finds no primary and
    // returns none.
    const SelectedWidget primary = *std::exchange(selection.primary, std::nullopt);
    const std::vector<SelectedWidget> others = std::exchange(selection.others, {});
    return menus::delete_fields_edit(primary, others);
}

}  // namespace folionix::ui::forms
