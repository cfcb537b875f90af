#include "organize/field_renames.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/page_annotations.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::import {

namespace {

const cos::Dictionary* field_followed_dictionary(const cos::Document& document,
                                                 const cos::Object* value,
                                                 cos::SharedObject& holder) {
    if (!value)
        return nullptr;
    holder = document.resolve(*value);
    return dictionary_of(*holder);
}

std::string field_partial_name(const cos::Document& document, const cos::Dictionary& node) {
    const cos::Object* t = node.get("T");
    if (!t)
        return {};
    const cos::SharedObject value = document.resolve(*t);
    const cos::String* text = value->as_string();
    return text ? cos::decode_text_string(text->bytes) : std::string{};
}

// The topmost field above a widget, at most MAX_FIELD_DEPTH steps up.
cos::ObjectId field_root_of(const cos::Document& document, cos::ObjectId widget) {
    cos::ObjectId current = widget;
    for (std::size_t steps = 0; steps < MAX_FIELD_DEPTH; ++steps) {
        auto loaded = document.load_object(current.number);
        if (!loaded)
            break;
        const cos::Dictionary* dict = dictionary_of(**loaded);
        const cos::Object* parent = dict ? dict->get("Parent") : nullptr;
        if (!parent || !parent->as_reference() || *parent->as_reference() == current)
            break;
        current = *parent->as_reference();
    }
    return current;
}

struct WalkItem {
    cos::ObjectId id;
    std::string parent_name;
    std::size_t depth;
};

}  // namespace

// Depth first in Kids order with an explicit stack, so a deep tree does not run the call stack
// out; without `renames` the names are only collected.
void rename_field_tree(const cos::Document& document, cos::ObjectId node_id,
                       const std::string& parent_name, NameSet& names, cos::ObjectIdSet& visited,
                       std::size_t depth, std::vector<PendingFieldRename>* renames) {
    std::vector<WalkItem> stack{WalkItem{node_id, parent_name, depth}};
    while (!stack.empty()) {
        WalkItem item = std::move(stack.back());
        stack.pop_back();
        if (item.depth > MAX_FIELD_DEPTH || !visited.insert(item.id).second)
            continue;
        const cos::SharedObject object = document.get_object(item.id.number);
        const cos::Dictionary* node = dictionary_of(*object);
        if (!node)
            continue;
        std::string partial = field_partial_name(document, *node);
        if (!partial.empty()) {
            const std::string full = join_field_name(item.parent_name, partial);
            if (renames && names.contains(full)) {
                std::string candidate;
                std::string candidate_full;
                for (std::uint64_t n = 1;; ++n) {
                    candidate = fmt::format("{}-{}", partial, n);
                    candidate_full = join_field_name(item.parent_name, candidate);
                    if (!names.contains(candidate_full))
                        break;
                }
                renames->push_back({candidate, full, item.id, candidate_full});
                names.insert(candidate_full);
                partial = std::move(candidate);
            } else {
                names.insert(full);
            }
        }
        const std::string name = join_field_name(item.parent_name, partial);
        const cos::Object* kids_value = node->get("Kids");
        if (!kids_value)
            continue;
        const cos::SharedObject kids = document.resolve(*kids_value);
        const cos::Array* array = kids->as_array();
        if (!array)
            continue;
        for (auto it = array->rbegin(); it != array->rend(); ++it) {
            if (auto id = it->as_reference())
                stack.push_back(WalkItem{*id, name, item.depth + 1});
        }
    }
}

std::string join_field_name(std::string_view parent, std::string_view partial) {
    if (parent.empty())
        return std::string(partial);
    if (partial.empty())
        return std::string(parent);
    return fmt::format("{}.{}", parent, partial);
}

Result<std::vector<cos::ObjectId>> collect_field_roots(const cos::Document& document) {
    std::vector<cos::ObjectId> roots;
    const cos::Object* root = document.trailer.get("Root");
    if (root && root->as_reference()) {
        const cos::SharedObject catalog_object = document.get_object(root->as_reference()->number);
        const cos::Dictionary* catalog = dictionary_of(*catalog_object);
        cos::SharedObject form_holder;
        cos::SharedObject fields_holder;
        const cos::Dictionary* form =
            catalog ? field_followed_dictionary(document, catalog->get("AcroForm"), form_holder)
                    : nullptr;
        const cos::Object* fields_value = form ? form->get("Fields") : nullptr;
        if (fields_value) {
            fields_holder = document.resolve(*fields_value);
            if (const cos::Array* fields = fields_holder->as_array()) {
                for (const cos::Object& field : *fields)
                    if (auto id = field.as_reference())
                        roots.push_back(*id);
            }
        }
    }
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    for (const PageEntry& page : pages) {
        for (const cos::ObjectId widget : page_annotations(document, page.id, "Widget"))
            roots.push_back(field_root_of(document, widget));
    }
    return roots;
}

void collect_field_names(const cos::Document& document, const std::vector<cos::ObjectId>& roots,
                         NameSet& names) {
    cos::ObjectIdSet visited;
    for (const cos::ObjectId root : roots)
        rename_field_tree(document, root, {}, names, visited, 0, nullptr);
}

std::vector<PendingFieldRename> find_field_renames(const cos::Document& document,
                                                   const std::vector<cos::ObjectId>& roots,
                                                   NameSet& names) {
    std::vector<PendingFieldRename> renames;
    cos::ObjectIdSet visited;
    for (const cos::ObjectId root : roots)
        rename_field_tree(document, root, {}, names, visited, 0, &renames);
    return renames;
}

Result<std::vector<FieldRename>> rename_colliding_fields(cos::Document& target,
                                                         const std::vector<cos::ObjectId>& roots) {
    const std::vector<cos::ObjectId> own_roots = FOLIONIX_TRY(collect_field_roots(target));
    NameSet names;
    collect_field_names(target, own_roots, names);
    std::vector<FieldRename> done;
    for (PendingFieldRename& pending : find_field_renames(target, roots, names)) {
        cos::Object object = target.get_object(pending.field.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(pending.field));
        set_single_entry(*dict, "T", cos::text_string(pending.new_partial_name));
        set_object(target, pending.field.number, pending.field.generation, std::move(object));
        done.push_back(FieldRename{std::move(pending.old_name), std::move(pending.new_name)});
    }
    return done;
}

std::vector<std::vector<FieldRename>> plan_field_renames(
    const std::vector<std::shared_ptr<const cos::Document>>& documents) {
    std::vector<std::vector<FieldRename>> plans;
    NameSet names;
    for (const auto& document : documents) {
        std::vector<FieldRename>& plan = plans.emplace_back();
        auto roots =
            document ? collect_field_roots(*document) : Result<std::vector<cos::ObjectId>>{};
        if (!document || !roots)
            continue;
        for (PendingFieldRename& pending : find_field_renames(*document, *roots, names))
            plan.push_back(FieldRename{std::move(pending.old_name), std::move(pending.new_name)});
    }
    return plans;
}

}  // namespace folionix::organize::import
