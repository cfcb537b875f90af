#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/menus/context_menus.hpp"

// The form-editing selection of a document's page view: the reference widget of arrangements
// and the further widgets selected with it, each named by its field's full name and its index in
// that field's widget list.
namespace folionix::ui::forms {

using SelectedWidget = menus::FieldWidgetRef;

struct FieldSelection {
    std::optional<SelectedWidget> primary;
    std::vector<SelectedWidget> others;  // in the order they were selected
    // The fields a rubber band holds, waiting to become the selection when the band ends.
    std::optional<std::vector<SelectedWidget>> pending{};
    // Raised whenever a band ends; the canvas lowers it on a later frame.
    bool released = false;

    // The same selected widgets: what a band holds meanwhile is not part of the selection yet.
    bool operator==(const FieldSelection& other) const {
        return primary == other.primary && others == other.others;
    }
};

// The end of a rubber band: the release flag goes up, and a pending list, when there is one,
// becomes the selection (its first field the primary, the rest the others, in order).
void take_pending_request(FieldSelection& selection);

// Selects every widget placed on `page` (0-based), fields and widgets in list order: the first
// becomes the primary, the rest the others. A page without widgets clears the selection.
void select_all_on_page(FieldSelection& selection, std::span<const folionix::forms::Field> fields,
                        std::uint64_t page);
// The same for every page of the document (Ctrl+A while preparing a form).
void select_all_fields(FieldSelection& selection, std::span<const folionix::forms::Field> fields);

// Keeps the widgets that still exist in `fields` (a field of that full name with a widget at
// that index), in their order; the first one kept becomes the primary.
void keep_existing_widgets(FieldSelection& selection,
                           std::span<const folionix::forms::Field> fields);

// Takes the selection as the edit that deletes its fields (each field whole, once) and empties
// it; none without a primary.
std::optional<engine::EditOp> take_pending_edit(FieldSelection& selection);

}  // namespace folionix::ui::forms
