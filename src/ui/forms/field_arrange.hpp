#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/forms/field_selection.hpp"

// Lining selected form fields up: align edges or centres on the reference widget, spread them
// with equal gaps, or give them the reference's size, as one batch of rectangle changes.
namespace folionix::ui::forms {

// The arrange choices by value (the context menu lists them in its own order).
enum class ArrangeChoice : std::uint8_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    CentreHorizontally = 4,
    CentreVertically = 5,
    DistributeHorizontally = 6,
    DistributeVertically = 7,
    SameWidth = 8,
    SameHeight = 9,
    SameSize = 10,
};

// One batch edit changing the rectangle of every widget that moves by more than the move
// tolerance; none when the reference or every target is missing, when distributing fewer than
// three fields, or when nothing moves.
std::optional<engine::EditOp> arrange_fields(std::span<const folionix::forms::Field> fields,
                                             const SelectedWidget& primary,
                                             std::span<const SelectedWidget> others,
                                             ArrangeChoice choice);

// A drag on the canvas (y down): kind 2 moves, 3 resizes the corner named by the sides (a
// horizontal side of 0 moves the right edge, a vertical side of 0 the lower edge); other kinds
// leave the rectangle. With `keep_aspect` a resize keeps the width-to-height ratio, the
// opposite corner fixed and both sides at least 4 points.
struct DragRecord {
    std::uint8_t kind = 0;
    std::uint8_t horizontal = 0;
    std::uint8_t vertical = 0;
};
std::array<float, 4> drag_rect(const std::array<float, 4>& rect, const DragRecord& drag, float dx,
                               float dy, bool keep_aspect);

}  // namespace folionix::ui::forms
