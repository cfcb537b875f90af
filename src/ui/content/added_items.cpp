/*
 * Numbers the added items of one page and converts their rectangles from page space to screen
 * space. Neither function changes the items or the layout it is given.
 */
#include "ui/content/added_items.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/page_coordinates.hpp"

namespace folionix::ui::content {

namespace {

// A coordinate that is no number takes the other point's.
float least(float a, float b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
float most(float a, float b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

}  // namespace

std::vector<NumberedItem> items_on_page(std::span<const edit::AddedItemEntry> items,
                                        std::uint64_t page) {
    std::vector<NumberedItem> numbered;
    for (const edit::AddedItemEntry& entry : items) {
        // The list's size before the insertion is the item's number: entries on pages 2, 5, 2 give
        // page 2 the numbers 0 and 1. The stored reference points into the caller's list, which
        // must outlive the result.
        if (entry.page_index == page) numbered.emplace_back(numbered.size(), std::cref(entry));
    }
    return numbered;
}

canvas::ScreenRect item_screen_rect(const LaidOutPage& layout,
                                    std::span<const engine::PageGeometry> pages, std::size_t page,
                                    const std::array<double, 4>& rectangle) {
    const double h = pages[page].height;
    // x and the flipped y in full precision, the rest as the screen's floats.
    const auto fraction = [&](double x, double y) {
        return canvas::ScreenPoint{static_cast<float>(x) / layout.width,
                                   static_cast<float>(h - y) / layout.height};
    };
    const auto on_screen = [&](canvas::ScreenPoint f) {
        // The turn works on fractions of the page, so it comes before the scaling to the on-screen
        // rectangle, whose sides already follow the view.
        f = canvas::turned_fraction(f, layout.rotation);
        return canvas::ScreenPoint{layout.min.x + f.x * (layout.max.x - layout.min.x),
                                   layout.min.y + f.y * (layout.max.y - layout.min.y)};
    };
    // The top-left and bottom-right corners are enough. On a page 800 high, a top edge at y 700
    // becomes the fraction 100 / 800 = 0.125. A rotation can swap which corner is least, so the
    // result is ordered again below.
    const canvas::ScreenPoint p = on_screen(fraction(rectangle[0], rectangle[3]));
    const canvas::ScreenPoint q = on_screen(fraction(rectangle[2], rectangle[1]));
    return {{least(p.x, q.x), least(p.y, q.y)}, {most(p.x, q.x), most(p.y, q.y)}};
}

}  // namespace folionix::ui::content
