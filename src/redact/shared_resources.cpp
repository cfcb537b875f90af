/*
 * Drops XObject and Properties names from inherited page resources once the content depending on
 * them no longer needs them. It groups page-tree nodes by the nearest node holding Resources,
 * tests each candidate name against the contents of that group, and stores the reduced dictionary
 * in the owning node. `invokes_xobject` settles the XObject names by following Do operators
 * through forms that have no resources of their own. A last pass takes removed property lists out
 * of forms that do have their own; it runs after the nodes are stored, because it starts from
 * their resources.
 */
#include "redact/shared_resources.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "cos/stream_data.hpp"
#include "pages/page.hpp"
#include "redact/object_dict.hpp"
#include "redact/page_contents.hpp"
#include "redact/property_pruning.hpp"
#include "redact/references.hpp"

namespace folionix::redact {

namespace {

constexpr std::size_t kMaxNodes = 1'000'000;
constexpr std::size_t kMaxForms = 1'000'000;
constexpr std::uint64_t kMaxFormDepth = 12;
// 1,073,741,824, passed to each form decode here. A failed decode is an error in
// `prune_form_properties` but becomes Undetermined in `invokes_xobject`.
constexpr std::uint64_t kDecodeLimit = 1ull << 30;

// A page-tree node holding Resources, and the nodes that take their resources from it.
struct ResourceOwner {
    cos::ObjectId node;
    // The owning node itself is among them.
    std::vector<cos::ObjectId> dependants;
};

// Walks depth first, with each stack entry carrying the nearest owner above it. If A holds
// Resources, its kid B has none and its kid C has its own, the result is A with dependants A and
// B, and C with dependant C. A node with no Resources at or above it belongs to no group.
std::vector<ResourceOwner> resource_owners(const cos::Document& document, cos::ObjectId pages) {
    struct Entry {
        cos::ObjectId node;
        // An index rather than a pointer, because `owners` grows during the walk and may move its
        // elements.
        std::optional<std::size_t> owner;
    };
    std::vector<ResourceOwner> owners;
    std::vector<Entry> stack{{pages, std::nullopt}};
    cos::ObjectIdSet visited;
    while (!stack.empty()) {
        Entry entry = stack.back();
        stack.pop_back();
        if (!visited.insert(entry.node).second || visited.size() > kMaxNodes)
            continue;
        const cos::SharedObject object = document.get_object(entry.node.number);
        const cos::Dictionary* dict =
            object->as_dict() ? object->as_dict()
                              : (object->as_stream() ? &object->as_stream()->dict : nullptr);
        if (dict == nullptr)
            continue;
        // This has to come before the kids are pushed, so that they inherit this node and not the
        // owner above it.
        if (dict->contains_key("Resources")) {
            owners.push_back({entry.node, {}});
            entry.owner = owners.size() - 1;
        }
        // A missing Type compares as different from `Page`, so the Kids of an untyped node are
        // followed.
        const std::optional<std::string_view> type = dict->get_name("Type");
        const cos::Object* kids_entry = dict->get("Kids");
        // A Pages node may come without Kids: it then has no children to follow.
        if (kids_entry != nullptr && type != "Page") {
            const cos::SharedObject kids = document.resolve(*kids_entry);
            if (const cos::Array* array = kids->as_array()) {
                for (const cos::Object& kid : *array) {
                    if (const std::optional<cos::ObjectId> id = kid.as_reference())
                        stack.push_back({*id, entry.owner});
                }
            }
        }
        if (entry.owner)
            owners[*entry.owner].dependants.push_back(entry.node);
    }
    return owners;
}

// The Resources a page-tree node or form holds, a reference followed.
std::optional<cos::Dictionary> held_resources(const cos::Document& document,
                                              const cos::Dictionary& holder) {
    const cos::Object* value = holder.get("Resources");
    return value ? document.resolve_dict(*value) : std::nullopt;
}

// The Properties names whose value is one of the removed property lists.
std::vector<std::string> removed_property_names(const cos::Document& document,
                                                const cos::Dictionary& resources,
                                                std::span<const cos::Object> removed) {
    std::vector<std::string> names;
    // Values are compared as they stand in the dictionary, so a reference has to match an equal
    // reference; this loop does not resolve it.
    for (const cos::DictEntry& entry : entry_dictionary(document, resources, "Properties")) {
        if (std::find(removed.begin(), removed.end(), entry.value) != removed.end())
            names.push_back(entry.key);
    }
    return names;
}

// Puts the changed resources into a copy of the holder stored under the same id.
Result<void> store_resources(cos::Document& document, cos::ObjectId holder,
                             cos::Dictionary resources) {
    // The holder may be a page-tree node or a form stream. The change is made on a clone and takes
    // effect in the document when the clone is stored.
    cos::Object stored = document.get_object(holder.number)->clone();
    cos::Dictionary* dict = dictionary_in(stored);
    if (dict == nullptr)
        return std::unexpected(RedactError(cos::Error::not_dictionary(holder)));
    dict->set("Resources", std::move(resources));
    document.replace_object(holder.number, holder.generation, std::move(stored));
    return {};
}

// Forms with resources of their own, reached from the page-tree nodes' resources (directly or
// through other such forms), may hold a removed property list too: it goes from each whose own
// content does not name it.
Result<void> prune_form_properties(cos::Document& document, std::span<const ResourceOwner> owners,
                                   std::span<const cos::Object> removed) {
    std::vector<cos::ObjectId> nodes;
    for (const ResourceOwner& owner : owners)
        nodes.push_back(owner.node);
    std::vector<cos::Dictionary> work = resources_of(document, nodes);
    cos::ObjectIdSet visited;
    while (!work.empty()) {
        // Moved out of `work` because the push further down may reallocate it.
        const cos::Dictionary resources = std::move(work.back());
        work.pop_back();
        for (const cos::DictEntry& entry : entry_dictionary(document, resources, "XObject")) {
            const std::optional<cos::ObjectId> id = entry.value.as_reference();
            if (!id || !visited.insert(*id).second)
                continue;
            // The count includes images and other XObjects, since an id is inserted before its
            // Subtype is looked at.
            if (visited.size() > kMaxForms)
                return std::unexpected(RedactError(cos::Error::syntax(
                    "redaction could not fully inspect shared form resources", 0)));
            const cos::SharedObject object = document.get_object(id->number);
            const cos::Stream* form = object->as_stream();
            if (form == nullptr || form->dict.empty() || form->dict.get_name("Subtype") != "Form")
                continue;
            // A form without Resources has no dictionary of its own to prune, so the walk goes no
            // further through it.
            std::optional<cos::Dictionary> own = held_resources(document, form->dict);
            if (!own)
                continue;
            const std::vector<std::string> names = removed_property_names(document, *own, removed);
            // Data is decoded just for a form that has a candidate name, so an unreadable form
            // without one does not fail the call.
            if (!names.empty()) {
                auto data = form->decode(kDecodeLimit);
                if (!data)
                    return std::unexpected(RedactError(data.error()));
                // The outer list has one entry per user of the resources, the inner one that
                // user's content parts. Here the form is the single user, with one part.
                const std::vector<std::vector<cos::Bytes>> contents{{std::move(*data)}};
                const auto pruned = prune_named_properties(document, *own, names, contents);
                if (!pruned)
                    return std::unexpected(RedactError(pruned.error()));
                if (*pruned)
                    FOLIONIX_TRY_VOID(store_resources(document, *id, *own));
            }
            // Followed whether or not a name was pruned, since a form further down may still hold
            // a removed list.
            work.push_back(std::move(*own));
        }
    }
    return {};
}

}  // namespace

XObjectUse invokes_xobject(const cos::Document& document, std::span<const cos::Bytes> parts,
                           const cos::Dictionary& xobjects, std::string_view target,
                           std::uint64_t depth, cos::ObjectIdSet& visited) {
    cos::Bytes joined;
    for (const cos::Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
        // The space keeps tokens of neighbouring parts apart: a part ending in `Do` followed by
        // one starting with `Q` would otherwise read as `DoQ`.
        joined.push_back(' ');
    }
    for (const content::Operation& op : content::parse(joined).operations) {
        if (op.op != "Do" || op.operands.empty())
            continue;
        const std::optional<std::string_view> name = op.operands.front().as_name();
        if (!name)
            continue;
        // The name alone decides, before any lookup, so the target counts as invoked whatever kind
        // of object it refers to.
        if (*name == target)
            return XObjectUse::Invoked;
        const cos::Object* value = xobjects.get(*name);
        const std::optional<cos::ObjectId> id = value ? value->as_reference() : std::nullopt;
        if (!id)
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Stream* form = object->as_stream();
        // The insert comes last in the condition, so an id is marked just when its form is about
        // to be followed. A form with its own Resources is passed over because names in its
        // content mean entries of that other dictionary.
        if (form == nullptr || form->dict.empty() || form->dict.get_name("Subtype") != "Form" ||
            form->dict.contains_key("Resources") || !visited.insert(*id).second)
            continue;
        // With the first call at depth 0, a chain of forms F1 to F12 is followed, F12 being read
        // at depth 12. A thirteenth form met there gives Undetermined.
        if (depth >= kMaxFormDepth)
            return XObjectUse::Undetermined;
        auto data = form->decode(kDecodeLimit);
        if (!data)
            return XObjectUse::Undetermined;
        const XObjectUse inner =
            invokes_xobject(document, std::span(&*data, 1), xobjects, target, depth + 1, visited);
        // Undetermined ends the search just as Invoked does; the operations after it are not
        // examined.
        if (inner != XObjectUse::NotInvoked)
            return inner;
    }
    return XObjectUse::NotInvoked;
}

Result<void> prune_shared_resources(cos::Document& document,
                                    std::span<const cos::ObjectId> affected,
                                    std::span<const cos::Object> removed_properties) {
    if (affected.empty() && removed_properties.empty())
        return {};
    const cos::ObjectIdSet affected_set(affected.begin(), affected.end());
    const std::optional<cos::ObjectId> root = document.root_id();
    const std::optional<cos::Dictionary> catalog_dict =
        root ? document.resolve_dict(cos::Object(*root)) : std::nullopt;
    const std::optional<cos::ObjectId> pages_id =
        catalog_dict ? catalog_dict->get_reference("Pages") : std::nullopt;
    if (!pages_id)
        return {};
    const std::vector<ResourceOwner> owners = resource_owners(document, *pages_id);
    std::map<cos::ObjectId, std::uint64_t> page_index;
    std::uint64_t index = 0;
    // `index` advances for each listed page while `emplace` keeps the first entry, so a list A, B,
    // A gives A index 0 and B index 1.
    for (const pages::Page& page : pages::catalog_pages(document))
        page_index.emplace(page.id, index++);

    for (const ResourceOwner& owner : owners) {
        const std::optional<cos::Dictionary> node = document.resolve_dict(cos::Object(owner.node));
        std::optional<cos::Dictionary> resources =
            node ? held_resources(document, *node) : std::nullopt;
        if (!resources)
            continue;
        cos::Dictionary xobjects = entry_dictionary(document, *resources, "XObject");
        const std::vector<std::string> xobject_names = names_referencing(xobjects, affected_set);
        const std::vector<std::string> property_names =
            removed_property_names(document, *resources, removed_properties);
        // Checked before any contents are read, so an owner with no candidate names costs no
        // content parsing and cannot fail on unreadable pages.
        if (xobject_names.empty() && property_names.empty())
            continue;
        std::vector<std::vector<cos::Bytes>> contents;
        // One entry per dependant, kept apart so that each is tested as a content stream of its
        // own. Tree nodes that are not in the page index are read with index 0.
        for (const cos::ObjectId& dependant : owner.dependants) {
            const cos::Dictionary dict =
                document.resolve_dict(cos::Object(dependant)).value_or(cos::Dictionary{});
            const auto at = page_index.find(dependant);
            const PageContents read = FOLIONIX_TRY(
                read_page_contents(document, dict, at != page_index.end() ? at->second : 0));
            contents.push_back(read.data);
        }
        bool changed = false;
        for (const std::string& name : xobject_names) {
            bool used = false;
            for (const std::vector<cos::Bytes>& parts : contents) {
                // A fresh set for each name and dependant. With a reused set, a form followed
                // while looking for one name would be skipped for the next, and a use inside it
                // would be missed.
                cos::ObjectIdSet visited;
                const XObjectUse use = invokes_xobject(document, parts, xobjects, name, 0, visited);
                if (use == XObjectUse::Undetermined)
                    return std::unexpected(RedactError::not_verified(1));
                if (use == XObjectUse::Invoked) {
                    used = true;
                    break;
                }
            }
            if (!used) {
                // The loop runs over the separate `xobject_names` list, so removing an entry here
                // does not disturb it.
                xobjects.remove(name);
                changed = true;
            }
        }
        // `xobjects` is a copy, so the removals have no effect on `resources` until it is set
        // back.
        if (changed)
            resources->set("XObject", xobjects);
        const auto pruned =
            prune_named_properties(document, *resources, property_names, contents);
        if (!pruned)
            return std::unexpected(RedactError(pruned.error()));
        // Either kind of change is enough to store the node. If neither happened, the node and its
        // Resources are left as they were.
        changed = changed || *pruned;
        if (changed)
            FOLIONIX_TRY_VOID(store_resources(document, owner.node, std::move(*resources)));
    }
    if (removed_properties.empty())
        return {};
    return prune_form_properties(document, owners, removed_properties);
}

}  // namespace folionix::redact
