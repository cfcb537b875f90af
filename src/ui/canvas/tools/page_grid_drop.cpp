/*
 * Works out where dragged pages or an inserted file land in the thumbnail grid, and what to draw
 * meanwhile. start_page_drag settles which pages travel, grid_insert_index turns the pointer into
 * an insert index, grid_drop_line shows that index, and drop_pages makes the operation and the
 * selection that follows it. An insert index names a gap: n lies before page n, and the page count
 * lies after the last page. No state is kept here; start_page_drag changes the caller's selection
 * and anchor.
 */
#include "ui/canvas/tools/page_grid_drop.hpp"

#include <algorithm>
#include <limits>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::canvas {

std::optional<std::uint64_t> grid_insert_index(std::span<const GridCell> cells, ScreenPoint p) {
    const GridCell* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const GridCell& cell : cells) {
        // A cell turned inside out covers no place at all: it is never the nearest.
        const bool empty = cell.rect.min.x > cell.rect.max.x || cell.rect.min.y > cell.rect.max.y;
        const float dx = std::max({cell.rect.min.x - p.x, 0.0f, p.x - cell.rect.max.x});
        // Distance to the cell's edge, zero on an axis where the point lies within the cell.
        // Squares suffice for comparing.
        const float dy = std::max({cell.rect.min.y - p.y, 0.0f, p.y - cell.rect.max.y});
        const float d = empty ? std::numeric_limits<float>::infinity() : dx * dx + dy * dy;
        // The first cell is the starting value even at infinite distance, and a later cell with a
        // real place replaces it. On a tie the earlier cell stays.
        if (nearest == nullptr || d < best) {
            nearest = &cell;
            best = d;
        }
    }
    if (nearest == nullptr)
        return std::nullopt;
    // The half of the cell decides the side. For page 4 spanning x 100 to 200, x 120 gives index 4
    // and x 170 gives 5.
    return p.x < nearest->rect.centre().x ? nearest->page : nearest->page + 1;
}

std::vector<std::uint64_t> start_page_drag(std::uint64_t page, std::set<std::uint64_t>& selection,
                                           std::optional<std::uint64_t>& anchor) {
    // Dragging a selected page takes the whole selection along; dragging another page first makes
    // it the only one selected.
    if (!selection.contains(page)) {
        selection = {page};
        anchor = page;
    }
    // The set is ordered, so the pages come out ascending, as the check for a consecutive block in
    // drop_pages needs.
    return {selection.begin(), selection.end()};
}

namespace {

std::set<std::uint64_t> page_run(std::uint64_t first, std::size_t count) {
    std::set<std::uint64_t> pages;
    for (std::size_t i = 0; i < count; ++i)
        pages.insert(first + i);
    return pages;
}

bool pages_consecutive(std::span<const std::uint64_t> pages) {
    for (std::size_t i = 1; i < pages.size(); ++i)
        if (pages[i] != pages[i - 1] + 1)
            return false;
    return true;
}

}  // namespace

PageDrop drop_pages(std::span<const std::uint64_t> dragged, std::uint64_t insert_index, bool copy) {
    PageDrop drop;
    if (dragged.empty())
        return drop;
    const engine::PageList pages(dragged.begin(), dragged.end());
    if (copy) {
        // The originals stay where they are, so the insert index needs no correction, and a copy
        // dropped beside its source is still an operation.
        drop.operation = engine::EditOp::DuplicatePages{insert_index, pages};
        drop.selection = page_run(insert_index, pages.size());
        return drop;
    }
    const auto before = static_cast<std::uint64_t>(std::count_if(
        pages.begin(), pages.end(), [&](std::uint64_t p) { return p < insert_index; }));
    // insert_index counts the pages as they stand before the move, so dragged pages ahead of it
    // are subtracted. Pages 1 and 2 dropped at 5 get target 3 and end up selected as 3 and 4.
    // Pages 3 and 4 dropped at 3, 4 or 5 get target 3 each time, their own place.
    const std::uint64_t target = insert_index - before;
    // Dropping a block onto its own place would record an undo step that changes nothing.
    if (pages_consecutive(pages) && target == pages.front())
        return drop;
    drop.operation = engine::EditOp::MovePages{pages, target};
    drop.selection = page_run(target, pages.size());
    return drop;
}

DragMarks grid_drag_marks(ScreenPoint pointer, bool copy) {
    DragMarks marks;
    // The label moves 18 further right when copying, to leave room for the badge.
    marks.label = {pointer.x + 14 + (copy ? 18.0f : 0.0f), pointer.y + 14};
    if (copy) marks.copy_badge = ScreenPoint{pointer.x + 12, pointer.y + 12};
    return marks;
}

std::optional<DropLine> grid_drop_line(std::span<const GridCell> cells,
                                       std::uint64_t insert_index) {
    if (cells.empty())
        return std::nullopt;
    const auto shown = std::find_if(cells.begin(), cells.end(),
                                    [&](const GridCell& c) { return c.page == insert_index; });
    // The line stands inside the left edge of the page it would insert before. If that page has no
    // cell, as with an index after the last page, it stands inside the right edge of the last
    // cell.
    if (shown != cells.end())
        return DropLine{shown->rect.min.x + 3, shown->rect.min.y + 10, shown->rect.max.y - 10};
    const GridCell& last = cells.back();
    return DropLine{last.rect.max.x - 3, last.rect.min.y + 10, last.rect.max.y - 10};
}

std::vector<GridInsertPoint> grid_insert_points(
    std::span<const GridCell> cells, std::uint64_t page_count, float cell_height, bool shown,
    const std::function<std::string(std::uint64_t)>& label_of) {
    std::vector<GridInsertPoint> points;
    if (!shown || cells.empty())
        return points;
    // The middle of the thumbnail area, the same for every card.
    const float line = cell_height - 88;
    // A cell height of 288 gives a line of 200 and an offset of 116, the middle of a line that
    // starts 16 below the top of the cell.
    const float offset = 16 + line / 2;
    for (const GridCell& cell : cells) {
        points.push_back({cell.page,
                          {cell.rect.min.x, cell.rect.min.y + offset},
                          line,
                          i18n::fill_placeholders(i18n::tr("Insert a file before page {label}"),
                                                  {{"label", label_of(cell.page)}})});
    }
    const GridCell& last = cells.back();
    // The end point appears only when the last cell is the document's last page. Testing
    // page_count first keeps the unsigned subtraction from wrapping at zero.
    if (page_count > 0 && last.page == page_count - 1)
        points.push_back({page_count,
                          {last.rect.max.x, last.rect.min.y + offset},
                          line,
                          std::string(i18n::tr("Insert a file at the end"))});
    return points;
}

std::string dragged_pages_label(std::size_t count) {
    return i18n::tr_plural(i18n::current_language(), count, "1 page", "{n} pages");
}

}  // namespace folionix::ui::canvas
