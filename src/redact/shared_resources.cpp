#include "redact/shared_resources.hpp"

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

namespace folionix::redact {

namespace {

constexpr std::size_t kMaxNodes = 1'000'000;
constexpr std::uint64_t kMaxFormDepth = 12;
constexpr std::uint64_t kDecodeLimit = 1ull << 30;

enum class XObjectUse { NotInvoked, Invoked, Undetermined };

// A page-tree node holding Resources, and the nodes that take their resources from it.
struct ResourceOwner {
    cos::ObjectId node;
    std::vector<cos::ObjectId> dependants;
};

XObjectUse invokes_xobject(const cos::Document& document, std::span<const cos::Bytes> parts,
                           const cos::Dictionary& xobjects, std::string_view target,
                           std::uint64_t depth, cos::ObjectIdSet& visited) {
    cos::Bytes joined;
    for (const cos::Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
        joined.push_back(' ');
    }
    for (const content::Operation& op : content::parse(joined).operations) {
        if (op.op != "Do" || op.operands.empty())
            continue;
        const std::optional<std::string_view> name = op.operands.front().as_name();
        if (!name)
            continue;
        if (*name == target)
            return XObjectUse::Invoked;
        const cos::Object* value = xobjects.get(*name);
        const std::optional<cos::ObjectId> id = value ? value->as_reference() : std::nullopt;
        if (!id)
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Stream* form = object->as_stream();
        if (form == nullptr || form->dict.empty() || form->dict.get_name("Subtype") != "Form" ||
            form->dict.contains_key("Resources") || !visited.insert(*id).second)
            continue;
        if (depth >= kMaxFormDepth)
            return XObjectUse::Undetermined;
        auto data = form->decode(kDecodeLimit);
        if (!data)
            return XObjectUse::Undetermined;
        const XObjectUse inner =
            invokes_xobject(document, std::span(&*data, 1), xobjects, target, depth + 1, visited);
        if (inner != XObjectUse::NotInvoked)
            return inner;
    }
    return XObjectUse::NotInvoked;
}

std::vector<ResourceOwner> resource_owners(const cos::Document& document, cos::ObjectId pages) {
    struct Entry {
        cos::ObjectId node;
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
        if (dict->contains_key("Resources")) {
            owners.push_back({entry.node, {}});
            entry.owner = owners.size() - 1;
        }
        const std::optional<std::string_view> type = dict->get_name("Type");
        if (type == "Pages" || (dict->contains_key("Kids") && type != "Page")) {
            const cos::SharedObject kids = document.resolve(*dict->get("Kids"));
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

}  // namespace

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
    for (const pages::Page& page : pages::catalog_pages(document))
        page_index.emplace(page.id, index++);

    for (const ResourceOwner& owner : owners) {
        const std::optional<cos::Dictionary> node = document.resolve_dict(cos::Object(owner.node));
        const cos::Object* value = node ? node->get("Resources") : nullptr;
        std::optional<cos::Dictionary> resources =
            value ? document.resolve_dict(*value) : std::nullopt;
        if (!resources)
            continue;
        cos::Dictionary xobjects = resource_subdictionary(document, *resources, "XObject");
        std::vector<std::string> xobject_names;
        for (const cos::DictEntry& entry : xobjects) {
            const std::optional<cos::ObjectId> id = entry.value.as_reference();
            if (id && affected_set.contains(*id))
                xobject_names.push_back(entry.key);
        }
        std::vector<std::string> property_names;
        for (const cos::DictEntry& entry :
             resource_subdictionary(document, *resources, "Properties")) {
            for (const cos::Object& removed : removed_properties) {
                if (entry.value == removed) {
                    property_names.push_back(entry.key);
                    break;
                }
            }
        }
        if (xobject_names.empty() && property_names.empty())
            continue;
        std::vector<std::vector<cos::Bytes>> contents;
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
                xobjects.remove(name);
                changed = true;
            }
        }
        if (changed)
            resources->set("XObject", xobjects);
        if (!property_names.empty()) {
            std::set<std::string, std::less<>> named;
            for (const std::vector<cos::Bytes>& parts : contents) {
                const auto operations = scan_operations(document, *resources, parts);
                if (!operations)
                    return std::unexpected(RedactError(operations.error()));
                for (const content::Operation& op : *operations) {
                    if ((op.op == "BDC" || op.op == "DP") && op.operands.size() >= 2) {
                        if (const auto name = op.operands[1].as_name())
                            named.emplace(*name);
                    }
                }
            }
            cos::Dictionary properties = resource_subdictionary(document, *resources, "Properties");
            bool pruned = false;
            for (const std::string& name : property_names) {
                if (!named.contains(name) && properties.remove(name))
                    pruned = true;
            }
            if (pruned) {
                if (properties.empty())
                    resources->remove("Properties");
                else
                    resources->set("Properties", std::move(properties));
                changed = true;
            }
        }
        if (!changed)
            continue;
        cos::Object stored = document.get_object(owner.node.number)->clone();
        cos::Dictionary* dict = dictionary_in(stored);
        if (dict == nullptr)
            return std::unexpected(RedactError(cos::Error::not_dictionary(owner.node)));
        dict->set("Resources", std::move(*resources));
        document.replace_object(owner.node.number, owner.node.generation, std::move(stored));
    }
    return {};
}

}  // namespace folionix::redact
