/*
 * Repoints XObject names from replaced forms to their cleaned copies across the page tree.
 * `update_shared_forms` turns the rewritten streams into an id map and hands the Pages root to
 * `FormWalk`, which keeps tree nodes on an explicit stack and descends from each into Resources,
 * XObject and the forms named there. The helpers return true when a direct value changed, which
 * tells the caller to store the object around it; an indirect value is stored under its own id and
 * gives false. One visited set covers nodes, resource objects and forms alike.
 */
#include "redact/shared_forms.hpp"

#include <map>
#include <vector>

#include "cos/object_id_set.hpp"
#include "redact/object_dict.hpp"

namespace folionix::redact {

namespace {

using Replacements = std::map<cos::ObjectId, cos::ObjectId>;

// An id goes into `visited_` before its object is cloned. A nested step therefore cannot store the
// same object while an outer step still holds a clone of it, and the outer store cannot undo a
// nested change. This also ends cycles, such as a form whose resources name the form itself.
class FormWalk {
public:
    FormWalk(cos::Document& document, Replacements replacements)
        : document_(document), replacements_(std::move(replacements)) {}

    // Updates the page-tree node or page stored as `id`, and the tree below it.
    std::expected<void, cos::Error> tree(cos::ObjectId root) {
        std::vector<cos::ObjectId> pending{root};
        while (!pending.empty()) {
            const cos::ObjectId id = pending.back();
            pending.pop_back();
            if (visited_.size() >= kMaxSharedFormWalk)
                return limit_error();
            if (!visited_.insert(id).second)
                continue;
            cos::Object object = document_.get_object(id.number)->clone();
            cos::Dictionary* dict = dictionary_in(object);
            if (dict == nullptr)
                continue;
            // `dict` points into `object` and is read again for Kids below, so a clone is stored
            // and `object` stays whole.
            if (held_object(dict->get_mut("Resources")))
                document_.replace_object(id.number, id.generation, object.clone());
            // `form` has no error to return, so a limit hit deep inside the resources arrives here
            // as a flag.
            if (over_limit_)
                return limit_error();
            const cos::Object* kids = dict->get("Kids");
            const cos::SharedObject resolved = kids ? document_.resolve(*kids) : nullptr;
            if (const cos::Array* array = resolved ? resolved->as_array() : nullptr) {
                for (const cos::Object& kid : *array) {
                    if (const auto child = kid.as_reference())
                        pending.push_back(*child);
                }
            }
        }
        return {};
    }

private:
    std::expected<void, cos::Error> limit_error() const {
        return std::unexpected(cos::Error::syntax(
            "redaction could not fully inspect shared form resources", 0));
    }

    // A value holding a dictionary: a reference is changed where it is stored, a direct one in
    // place. True when the direct value changed.
    bool held_object(cos::Object* value) {
        if (value == nullptr)
            return false;
        // When two pages refer to one Resources object, the first updates the stored object and
        // the second finds its id visited. Neither page needs storing, since the reference itself
        // stays the same.
        if (const auto id = value->as_reference()) {
            if (!visited_.insert(*id).second)
                return false;
            cos::Object object = document_.get_object(id->number)->clone();
            cos::Dictionary* dict = dictionary_in(object);
            if (dict != nullptr && resources(*dict))
                document_.replace_object(id->number, id->generation, std::move(object));
            return false;
        }
        cos::Dictionary* dict = value->as_dict();
        return dict != nullptr && resources(*dict);
    }

    bool resources(cos::Dictionary& dict) {
        cos::Object* value = dict.get_mut("XObject");
        if (value == nullptr)
            return false;
        if (const auto id = value->as_reference()) {
            if (visited_.insert(*id).second) {
                cos::Object object = document_.get_object(id->number)->clone();
                cos::Dictionary* xobjects = dictionary_in(object);
                if (xobjects != nullptr && xobject_names(*xobjects))
                    document_.replace_object(id->number, id->generation, std::move(object));
            }
            return false;
        }
        cos::Dictionary* xobjects = value->as_dict();
        return xobjects != nullptr && xobject_names(*xobjects);
    }

    bool xobject_names(cos::Dictionary& xobjects) {
        bool changed = false;
        for (cos::DictEntry& entry : xobjects.entries()) {
            const auto id = entry.value.as_reference();
            if (!id)
                continue;
            // The map is consulted before `visited_`, because an original may be named in several
            // dictionaries and each name has to change. With 7 mapped to 20, two dictionaries
            // naming 7 both end up naming 20.
            if (const auto copy = replacements_.find(*id); copy != replacements_.end()) {
                entry.value = copy->second;
                changed = true;
                continue;
            }
            // `changed` stays as it is: the form below is stored under its own id, which this
            // dictionary goes on naming.
            form(*id);
        }
        return changed;
    }

    // A form drawn from these resources may name a cleaned form in its own.
    void form(cos::ObjectId id) {
        if (visited_.size() >= kMaxSharedFormWalk) {
            over_limit_ = true;
            return;
        }
        if (!visited_.insert(id).second)
            return;
        cos::Object object = document_.get_object(id.number)->clone();
        cos::Stream* stream = object.as_stream();
        if (stream == nullptr)
            return;
        if (held_object(stream->dict.get_mut("Resources")))
            document_.replace_object(id.number, id.generation, std::move(object));
    }

    cos::Document& document_;
    Replacements replacements_;
    cos::ObjectIdSet visited_;
    bool over_limit_ = false;
};

}  // namespace

std::expected<void, cos::Error> update_shared_forms(cos::Document& document,
                                                    std::span<const RewrittenStream> forms) {
    if (forms.empty())
        return {};
    Replacements replacements;
    // `emplace` keeps the first entry, so if two forms share a `replaced` id, the first one's copy
    // is used.
    for (const RewrittenStream& form : forms)
        replacements.emplace(form.replaced, form.copy);
    const auto root = document.root_id();
    const std::optional<cos::Dictionary> catalog =
        root ? document.resolve_dict(cos::Object(*root)) : std::nullopt;
    // Without a catalog or a Pages reference there is no tree to walk, and the call succeeds with
    // the document unchanged.
    const auto pages = catalog ? catalog->get_reference("Pages") : std::nullopt;
    if (!pages)
        return {};
    return FormWalk(document, std::move(replacements)).tree(*pages);
}

}  // namespace folionix::redact
