#include "a11y/structure.hpp"

#include <algorithm>
#include <limits>

namespace folionix::a11y {

bool is_standard_type(std::string_view name) {
    return std::find(kStandardTypes.begin(), kStandardTypes.end(), name) != kStandardTypes.end();
}

const cos::Dictionary* dict_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return dict;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

std::optional<cos::Dictionary> struct_tree_root(const cos::Document& document) {
    const cos::Object* root_ref = document.trailer.get("Root");
    if (root_ref == nullptr || !root_ref->as_reference()) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root_ref->as_reference()->number);
    const cos::Dictionary* catalog_dict = dict_of(*catalog);
    if (catalog_dict == nullptr) return std::nullopt;
    const cos::Object* entry = catalog_dict->get("StructTreeRoot");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject root = document.resolve(*entry);
    const cos::Dictionary* root_dict = dict_of(*root);
    if (root_dict == nullptr) return std::nullopt;
    return *root_dict;
}

cos::Dictionary role_map_of(const cos::Document& document, const cos::Dictionary& root) {
    return child_dictionary(document, root, "RoleMap");
}

namespace {

struct PendingKid {
    cos::Object value;
    std::optional<cos::ObjectId> page;
    std::optional<cos::ObjectId> parent;
    std::uint64_t depth = 0;
};

std::optional<cos::ObjectId> page_of(const cos::Dictionary& dict,
                                     std::optional<cos::ObjectId> inherited) {
    if (std::optional<cos::ObjectId> own = dict.get_reference("Pg")) return own;
    return inherited;
}

std::uint64_t deeper(std::uint64_t depth) {
    return depth == std::numeric_limits<std::uint64_t>::max() ? depth : depth + 1;
}

}  // namespace

std::vector<StructureElement> structure_elements(const cos::Document& document) {
    std::vector<StructureElement> elements;
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return elements;
    const cos::Object* kids = root->get("K");
    if (kids == nullptr) return elements;
    std::vector<PendingKid> stack{{*kids, std::nullopt, std::nullopt, 0}};
    cos::ObjectIdSet visited;
    while (!stack.empty() && elements.size() <= kMaxListedElements) {
        PendingKid item = std::move(stack.back());
        stack.pop_back();
        if (std::optional<cos::ObjectId> id = item.value.as_reference()) {
            if (!visited.insert(*id).second) continue;
            const cos::SharedObject object = document.get_object(id->number);
            const cos::Dictionary* dict = dict_of(*object);
            if (dict == nullptr || !dict->contains_key("S")) continue;
            const std::optional<cos::ObjectId> page = page_of(*dict, item.page);
            elements.push_back({*dict, *id, item.depth, page, item.parent});
            if (const cos::Object* k = dict->get("K")) {
                stack.push_back({*k, page, *id, deeper(item.depth)});
            }
        } else if (const cos::Array* array = item.value.as_array()) {
            for (auto it = array->rbegin(); it != array->rend(); ++it) {
                stack.push_back({*it, item.page, item.parent, item.depth});
            }
        } else if (const cos::Dictionary* dict = item.value.as_dict()) {
            // An element written inline is not listed; its kids belong to the enclosing element.
            if (dict->empty() || !dict->contains_key("S")) continue;
            if (const cos::Object* k = dict->get("K")) {
                stack.push_back({*k, page_of(*dict, item.page), item.parent, item.depth});
            }
        }
    }
    return elements;
}

std::string standard_type(const cos::Document& document, const cos::Dictionary& role_map,
                          std::string_view type) {
    std::string current(type);
    for (int step = 0; step <= kMaxRoleMapSteps; ++step) {
        if (is_standard_type(current)) return current;
        if (step == kMaxRoleMapSteps) break;
        const cos::Object* mapped = role_map.get(current);
        if (mapped == nullptr) return current;
        const cos::SharedObject value = document.resolve(*mapped);
        const std::optional<std::string_view> name = value->as_name();
        if (!name || *name == current) return current;
        current = std::string(*name);
    }
    return current;
}

cos::Dictionary child_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return {};
    if (entry->as_reference()) return shared_dict_entries(document.get_object(entry->as_reference()->number));
    const cos::Dictionary* child = dict_of(*entry);
    return child != nullptr ? *child : cos::Dictionary{};
}

cos::Dictionary shared_dict_entries(const cos::SharedObject& object) {
    const cos::Dictionary* dict = object ? dict_of(*object) : nullptr;
    return dict != nullptr ? *dict : cos::Dictionary{};
}

cos::Bytes bytes_or_empty(std::expected<cos::Bytes, cos::Error> decoded) {
    return decoded ? std::move(*decoded) : cos::Bytes{};
}

}  // namespace folionix::a11y
