#include "ui/forms/field_selection.hpp"

#include <utility>

namespace folionix::ui::forms {

namespace {

void select_widgets(FieldSelection& selection, std::span<const folionix::forms::Field> fields,
                    std::optional<std::uint64_t> page) {
    std::vector<SelectedWidget> found;
    for (const folionix::forms::Field& field : fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const std::optional<std::uint64_t>& on = field.widgets[i].page;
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

void select_all_on_page(FieldSelection& selection, std::span<const folionix::forms::Field> fields,
                        std::uint64_t page) {
    select_widgets(selection, fields, page);
}

void select_all_fields(FieldSelection& selection, std::span<const folionix::forms::Field> fields) {
    select_widgets(selection, fields, std::nullopt);
}

std::optional<engine::EditOp> take_delete_edit(FieldSelection& selection) {
    if (!selection.primary)
        return std::nullopt;
    const SelectedWidget primary = *std::exchange(selection.primary, std::nullopt);
    const std::vector<SelectedWidget> others = std::exchange(selection.others, {});
    return menus::delete_fields_edit(primary, others);
}

}  // namespace folionix::ui::forms
