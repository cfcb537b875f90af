/*
 * Turns widget placements into property edits, dropping those that name no existing widget or
 * change nothing noticeable. Each placement is compared with the field list as passed in, not with
 * earlier entries, so two moves of one widget can yield two edits.
 */
#include "ui/forms/widget_moves.hpp"

#include <cmath>

#include "ui/forms/field_lookup.hpp"

namespace folionix::ui::forms {

namespace {

// A NaN coordinate never counts as a move, so no rectangle with a NaN reaches the document.
bool moved(const std::array<double, 4>& from, const std::array<double, 4>& to) {
    for (std::size_t i = 0; i < 4; ++i) {
        // The comparison is strict and per side: 100 to 100.0000005 is no move, 100 to 100.5 is.
        if (std::fabs(from[i] - to[i]) > widget_move_tolerance)
            return true;
    }
    return false;
}

}  // namespace

std::vector<engine::EditOp> widget_moves(const std::vector<WidgetMove>& moves,
                                         const std::vector<Field>& fields) {
    std::vector<engine::EditOp> edits;
    for (const WidgetMove& move : moves) {
        if (!move.field)
            continue;
        const Field* field = editing::find_field_by_name(*move.field, fields);
        // The index has to be checked before the widget's rectangle is read below.
        if (!field || move.widget >= field->widgets.size())
            continue;
        if (!moved(field->widgets[move.widget].rect, move.rect))
            continue;
        engine::FieldPatch patch;
        patch.rect = engine::Rect{move.rect[0], move.rect[1], move.rect[2], move.rect[3]};
        patch.widget = move.widget;
        edits.push_back({engine::EditOp::ChangeFieldProperties{.name = field->full_name,
                                                               .patch = std::move(patch)}});
    }
    return edits;
}

}  // namespace folionix::ui::forms
