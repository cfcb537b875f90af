#pragma once

#include <optional>

#include "geom/point.hpp"
#include "render/page_text.hpp"
#include "ui/canvas/page_coordinates.hpp"

// Where an inserted-text mark goes: on the boundary between two characters of the page's text
// under the pointer, low on the line so that its point sits between the letters.
namespace folionix::ui::canvas {

struct InsertionMark {
    geom::Point anchor;  // page units
    double height = 0;   // page units
    bool operator==(const InsertionMark&) const = default;
};

// The mark for a pointer at `at` (the page text's space: the shown page from its top-left, y
// down). None on a turned page, on a page without text, over turned or vertical text, or with
// the pointer off the nearest character (its box grown by half its height each way).
std::optional<InsertionMark> snap_insertion_mark(const PageGeometry& page,
                                                 const render::PageText& text, ScreenPoint at);

}  // namespace folionix::ui::canvas
