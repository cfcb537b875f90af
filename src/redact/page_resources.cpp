/*
 * Moves inherited Resources down to the pages that use them. For each listed page it finds the
 * node the entry comes from, stores a reference in the page and records the node in a map. A
 * second pass over that map then removes the node's entry or points it to the shared object. The
 * order matters: the second pass asks which pages still inherit, so the listed pages must already
 * hold their own entries by then.
 */
#include "redact/page_resources.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/object_id_set.hpp"
#include "pages/page.hpp"
#include "redact/object_dict.hpp"

namespace folionix::redact {

namespace {

const cos::Dictionary* node_dictionary(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// Looks at the stored page object, not at the listed page's dictionary, which can show an
// inherited entry as well. An object that is no dictionary counts as owning, so the callers leave
// it alone.
bool owns_resources(const cos::Document& document, cos::ObjectId page) {
    const cos::SharedObject object = document.get_object(page.number);
    const cos::Dictionary* dict = node_dictionary(*object);
    return dict == nullptr || dict->contains_key("Resources");
}

// The Resources value a listed page takes from `node`: shared with the node when both hold
// the same resources; the flag says whether the reference is to an object made here.
struct SharedValue {
    cos::Object reference;
    bool created = false;
};
using SharedMap = std::unordered_map<cos::ObjectId, SharedValue>;

cos::Object as_reference(cos::Document& document, const cos::Object& resources) {
    if (resources.as_reference())
        return resources;
    return cos::Object(document.add_object(resources.clone()));
}

std::optional<cos::Object> node_resources(const cos::Document& document, cos::ObjectId node) {
    const cos::SharedObject object = document.get_object(node.number);
    const cos::Dictionary* dict = node_dictionary(*object);
    const cos::Object* value = dict != nullptr ? dict->get("Resources") : nullptr;
    return value != nullptr ? std::optional<cos::Object>(value->clone()) : std::nullopt;
}

// A node enters the map only if its entry equals the page's effective value; otherwise the page
// gets a reference and the node is left unchanged. With two listed pages under a node holding a
// direct dictionary, the first call creates the object and the second takes the same reference
// from the map.
cos::Object new_page_value(cos::Document& document, cos::ObjectId page,
                           const cos::Object& effective, SharedMap& shared) {
    const ResourcesOwner owner = resources_owner(document, page);
    const OwnerFound* found = std::get_if<OwnerFound>(&owner);
    const std::optional<cos::Object> held =
        found != nullptr ? node_resources(document, found->node) : std::nullopt;
    if (!held || !(*held == effective))
        return as_reference(document, effective);
    if (const auto known = shared.find(found->node); known != shared.end())
        return known->second.reference;
    // False when the node already holds a reference: such a node needs no rewrite while pages
    // still inherit from it.
    const bool created = !effective.as_reference();
    cos::Object value = as_reference(document, effective);
    shared.emplace(found->node, SharedValue{value, created});
    return value;
}

// Edits a clone and puts it back whole under the same number and generation, so references to the
// object still lead to it. Without a value the key is removed.
std::expected<void, cos::Error> store_with(cos::Document& document, cos::ObjectId id,
                                           const std::optional<cos::Object>& resources) {
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_in(object);
    if (dict == nullptr)
        return std::unexpected(cos::Error::not_dictionary(id));
    if (resources)
        dict->set("Resources", resources->clone());
    else
        dict->remove("Resources");
    document.replace_object(id.number, id.generation, std::move(object));
    return {};
}

// The nodes of the map from which some page outside the list still inherits its resources.
cos::ObjectIdSet still_inherited(const cos::Document& document,
                                 const std::vector<pages::Page>& listed, const SharedMap& shared) {
    cos::ObjectIdSet nodes;
    for (const pages::Page& page : listed) {
        // Only pages that see resources without holding them count here; the listed pages have
        // been given their own and drop out.
        if (!page.dict.contains_key("Resources") || owns_resources(document, page.id))
            continue;
        const ResourcesOwner owner = resources_owner(document, page.id);
        if (const OwnerFound* found = std::get_if<OwnerFound>(&owner)) {
            if (shared.contains(found->node))
                nodes.insert(found->node);
            continue;
        }
        // With no single owner found, the page might depend on any node of the map, so none of
        // them may lose its entry.
        for (const auto& [node, value] : shared)
            nodes.insert(node);
    }
    return nodes;
}

}  // namespace

ResourcesOwner resources_owner(const cos::Document& document, cos::ObjectId page) {
    const cos::SharedObject object = document.get_object(page.number);
    const cos::Dictionary* dict = node_dictionary(*object);
    std::optional<cos::ObjectId> current = dict ? dict->get_reference("Parent") : std::nullopt;
    if (!current)
        return OwnerNone{};
    cos::ObjectIdSet visited;
    while (true) {
        // A node seen before means a loop. Up to 4096 nodes are examined; the next one makes the
        // chain unresolvable.
        if (!visited.insert(*current).second || visited.size() > kMaxOwnerChain)
            return OwnerUnresolvable{};
        const cos::SharedObject node = document.get_object(current->number);
        const cos::Dictionary* node_dict = node_dictionary(*node);
        if (node_dict == nullptr)
            return OwnerUnresolvable{};
        if (node_dict->contains_key("Resources"))
            return OwnerFound{*current};
        current = node_dict->get_reference("Parent");
        if (!current)
            return OwnerNone{};
    }
}

std::expected<void, cos::Error> localize_page_resources(cos::Document& document,
                                                        std::span<const std::uint64_t> pages) {
    const std::vector<pages::Page> listed = pages::catalog_pages(document);
    SharedMap shared;
    for (const std::uint64_t index : pages) {
        if (index >= listed.size())
            continue;
        const pages::Page& page = listed[index];
        const cos::Object* effective = page.dict.get("Resources");
        // An index given twice does nothing the second time, because the page then owns its entry.
        if (effective == nullptr || owns_resources(document, page.id))
            continue;
        const cos::Object value = new_page_value(document, page.id, effective->clone(), shared);
        if (auto stored = store_with(document, page.id, value); !stored)
            return stored;
    }
    if (shared.empty())
        return {};
    const cos::ObjectIdSet kept = still_inherited(document, listed, shared);
    for (const auto& [node, value] : shared) {
        // A node nobody inherits from loses its entry, and one still needed takes the reference to
        // the new object made from its direct dictionary. One still needed that held a reference
        // already stays as it is.
        if (kept.contains(node) && !value.created)
            continue;
        const std::optional<cos::Object> resources =
            kept.contains(node) ? std::optional<cos::Object>(value.reference) : std::nullopt;
        if (auto stored = store_with(document, node, resources); !stored)
            return stored;
    }
    return {};
}

}  // namespace folionix::redact
