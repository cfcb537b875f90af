#pragma once

#include <cstdint>
#include <optional>

#include <span>
#include <string>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/screen_geometry.hpp"

// Small geometry of the page canvas: the resize handle of a selected box comment under the
// pointer, and a screen step turned into a direction on the page.
namespace folionix::ui::canvas {

// A handle as its sides: -1 left or top, 0 middle, +1 right or bottom.
struct Handle {
    std::int8_t x = 0;
    std::int8_t y = 0;
    bool operator==(const Handle&) const = default;
};

// How close the pointer must come to a handle's point, in screen points (the bound counts).
inline constexpr float handle_reach = 7;

// A corner of a rectangle the pointer is on: where it is and which edges meet there.
struct CornerHit {
    ScreenPoint at;
    bool left = false;
    bool top = false;
    bool operator==(const CornerHit&) const = default;
};

// How close the pointer must come to a corner, in screen points (the bound counts).
inline constexpr double corner_reach = 6;

// The first corner within reach, tried top-left, top-right, bottom-left, bottom-right (so a
// rectangle smaller than the reach gives its top-left corner); none when no corner is. The form
// editor resizes the primary field by the corner it gives.
std::optional<CornerHit> corner_hit(ScreenPoint pointer, const ScreenRect& rect);

// Comments resized by their box: ink, rectangles, ovals, plain text boxes and stamps. Notes,
// text markup and callouts have other grips, and the document refuses to resize the rest.
bool is_box_comment(const annot::Comment& comment);

// The handle of the comment's box (given on screen) under the pointer: the corners and edge
// middles in a fixed order, the first within reach winning, so on a tiny box a corner beats the
// middle of its edge. None without a comment, while comments can't be selected, or for a comment
// that is not resized by its box.
std::optional<Handle> comment_handle_at(const annot::Comment* comment, bool selection_enabled,
                                        const ScreenRect& box_on_screen, ScreenPoint pointer);

// One laid-out page: its rectangle on screen, its size in page units and the view's rotation.
struct LaidOutPage {
    ScreenRect rect;
    float width = 0;
    float height = 0;
    std::uint16_t rotation = 0;
};

// The unit direction on the page (page units, y down like the shown page before the view's
// rotation) of a screen step (dx, dy) taken at (x, y); (0, 0) for no step or a page of no size.
ScreenPoint page_direction(const LaidOutPage& page, float x, float y, float dx, float dy);

// The edit that adds a finished Fill & Sign text entry to its page: the text trimmed of white
// space at both ends, turned with its page (0 when the page is past the list). None for a blank
// entry: an empty mark could not be seen or picked again.
std::optional<engine::EditOp> commit_text_entry(FillTextEntry entry,
                                                std::span<const std::uint16_t> page_rotations,
                                                std::string author);

}  // namespace folionix::ui::canvas
