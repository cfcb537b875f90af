/*
 * Shifts a selection of page objects by one offset, working on a clone and replacing the caller's
 * document only at the very end. The selection is first checked against a fresh listing of the
 * page, then split by kind and handed to the text, image and added-item movers in turn. The moved
 * page is listed once more before the swap, so a move that breaks a listing limit is refused and
 * the document stays as it was.
 */
#include "edit/objects/move_objects.hpp"

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "base/try.hpp"
#include "edit/objects/move_added_items.hpp"
#include "edit/objects/move_images.hpp"
#include "edit/objects/page_objects.hpp"
#include "edit/text/move_text_blocks.hpp"
#include "edit/text/page_object_services.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

// The refusal message in move_objects spells this number out, so the two must change together.
constexpr std::size_t kMaxSelection = 1000;
constexpr double kMaxOffset = 1e9;

bool within(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxOffset;
}

// The three movers run one after another, so an error can leave `copy` half moved; the caller must
// discard it then.
Result<void> move_on(cos::Document& copy, std::uint64_t page_index,
                     const std::vector<ObjectRef>& objects, double dx, double dy) {
    // The text mover prepares the page's text even when no paragraph moves, so every group move
    // leaves the page's text in the one prepared form the selection lists it from.
    const std::vector<std::uint64_t> blocks = ids_of_kind(objects, ObjectKind::TextBlock);
    if (auto moved = move_text_blocks(copy, page_index, blocks, dx, dy); !moved)
        return moved;
    if (auto moved =
            move_images(copy, page_index, ids_of_kind(objects, ObjectKind::Drawing), dx, dy);
        !moved)
        return moved;
    return move_added_items(copy, page_index, ids_of_kind(objects, ObjectKind::AddedItem), dx, dy);
}

}  // namespace

std::vector<std::uint64_t> ids_of_kind(const std::vector<ObjectRef>& objects, ObjectKind kind) {
    std::vector<std::uint64_t> out;
    for (const ObjectRef& ref : objects) {
        if (ref.kind == kind)
            out.push_back(ref.index);
    }
    return out;
}

Result<void> move_objects(cos::Document& document, std::uint64_t page_index,
                          const std::vector<ObjectRef>& objects, double dx, double dy) {
    if (objects.empty() || objects.size() > kMaxSelection)
        return std::unexpected(Error::message("select between 1 and 1000 objects to move"));
    if (!within(dx) || !within(dy) || (dx == 0 && dy == 0))
        return std::unexpected(Error::message("the move must be finite and non-zero"));
    using Key = std::pair<std::uint8_t, std::uint64_t>;
    std::map<Key, std::array<double, 4>> listed;
    for (const PageObject& object : FOLIONIX_TRY(list_page_objects(document, page_index)))
        listed[{static_cast<std::uint8_t>(object.kind), object.index}] = object.rect;
    std::set<Key> seen;
    for (const ObjectRef& ref : objects) {
        // Kinds are numbered separately, so the kind is part of the key: text block 0 and drawing
        // 0 can both be selected without counting as a duplicate.
        const Key key{static_cast<std::uint8_t>(ref.kind), ref.index};
        if (!seen.insert(key).second)
            return std::unexpected(Error::message("an object was selected more than once"));
        const auto found = listed.find(key);
        if (found == listed.end())
            return std::unexpected(error_selected_object_missing());
        const auto [x0, y0, x1, y1] = found->second;
        // Rounding can collapse a small object at a large offset: an object from 0 to 1e-9 moved
        // by 1e8 ends at 1e8 on both sides. The strict comparisons refuse that before any work is
        // done on a copy.
        if (!within(x0 + dx) || !within(x1 + dx) || !within(y0 + dy) || !within(y1 + dy) ||
            !(x0 + dx < x1 + dx) || !(y0 + dy < y1 + dy))
            return std::unexpected(Error::message("the object move is too large"));
    }
    cos::Document copy = document.clone();
    FOLIONIX_TRY_VOID(move_on(copy, page_index, objects, dx, dy));
    // The moves add q, cm and Q: the page must still be within what selection can list.
    FOLIONIX_TRY(list_page_objects(copy, page_index));
    document = std::move(copy);
    return {};
}

}  // namespace folionix::edit
