#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::js::formcalc {

// What a FormCalc run sees of the form and how it changes it. The XFA scripting node arena of
// a run implements it; the interpreter never touches a document. Nodes are addressed by their
// index in the arena's node list, 0 being the root; removed instances keep their index.

enum class NodeClass : std::uint8_t { Form, Subform, Field, ExclGroup, Draw, Area };

// One node as scripts read it: copies, so that changes during a run cannot invalidate them.
struct NodeFacts {
    std::string name;
    std::string som_expression;
    std::string value;
    std::string presence;
    std::string access;
    std::vector<std::size_t> children;
    std::optional<std::size_t> parent;
    NodeClass node_class = NodeClass::Subform;
    bool numeric = false;
    bool removed = false;
    std::uint64_t min_occur = 0;
    std::optional<std::uint64_t> max_occur;
    std::uint64_t instance_index = 0;
};

// A request a script makes of its host; recorded, acted on after the run.
struct Effect {
    enum class Kind : std::uint8_t {
        Value,            // text: SOM expression, detail: the new value
        Presence,         // text: SOM expression, detail: the new presence
        Access,           // text: SOM expression, detail: the new access
        InstanceAdded,    // text: SOM expression of the instance
        InstanceRemoved,  // text: SOM expression of the instance
        Message,          // text: the message
        ResetData,        // names: the fields to reset (none: all)
        Print,
        Save,
        GotoUrl,          // text: the address
        SetFocus,         // text: SOM expression of the target, may be empty
        Beep,
        Recalculate,
        Relayout,
    };

    Kind kind = Kind::Beep;
    std::string text;
    std::string detail;
    std::vector<std::string> names;

    bool operator==(const Effect&) const = default;
};

struct DocumentFacts {
    std::string title;
    std::uint64_t current_page = 0;  // from 0
    std::uint64_t page_count = 0;
};

class FormAccess {
  public:
    virtual ~FormAccess() = default;

    virtual std::size_t node_count() const = 0;
    // None for an index beyond the node list.
    virtual std::optional<NodeFacts> node(std::size_t index) const = 0;
    // The node whose event runs the script: the start of `this` and of SOM searches.
    virtual std::size_t current() const = 0;
    virtual DocumentFacts document() const = 0;

    // Matches of a SOM expression searched from a node, in order; never an error.
    virtual std::vector<std::size_t> resolve_som(std::size_t start, std::string_view som) const = 0;
    // Children with exactly that name, removed ones skipped.
    virtual std::vector<std::size_t> children_named(std::size_t index,
                                                    std::string_view name) const = 0;
    // Descendants with exactly that name in document order, not searched below a match.
    virtual std::vector<std::size_t> find_descendants(std::size_t index,
                                                      std::string_view name) const = 0;

    // Sets a field's or exclusion group's value and records the change; false for any other
    // node (or a removed one), which is then left as it was.
    virtual bool set_raw_value(std::size_t index, std::string value) = 0;
    // Replace the presence or access text; the caller has checked the text and the caller
    // records the effect.
    virtual void set_presence(std::size_t index, std::string presence) = 0;
    virtual void set_access(std::size_t index, std::string access) = 0;
    // Instance changes of the subforms called `name` under `parent`, each recorded.
    virtual std::optional<std::size_t> add_instance(std::size_t parent, std::string_view name) = 0;
    virtual void remove_instance(std::size_t parent, std::string_view name,
                                 std::uint64_t position) = 0;
    virtual void set_instance_count(std::size_t parent, std::string_view name,
                                    std::uint64_t count) = 0;
    // Appends a request to the run's effect list (merging and capping are the list's).
    virtual void record_effect(Effect effect) = 0;
};

}  // namespace folionix::js::formcalc
