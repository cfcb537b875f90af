/*
 * Builds the node tree that form scripts see, and updates it in place when one field's data
 * changes. field_som_paths sends the root subform and then each page area through a single
 * FormWalk, so the node and event limits cover them together. Each node gets its SOM expression
 * first, because data lookup, overrides and events are all keyed by it. refresh_form_tree follows
 * a data path down the finished tree and recomputes values with the same function the walk used;
 * it asks for a rebuild where that is not enough.
 */
#include "xfa/form_tree.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "xfa/item_names.hpp"

namespace folionix::xfa {
namespace {

// Bounds the recursion of both the walk and the refresh.
constexpr unsigned kMaxWalkDepth = 64;

// A top-level name has no leading dot: "form" at index 0 gives "form[0]", and "city" at index 2
// below it gives "form[0].city[2]".
std::string named_som(std::string_view parent, std::string_view name, std::uint64_t index) {
    return parent.empty() ? fmt::format("{}[{}]", name, index)
                          : fmt::format("{}.{}[{}]", parent, name, index);
}

const char* access_word(Access access) {
    switch (access) {
        case Access::ReadOnly: return "readOnly";
        case Access::Protected: return "protected";
        case Access::NonInteractive: return "nonInteractive";
        case Access::Open: break;
    }
    return "open";
}

bool is_blank(std::string_view text) { return base::trim_white_space(text).empty(); }

// A field's value: its data's text in export form, else its default value.
std::string bound_field_value(const Subform& root, const DataElement* data, const Field& field,
                              std::string_view som) {
    // Translates the template expression into a path through the data. An empty path means there
    // is nothing to look up, and the default value is used.
    const std::vector<SomSegment> path = template_ref_to_data_path(root, som, data);
    if (data != nullptr && !path.empty()) {
        const auto text = data_value_at(*data, path);
        if (text) {
            const std::string_view trimmed = base::trim_white_space(*text);
            // Blank data text counts as no data, so the field falls through to its template
            // default. Both ways go through choice_value with trimmed text.
            if (!trimmed.empty()) return choice_value(field, trimmed);
        }
    }
    return choice_value(field, base::trim_white_space(content_text(field.value)));
}

// Copies the fields into the variant type, because sibling_indexes works on template items and a
// group stores plain fields.
std::vector<TemplateItem> fields_as_items(const std::vector<Field>& fields) {
    return {fields.begin(), fields.end()};
}

// One walk over the template, gathering nodes by return value and events in a member. It holds
// references to the template and overrides and a pointer to the data, which must outlive it; a
// null data pointer means template defaults.
class FormWalk {
  public:
    FormWalk(const Template& form, const DataElement* data, const Overrides& overrides)
        : form_(form), data_(data), overrides_(overrides) {}

    std::vector<FormNode> walk_items(const std::vector<TemplateItem>& items,
                                     const std::string& parent, unsigned depth) {
        std::vector<FormNode> out;
        // Items below the depth bound are left out, and their container simply has no children.
        if (depth > kMaxWalkDepth) return out;
        const std::vector<std::uint64_t> indexes = sibling_indexes(items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // This counts one node per item, including the first instance of a subform;
            // add_instances counts just the further ones.
            if (!count_node()) break;
            const TemplateItem& item = items[i];
            if (const auto* boxed = std::get_if<base::Boxed<Subform>>(&item)) {
                add_instances(**boxed, parent, indexes[i], depth, out);
            } else if (const auto* area = std::get_if<base::Boxed<Area>>(&item)) {
                // An unnamed area adds no step to the expression, so its children are addressed as
                // if they stood directly in the parent.
                FormNode node = container((*area)->common, "#area", child_som(parent, (*area)->common.name, indexes[i]), indexes[i]);
                node.kind = FormNodeKind::Area;
                node.children = walk_items((*area)->items, node.som, depth + 1);
                out.push_back(std::move(node));
            } else if (const auto* field = std::get_if<Field>(&item)) {
                // No group value is passed, which makes field_node read the field's own data.
                out.push_back(field_node(*field, parent, indexes[i], std::nullopt));
            } else if (const auto* draw = std::get_if<Draw>(&item)) {
                FormNode node = container(draw->common, "draw", child_som(parent, draw->common.name, indexes[i]), indexes[i]);
                node.kind = FormNodeKind::Draw;
                node.value = content_text(draw->value);
                out.push_back(std::move(node));
            } else if (const auto* group = std::get_if<ExclGroup>(&item)) {
                out.push_back(group_node(*group, parent, indexes[i]));
            }
        }
        return out;
    }

    void collect_events(const std::string& som, const std::vector<Script>& events,
                        const std::optional<Script>& calculate,
                        const std::optional<Script>& validate,
                        const std::optional<std::string>& message) {
        // The limit is tested once per node, before its scripts are added, so a node's scripts are
        // taken together or left out together.
        if (events_.size() >= kMaxScriptedEvents) {
            truncated_ = true;
            return;
        }
        // Blank scripts yield no event. Order within a node is its own events, then calculate,
        // then validate, and only validate carries the message.
        for (const Script& event : events)
            if (!is_blank(event.text))
                events_.push_back({som, event.activity, event.text, event.is_formcalc, std::nullopt});
        if (calculate && !is_blank(calculate->text))
            events_.push_back({som, "calculate", calculate->text, calculate->is_formcalc, std::nullopt});
        if (validate && !is_blank(validate->text))
            events_.push_back({som, "validate", validate->text, validate->is_formcalc, message});
    }

    // Moves the collected events out, so this must be the last call on a walk.
    FormTree finish(FormNode root) {
        return FormTree{std::move(root), std::move(events_), truncated_};
    }

  private:
    // Counts one more node; false (and the tree cut) once the limit is reached.
    bool count_node() {
        if (nodes_ >= kMaxFormNodes) {
            truncated_ = true;
            return false;
        }
        ++nodes_;
        return true;
    }

    FormNode container(const NodeCommon& common, const char* unnamed, std::string som,
                       std::uint64_t index) {
        FormNode node;
        node.name = common.name.value_or(unnamed);
        // The presence lookup needs som, so it must run before som is moved into the node.
        node.presence = presence_text(overrides_, som, common.presence);
        node.som = std::move(som);
        node.access = "open";
        node.index = index;
        node.occur_max = 1;
        return node;
    }

    void add_instances(const Subform& subform, const std::string& parent, std::uint64_t index,
                       unsigned depth, std::vector<FormNode>& out) {
        // A missing maximum also compares unequal to 1, so an unbounded subform is repeatable.
        const bool repeatable = subform.occur_max != 1u;
        std::uint64_t wanted = 0;
        // Instances are counted in the data only for a named, repeatable subform. With no data, or
        // none found there, the template's initial count applies.
        if (data_ != nullptr && subform.common.name && repeatable)
            wanted = data_instance_count(*data_, template_ref_to_data_path(form_.root, parent),
                                         *subform.common.name);
        if (wanted == 0) wanted = subform.occur_initial;
        if (subform.occur_max) wanted = std::min<std::uint64_t>(wanted, *subform.occur_max);
        // At least one instance is built, and at most kMaxTreeInstances. With 80 data instances
        // and no maximum the count is 50; with 5 and a maximum of 3 it is 3; a wanted count of 0
        // becomes 1.
        const std::uint64_t count = wanted == 0 ? 1 : std::min(wanted, kMaxTreeInstances);
        for (std::uint64_t i = 0; i < count; ++i) {
            if (i > 0 && !count_node()) break;
            // Instances continue from the subform's own sibling index: a start of 2 and a count of
            // 3 give indexes 2, 3 and 4.
            FormNode node = container(subform.common, "#subform",
                                      child_som(parent, subform.common.name, index + i), index + i);
            node.occur_max = subform.occur_max;
            node.occur_min = subform.occur_min;
            node.repeatable = repeatable;
            // Collecting before the walk into the children is what puts a node's events ahead of
            // theirs.
            collect_events(node.som, subform.events, std::nullopt, std::nullopt, std::nullopt);
            node.children = walk_items(subform.items, node.som, depth + 1);
            out.push_back(std::move(node));
        }
    }

  public:
    // Builds a field either on its own or as a member of an exclusion group. In a group, the value
    // comes from comparing the group's value with the field's first item; otherwise it comes from
    // the field's data or default.
    FormNode field_node(const Field& field, const std::string& parent, std::uint64_t index,
                        const std::optional<std::string>& group_value) {
        FormNode node;
        node.name = field.common.name.value_or("field");
        // Unlike an unnamed subform or area, an unnamed field still gets a step of its own, under
        // the name "field".
        node.som = named_som(parent, node.name, index);
        if (group_value) {
            const std::string on = field.items.empty() ? std::string() : field.items.front();
            // A member whose first item is "M" has the value "M" while the group holds "M", and an
            // empty value while it holds "F". A member without items is empty either way.
            node.value = on == *group_value ? on : std::string();
        } else {
            node.value = bound_field_value(form_.root, data_, field, node.som);
        }
        collect_events(node.som, field.events, field.calculate, field.validate,
                       field.validate_message);
        node.presence = presence_text(overrides_, node.som, field.common.presence);
        const auto access = overrides_.access.find(node.som);
        // A stored override wins and is used word for word; the template's access applies only
        // when there is none.
        node.access = access != overrides_.access.end() ? access->second : access_word(field.access);
        node.numeric = field.numeric;
        node.kind = FormNodeKind::Field;
        node.occur_max = 1;
        node.index = index;
        return node;
    }

  private:
    FormNode group_node(const ExclGroup& group, const std::string& parent, std::uint64_t index) {
        FormNode node;
        node.name = group.common.name.value_or("group");
        node.som = named_som(parent, node.name, index);
        std::optional<std::string> value;
        if (data_ != nullptr) {
            // The group's own data text: value children are not joined for a group.
            const std::vector<SomSegment> path = template_ref_to_data_path(form_.root, node.som, data_);
            // The element is looked up rather than its joined value, so just the text directly on
            // it decides which member is on.
            const DataElement* current = path.empty() ? nullptr : data_element_at(*data_, path);
            if (current != nullptr && !is_blank(current->text))
                value = std::string(base::trim_white_space(current->text));
        }
        collect_events(node.som, group.events, std::nullopt, std::nullopt, std::nullopt);
        const std::vector<std::uint64_t> indexes = sibling_indexes(fields_as_items(group.fields));
        for (std::size_t i = 0; i < group.fields.size(); ++i) {
            if (!count_node()) break;
            // Members get an empty string, not an absent value, when the group has no data. That
            // keeps field_node in its group branch, so they do not look for data of their own.
            node.children.push_back(
                field_node(group.fields[i], node.som, indexes[i], value.value_or(std::string())));
        }
        node.value = value.value_or(std::string());
        node.presence = presence_text(overrides_, node.som, group.common.presence);
        node.access = "open";
        node.kind = FormNodeKind::ExclGroup;
        node.occur_max = 1;
        node.index = index;
        return node;
    }

    const Template& form_;
    const DataElement* data_;
    const Overrides& overrides_;
    std::vector<ScriptedEvent> events_;
    std::size_t nodes_ = 0;
    bool truncated_ = false;
};

}  // namespace

std::string presence_text(const Overrides& overrides, std::string_view som, Presence code) {
    // The override is returned as stored, without checking that it is one of the four words below.
    const auto found = overrides.presence.find(std::string(som));
    if (found != overrides.presence.end()) return found->second;
    switch (code) {
        case Presence::Invisible: return "invisible";
        case Presence::Hidden: return "hidden";
        case Presence::Inactive: return "inactive";
        case Presence::Visible: break;
    }
    return "visible";
}

std::string child_som(std::string_view parent, const std::optional<std::string>& name,
                      std::uint64_t index) {
    return name ? named_som(parent, *name, index) : std::string(parent);
}

FormTree field_som_paths(const Template& form, const DataElement* data, const Overrides& overrides) {
    FormWalk walk(form, data, overrides);
    std::vector<TemplateItem> top;
    // Wrapping the root as an ordinary item lets it take the same path as any nested subform, with
    // its events, instances and node count.
    top.emplace_back(base::Boxed<Subform>(form.root));
    std::vector<FormNode> nodes = walk.walk_items(top, std::string(), 0);
    FormNode root = nodes.empty() ? FormNode{} : std::move(nodes.back());
    if (form.root.page_set) {
        std::uint64_t n = 0;
        for (const PageArea& area : *form.root.page_set) {
            // The counter runs over named areas as well, so an unnamed area in third place is
            // "#pageArea[2]". Named areas use index 0.
            const std::string som =
                area.name ? *area.name + "[0]" : fmt::format("#pageArea[{}]", n);
            ++n;
            std::vector<FormNode> items = walk.walk_items(area.items, som, 1);
            // The counter has already moved on, so leaving out an area without items does not
            // renumber those after it.
            if (items.empty()) continue;
            FormNode node;
            node.name = area.name.value_or("#pageArea");
            node.som = som;
            node.presence = "visible";
            node.access = "open";
            node.children = std::move(items);
            node.occur_max = 1;
            node.kind = FormNodeKind::Area;
            root.children.push_back(std::move(node));
        }
    }
    return walk.finish(std::move(root));
}

bool FormTree::refresh_nodes(FormNode& node, const Template& form, const DataElement* data,
                             const std::vector<SomSegment>& path, std::size_t s, bool& changed,
                             unsigned depth) {
    if (depth > kMaxWalkDepth) return true;
    for (FormNode& child : node.children) {
        // Areas and subforms with a "#" name use up no step of the data path, so the search goes
        // on inside them with the same s.
        const bool transparent = (child.kind == FormNodeKind::Subform && child.name.starts_with('#')) ||
                                 child.kind == FormNodeKind::Area;
        if (transparent) {
            if (!refresh_nodes(child, form, data, path, s, changed, depth + 1)) return false;
            continue;
        }
        // Name and index must both match. The loop does not stop at a match, because more nodes
        // can be bound to the same data, for example inside transparent containers.
        if (child.name != path[s].name || child.index != path[s].index) continue;
        if (s + 1 < path.size()) {
            if (!refresh_nodes(child, form, data, path, s + 1, changed, depth + 1)) return false;
            continue;
        }
        // The path has ended, so this node must be a field that the template knows. Anything else,
        // such as a group or a subform, cannot be recomputed alone and makes the caller rebuild.
        const Field* field = child.kind == FormNodeKind::Field
                                 ? find_template_field(form.root, child.som)
                                 : nullptr;
        if (field == nullptr) return false;
        // This is the function the walk uses, so a refreshed value equals the one a full build
        // would give.
        std::string value = bound_field_value(form.root, data, *field, child.som);
        if (value != child.value) {
            child.value = std::move(value);
            changed = true;
        }
    }
    return true;
}

RefreshOutcome refresh_form_tree(FormNode& root, const Template& form, const DataElement* data,
                                 std::string_view som) {
    if (find_template_field(form.root, som) == nullptr) return RefreshOutcome::Rebuild;
    const std::vector<SomSegment> path = template_ref_to_data_path(form.root, som);
    if (path.empty()) return RefreshOutcome::Rebuild;
    // The path starts outside this root, so none of its nodes can depend on the changed data.
    if (root.name != path.front().name || root.index != path.front().index)
        return RefreshOutcome::Unchanged;
    // A path of one step names the root itself and leaves no child step to follow.
    if (path.size() == 1) return RefreshOutcome::Rebuild;
    bool changed = false;
    // The search starts at step 1 because the root was matched above. Values may already have been
    // updated when it fails, so after Rebuild the old tree has to be replaced, not reused.
    if (!FormTree::refresh_nodes(root, form, data, path, 1, changed, 0))
        return RefreshOutcome::Rebuild;
    return changed ? RefreshOutcome::Changed : RefreshOutcome::Unchanged;
}

}  // namespace folionix::xfa
