/*
 * Reorders, rotates and adds pages by editing the document's page objects and page tree. Moving,
 * reversing and inserting share one path: they read the whole tree into a list of entries,
 * rearrange that list and hand it to write_page_tree, which builds a flat tree from it. Rotation
 * leaves the tree's structure alone and rewrites just the listed page objects. Positions count
 * from zero in the page order before the edit, and lists of them are checked before anything is
 * written.
 */
#include "organize/page_order.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

Result<void> move_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                        std::uint64_t to) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    const std::vector<std::uint64_t> moved = sorted_positions(positions);
    std::vector<PageEntry> block;
    std::vector<PageEntry> remaining;
    for (std::uint64_t i = 0; i < pages.size(); ++i) {
        // The binary search needs the sorted list. Walking by index keeps both groups in page
        // order, whatever order the caller listed the positions in.
        const bool listed = std::binary_search(moved.begin(), moved.end(), i);
        (listed ? block : remaining).push_back(pages[i]);
    }
    // With five pages, positions {3, 1} and `to` 2, the pages 0 2 4 remain and the result is 0 2 1
    // 3 4.
    const auto at = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(to, remaining.size()));
    remaining.insert(remaining.begin() + at, block.begin(), block.end());
    return write_page_tree(document, remaining);
}

Result<void> rotate_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                          std::int64_t degrees, KnownPageIds known) {
    if (degrees % 90 != 0)
        return std::unexpected(Error::invalid("rotation must be a multiple of 90 degrees"));
    const std::vector<PageEntry> listed = FOLIONIX_TRY(page_entries_at(document, positions, known));
    // The second remainder brings negative turns into range, so the unsigned sum below cannot go
    // under zero: -90 becomes 270, and -360 becomes 0.
    const auto amount = static_cast<std::uint32_t>(((degrees % 360) + 360) % 360);
    for (const PageEntry& page : listed) {
        cos::Object object = document.get_object(page.id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(page.id));
        // Read from the stored page each time, so that a page listed twice turns twice.
        const cos::Object* rotate = dict->get("Rotate");
        // Without this fallback a page that inherits 90 and is turned by 90 would be stored with
        // 90 instead of 180.
        if (!rotate)
            rotate = page.find("Rotate");
        const std::uint32_t current = rotate ? rotation_degrees(document, *rotate) : 0;
        set_single_entry(*dict, "Rotate", static_cast<std::int64_t>((current + amount) % 360));
        set_object(document, page.id.number, page.id.generation, std::move(object));
    }
    return {};
}

Result<void> reverse_pages(cos::Document& document, const std::vector<std::uint64_t>& positions) {
    std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    const std::vector<std::uint64_t> places = sorted_positions(positions);
    if (places.size() < 2)
        return std::unexpected(Error::invalid("reversing needs at least two pages"));
    // The outermost places swap first, so places 1, 4 and 6 exchange pages 1 and 6 and leave 4
    // alone.
    for (std::size_t low = 0, high = places.size() - 1; low < high; ++low, --high)
        std::swap(pages[places[low]], pages[places[high]]);
    return write_page_tree(document, pages);
}

Result<cos::ObjectId> insert_blank_page(cos::Document& document, std::uint64_t position,
                                        double width, double height) {
    // A side that is not a finite number is written as 0, and readers disagree on a box with a
    // zero side (one draws it a point wide, another at Letter width). A negative side is fine:
    // readers take a box's corners in either order.
    if (!(std::isfinite(width) && std::isfinite(height) && width != 0 && height != 0))
        return std::unexpected(Error::invalid("the page size must be a number other than zero"));
    std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    const cos::ObjectId root = FOLIONIX_TRY(page_tree_root(document));
    cos::Dictionary page{
        {"Type", cos::Object::name("Page")},
        {"Parent", cos::Object(root)},
        {"MediaBox", cos::Array{std::int64_t{0}, std::int64_t{0}, width, height}},
        {"Resources", cos::Dictionary{}},
    };
    // The page must be stored before the tree is written, because write_page_tree reads each
    // listed page back by its number.
    const cos::ObjectId id{add_dictionary_object(document, std::move(page)), 0};
    const auto at = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(position, pages.size()));
    pages.insert(pages.begin() + at, PageEntry{id, {}});
    FOLIONIX_TRY_VOID(write_page_tree(document, pages));
    return id;
}

}  // namespace folionix::organize
