/*
 * Scans the stored objects for page dictionaries when the walk of the page tree yields no page,
 * and builds a new tree from them. repair_page_tree collects the candidates, file_place gives them
 * a sort key from the cross-reference table, and write_page_tree does the final linking. The
 * catalog must point at the new root before that last call, since write_page_tree rewrites the
 * tree under the current root.
 */
#include "organize/page_tree_repair.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "base/try.hpp"
#include "cos/bulk_reading.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

struct PageCandidate {
    std::uint64_t offset;
    std::uint32_t index;
    cos::ObjectId id;
};

// Where the object stands in the file: its own offset, or its object stream's offset and its
// place inside; new objects and unknown places sort last.
std::pair<std::uint64_t, std::uint32_t> file_place(const cos::Document& document,
                                                   std::uint32_t number) {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    // An object in the change set gets the last place without a look at the table, even if the
    // file also holds it.
    if (document.changes.contains(number))
        return {kLast, 0};
    const cos::ByteView file = document.file_bytes->bytes();
    const auto entry = document.xref->lookup(number, file);
    if (!entry)
        return {kLast, 0};
    if (entry->kind() == cos::XrefEntry::Kind::InUse)
        return {entry->offset(), 0};
    if (entry->kind() == cos::XrefEntry::Kind::Compressed) {
        // A page at offset 500 gets {500, 0}; one at index 3 of an object stream at offset 900
        // gets {900, 3} and sorts after it.
        const auto stream = document.xref->lookup(entry->stream(), file);
        if (stream && stream->kind() == cos::XrefEntry::Kind::InUse)
            return {stream->offset(), entry->index()};
    }
    return {kLast, 0};
}

}  // namespace

Result<std::uint64_t> repair_page_tree(cos::Document& document) {
    // A failed walk and an empty page list both lead on to the scan below.
    if (auto pages = collect_page_ids(document); pages && !pages->empty())
        return 0;
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();

    std::vector<PageCandidate> candidates;
    // Read through a fork, so that reading every object does not fill the document's caches.
    cos::ForkedDocument fork = document.fork();
    for (const std::uint32_t number : cos::object_numbers(document)) {
        const cos::SharedObject object = cos::get_object_trimmed(fork, number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict || dict->get_name("Type") != std::optional<std::string_view>("Page"))
            continue;
        const auto [offset, index] = file_place(document, number);
        candidates.push_back(
            {offset, index, cos::ObjectId{number, document.generation_of(number)}});
    }
    // Nothing has been stored yet, so the document stays as it was.
    if (candidates.empty())
        return 0;
    // Object numbers settle ties, such as between pages that share the last place.
    std::sort(candidates.begin(), candidates.end(),
              [](const PageCandidate& a, const PageCandidate& b) {
                  return std::tie(a.offset, a.index, a.id.number, a.id.generation) <
                         std::tie(b.offset, b.index, b.id.number, b.id.generation);
              });

    const std::uint32_t tree = add_dictionary_object(document, cos::Dictionary{});
    cos::Object catalog = document.get_object(catalog_id.number)->clone();
    cos::Dictionary* dict = dictionary_of(catalog);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    dict->set("Pages", cos::ObjectId{tree, 0});
    set_object(document, catalog_id.number, catalog_id.generation, std::move(catalog));
    std::vector<PageEntry> pages;
    // No walk reached these pages, so no inherited values are known for them.
    for (const PageCandidate& candidate : candidates)
        pages.push_back(PageEntry{candidate.id, {}});
    FOLIONIX_TRY_VOID(write_page_tree(document, pages));
    return pages.size();
}

}  // namespace folionix::organize
