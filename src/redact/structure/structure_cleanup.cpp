/*
 * Brings the structure tree in line with rewritten content of one page or of one form drawn on it.
 * `clean_structure_tree` first walks the tree and collects the elements whose kids name affected
 * content, then rewrites them one by one, with `kept_kids` deciding which kids stay and
 * redirecting references to the form's copy. Nothing is stored until the walk has succeeded, so a
 * refused walk leaves the document as it was. The result counts elements whose content changed and
 * whose stored dictionary now differs.
 */
#include "redact/structure/structure_cleanup.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/tree/structure_tree_walk.hpp"
#include "base/try.hpp"
#include "redact/object_dict.hpp"
#include "redact/structure/structure_navigation.hpp"

namespace folionix::redact {

namespace {

constexpr std::array<std::string_view, 3> kRoots{"IDTree", "ParentTree", "K"};

// Holds copies taken during the walk, because the elements are rewritten after it and the snapshot
// also serves to detect whether anything changed.
struct TouchedElement {
    cos::ObjectId id;
    cos::Dictionary snapshot;
    std::optional<cos::ObjectId> page;
    bool content_changed = false;
};

std::optional<cos::ObjectId> form_of(const std::optional<RewrittenStream>& rewritten) {
    return rewritten ? std::optional(rewritten->replaced) : std::nullopt;
}

// Points a marked-content reference at the form's copy (its owner too, when that was the form).
void redirect(cos::Dictionary& mcr, const RewrittenStream& rewritten) {
    mcr.set("Stm", cos::Object(rewritten.copy));
    // An absent StmOwn, or one naming another object, is left alone.
    if (mcr.get_reference("StmOwn") == rewritten.replaced)
        mcr.set("StmOwn", cos::Object(rewritten.copy));
}

// Takes the kids of the snapshot again, dropping the sequences that paint nothing any more and
// redirecting references into a rewritten form. Referenced MCR objects are stored as they go.
Result<std::vector<cos::Object>> kept_kids(cos::Document& document, const TouchedElement& element,
                                           const std::vector<cos::Object>& kids, cos::ObjectId page,
                                           const std::optional<RewrittenStream>& rewritten,
                                           const MarkedContentChanges& changes) {
    std::vector<cos::Object> kept;
    for (const cos::Object& kid : kids) {
        // Reset for each kid, so a page found for one kid does not carry over to the next.
        std::optional<cos::ObjectId> kid_page = element.page;
        const std::optional<std::int64_t> mcid =
            kid_mcid(document, kid, kid_page, page, form_of(rewritten));
        // Kids for which no MCID of this page or form is found, such as child elements, stay as
        // they are.
        if (!mcid) {
            kept.push_back(kid);
            continue;
        }
        if (changes.unpainted.contains(*mcid))
            continue;
        if (!rewritten) {
            kept.push_back(kid);
            continue;
        }
        // A referenced kid is changed where it is stored and its reference kept; a direct one is
        // changed in a copy that goes into the new list.
        if (const std::optional<cos::ObjectId> id = kid.as_reference()) {
            cos::Object object = document.get_object(id->number)->clone();
            cos::Dictionary* dict = dictionary_in(object);
            if (dict == nullptr)
                return std::unexpected(RedactError(cos::Error::not_dictionary(*id)));
            redirect(*dict, *rewritten);
            document.replace_object(id->number, id->generation, std::move(object));
            kept.push_back(kid);
        } else {
            cos::Object copy = kid;
            redirect(*copy.as_dict(), *rewritten);
            kept.push_back(std::move(copy));
        }
    }
    return kept;
}

}  // namespace

Result<std::uint64_t> clean_structure_tree(cos::Document& document, cos::ObjectId page,
                                           const std::optional<RewrittenStream>& rewritten,
                                           const MarkedContentChanges& changes) {
    if (!rewritten && changes.changed.empty())
        return 0;
    const std::optional<cos::Dictionary> root = a11y::struct_tree_root(document);
    if (!root)
        return 0;
    const std::optional<cos::ObjectId> form = form_of(rewritten);
    // Works on a copy of the page, so testing a kid leaves the walked element's page unchanged.
    const auto mcid_of = [&](const cos::Object& kid, const std::optional<cos::ObjectId>& at) {
        std::optional<cos::ObjectId> kid_page = at;
        return kid_mcid(document, kid, kid_page, page, form);
    };

    std::vector<TouchedElement> touched;
    const auto visit = [&](const a11y::WalkedElement& element) {
        bool changed = false;
        bool names_content = false;
        for (const cos::Object& kid : element.kids) {
            const std::optional<std::int64_t> mcid = mcid_of(kid, element.page);
            if (!mcid)
                continue;
            names_content = true;
            // Returning false stops the walk, and the call then fails. A direct element whose
            // MCIDs are all unaffected passes when no form was rewritten.
            if (!element.id &&
                (rewritten || changes.changed.contains(*mcid) || changes.unpainted.contains(*mcid)))
                return false;  // an element written in place cannot be stored back
            changed = changed || changes.changed.contains(*mcid);
        }
        // After a form rewrite, an element naming its content is collected even if no operation
        // differs, since its references must move to the copy.
        if (element.id && (changed || (rewritten && names_content)))
            touched.push_back({*element.id, element.dict, element.page, changed});
        return true;
    };
    // One memo for the call: every ancestor chain is climbed once.
    PageMemo memo;
    // The walk's failure type cannot carry the climb's own error, so it is kept here and returned
    // in place of the general one.
    std::optional<RedactError> climb_failed;
    a11y::TreeWalkOptions options{kRoots, true};
    options.order = a11y::ListOrder::LastFirst;
    options.climb = [&](const cos::Dictionary& element)
        -> std::expected<std::optional<cos::ObjectId>, a11y::TreeWalkFailure> {
        auto found = page_from_ancestors(document, element, memo);
        if (!found) {
            climb_failed = found.error();
            return std::unexpected(a11y::TreeWalkFailure::TooDeep);
        }
        return *found;
    };
    if (!a11y::walk_structure_tree(document, *root, options, visit))
        return std::unexpected(climb_failed.value_or(RedactError::tags_not_cleanable()));

    std::uint64_t count = 0;
    for (const TouchedElement& element : touched) {
        const cos::Object* k = element.snapshot.get("K");
        const cos::SharedObject resolved = k ? document.resolve(*k) : nullptr;
        // Remembered so that K is written back in the same shape, array or single value.
        const bool was_array = resolved && resolved->as_array() != nullptr;
        const std::vector<cos::Object> kids = element_kids(document, element.snapshot);
        std::vector<cos::Object> kept =
            FOLIONIX_TRY(kept_kids(document, element, kids, page, rewritten, changes));

        // Cloned after `kept_kids`, which may have stored referenced kids in the document.
        cos::Object object = document.get_object(element.id.number)->clone();
        cos::Dictionary* dict = dictionary_in(object);
        if (dict == nullptr)
            return std::unexpected(RedactError(cos::Error::not_dictionary(element.id)));
        // These entries can repeat in words the content that was removed. An element whose
        // references were merely redirected keeps them.
        if (element.content_changed) {
            for (const std::string_view key : {"Alt", "ActualText", "E"})
                dict->remove(key);
        }
        // K `[0 1]` with 1 unpainted becomes `[0]`, and an array that loses all its kids stays as
        // an empty array. A single K of 0 that is unpainted is removed altogether.
        if (was_array)
            dict->set("K", cos::Array(std::move(kept)));
        else if (kept.empty())
            dict->remove("K");
        else
            dict->set("K", std::move(kept.front()));
        document.replace_object(element.id.number, element.id.generation, std::move(object));
        if (element.content_changed) {
            const cos::SharedObject stored = document.get_object(element.id.number);
            const cos::Dictionary* now = a11y::dict_of(*stored);
            // An element whose text changed but which had none of the three entries and kept its
            // kids as they were equals its snapshot and is not counted.
            if (now == nullptr || !(*now == element.snapshot))
                ++count;
        }
    }
    return count;
}

}  // namespace folionix::redact
