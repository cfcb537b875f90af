/*
 * Applies presence and access overrides to a copy of a form template, leaving the input as it was.
 * The walk goes down from the root, builds a key for each item from its parent's key, its name and
 * its sibling index, and looks that key up in the override maps. An override takes effect only if
 * its key was formed in the same way.
 */
#include "xfa/apply_overrides.hpp"

#include "base/white_space.hpp"
#include "xfa/form_tree.hpp"
#include "xfa/item_names.hpp"

namespace folionix::xfa {
namespace {

// Unknown or empty text counts as visible, and the comparison is case-sensitive.
Presence presence_code(std::string_view text) {
    text = base::trim_white_space(text);
    if (text == "invisible") return Presence::Invisible;
    if (text == "hidden") return Presence::Hidden;
    if (text == "inactive") return Presence::Inactive;
    return Presence::Visible;
}

Access access_code(std::string_view text) {
    if (text == "readOnly") return Access::ReadOnly;
    if (text == "protected") return Access::Protected;
    if (text == "nonInteractive") return Access::NonInteractive;
    return Access::Open;
}

// An item without an entry keeps the presence the template gave it.
void set_presence(NodeCommon& common, const Overrides& overrides, const std::string& som) {
    const auto found = overrides.presence.find(som);
    if (found != overrides.presence.end()) common.presence = presence_code(found->second);
}

void apply_overrides_items(std::vector<TemplateItem>& items, const std::string& parent,
                    const Overrides& overrides, unsigned depth) {
    // Bounds the recursion; items nested deeper than the limit keep their template values.
    if (depth > kMaxContainerDepth) return;
    const std::vector<std::uint64_t> indexes = sibling_indexes(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        TemplateItem& item = items[i];
        std::optional<std::string> name = common_of(item).name;
        // Unnamed fields and groups take part under these fixed names; other unnamed items pass no
        // name on to the key.
        if (!name && kind_of(item) == ItemKind::Field) name = "field";
        if (!name && kind_of(item) == ItemKind::ExclGroup) name = "group";
        const std::string som = child_som(parent, name, indexes[i]);
        set_presence(common_of(item), overrides, som);
        if (auto* subform = std::get_if<base::Boxed<Subform>>(&item)) {
            // The item's own key becomes the parent key of its children. A container's override is
            // not copied down; each child is looked up under its own key.
            apply_overrides_items((*subform)->items, som, overrides, depth + 1);
        } else if (auto* area = std::get_if<base::Boxed<Area>>(&item)) {
            apply_overrides_items((*area)->items, som, overrides, depth + 1);
        } else if (auto* field = std::get_if<Field>(&item)) {
            const auto access = overrides.access.find(som);
            if (access != overrides.access.end()) field->access = access_code(access->second);
        } else if (auto* group = std::get_if<ExclGroup>(&item)) {
            // A copy made only because sibling_indexes works on template items; the changes below
            // go to the group's real fields.
            std::vector<TemplateItem> members(group->fields.begin(), group->fields.end());
            const std::vector<std::uint64_t> member_indexes = sibling_indexes(members);
            for (std::size_t m = 0; m < group->fields.size(); ++m) {
                Field& member = group->fields[m];
                set_presence(member.common, overrides,
                             child_som(som, member.common.name.value_or("field"), member_indexes[m]));
            }
        }
    }
}

}  // namespace

Template apply_overrides(const Template& form, const Overrides& overrides) {
    Template out = form;
    if (overrides.presence.empty() && overrides.access.empty()) return out;
    std::vector<TemplateItem> top;
    // The root is wrapped as the single item of a list so that the same walk handles it too, with
    // an empty parent key. It is moved in and back out, which avoids copying the tree a second
    // time.
    top.emplace_back(base::Boxed<Subform>(std::move(out.root)));
    apply_overrides_items(top, std::string(), overrides, 0);
    out.root = std::move(*std::get<base::Boxed<Subform>>(top.front()));
    return out;
}

}  // namespace folionix::xfa
