#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "geom/point.hpp"

namespace folionix::ui::comments {

// The eraser reaches this far on each side of its path: 6 points of the screen, never less than
// one page point.
inline constexpr double eraser_screen_half_width = 6;

// One undoable "Erase" edit over every unlocked drawing (not a reply) of the page whose rectangle
// the stroke's box, widened by the eraser's half-width, meets; the drawing at the highest
// position first. `screen_per_point` is the page's on-screen scale. None when nothing is
// reached, when comments can't be hit on the page, or for an empty stroke.
std::optional<engine::EditOp> eraser_edit(std::span<const annot::Comment> comments,
                                          std::uint64_t page, double screen_per_point,
                                          bool hit_testing_off, std::span<const geom::Point> stroke);

}  // namespace folionix::ui::comments
