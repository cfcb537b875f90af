/*
 * Copies pages into a document, either from another file to replace the look of existing pages or
 * from the document itself to duplicate them. Both public operations go through import_page_copies
 * and import_with_rollback, which remember the first free object number, import, and then treat
 * every object from that number on as the import's own, to free or to merge. Replacing appends
 * temporary copies, moves their entries into the existing page objects and deletes the copies
 * last.
 */
#include "organize/page_copies.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/bulk_reading.hpp"
#include "organize/dedupe.hpp"
#include "organize/delete_pages.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace import {

// Relies on object_numbers being in ascending order, so the last one is the highest: with 3, 8 and
// 41 in use the result is 42. An empty document starts at 1 because PDF reserves object number 0.
std::uint32_t first_new_number(const cos::Document& document) {
    const std::vector<std::uint32_t> numbers = cos::object_numbers(document);
    return numbers.empty() ? 1 : numbers.back() + 1;
}

std::vector<cos::ObjectId> objects_from(const cos::Document& document, std::uint32_t first) {
    std::vector<cos::ObjectId> ids;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        if (number >= first)
            ids.push_back(cos::ObjectId{number, document.generation_of(number)});
    }
    return ids;
}

Result<InsertedPages> import_with_rollback(cos::Document& target,
                                           std::shared_ptr<const cos::Document> source,
                                           const std::vector<std::uint64_t>& pages,
                                           std::uint64_t position, bool keep_field_names) {
    // Must be read before the import, since this number is what later separates the import's
    // objects from those the target already had.
    const std::uint32_t first = first_new_number(target);
    auto imported = import_pages(target, std::move(source), pages, position, keep_field_names);
    if (!imported) {
        // The ids are gathered into a vector first, so freeing objects does not disturb the list
        // being walked.
        for (const cos::ObjectId id : objects_from(target, first))
            target.free_object(id);
        return std::unexpected(imported.error());
    }
    // The import's objects are listed afresh here because their numbers are known once it has
    // succeeded.
    dedupe::merge_duplicate_objects(target, objects_from(target, first), true);
    return InsertedPages{std::move(imported->new_pages), std::move(imported->field_renames)};
}

Result<std::vector<cos::ObjectId>> import_page_copies(cos::Document& target,
                                                      std::shared_ptr<const cos::Document> source,
                                                      const std::vector<std::uint64_t>& pages,
                                                      std::uint64_t position) {
    // Field names are kept, so the list of renames is dropped and the page ids alone are passed
    // on.
    InsertedPages inserted =
        FOLIONIX_TRY(import_with_rollback(target, std::move(source), pages, position, true));
    return std::move(inserted.new_pages);
}

}  // namespace import

Result<void> replace_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                           std::shared_ptr<const cos::Document> source,
                           const std::vector<std::uint64_t>& source_positions) {
    // Taken before the import, so that the caller's positions and the ids to overwrite refer to
    // the document as it was.
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    if (positions.empty() || positions.size() != source_positions.size()) {
        return std::unexpected(Error::invalid(
            fmt::format("{} pages can't replace {}", source_positions.size(), positions.size())));
    }
    // Inserting at the old page count puts the copies behind every existing page, so no position
    // in the request shifts.
    const std::uint64_t old_count = pages.size();
    const std::vector<cos::ObjectId> copies = FOLIONIX_TRY(
        import::import_page_copies(document, std::move(source), source_positions, old_count));
    // Collected again because the earlier list does not hold the copies; their entries are needed
    // for values that the copy's own dictionary lacks.
    const std::vector<PageEntry> now = FOLIONIX_TRY(collect_page_ids(document));
    for (std::size_t k = 0; k < copies.size() && k < positions.size(); ++k) {
        const auto entry = std::find_if(now.begin(), now.end(),
                                        [&](const PageEntry& e) { return e.id == copies[k]; });
        const PageEntry copy_entry = entry != now.end() ? *entry : PageEntry{copies[k], {}};
        const cos::SharedObject copy_object = document.get_object(copies[k].number);
        const cos::Dictionary* copy_dict = dictionary_of(*copy_object);
        const cos::ObjectId replaced = pages[positions[k]].id;
        // The edit is made on a clone and stored under the same number and generation, which is
        // what keeps references to the page valid.
        cos::Object object = document.get_object(replaced.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(replaced));
        for (const std::string_view key : REPLACED_PAGE_KEYS) {
            const cos::Object* value = copy_dict ? copy_dict->get(key) : nullptr;
            if (!value)
                value = copy_entry.find(key);
            if (value) {
                set_single_entry(*dict, key, *value);
            } else {
                // A key the copy lacks is removed, or the old page's own value would stay: a
                // cropped page replaced by one without a CropBox loses its own CropBox.
                remove_every_entry(*dict, key);
            }
        }
        set_object(document, replaced.number, replaced.generation, std::move(object));
    }
    // With 10 old pages and 2 copies this lists positions 10 and 11. The deletion comes last
    // because the loop above still reads the copies.
    std::vector<std::uint64_t> appended;
    for (std::uint64_t i = old_count; i < old_count + copies.size(); ++i)
        appended.push_back(i);
    return delete_pages(document, appended);
}

Result<void> duplicate_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                             std::optional<std::uint64_t> at) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    if (positions.empty())
        return {};
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    const std::vector<std::uint64_t> sorted = sorted_positions(positions);
    // The import changes the document while reading its source, so the pages are read from a clone
    // taken beforehand.
    auto snapshot = std::make_shared<const cos::Document>(document.clone());
    // Positions 4 and 1 are sorted to 1 and 4, so without a given target the copies start at
    // position 5.
    const std::uint64_t position = at.value_or(sorted.back() + 1);
    FOLIONIX_TRY(import::import_page_copies(document, std::move(snapshot), sorted, position));
    return {};
}

}  // namespace folionix::organize
