/*
 * Reads the form's template and walks its container tree until the first script with real text
 * turns up. subform_has_script and items_have_script call each other down the tree, passing the
 * depth along, while fields and exclusion groups are checked on the spot. The template is handed
 * to the caller only when the walk finds something.
 */
#include "engine/document/scripted_xfa_template.hpp"

#include <algorithm>
#include <variant>

#include "base/white_space.hpp"
#include "xfa/read_template.hpp"

namespace folionix::engine {
namespace {

bool has_text(const xfa::Script& script) {
    return !base::trim_white_space(script.text).empty();
}

bool any_script(const std::vector<xfa::Script>& scripts) {
    return std::ranges::any_of(scripts, has_text);
}

// The calculate and validate scripts are optional, so each is tested for presence before its text
// is read.
bool field_has_script(const xfa::Field& field) {
    return any_script(field.events) || (field.calculate && has_text(*field.calculate)) ||
           (field.validate && has_text(*field.validate));
}

// Declared ahead because it and subform_has_script are mutually recursive.
bool items_have_script(const std::vector<xfa::TemplateItem>& items, unsigned depth);

bool subform_has_script(const xfa::Subform& subform, unsigned depth) {
    if (any_script(subform.events)) return true;
    if (items_have_script(subform.items, depth + 1)) return true;
    // Page areas hold items of their own, so a script may sit there even when the body has none.
    if (!subform.page_set) return false;
    return std::ranges::any_of(*subform.page_set, [depth](const xfa::PageArea& area) {
        return items_have_script(area.items, depth + 1);
    });
}

bool items_have_script(const std::vector<xfa::TemplateItem>& items, unsigned depth) {
    // Bounds the recursion. The root's items are at depth 1, and items at exactly
    // kMaxContainerDepth are still searched.
    if (depth > xfa::kMaxContainerDepth) return false;
    for (const xfa::TemplateItem& item : items) {
        const bool found = std::visit(
            [depth](const auto& node) {
                using T = std::decay_t<decltype(node)>;
                if constexpr (std::is_same_v<T, base::Boxed<xfa::Subform>>) {
                    // The depth is passed unchanged because subform_has_script adds one itself; an
                    // area has no such step, so its branch adds it.
                    return subform_has_script(*node, depth);
                } else if constexpr (std::is_same_v<T, base::Boxed<xfa::Area>>) {
                    return items_have_script(node->items, depth + 1);
                } else if constexpr (std::is_same_v<T, xfa::Field>) {
                    return field_has_script(node);
                } else if constexpr (std::is_same_v<T, xfa::ExclGroup>) {
                    return any_script(node.events) ||
                           std::ranges::any_of(node.fields, field_has_script);
                } else {
                    return false;  // a draw object runs no script
                }
            },
            item);
        if (found) return true;
    }
    return false;
}

}  // namespace

std::optional<xfa::Template> scripted_xfa_template(const cos::Document& document) {
    auto form = xfa::read_template(document);
    // The order matters: form->root may only be touched once the read is known to have succeeded.
    if (!form || !subform_has_script(form->root, 0)) return std::nullopt;
    return std::move(*form);
}

}  // namespace folionix::engine
