/*
 * Stores the whole tree in one growing vector and uses positions in it as node handles, with the
 * root at 0. A test builds the tree with add, chooses the current node, runs a script against the
 * interface, then reads the nodes and the effects list. Removal only marks a node, so handles and
 * child lists stay valid, and lookups by name pass over marked nodes. Path resolution and the
 * instance operations both rest on that name lookup, so they agree on which instances exist and in
 * what order.
 */
#pragma once

// A small in-memory form behind js::formcalc::FormAccess, standing in for the XFA scripting
// node arena in tests: named nodes in a tree, dotted SOM paths with [n] and [*], instances
// copied from the first one, and a plain list of the recorded effects.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "js/formcalc/form_access.hpp"

namespace folionix::js::formcalc::testing {

class FormDouble : public FormAccess {
  public:
    FormDouble() {
        NodeFacts root;
        root.name = "form";
        root.node_class = NodeClass::Form;
        root.presence = "visible";
        root.access = "open";
        nodes_.push_back(root);
    }

    // Adds a node under a parent; its SOM expression names every step with its instance index.
    std::size_t add(std::size_t parent, std::string name, NodeClass node_class,
                    std::string value = {}) {
        // The parent must be an existing index, because it is used below without a bounds check.
        NodeFacts node;
        node.name = std::move(name);
        node.node_class = node_class;
        node.value = std::move(value);
        node.presence = "visible";
        node.access = "open";
        node.parent = parent;
        // The index counts the unremoved siblings of the same name, so the third Row gets 2.
        node.instance_index = children_named(parent, node.name).size();
        // Only the characters are tested, not the number's shape: "12.50" counts as numeric, while
        // "12 kg" and an empty value do not.
        node.numeric = node_class == NodeClass::Field && !node.value.empty() &&
                       node.value.find_first_not_of("0123456789.-") == std::string::npos;
        // This refers into nodes_, so the path must be built before push_back, which may move the
        // storage. The root's path is empty, so its child reads "Order[0]" and a child of that
        // "Order[0].Qty[0]".
        const std::string& base = nodes_[parent].som_expression;
        node.som_expression = fmt::format("{}{}{}[{}]", base, base.empty() ? "" : ".", node.name,
                                          node.instance_index);
        nodes_.push_back(node);
        nodes_[parent].children.push_back(nodes_.size() - 1);
        return nodes_.size() - 1;
    }

    // The reference is valid only until the next node is added, by add or by a new instance, since
    // the vector may reallocate.
    NodeFacts& at(std::size_t index) { return nodes_[index]; }
    void set_current(std::size_t index) { current_ = index; }
    DocumentFacts facts{"Order form", 2, 5};
    std::vector<Effect> effects;

    std::size_t node_count() const override { return nodes_.size(); }
    // Gives a copy, so a caller holding it does not see later changes. A removed node is still
    // returned, with its removed flag set.
    std::optional<NodeFacts> node(std::size_t index) const override {
        if (index >= nodes_.size()) return std::nullopt;
        return nodes_[index];
    }
    std::size_t current() const override { return current_; }
    DocumentFacts document() const override { return facts; }

    // Walks the path step by step, keeping every node matched so far. The index applies within
    // each parent, so "Row[*].Qty" gives the first Qty of every Row.
    std::vector<std::size_t> resolve_som(std::size_t start, std::string_view som) const override {
        while (!som.empty() && som.front() == ' ') som.remove_prefix(1);
        while (!som.empty() && som.back() == ' ') som.remove_suffix(1);
        if (som.empty()) return {start};
        std::vector<std::string> steps;
        for (std::size_t from = 0;;) {
            const std::size_t dot = som.find('.', from);
            // Without a further dot, the subtraction yields a huge count, which substr cuts to the
            // rest of the text.
            steps.emplace_back(som.substr(from, dot - from));
            if (dot == std::string_view::npos) break;
            from = dot + 1;
        }
        std::vector<std::size_t> current = {start};
        std::size_t first = 0;
        if (steps[0] == "$form") {
            // $form restarts at the root wherever the path began; $ and this merely use up the
            // first step.
            current = {0};
            first = 1;
        } else if (steps[0] == "$" || steps[0] == "this") {
            first = 1;
        }
        for (std::size_t s = first; s < steps.size(); ++s) {
            std::string name = steps[s];
            std::string index;
            if (const auto bracket = name.find('['); bracket != std::string::npos) {
                // Takes what lies between the brackets, assuming the closing one comes last: for
                // "Row[12]" that is 7 - 3 - 2 = 2 characters.
                index = name.substr(bracket + 1, name.size() - bracket - 2);
                name.resize(bracket);
            }
            std::vector<std::size_t> matches;
            for (const std::size_t node : current) {
                auto found = children_named(node, name);
                // A first step not found below the start is looked for beside its ancestors.
                for (auto up = nodes_[node].parent; s == first && found.empty() && up;
                     up = nodes_[*up].parent) {
                    found = children_named(*up, name);
                }
                if (index == "*") {
                    matches.insert(matches.end(), found.begin(), found.end());
                } else {
                    // A step without an index means the first instance. Anything other than digits
                    // or * would make stoul throw.
                    const std::size_t n = index.empty() ? 0 : std::stoul(index);
                    // An index past the end matches nothing instead of failing, and the remaining
                    // steps then run over an empty list.
                    if (n < found.size()) matches.push_back(found[n]);
                }
            }
            current = matches;
        }
        return current;
    }

    // Lists only direct, unremoved children in tree order. A position in this list is what [n] and
    // remove_instance count by, not the stored instance_index.
    std::vector<std::size_t> children_named(std::size_t index,
                                            std::string_view name) const override {
        std::vector<std::size_t> out;
        if (index >= nodes_.size()) return out;
        for (const std::size_t child : nodes_[index].children) {
            if (!nodes_[child].removed && nodes_[child].name == name) out.push_back(child);
        }
        return out;
    }

    // Searches depth first and does not look below a match, so a node nested in another of the
    // same name is not listed.
    std::vector<std::size_t> find_descendants(std::size_t index,
                                              std::string_view name) const override {
        std::vector<std::size_t> out;
        if (index >= nodes_.size()) return out;
        for (const std::size_t child : nodes_[index].children) {
            if (nodes_[child].removed) continue;
            if (nodes_[child].name == name) {
                out.push_back(child);
            } else {
                const auto below = find_descendants(child, name);
                out.insert(out.end(), below.begin(), below.end());
            }
        }
        return out;
    }

    // Only fields and exclusion groups that are still present take a value; otherwise nothing
    // changes and no effect is recorded.
    bool set_raw_value(std::size_t index, std::string value) override {
        if (index >= nodes_.size() || nodes_[index].removed ||
            (nodes_[index].node_class != NodeClass::Field &&
             nodes_[index].node_class != NodeClass::ExclGroup)) {
            return false;
        }
        nodes_[index].value = value;
        effects.push_back({Effect::Kind::Value, nodes_[index].som_expression, value, {}});
        return true;
    }
    // The index must exist, and unlike a value change this leaves no entry in effects.
    void set_presence(std::size_t index, std::string presence) override {
        nodes_[index].presence = std::move(presence);
    }
    void set_access(std::size_t index, std::string access) override {
        nodes_[index].access = std::move(access);
    }

    // Copies the first remaining instance, so it fails when there is none, or when max_occur
    // instances already exist.
    std::optional<std::size_t> add_instance(std::size_t parent, std::string_view name) override {
        const auto instances = children_named(parent, name);
        if (instances.empty()) return std::nullopt;
        const NodeFacts& first = nodes_[instances.front()];
        if (first.max_occur && instances.size() >= *first.max_occur) return std::nullopt;
        const std::size_t added = copy_subtree(instances.front(), parent);
        effects.push_back({Effect::Kind::InstanceAdded, nodes_[added].som_expression, {}, {}});
        return added;
    }
    void remove_instance(std::size_t parent, std::string_view name,
                         std::uint64_t position) override {
        const auto instances = children_named(parent, name);
        if (position >= instances.size()) return;
        // At least one instance stays even if min_occur is 0, because add_instance needs one to
        // copy.
        const std::uint64_t minimum = std::max<std::uint64_t>(
            1, nodes_[instances.front()].min_occur);
        if (instances.size() <= minimum) return;
        // The node keeps its slot, so the indices of all later nodes still hold. Its descendants
        // are not marked, but name searches from above no longer reach them.
        nodes_[instances[position]].removed = true;
        effects.push_back(
            {Effect::Kind::InstanceRemoved, nodes_[instances[position]].som_expression, {}, {}});
    }
    // Adds or removes one instance at a time, so each change obeys the occurrence limits and
    // records its own effect.
    void set_instance_count(std::size_t parent, std::string_view name,
                            std::uint64_t count) override {
        // Together with the bounded rounds below, this keeps a huge count from a script from
        // filling memory.
        count = std::min<std::uint64_t>(count, 1000);
        for (int round = 0; round < 1000; ++round) {
            const std::size_t have = children_named(parent, name).size();
            if (have < count) {
                if (!add_instance(parent, name)) return;
            } else if (have > count) {
                remove_instance(parent, name, have - 1);
                // An unchanged count means the minimum was reached. With three rows, a count of 0
                // and a minimum of 1, two are removed and the third attempt ends here.
                if (children_named(parent, name).size() == have) return;
            } else {
                return;
            }
        }
    }
    void record_effect(Effect effect) override { effects.push_back(std::move(effect)); }

  private:
    std::size_t copy_subtree(std::size_t from, std::size_t parent) {
        // This has to be a copy: add grows nodes_, which could leave a reference dangling halfway
        // through.
        const NodeFacts source = nodes_[from];
        const std::size_t copy = add(parent, source.name, source.node_class, source.value);
        // add knows nothing of occurrence limits, so they are carried over by hand. Presence and
        // access are not, so a copy starts out visible and open.
        nodes_[copy].min_occur = source.min_occur;
        nodes_[copy].max_occur = source.max_occur;
        // add derives this flag from the text, so an empty field that a test had marked numeric
        // would lose it without this line.
        nodes_[copy].numeric = source.numeric;
        for (const std::size_t child : source.children) {
            if (!nodes_[child].removed) copy_subtree(child, copy);
        }
        return copy;
    }

    std::vector<NodeFacts> nodes_;
    std::size_t current_ = 0;
};

}  // namespace folionix::js::formcalc::testing
