/*
 * Builds the pick list of a page from three sources: added items with their placements, text
 * blocks grouped from a prepared scratch copy, and image placements. The set of added-item stream
 * ids gathered first ties them together, since text and drawings that come from those streams are
 * left out of the later two sources. The stream bounds are checked before anything else, and the
 * object count and rectangles at the end, so one unsound rectangle refuses the whole page.
 */
#include "edit/objects/page_objects.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/try.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/added_placements.hpp"
#include "edit/objects/image_edits.hpp"
#include "edit/objects/page_streams.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/prepare_page_text.hpp"

namespace folionix::edit {
namespace {

Error too_many_objects() {
    return Error::message("this page has too many objects to select together");
}

// The strict comparisons refuse empty and flipped rectangles: {0, 0, 10, 0} fails because it has
// no height.
bool sound_rect(const std::array<double, 4>& r) {
    return std::ranges::all_of(r,
                               [](double v) { return std::isfinite(v) && std::abs(v) <= 1e9; }) &&
           r[0] < r[2] && r[1] < r[3];
}

// Whether content stream `stream` (Contents order) is one of the added items' own streams.
bool added_stream(const PageText& page, std::size_t stream, const std::set<cos::ObjectId>& added) {
    // A position past the page's streams, or a Contents entry that is a direct object and so has
    // no id, counts as not added.
    if (stream >= page.items.size())
        return false;
    const auto id = page.items[stream].element.as_reference();
    return id && added.contains(*id);
}

}  // namespace

Result<std::vector<PageObject>> list_page_objects(const cos::Document& document,
                                                  std::uint64_t page_index) {
    // The bounds first, so that a hostile page is refused before any real work.
    FOLIONIX_TRY(read_page_streams(document, page_index));
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    std::vector<AddedItemEntry> items;
    for (AddedItemEntry& entry : list_added_items(document)) {
        if (entry.page_index == page_index)
            items.push_back(std::move(entry));
    }
    // Tested here as well as at the end, so that an overlong item list is refused before
    // placements are searched and text is prepared.
    if (items.size() > kMaxSelectableObjects)
        return std::unexpected(too_many_objects());
    std::set<cos::ObjectId> added;
    for (const AddedItemEntry& entry : items)
        added.insert(entry.stream);

    const AddedPlacements placed = FOLIONIX_TRY(find_added_placements(document, page_index, added));
    std::vector<PageObject> objects;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i >= placed.placements.size())
            return std::unexpected(Error::message("an added item has no placement"));
        const geom::Rect& b = placed.placements[i].bounds;
        const auto* text = std::get_if<AddedText>(&items[i].item);
        // `items` holds this page's entries only, so i counts added items within the page, not
        // within the document.
        objects.push_back(PageObject{text ? std::optional<std::string>(text->text) : std::nullopt,
                                     i,
                                     ObjectKind::AddedItem,
                                     text ? "text" : "image",
                                     {b.x0, b.y0, b.x1, b.y1}});
    }

    // Preparing works in place, so it gets a clone and the caller's document stays as it is. The
    // block numbers below therefore belong to the prepared page.
    cos::Document scratch = document.clone();
    FOLIONIX_TRY(prepare_page_text(scratch, page_index));
    const std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(scratch, page_index));
    const std::vector<TextBlock> blocks = group_text_runs(runs, true);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // An added text box's glyphs are listed once, as the item.
        const bool from_item = std::ranges::any_of(blocks[k].runs, [&](std::size_t r) {
            // The run's stream index comes from the prepared copy but is looked up in the page as
            // read before preparing, so both must number the Contents streams alike.
            return r < runs.size() && added_stream(page, runs[r].stream_index, added);
        });
        if (from_item)
            continue;
        const Box b = shown_paragraph_bounds(blocks[k], runs);
        // k is the position among all blocks, skipped ones included: when block 1 of three is an
        // added text box, the list holds 0 and 2.
        objects.push_back(
            PageObject{blocks[k].text, k, ObjectKind::TextBlock, "text", {b[0], b[1], b[2], b[3]}});
    }

    const std::vector<ImagePlacement> placements =
        FOLIONIX_TRY(image_placements(document, page_index));
    for (std::size_t k = 0; k < placements.size(); ++k) {
        const ImagePlacement& p = placements[k];
        if (added_stream(page, p.stream_index, added))
            continue;
        // Drawn entirely outside its clip: nothing to pick.
        if (!p.visible)
            continue;
        const std::array<double, 4> rect{p.visible->x0, p.visible->y0, p.visible->x1,
                                         p.visible->y1};
        objects.push_back(
            PageObject{std::nullopt, k, ObjectKind::Drawing, p.form ? "form" : "image", rect});
    }
    if (objects.size() > kMaxSelectableObjects)
        return std::unexpected(too_many_objects());
    if (!std::ranges::all_of(objects, [](const PageObject& o) { return sound_rect(o.rect); }))
        return std::unexpected(Error::message("an object has invalid geometry"));
    return objects;
}

}  // namespace folionix::edit
