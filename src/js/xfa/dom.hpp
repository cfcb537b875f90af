#pragma once

// The scripting node arena of one XFA script run: a flat copy of the form tree that FormCalc
// and the JavaScript host navigate by SOM expressions and change through properties and
// instance operations. Nothing here reaches the document: every change is recorded as an
// effect, which the engine applies after the run.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "js/formcalc/form_access.hpp"

namespace folionix::js::xfa {

using formcalc::DocumentFacts;
using formcalc::Effect;
using formcalc::NodeClass;

// Bounds of one run's arena.
inline constexpr std::size_t kMaxArenaNodes = 200'000;
inline constexpr unsigned kMaxArenaDepth = 64;
inline constexpr std::uint64_t kMaxAddedInstances = 1'000;
inline constexpr std::uint64_t kMaxInstanceCount = 1'000;
inline constexpr std::size_t kMaxEffects = 10'000;
inline constexpr std::uint64_t kMaxMessages = 100;
inline constexpr std::size_t kMaxValueChars = 65'536;

// A node of the form tree as the engine hands it to a run.
struct FormNode {
    std::string name;
    std::string som;
    std::string value;
    std::string presence;  // empty: "visible"
    std::string access;    // empty: "open"
    std::optional<std::uint64_t> occur_max;  // none: unbounded
    std::uint64_t occur_min = 0;
    std::uint64_t instance_index = 0;
    bool numeric = false;
    bool repeatable = false;
    std::optional<NodeClass> node_class;  // none: subform
    std::vector<FormNode> children;
};

// What the effect list dropped or cut during a run.
struct EffectCounters {
    std::uint64_t changes_left_out = 0;
    std::uint64_t messages_left_out = 0;
    std::uint64_t console_left_out = 0;
    std::uint64_t values_cut = 0;
};

class Dom final : public formcalc::FormAccess {
  public:
    // The arena of a form tree: a root "form" node above `top`; the current node is the first
    // whose SOM expression is `target` (not the root), else the top node.
    static Dom build(const FormNode& top, std::string_view target, DocumentFacts facts);

    std::size_t node_count() const override { return nodes_.size(); }
    std::optional<formcalc::NodeFacts> node(std::size_t index) const override;
    std::size_t current() const override { return current_; }
    DocumentFacts document() const override { return facts_; }

    std::vector<std::size_t> resolve_som(std::size_t start, std::string_view som) const override;
    std::vector<std::size_t> children_named(std::size_t index, std::string_view name) const override;
    // The first child of that name that is not removed, or none.
    std::optional<std::size_t> first_child_named(std::size_t index, std::string_view name) const;
    std::vector<std::size_t> find_descendants(std::size_t index, std::string_view name) const override;

    bool set_raw_value(std::size_t index, std::string value) override;
    void set_presence(std::size_t index, std::string presence) override;
    void set_access(std::size_t index, std::string access) override;
    std::optional<std::size_t> add_instance(std::size_t parent, std::string_view name) override;
    void remove_instance(std::size_t parent, std::string_view name, std::uint64_t position) override;
    void set_instance_count(std::size_t parent, std::string_view name, std::uint64_t count) override;
    void record_effect(Effect effect) override;

    // Whether the node is an instance of a repeatable subform.
    bool repeatable(std::size_t index) const {
        return index < nodes_.size() && nodes_[index].repeatable;
    }

    const std::vector<Effect>& effects() const { return effects_; }
    const EffectCounters& counters() const { return counters_; }
    // Console lines (of the JavaScript host), at most 1,000; later ones are counted.
    void print_line(std::string_view line);
    const std::vector<std::string>& console() const { return console_; }

  private:
    struct Node {
        formcalc::NodeFacts facts;
        bool repeatable = false;
    };

    std::optional<std::size_t> add_subtree(const FormNode& node, std::optional<std::size_t> parent,
                                           unsigned depth);
    std::optional<std::size_t> copy_instance(std::size_t source, std::size_t parent, unsigned depth);
    void som_expression(std::size_t index, unsigned depth);
    void find_descendants_into(std::size_t index, std::string_view name, unsigned depth,
                               std::vector<std::size_t>& out) const;
    bool usable(std::size_t index) const { return index < nodes_.size() && !nodes_[index].facts.removed; }

    std::vector<Node> nodes_;
    std::size_t current_ = 0;
    DocumentFacts facts_;
    std::uint64_t added_instances_ = 0;
    std::vector<Effect> effects_;
    // (kind, SOM expression) of value, presence and access effects to the latest position.
    std::map<std::pair<Effect::Kind, std::string>, std::size_t> effect_index_;
    std::size_t merge_floor_ = 0;
    std::uint64_t messages_shown_ = 0;
    EffectCounters counters_;
    std::vector<std::string> console_;
};

// One note per counter that is not 0: changes, messages and console lines left out, values cut.
std::vector<std::string> effects_summary(const EffectCounters& counters);

// The first 65,536 characters of a text (all of a shorter one): the cut of values and results.
std::string clip_to_65536_chars(std::string_view text);

}  // namespace folionix::js::xfa
