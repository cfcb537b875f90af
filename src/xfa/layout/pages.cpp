/*
 * Starts pages and moves the flow from one content area to the next. choose_page_area picks an
 * area by its remaining uses, and new_page counts the use, resets the cursor to the first content
 * area and places the page area's own items. next_content_area uses up the current page's areas
 * before it breaks to a new page.
 */
#include <fmt/format.h>

#include "xfa/item_names.hpp"
#include "xfa/layout/layout.hpp"

namespace folionix::xfa {

// With a first area limited to one use and a second without limit, page one gets index 0 and later
// pages index 1. Once every area is used up, the last one repeats.
std::size_t Layout::choose_page_area() const {
    const std::vector<PageArea>& areas = page_areas();
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (!areas[i].occur_max || use_counts[i] < *areas[i].occur_max)
            return i;
    return areas.empty() ? 0 : areas.size() - 1;
}

Result<void> Layout::new_page(std::size_t index) {
    if (pages.size() >= kMaxLayoutPages)
        return std::unexpected(XfaError::message(
            fmt::format("the form lays out to more than {} pages", kMaxLayoutPages)));
    const std::vector<PageArea>& areas = page_areas();
    if (index >= areas.size())
        return std::unexpected(XfaError::template_unreadable("the template has no page area"));
    const PageArea& area = areas[index];
    ++use_counts[index];
    // The page must exist before its items are placed, because record_item appends to the last
    // page and embedded page numbers count the pages so far.
    pages.push_back(LaidOutPage{{}, area.width, area.height});
    page_area = index;
    content_area = 0;
    if (area.content_areas.empty()) {
        // Without content areas, the whole page serves as one.
        content = {0, 0, area.width, std::max(area.height, 0.0)};
    } else {
        const ContentArea& first = area.content_areas.front();
        content = {first.x, first.y, first.w, first.h};
    }
    cursor = content.y;
    state = AreaState::Empty;

    LayoutContext start;
    start.typeface = "Courier";
    start.size = 10;
    if (area.name)
        start.som_path = *area.name + "[0]";
    // Indexes cover the full list, skipped items included, so they line up with i.
    const std::vector<std::uint64_t> bases = sibling_indexes(area.items);
    for (std::size_t i = 0; i < area.items.size(); ++i) {
        const TemplateItem& item = area.items[i];
        const NodeCommon& common = common_of(item);
        if (common.presence == Presence::Hidden || common.presence == Presence::Inactive)
            continue;
        const double x0 = common.x.value_or(0);
        const Size size = measure(item, std::max(area.width - x0, 1.0), start, 2);
        const double h = std::max(size.h, 0.0);
        const Rect rect{x0 - common.anchor_h * size.w, common.y.value_or(0) - common.anchor_v * h,
                        size.w, h};
        if (auto placed = place_item(item, rect, start, 2, bases[i]); !placed)
            return placed;
    }
    return {};
}

Result<void> Layout::next_content_area() {
    // In the unpaginated state the remaining content areas are passed over.
    if (state != AreaState::Unpaginated) {
        const PageArea& area = page_areas()[page_area];
        if (content_area + 1 < area.content_areas.size()) {
            ++content_area;
            const ContentArea& next = area.content_areas[content_area];
            content = {next.x, next.y, next.w, next.h};
            cursor = content.y;
            state = AreaState::Empty;
            return {};
        }
    }
    return break_to_new_page();
}

}  // namespace folionix::xfa
