/*
 * Deletes pages from a document and brings what refers to them into line. delete_pages splits the
 * page list into kept and deleted entries, writes a new page tree, and then runs the helpers for
 * labels, form fields and destinations on the same document. The helpers follow one pattern: read
 * a stored object, build a changed copy and put it back under its old number, writing nothing when
 * there is nothing to change. The page objects are freed last, because the widget search still
 * reads their annotations.
 */
#include "organize/delete_pages.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "organize/dangling_destinations.hpp"
#include "organize/object_store.hpp"
#include "organize/page_annotations.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_writer.hpp"

namespace folionix::organize {

namespace {

// The label ranges with their starts moved down past the removed pages; a range that comes to
// share its start with the one before takes its place.
std::vector<PageLabelRange> shifted_labels(const std::vector<PageLabelRange>& ranges,
                                           const std::vector<std::uint64_t>& removed) {
    // A range moves down by the number of removed pages before it. With ranges at 0, 4 and 6 and
    // pages 4 and 5 removed, the range at 4 has none below it and stays, while the one at 6 has
    // two and also lands on 4. The middle range has lost all its pages by then, so the later range
    // replaces it.
    std::vector<PageLabelRange> shifted;
    for (const PageLabelRange& range : ranges) {
        PageLabelRange moved = range;
        // A negative start counts as 0, since converting it to unsigned would give a huge value
        // that lies above every removed position.
        const auto start = static_cast<std::uint64_t>(std::max<std::int64_t>(range.start, 0));
        // The distance to the first removed position not below start is the count of removed pages
        // before the range. This needs `removed` sorted and without repeats, as a repeated
        // position would be counted twice.
        const auto below =
            std::lower_bound(removed.begin(), removed.end(), start) - removed.begin();
        moved.start = range.start - below;
        if (!shifted.empty() && shifted.back().start == moved.start) {
            shifted.back() = moved;
        } else {
            shifted.push_back(moved);
        }
    }
    return shifted;
}

Result<void> shift_page_labels(cos::Document& document, const std::vector<std::uint64_t>& removed) {
    auto ranges = read_page_labels(document);
    // Unreadable labels are left as they are rather than failing the deletion.
    if (!ranges || ranges->empty())
        return {};
    // When the deletion moves no range, for instance when only pages after the last range start
    // go, the stored labels are not rewritten.
    std::vector<PageLabelRange> shifted = shifted_labels(*ranges, removed);
    if (shifted == *ranges)
        return {};
    return write_page_labels(document, shifted);
}

std::vector<cos::ObjectId> widgets_of_pages(const cos::Document& document,
                                            const std::vector<cos::ObjectId>& pages) {
    std::vector<cos::ObjectId> widgets;
    // The result is grouped by page, in the order of `pages`. The page objects must still be
    // stored at this point, so delete_pages calls this before it frees them.
    for (const cos::ObjectId page : pages) {
        const std::vector<cos::ObjectId> on_page = page_annotations(document, page, "Widget");
        widgets.insert(widgets.end(), on_page.begin(), on_page.end());
    }
    return widgets;
}

// Takes a parentless field out of the form's /Fields.
Result<void> remove_from_form_fields(cos::Document& document, cos::ObjectId field) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return {};
    const cos::ObjectId catalog_id = *root->as_reference();
    const cos::SharedObject catalog_object = document.get_object(catalog_id.number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    const cos::Object* acroform = catalog ? catalog->get("AcroForm") : nullptr;
    if (!acroform)
        return {};
    // A form written directly in the catalog has no object number of its own, so the catalog is
    // the object that has to be replaced. A form held by reference is handled further down and
    // leaves the catalog untouched.
    if (const cos::Dictionary* direct = acroform->as_dict()) {
        // /Fields may itself be a reference, hence the resolve. The shortened array is a new value
        // and is stored directly in the form, even where a reference stood before.
        auto fields = array_without_reference(
            direct->get("Fields") ? &*document.resolve(*direct->get("Fields")) : nullptr, field);
        if (!fields)
            return {};
        cos::Dictionary form = *direct;
        form.set("Fields", std::move(*fields));
        cos::Object copy = document.get_object(catalog_id.number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(catalog_id));
        dict->set("AcroForm", std::move(form));
        set_object(document, catalog_id.number, catalog_id.generation, std::move(copy));
        return {};
    }
    auto form_id = acroform->as_reference();
    if (!form_id)
        return {};
    const cos::SharedObject form_object = document.get_object(form_id->number);
    const cos::Dictionary* form = dictionary_of(*form_object);
    const cos::Object* fields_value = form ? form->get("Fields") : nullptr;
    auto fields =
        array_without_reference(fields_value ? &*document.resolve(*fields_value) : nullptr, field);
    // Nothing comes back when the form has no /Fields array or the array doesn't list the field,
    // so a widget that was never registered in the form causes no write.
    if (!fields)
        return {};
    cos::Object copy = document.get_object(form_id->number)->clone();
    cos::Dictionary* dict = dictionary_of(copy);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(*form_id));
    dict->set("Fields", std::move(*fields));
    set_object(document, form_id->number, form_id->generation, std::move(copy));
    return {};
}

// Takes the widgets out of the field tree; a field left without kids leaves its own parent (or
// the form's /Fields) in turn.
Result<void> remove_widgets_from_fields(cos::Document& document, std::vector<cos::ObjectId> stack) {
    // A parent goes on the stack only after a reference was taken out of its stored Kids, so
    // the walk ends even on parent chains that loop: the arrays only shrink.
    while (!stack.empty()) {
        // Take a field F whose Kids are W1 and W2, both on removed pages. W2 is popped first and
        // leaves Kids as [W1]; W1 then empties it, so F is pushed. F has no parent, so the next
        // round takes it out of the form's /Fields. If only W1 were removed, F would stay with
        // [W2].
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        const cos::SharedObject object = document.get_object(id.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* parent = dict ? dict->get("Parent") : nullptr;
        // Without a parent reference the object is the top of its field tree, whether it is a
        // widget that doubles as a field or a field that just lost its last kid.
        if (!parent || !parent->as_reference()) {
            FOLIONIX_TRY_VOID(remove_from_form_fields(document, id));
            continue;
        }
        const cos::ObjectId parent_id = *parent->as_reference();
        const cos::SharedObject parent_object = document.get_object(parent_id.number);
        const cos::Dictionary* parent_dict = dictionary_of(*parent_object);
        if (!parent_dict)
            continue;
        const cos::Object* kids_value = parent_dict->get("Kids");
        auto kids =
            array_without_reference(kids_value ? &*document.resolve(*kids_value) : nullptr, id);
        // The parent doesn't list this id, perhaps because an earlier round already took it out.
        // Nothing shrank, so the parent must not be pushed here; the end of the walk depends on
        // that.
        if (!kids)
            continue;
        // An empty array differs from no result: it means that the last kid has just been removed.
        // The parent is only looked at in a later round, after its shortened Kids have been stored
        // below.
        if (kids->empty())
            stack.push_back(parent_id);
        cos::Object copy = document.get_object(parent_id.number)->clone();
        cos::Dictionary* copy_dict = dictionary_of(copy);
        if (!copy_dict)
            return std::unexpected(cos::Error::not_dictionary(parent_id));
        copy_dict->set("Kids", std::move(*kids));
        set_object(document, parent_id.number, parent_id.generation, std::move(copy));
    }
    return {};
}

}  // namespace

std::vector<cos::ObjectId> pages_not_kept(const std::vector<PageEntry>& all,
                                          const std::vector<PageEntry>& kept) {
    // Pages are compared by object id and not by position. A page object that the tree lists
    // twice, with one entry kept, is therefore not returned, and delete_pages doesn't free an
    // object that is still in use.
    cos::ObjectIdSet kept_ids;
    for (const PageEntry& page : kept)
        kept_ids.insert(page.id);
    std::vector<cos::ObjectId> removed;
    for (const PageEntry& page : all)
        if (!kept_ids.contains(page.id))
            removed.push_back(page.id);
    return removed;
}

std::vector<cos::ObjectId> remaining_page_ids(const std::vector<PageEntry>& pages,
                                              const std::vector<PageEntry>& deleted) {
    std::vector<cos::ObjectId> remaining;
    for (const PageEntry& page : pages) {
        const bool gone = std::any_of(deleted.begin(), deleted.end(),
                                      [&](const PageEntry& d) { return d.id == page.id; });
        if (!gone) remaining.push_back(page.id);
    }
    return remaining;
}

std::optional<cos::Array> array_without_reference(const cos::Object* value, cos::ObjectId id) {
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (!array)
        return std::nullopt;
    cos::Array rest;
    bool found = false;
    for (const cos::Object& element : *array) {
        // An element that is no reference gives an empty optional, which never equals one holding
        // an id, so direct values are carried over in their order.
        if (element.as_reference() == std::optional<cos::ObjectId>(id)) {
            found = true;
        } else {
            rest.push_back(element);
        }
    }
    // Callers rely on the difference between nothing, which means leave the stored array alone,
    // and an empty array, which means the last reference is gone.
    if (!found)
        return std::nullopt;
    return rest;
}

Result<void> delete_pages(cos::Document& document, const std::vector<std::uint64_t>& positions) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    // The order matters to the binary search below and to the label shift. Positions count from 0:
    // with five pages and positions 3, 1, 3, pages 1 and 3 are deleted and 0, 2 and 4 are kept.
    const std::vector<std::uint64_t> removed_positions = sorted_positions(positions);
    std::vector<PageEntry> kept;
    std::vector<PageEntry> deleted;
    for (std::uint64_t i = 0; i < pages.size(); ++i) {
        if (!std::binary_search(removed_positions.begin(), removed_positions.end(), i))
            kept.push_back(pages[i]);
        else
            deleted.push_back(pages[i]);
    }
    // This check and the position check stand before the page tree is written, so a refused
    // request doesn't get as far as changing the tree.
    if (kept.empty())
        return std::unexpected(Error::last_page());
    FOLIONIX_TRY_VOID(write_page_tree(document, kept));
    FOLIONIX_TRY_VOID(shift_page_labels(document, removed_positions));
    const std::vector<cos::ObjectId> removed = pages_not_kept(pages, kept);
    FOLIONIX_TRY_VOID(remove_widgets_from_fields(document, widgets_of_pages(document, removed)));
    FOLIONIX_TRY_VOID(
        drop_dangling_destinations(document, removed, remaining_page_ids(pages, deleted)));
    for (const cos::ObjectId id : removed)
        document.free_object(id);
    return {};
}

}  // namespace folionix::organize
