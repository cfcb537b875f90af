#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/forms/field_selection.hpp"
#include "ui/menus/context_menus.hpp"

// The form-field context menu's arrange rows. Their context is borrowed from the menu for one
// frame: the selection is a copy taken when the frame began, so a choice acts on the selection
// as it was shown.
namespace folionix::ui::menus {

struct FieldMenuContext {
    bool may_modify = false;
    std::optional<engine::EditOp>& pending;  // the tab's one-slot edit queue
    std::span<const folionix::forms::Field> fields;
    ui::forms::FieldSelection selection;
};

// One arrange row: enabled only while the document may change. A click replaces the pending
// edit with the arrangement (or with nothing when the reference field is gone) and closes the
// menu. True when it was clicked.
bool menu_choice(FieldMenuContext& context, const ArrangeChoice& choice);

// The body of the "Align", "Distribute" or "Set Fields to Same Size" submenu: its rows in the
// shown order. True when one was clicked.
bool arrange_submenu(FieldMenuContext& context, std::string_view submenu);

}  // namespace folionix::ui::menus

// The bodies of the three arrange submenus, each a row per arrangement in its shown order. True
// when a row was clicked.
namespace folionix::ui::canvas {

bool align_choices(menus::FieldMenuContext& context);
bool distribute_choices(menus::FieldMenuContext& context);
bool same_size_choices(menus::FieldMenuContext& context);

}  // namespace folionix::ui::canvas
