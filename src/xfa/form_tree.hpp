#pragma once

// The scripting form tree: the template merged with its data as form scripts see it, every
// instance of a repeated subform spelled out, each field with its current value, presence and
// access, and every scripted event of the form with the SOM expression of its owner.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/data_tree.hpp"
#include "xfa/overrides.hpp"
#include "xfa/som.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// The walk's bounds: beyond them the tree is cut and says so.
inline constexpr std::size_t kMaxFormNodes = 200'000;
inline constexpr std::size_t kMaxScriptedEvents = 20'000;
inline constexpr std::uint64_t kMaxTreeInstances = 50;  // of one repeated subform

enum class FormNodeKind : std::uint8_t { Subform, Field, ExclGroup, Draw, Area };

struct FormNode {
    std::optional<std::uint64_t> occur_max;  // none: unbounded
    std::string name;
    std::string som;
    std::string value;
    std::string presence;
    std::string access;
    std::vector<FormNode> children;
    std::uint64_t occur_min = 1;
    std::uint64_t index = 0;  // the occurrence index of the SOM expression
    bool numeric = false;     // a field whose value is a number
    bool repeatable = false;  // a subform whose maximum is not 1
    FormNodeKind kind = FormNodeKind::Subform;
    bool operator==(const FormNode&) const = default;
};

struct ScriptedEvent {
    std::string som;
    std::string activity;  // as the template gives it, or "calculate" / "validate"
    std::string script;
    bool formcalc = true;
    std::optional<std::string> message;  // a validate script's message
    bool operator==(const ScriptedEvent&) const = default;
};

struct FormTree {
    FormNode root;  // the root subform; page areas with items come last among its children
    std::vector<ScriptedEvent> events;  // a node's events before its children's
    bool truncated = false;             // the node or event limit cut the walk

    // One level of a refresh: walks the children of `node` along the data path from step `s`,
    // recomputing the field nodes at its end (sets `changed` when a value moved). False when
    // the tree cannot be brought up to date in place.
    static bool refresh_nodes(FormNode& node, const Template& form, const DataElement* data,
                              const std::vector<SomSegment>& path, std::size_t s, bool& changed,
                              unsigned depth);
};

// Builds the tree of a template with its data (none: the template's defaults) and the
// overrides scripts stored. Never fails.
FormTree field_som_paths(const Template& form, const DataElement* data, const Overrides& overrides);

// The presence an override stored for the expression, else the code's word.
std::string presence_text(const Overrides& overrides, std::string_view som, Presence code);

// name[index] below the parent's expression; an unnamed child keeps the parent's.
std::string child_som(std::string_view parent, const std::optional<std::string>& name,
                      std::uint64_t index);

enum class RefreshOutcome : std::uint8_t { Unchanged, Changed, Rebuild };

// Recomputes, after the data behind the field `som` changed, the values of the tree's field
// nodes bound to that data; Rebuild when the tree cannot be brought up to date in place.
RefreshOutcome refresh_form_tree(FormNode& root, const Template& form, const DataElement* data,
                                 std::string_view som);

}  // namespace folionix::xfa
