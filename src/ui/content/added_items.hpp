#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "edit/objects/added_item.hpp"
#include "engine/document/page_info.hpp"
#include "ui/canvas/screen_geometry.hpp"

// How the editor's added items are addressed and where they stand on the screen.
namespace folionix::ui::content {

using NumberedItem = std::pair<std::uint64_t, std::reference_wrapper<const edit::AddedItemEntry>>;

// The entries of `page`, in list order, numbered 0, 1, 2…: an item's number is its place among
// its page's items, as the editing subsystem counts when it adds, replaces and removes them.
std::vector<NumberedItem> items_on_page(std::span<const edit::AddedItemEntry> items,
                                        std::uint64_t page);

// Where a page is laid out this frame: its on-screen rectangle, its size in points before the
// view rotation and that rotation (0, 90, 180 or 270; any other value counts as 0).
struct LaidOutPage {
    canvas::ScreenPoint min;
    canvas::ScreenPoint max;
    float width = 1;
    float height = 1;
    std::uint16_t rotation = 0;
};

// An item rectangle (x0, y0, x1, y1, y up, in the page's shown space) on the screen, corners
// ordered. `page` must be inside `pages`, whose height of it the y axis is flipped by.
canvas::ScreenRect item_screen_rect(const LaidOutPage& layout,
                                    std::span<const engine::PageGeometry> pages, std::size_t page,
                                    const std::array<double, 4>& rectangle);

}  // namespace folionix::ui::content
