// Deleting a comment with everything on its page that belongs to it.
#include "annot/edit/delete_comment.hpp"

#include <algorithm>
#include <vector>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/edit_recipe.hpp"

namespace folionix::annot {
namespace {

// An entry without a reference has no id and so counts as no member.
bool is_member(const std::vector<cos::ObjectId>& set, const std::optional<cos::ObjectId>& id) {
    return id && std::find(set.begin(), set.end(), *id) != set.end();
}

// Replies (IRT) and pop-ups (Parent) on the page, and the members' own pop-ups, until nothing
// new joins.
void collect_belongings(const cos::Document& document, const cos::Array& entries,
                        std::vector<cos::ObjectId>& set) {
    // One pass isn't enough when a reply stands before the comment it answers. With entries [B, A,
    // note], where B replies to A and A to the note, the first pass adds A, the second B, and the
    // third adds nothing and ends the loop.
    while (true) {
        const std::size_t before = set.size();
        for (const cos::Object& entry : entries) {
            const auto ref = entry.as_reference();
            // Skipping ids already in the set keeps it free of duplicates, so its size grows only
            // when something new joins, which is what ends the loop.
            if (!ref || is_member(set, ref))
                continue;
            const cos::SharedObject object = document.get_object(ref->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            if (!dict)
                continue;
            const cos::Object* irt = dict->get("IRT");
            const cos::Object* parent = dict->get("Parent");
            if ((irt && is_member(set, irt->as_reference())) ||
                (!(irt && is_member(set, irt->as_reference())) && parent &&
                 is_member(set, parent->as_reference())))
                set.push_back(*ref);
        }
        // Iterates over a copy because push_back on the set could reallocate it and invalidate the
        // loop's iterators.
        const std::vector<cos::ObjectId> members = set;
        for (const cos::ObjectId& member : members) {
            // A member that can't be loaded or is no dictionary merely contributes no pop-up; the
            // deletion goes on.
            const auto loaded = document.load_object(member.number);
            const cos::Dictionary* dict = loaded ? dictionary_of(**loaded) : nullptr;
            const cos::Object* popup = dict ? dict->get("Popup") : nullptr;
            const auto popup_id = popup ? popup->as_reference() : std::nullopt;
            if (popup_id && !is_member(set, popup_id))
                set.push_back(*popup_id);
        }
        if (set.size() <= before)
            return;
    }
}

}  // namespace

Result<void> delete_comment(cos::Document& document, std::uint64_t page, std::uint64_t position) {
    auto pages = page_refs(document);
    if (!pages)
        return std::unexpected(pages.error());
    if (page >= pages->size())
        return std::unexpected(AnnotError::page_missing(page));
    const cos::ObjectId page_id = (*pages)[page];
    const cos::Array entries = page_annots(document, page_id.number);
    if (position >= entries.size())
        return std::unexpected(AnnotError::no_comment(page, position));
    std::vector<cos::ObjectId> set;
    // A comment written directly into the array has no object id, so no IRT or Parent can refer to
    // it. The set then stays empty and the entry is removed by its position alone.
    if (const auto target = entries[position].as_reference()) {
        if (is_locked(document, *target))
            return std::unexpected(AnnotError::message("the comment is locked"));
        set.push_back(*target);
    }
    if (!set.empty())
        collect_belongings(document, entries, set);
    cos::Array kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The position test is what removes a direct entry, which is_member can't match. The
        // remaining entries keep their order.
        if (i == position || is_member(set, entries[i].as_reference()))
            continue;
        kept.push_back(entries[i]);
    }
    return set_page_annots(document, page_id, std::move(kept));
}

}  // namespace folionix::annot
