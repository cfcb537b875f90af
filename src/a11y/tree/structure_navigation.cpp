#include "a11y/tree/structure_navigation.hpp"

#include <algorithm>

#include "a11y/structure.hpp"

namespace folionix::a11y {

std::vector<cos::Object> element_kids(const cos::Document& document,
                                      const cos::Dictionary& element) {
    const cos::Object* k = element.get("K");
    if (k == nullptr)
        return {};
    const cos::SharedObject resolved = document.resolve(*k);
    if (const cos::Array* array = resolved->as_array())
        return std::vector<cos::Object>(array->begin(), array->end());
    return {*k};
}

std::vector<cos::Object> tree_node_children(const cos::Dictionary& node) {
    std::vector<cos::Object> children;
    for (const std::string_view key : {"Nums", "Names", "Kids"}) {
        if (const cos::Object* value = node.get(key))
            children.push_back(*value);
    }
    return children;
}

std::optional<std::int64_t> kid_mcid(const cos::Document& document, const cos::Object& kid,
                                     std::optional<cos::ObjectId>& page, cos::ObjectId page_id,
                                     std::optional<cos::ObjectId> form) {
    const cos::SharedObject resolved = document.resolve(kid);
    if (std::optional<std::int64_t> mcid = resolved->as_integer())
        return page == page_id && !form ? mcid : std::nullopt;
    const cos::Dictionary* dict = resolved->as_dict();
    if (dict == nullptr) {
        return std::nullopt;
    }
    const cos::Object* type = dict->get("Type");
    if (type == nullptr || !type->is_name("MCR"))
        return std::nullopt;
    if (std::optional<cos::ObjectId> own = dict->get_reference("Pg"))
        page = own;
    const std::optional<cos::ObjectId> stm = dict->get_reference("Stm");
    if (page != page_id || stm != form)
        return std::nullopt;
    return dict->get_integer("MCID");
}

std::expected<std::optional<cos::ObjectId>, TreeWalkFailure> page_from_ancestors(
    const cos::Document& document, const cos::Dictionary& element, PageMemo& memo) {
    std::optional<cos::ObjectId> current = element.get_reference("P");
    if (!current)
        return std::nullopt;
    std::vector<cos::ObjectId> chain;
    std::optional<cos::ObjectId> found;
    while (current) {
        if (const auto known = memo.find(*current); known != memo.end()) {
            found = known->second;
            break;
        }
        if (chain.size() >= kMaxAncestorClimb ||
            std::find(chain.begin(), chain.end(), *current) != chain.end())
            return std::unexpected(TreeWalkFailure::TooDeep);
        chain.push_back(*current);
        const cos::SharedObject object = document.get_object(current->number);
        const cos::Dictionary* dict = dict_of(*object);
        if (dict == nullptr)
            break;
        if (std::optional<cos::ObjectId> pg = dict->get_reference("Pg")) {
            found = pg;
            break;
        }
        current = dict->get_reference("P");
    }
    for (const cos::ObjectId& ancestor : chain)
        memo.insert_or_assign(ancestor, found);
    return found;
}

bool is_removed_object_reference(const cos::Document& document, const cos::Object& kid,
                                 const cos::ObjectIdSet& removed) {
    const cos::SharedObject resolved = document.resolve(kid);
    const cos::Dictionary* dict = dict_of(*resolved);
    if (dict == nullptr) {
        return false;
    }
    const cos::Object* type = dict->get("Type");
    if (type == nullptr || !type->is_name("OBJR"))
        return false;
    const std::optional<cos::ObjectId> target = dict->get_reference("Obj");
    return target && !removed.empty() && removed.contains(*target);
}

}  // namespace folionix::a11y
