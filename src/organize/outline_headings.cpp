/*
 * Builds a bookmark group from tagged headings in three stages: check the pages, create the item
 * objects while a stack works out the nesting, then write links and counts. Items start without
 * links because their siblings and children are not known yet; the finished levels hold each
 * item's child list for link_children. The group joins the existing top-level items only after its
 * own subtree is linked, and update_counts runs last, over the complete tree.
 */
#include <utility>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "organize/object_store.hpp"
#include "organize/outline_editor.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::outline {

namespace {

struct OpenLevel {
    cos::ObjectId item;
    std::vector<cos::ObjectId> children;
    std::uint8_t level = 0;
};

}  // namespace

std::vector<cos::ObjectId> heading_page_ids(const std::vector<Heading>& headings,
                                            const std::vector<PageEntry>& pages,
                                            std::optional<OutlineError>& error) {
    std::vector<cos::ObjectId> ids;
    ids.reserve(headings.size());
    for (const Heading& heading : headings) {
        if (heading.page >= pages.size()) {
            error = OutlineError(organize::Error::page_out_of_range(heading.page));
            break;
        }
        ids.push_back(pages[heading.page].id);
    }
    return ids;
}

OutlineResult<Path> bookmarks_from_headings(cos::Document& document, std::string_view group_title,
                                            const std::vector<Heading>& headings) {
    if (headings.empty())
        return std::unexpected(OutlineError::no_headings());
    const auto pages = FOLIONIX_TRY(collect_page_ids(document));
    // Every page is checked before the first object is written.
    std::optional<OutlineError> missing;
    const std::vector<cos::ObjectId> page_ids = heading_page_ids(headings, pages, missing);
    if (missing)
        return std::unexpected(std::move(*missing));
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document));

    const cos::ObjectId group{
        add_dictionary_object(document, cos::Dictionary{{"Title", cos::text_string(group_title)}}),
        0};
    // The group sits at the bottom with level 0 and is not popped by the loop below, so each
    // heading finds a parent.
    std::vector<OpenLevel> open{{group, {}, 0}};
    std::vector<OpenLevel> finished;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Heading& heading = headings[i];
        cos::Dictionary item{{"Title", cos::text_string(heading.text)},
                             {"Dest", page_destination(page_ids[i])}};
        if (heading.element)
            item.set("SE", *heading.element);
        const cos::ObjectId id{add_dictionary_object(document, std::move(item)), 0};
        // A heading belongs under the nearest earlier heading of a smaller level.
        while (open.size() > 1 && open.back().level >= heading.level) {
            // With levels 1, 3, 2, 1, the 3 goes under the first 1, the 2 closes the 3 and joins
            // that same 1, and the last 1 closes both and goes under the group.
            finished.push_back(std::move(open.back()));
            open.pop_back();
        }
        open.back().children.push_back(id);
        open.push_back(OpenLevel{id, {}, heading.level});
    }
    for (OpenLevel& level : open)
        finished.push_back(std::move(level));
    for (const OpenLevel& entry : finished) {
        FOLIONIX_TRY_VOID(link_children(document, entry.item, entry.children));
        // The positive count only marks the item as open; update_counts later works out the real
        // number.
        if (!entry.children.empty() && entry.item != group)
            FOLIONIX_TRY_VOID(set_entry(document, entry.item, "Count", cos::Object(1)));
    }
    const cos::ObjectId root = FOLIONIX_TRY(find_container(document, {}));
    // Read before the group is linked to the root, so the list holds just the earlier top-level
    // items.
    std::vector<cos::ObjectId> top = child_ids(document, root);
    top.insert(top.begin(), group);
    FOLIONIX_TRY_VOID(link_children(document, root, top));
    FOLIONIX_TRY_VOID(set_entry(document, group, "Count", cos::Object(1)));
    FOLIONIX_TRY_VOID(update_counts(document));
    return Path{0};
}

}  // namespace folionix::organize::outline
