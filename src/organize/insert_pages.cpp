/*
 * Inserts pages of another document and files that document's bookmarks under one new top-level
 * bookmark. The pages are imported first, then the objects this added are compared for duplicates,
 * and last the source outline is translated through the page map and linked into the target's
 * outline. The bookmark step counts on the pages being in place already, since it works with page
 * positions after the insertion.
 */
#include "organize/insert_pages.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "organize/dedupe.hpp"
#include "organize/outline_carry.hpp"
#include "organize/outline_editor.hpp"
#include "organize/outline_reader.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::import {

namespace {

// An outline error that merely wraps an error of the lower layers is unwrapped, so callers see the
// original one. Other kinds survive only as text in an invalid error.
Error from_outline_error(const outline::OutlineError& error) {
    if (error.kind() == outline::OutlineError::Kind::Organize ||
        error.kind() == outline::OutlineError::Kind::Cos)
        return error.inner();
    return Error::invalid(error.to_string());
}

// Turns an outline result into this module's result type, so that FOLIONIX_TRY can pass its error
// on. The void case is separate because there is no value to move out.
template <typename T>
Result<T> organize_result(outline::OutlineResult<T> result) {
    if (!result)
        return std::unexpected(from_outline_error(result.error()));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

// Where among the top-level bookmarks the new one goes: before the first that leads to a page
// after the inserted block; bookmarks that lead to no page do not decide.
std::optional<std::size_t> bookmark_slot(const cos::Document& target, std::uint64_t after) {
    const outline::OutlinePage top = outline::read_outline(target, 0);
    std::size_t index = 0;
    for (const outline::OutlineItem& item : top.items) {
        if (item.page && *item.page >= after)
            return index;
        ++index;
    }
    return std::nullopt;
}

Result<void> add_inserted_bookmark(cos::Document& target, std::string_view name,
                                   const std::vector<OutlineItem>& items,
                                   const std::vector<cos::ObjectId>& new_pages,
                                   std::uint64_t position) {
    const std::uint64_t count = FOLIONIX_TRY(collect_page_ids(target)).size();
    const std::uint64_t n = new_pages.size();
    // The number of pages the target had before the insertion. With 10 pages of which 3 are new,
    // at position 4, `rest` is 7 and the first page after the block has index 3 + 4 = 7. The
    // minimum makes a position past the end count as the end.
    const std::uint64_t rest = count > n ? count - n : 0;
    const std::optional<std::size_t> slot = bookmark_slot(target, n + std::min(rest, position));
    // The slot is read before the outline changes: a direct root or item is stored as an object
    // of its own first, so that relinking keeps it.
    FOLIONIX_TRY_VOID(organize_result(outline::store_direct_outline_objects(target)));
    const cos::ObjectId root = FOLIONIX_TRY(organize_result(outline::find_container(target, {})));
    // The id is reserved first because the child items are written with it as their parent, before
    // the bookmark's own dictionary is complete.
    const cos::ObjectId id{add_object(target, cos::Null{}), 0};
    cos::Dictionary dict{
        {"Title", cos::text_string(name)},
        {"Dest", cos::Array{cos::Object(new_pages.front()), cos::Object::name("Fit")}},
    };
    const auto children = FOLIONIX_TRY(write_outline_items(target, id, items));
    if (children) {
        dict.set("First", children->first);
        dict.set("Last", children->last);
        // A negative /Count marks a bookmark as closed in PDF.
        dict.set("Count", -static_cast<std::int64_t>(children->count));
    }
    set_object(target, id.number, 0, std::move(dict));
    std::vector<cos::ObjectId> siblings = outline::child_ids(target, root);
    // The slot was counted in the list read earlier, so it is limited to the siblings found now.
    const std::size_t at = std::min(slot.value_or(siblings.size()), siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), id);
    FOLIONIX_TRY_VOID(organize_result(outline::link_children(target, root, siblings)));
    // Counts are brought up to date last, when the new bookmark is linked in.
    return organize_result(outline::update_counts(target));
}

}  // namespace

Result<InsertedPages> insert_pages_from(cos::Document& target,
                                        std::shared_ptr<const cos::Document> source,
                                        std::string_view name,
                                        const std::vector<std::uint64_t>& pages,
                                        std::uint64_t position, bool keep_field_names) {
    // Noted before the import, so that objects_from picks out just the objects added since.
    const std::uint32_t first = first_new_number(target);
    ImportedPages imported =
        FOLIONIX_TRY(import_pages(target, source, pages, position, keep_field_names));
    dedupe::merge_duplicate_objects(target, objects_from(target, first), true);
    const std::vector<OutlineItem> items = read_source_outline(source, imported.page_map);
    // add_inserted_bookmark takes the first new page as its destination, so it must not run when
    // no page was inserted.
    if (!imported.new_pages.empty() && !items.empty()) {
        FOLIONIX_TRY_VOID(add_inserted_bookmark(target, name, items, imported.new_pages, position));
    }
    return InsertedPages{std::move(imported.new_pages), std::move(imported.field_renames)};
}

}  // namespace folionix::organize::import
