#include "edit/objects/move_objects.hpp"

#include <cmath>
#include <set>

#include "edit/objects/added_items.hpp"
#include "edit/objects/image_edits.hpp"
#include "edit/objects/move_images.hpp"
#include "edit/text/move_text_blocks.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

constexpr std::size_t kMaxSelection = 1000;
constexpr double kMaxOffset = 1e9;

bool within(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxOffset; }

std::size_t added_items_on(const cos::Document& document, std::uint64_t page_index) {
    std::size_t count = 0;
    for (const AddedItemEntry& entry : list_added_items(document))
        count += entry.page_index == page_index ? 1 : 0;
    return count;
}

// Added items live in the page's display space: the page-space offset is turned into it.
Result<std::pair<double, double>> display_offset(const cos::Document& document,
                                                 std::uint64_t page_index, double dx, double dy) {
    const auto pages = pages::catalog_pages(document);
    if (page_index >= pages.size())
        return std::unexpected(Error::page_missing(page_index));
    const geom::Matrix m = pages::page_display_matrix(pages[page_index].dict, document);
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return std::unexpected(Error::message("the object move is too large"));
    return std::pair{(dx * m.d - dy * m.c) / det, (dy * m.a - dx * m.b) / det};
}

Result<void> move_on(cos::Document& copy, std::uint64_t page_index,
                     const std::vector<ObjectRef>& objects, double dx, double dy) {
    std::vector<std::size_t> blocks;
    for (const ObjectRef& ref : objects) {
        if (ref.kind == ObjectKind::TextBlock)
            blocks.push_back(ref.index);
    }
    if (!blocks.empty()) {
        if (auto moved = move_text_blocks(copy, page_index, blocks, dx, dy); !moved)
            return moved;
    }
    std::vector<std::uint64_t> drawings;
    for (const ObjectRef& ref : objects) {
        if (ref.kind == ObjectKind::Drawing)
            drawings.push_back(ref.index);
    }
    if (auto moved = move_images(copy, page_index, drawings, dx, dy); !moved)
        return moved;
    const auto offset = display_offset(copy, page_index, dx, dy);
    if (!offset)
        return std::unexpected(offset.error());
    for (const ObjectRef& ref : objects) {
        if (ref.kind != ObjectKind::AddedItem)
            continue;
        if (auto moved = move_added_item(copy, page_index, ref.index, offset->first,
                                         offset->second);
            !moved)
            return moved;
    }
    return {};
}

}  // namespace

Result<void> move_objects(cos::Document& document, std::uint64_t page_index,
                          const std::vector<ObjectRef>& objects, double dx, double dy) {
    if (objects.empty() || objects.size() > kMaxSelection)
        return std::unexpected(Error::message("select between 1 and 1000 objects to move"));
    if (!within(dx) || !within(dy) || (dx == 0 && dy == 0))
        return std::unexpected(Error::message("the move must be finite and non-zero"));
    auto drawings = image_placements(document, page_index);
    if (!drawings)
        return std::unexpected(drawings.error());
    const std::size_t added = added_items_on(document, page_index);
    std::set<std::pair<std::uint8_t, std::uint64_t>> seen;
    for (const ObjectRef& ref : objects) {
        if (!seen.insert({static_cast<std::uint8_t>(ref.kind), ref.index}).second)
            return std::unexpected(Error::message("an object was selected more than once"));
        const bool exists = (ref.kind == ObjectKind::AddedItem && ref.index < added) ||
                            (ref.kind == ObjectKind::Drawing && ref.index < drawings->size()) ||
                            ref.kind == ObjectKind::TextBlock;
        if (!exists)
            return std::unexpected(
                Error::message("a selected object no longer exists; select the objects again"));
        if (ref.kind == ObjectKind::Drawing) {
            const geom::Rect& r = (*drawings)[ref.index].bounds;
            if (!within(r.x0 + dx) || !within(r.x1 + dx) || !within(r.y0 + dy) ||
                !within(r.y1 + dy))
                return std::unexpected(Error::message("the object move is too large"));
        }
    }
    cos::Document copy = document.clone();
    if (auto moved = move_on(copy, page_index, objects, dx, dy); !moved)
        return moved;
    document = std::move(copy);
    return {};
}

}  // namespace folionix::edit
