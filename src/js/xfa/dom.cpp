/*
 * Holds a form tree as one flat vector of nodes that refer to each other by index, and keeps a
 * list of the changes a script makes to it. The vector is filled depth first, and the name lookups
 * walk the child lists and skip nodes marked removed. Instance operations edit the vector, rewrite
 * the affected SOM expressions and then hand an effect to record_effect, which merges, clips, caps
 * and counts. Nodes are marked, not erased, so an index stays valid, while a reference into the
 * vector lasts only until a node is added.
 */
#include "js/xfa/dom.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "js/clip_text.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::xfa {
namespace {

constexpr std::size_t kMaxConsoleLines = 1'000;

// Kinds where the last write to a node is the one that counts, so a later effect may replace an
// earlier one in place.
bool merges(Effect::Kind kind) {
    return kind == Effect::Kind::Value || kind == Effect::Kind::Presence ||
           kind == Effect::Kind::Access;
}

// Kinds after which the same SOM expression may name a different node; record_effect does not
// merge across them.
bool structural(Effect::Kind kind) {
    return kind == Effect::Kind::InstanceAdded || kind == Effect::Kind::InstanceRemoved ||
           kind == Effect::Kind::ResetData;
}

}  // namespace

std::string clip_to_65536_chars(std::string_view text) {
    // A text of at most 65,536 bytes cannot hold more characters than that, so only longer ones
    // need the character offset.
    if (text.size() <= kMaxValueChars) return std::string(text);
    return std::string(text.substr(0, formcalc::byte_offset(text, kMaxValueChars)));
}

Dom Dom::build(const FormNode& top, std::string_view target, DocumentFacts facts) {
    Dom dom;
    FormNode root;
    root.name = "form";
    root.node_class = NodeClass::Form;
    root.children.push_back(top);
    // Each node is stored before its children, so the root takes index 0 and the top node index 1,
    // the fallback for the current node.
    dom.add_subtree(root, std::nullopt, 0);
    dom.current_ = dom.nodes_.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < dom.nodes_.size(); ++i) {
        const formcalc::NodeFacts& node = dom.nodes_[i].facts;
        if (node.node_class != NodeClass::Form && node.som_expression == target) {
            dom.current_ = i;
            break;
        }
    }
    dom.facts_ = std::move(facts);
    return dom;
}

std::optional<std::size_t> Dom::add_subtree(const FormNode& node, std::optional<std::size_t> parent,
                                            unsigned depth) {
    // A node past either bound is left out with its whole subtree, and the caller does not list it
    // as a child. The root has depth 0, so depth 64 is the last one kept.
    if (depth > kMaxArenaDepth || nodes_.size() >= kMaxArenaNodes) return std::nullopt;
    Node added;
    formcalc::NodeFacts& facts = added.facts;
    facts.name = node.name;
    facts.som_expression = node.som;
    facts.value = node.value;
    facts.presence = node.presence.empty() ? "visible" : node.presence;
    facts.access = node.access.empty() ? "open" : node.access;
    facts.parent = parent;
    facts.node_class = node.node_class.value_or(NodeClass::Subform);
    facts.numeric = node.numeric;
    facts.min_occur = node.occur_min;
    facts.max_occur = node.occur_max;
    facts.instance_index = node.instance_index;
    added.repeatable = node.repeatable;
    const std::size_t index = nodes_.size();
    nodes_.push_back(std::move(added));
    // The recursion grows nodes_, which can move its storage, so the parent is looked up by index
    // again after each call.
    for (const FormNode& child : node.children)
        if (const auto position = add_subtree(child, index, depth + 1))
            nodes_[index].facts.children.push_back(*position);
    return index;
}

std::optional<formcalc::NodeFacts> Dom::node(std::size_t index) const {
    if (index >= nodes_.size()) return std::nullopt;
    return nodes_[index].facts;
}

// The result follows the child list, whose order the instance operations take as instance order:
// entry k is the instance at position k.
std::vector<std::size_t> Dom::children_named(std::size_t index, std::string_view name) const {
    std::vector<std::size_t> out;
    if (index >= nodes_.size()) return out;
    for (const std::size_t child : nodes_[index].facts.children)
        if (usable(child) && nodes_[child].facts.name == name) out.push_back(child);
    return out;
}

std::optional<std::size_t> Dom::first_child_named(std::size_t index, std::string_view name) const {
    if (index >= nodes_.size()) return std::nullopt;
    for (const std::size_t child : nodes_[index].facts.children)
        if (usable(child) && nodes_[child].facts.name == name) return child;
    return std::nullopt;
}

// A match is not searched further, so a node of the same name nested inside it is not reported. A
// removed child hides its whole subtree.
void Dom::find_descendants_into(std::size_t index, std::string_view name, unsigned depth,
                                std::vector<std::size_t>& out) const {
    if (depth > kMaxArenaDepth) return;
    for (const std::size_t child : nodes_[index].facts.children) {
        if (!usable(child)) continue;
        if (nodes_[child].facts.name == name) out.push_back(child);
        else find_descendants_into(child, name, depth + 1, out);
    }
}

std::vector<std::size_t> Dom::find_descendants(std::size_t index, std::string_view name) const {
    std::vector<std::size_t> out;
    if (index < nodes_.size()) find_descendants_into(index, name, 0, out);
    return out;
}

// Rebuilds the expressions of a node and its subtree from the parent's, which must be right first.
// Under "form1[0]", a node Row with index 2 becomes "form1[0].Row[2]"; a node with no name, or one
// starting with "#", adds no step and takes the parent's expression.
void Dom::som_expression(std::size_t index, unsigned depth) {
    if (depth > kMaxArenaDepth || index >= nodes_.size()) return;
    formcalc::NodeFacts& node = nodes_[index].facts;
    const std::string parent = node.parent ? nodes_[*node.parent].facts.som_expression : std::string();
    if (node.name.empty() || node.name.starts_with('#')) node.som_expression = parent;
    else if (parent.empty()) node.som_expression = fmt::format("{}[{}]", node.name, node.instance_index);
    else node.som_expression = fmt::format("{}.{}[{}]", parent, node.name, node.instance_index);
    for (const std::size_t child : std::vector<std::size_t>(node.children)) som_expression(child, depth + 1);
}

std::optional<std::size_t> Dom::copy_instance(std::size_t source, std::size_t parent, unsigned depth) {
    if (depth > kMaxArenaDepth || nodes_.size() >= kMaxArenaNodes || source >= nodes_.size())
        return std::nullopt;
    Node copy = nodes_[source];
    // The copy keeps the properties of its source but starts with no value, and add_instance
    // writes its SOM expressions once its place is known.
    copy.facts.value.clear();
    copy.facts.som_expression.clear();
    copy.facts.children.clear();
    copy.facts.parent = parent;
    copy.facts.removed = false;
    const std::size_t index = nodes_.size();
    nodes_.push_back(std::move(copy));
    // Walks a copy of the child list, because the recursion appends to nodes_ and would invalidate
    // a reference into it.
    for (const std::size_t child : std::vector<std::size_t>(nodes_[source].facts.children)) {
        const Node& original = nodes_[child];
        // A new instance starts with one instance of each repeated part.
        if (original.facts.removed || (original.repeatable && original.facts.instance_index != 0))
            continue;
        if (const auto position = copy_instance(child, index, depth + 1))
            nodes_[index].facts.children.push_back(*position);
    }
    return index;
}

std::optional<std::size_t> Dom::add_instance(std::size_t parent, std::string_view name) {
    const std::vector<std::size_t> instances = children_named(parent, name);
    if (instances.empty()) return std::nullopt;
    const Node& first = nodes_[instances.front()];
    // With a maximum of 3 and 3 live instances there is no room; without a maximum there always
    // is.
    const bool room = !first.facts.max_occur || *first.facts.max_occur > instances.size();
    if (!first.repeatable || !room || added_instances_ >= kMaxAddedInstances) return std::nullopt;
    const auto copy = copy_instance(instances.front(), parent, 0);
    if (!copy) return std::nullopt;
    // The index has to be set before the SOM expressions are built from it, and those before the
    // effect that carries one.
    nodes_[*copy].facts.instance_index = instances.size();
    std::vector<std::size_t>& children = nodes_[parent].facts.children;
    // Placed right after the last live instance, not at the end of the list, so that siblings of
    // other names keep their order.
    const auto last = std::find(children.begin(), children.end(), instances.back());
    children.insert(last == children.end() ? children.end() : last + 1, *copy);
    som_expression(*copy, 0);
    ++added_instances_;
    record_effect(Effect{Effect::Kind::InstanceAdded, nodes_[*copy].facts.som_expression, {}, {}});
    return copy;
}

void Dom::remove_instance(std::size_t parent, std::string_view name, std::uint64_t position) {
    const std::vector<std::size_t> instances = children_named(parent, name);
    const std::uint64_t n = instances.size();
    if (position >= n) return;
    formcalc::NodeFacts& removed = nodes_[instances[position]].facts;
    // At least one instance stays even when the minimum is 0, which leaves add_instance a node to
    // copy.
    if (n <= std::max<std::uint64_t>(removed.min_occur, 1)) return;
    const std::string som = removed.som_expression;
    removed.removed = true;
    // Later instances close the gap: removing position 0 of three turns indexes 1 and 2 into 0 and
    // 1, and their subtrees get new expressions.
    for (std::uint64_t k = position + 1; k < n; ++k) {
        nodes_[instances[k]].facts.instance_index = k - 1;
        som_expression(instances[k], 0);
    }
    record_effect(Effect{Effect::Kind::InstanceRemoved, som, {}, {}});
}

void Dom::set_instance_count(std::size_t parent, std::string_view name, std::uint64_t count) {
    const std::uint64_t wanted = std::min(count, kMaxInstanceCount);
    // Each round adds or removes one instance, from the end when removing. Going from 5 to 2 takes
    // three removals and a fourth round that finds the count reached.
    for (std::uint64_t round = 0; round <= kMaxInstanceCount; ++round) {
        const std::uint64_t have = children_named(parent, name).size();
        if (have < wanted) {
            if (!add_instance(parent, name)) return;
        } else if (have > wanted) {
            remove_instance(parent, name, have - 1);
            // An unchanged count means that the minimum stopped the removal, so further rounds
            // would achieve nothing.
            if (children_named(parent, name).size() >= have) return;
        } else {
            return;
        }
    }
}

bool Dom::set_raw_value(std::size_t index, std::string value) {
    if (!usable(index)) return false;
    formcalc::NodeFacts& node = nodes_[index].facts;
    if (node.node_class != NodeClass::Field && node.node_class != NodeClass::ExclGroup) return false;
    node.value = std::move(value);
    // The effect cuts the value and counts the cut; the node keeps what the effect holds.
    record_effect(Effect{Effect::Kind::Value, node.som_expression, node.value, {}});
    node.value = clip_to_65536_chars(node.value);
    return true;
}

// Changes the node alone; unlike set_raw_value, it records no effect.
void Dom::set_presence(std::size_t index, std::string presence) {
    if (index < nodes_.size()) nodes_[index].facts.presence = std::move(presence);
}

void Dom::set_access(std::size_t index, std::string access) {
    if (index < nodes_.size()) nodes_[index].facts.access = std::move(access);
}

void Dom::record_effect(Effect effect) {
    if (effect.kind == Effect::Kind::Value) {
        std::string cut = clip_to_65536_chars(effect.detail);
        if (cut.size() != effect.detail.size()) ++counters_.values_cut;
        effect.detail = std::move(cut);
    } else if (effect.kind == Effect::Kind::Message) {
        effect.text = clip_to_4096_chars(effect.text);
        if (messages_shown_ >= kMaxMessages) {
            ++counters_.messages_left_out;
            return;
        }
        ++messages_shown_;
    }
    if (merges(effect.kind)) {
        const auto key = std::make_pair(effect.kind, effect.text);
        const auto found = effect_index_.find(key);
        // An entry from before the last structural effect is not reused: its expression may have
        // meant another node then. Merging comes before the size check, so a full list still
        // accepts new values for entries it holds.
        if (found != effect_index_.end() && found->second >= merge_floor_ &&
            found->second < effects_.size()) {
            effects_[found->second] = std::move(effect);
            return;
        }
        if (effects_.size() >= kMaxEffects) {
            ++counters_.changes_left_out;
            return;
        }
        effect_index_[key] = effects_.size();
        effects_.push_back(std::move(effect));
        return;
    }
    if (effects_.size() >= kMaxEffects) {
        ++counters_.changes_left_out;
        return;
    }
    const bool moves_floor = structural(effect.kind);
    effects_.push_back(std::move(effect));
    // Effects from here on merge only among themselves, which keeps earlier changes ahead of the
    // structural one.
    if (moves_floor) merge_floor_ = effects_.size();
}

// Console lines are kept apart from the effects and do not use up their limit.
void Dom::print_line(std::string_view line) {
    if (console_.size() >= kMaxConsoleLines) {
        ++counters_.console_left_out;
        return;
    }
    console_.push_back(clip_to_4096_chars(line));
}

std::vector<std::string> effects_summary(const EffectCounters& counters) {
    std::vector<std::string> notes;
    if (counters.changes_left_out != 0)
        notes.push_back(fmt::format("the script made more than {} changes; {} more were left out",
                                    kMaxEffects, counters.changes_left_out));
    if (counters.messages_left_out != 0)
        notes.push_back(fmt::format("the script showed more than {} messages; {} more were left out",
                                    kMaxMessages, counters.messages_left_out));
    if (counters.console_left_out != 0)
        notes.push_back(
            fmt::format("the script printed more than {} console lines; {} more were left out",
                        kMaxConsoleLines, counters.console_left_out));
    if (counters.values_cut != 0)
        notes.push_back(fmt::format("the script set {} value(s) longer than {} characters; they were cut",
                                    counters.values_cut, kMaxValueChars));
    return notes;
}

}  // namespace folionix::js::xfa
