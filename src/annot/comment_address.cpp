/*
 * Turns a page index and a position in that page's /Annots into object ids. The page list comes
 * first and its errors are passed on; then the entry is examined, and a dictionary written inline
 * is moved into its own object. That last case changes the document, so a lookup here isn't always
 * read-only.
 */
#include "annot/comment_address.hpp"

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "pages/page.hpp"

namespace folionix::annot {
namespace {

bool has_page_tree(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root) {
        return false;
    }
    // Holding the shared object keeps the catalog alive while `dict` points into it.
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    return dict && dict->get_reference("Pages");
}

}  // namespace

Result<std::vector<cos::ObjectId>> page_refs(const cos::Document& document) {
    if (!has_page_tree(document)) {
        return std::unexpected(AnnotError::no_page_tree());
    }
    std::vector<cos::ObjectId> ids;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        ids.push_back(page.id);
    }
    return ids;
}

Result<CommentIds> comment_id(cos::Document& document, std::uint64_t page_index,
                              std::uint64_t position) {
    auto ids = page_refs(document);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    if (page_index >= ids->size()) {
        return std::unexpected(AnnotError::page_missing(page_index));
    }
    const cos::ObjectId page = (*ids)[page_index];
    cos::Array annots = page_annots(document, page.number);
    if (position >= annots.size()) {
        return std::unexpected(AnnotError::no_comment(page_index, position));
    }
    cos::Object& entry = annots[position];
    if (const auto ref = entry.as_reference()) {
        // A reference counts only if it leads to a dictionary; otherwise the position is reported
        // as holding no comment.
        if (dictionary_of(*document.get_object(ref->number))) {
            return CommentIds{page, *ref};
        }
        return std::unexpected(AnnotError::no_comment(page_index, position));
    }
    if (!entry.as_dict()) {
        return std::unexpected(AnnotError::no_comment(page_index, position));
    }
    // The dictionary is copied into a new object, its slot is replaced by a reference, and the
    // array is stored back. Replacing in place keeps the positions of the other entries valid.
    const cos::ObjectId annotation{add_object(document, entry.clone()), 0};
    entry = cos::Object(annotation);
    if (auto stored = set_page_annots(document, page, std::move(annots)); !stored) {
        return std::unexpected(stored.error());
    }
    return CommentIds{page, annotation};
}

}  // namespace folionix::annot
