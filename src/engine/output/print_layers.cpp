/*
 * Decides for each optional content group of a document whether it prints. The catalogue's default
 * configuration gives a first state, the choices made in the viewer override it, and the group's
 * own print state overrides both. Groups come out once each, in the order the document lists them.
 * A document without such groups gives an empty list.
 */
#include "engine/output/print_layers.hpp"

#include <algorithm>
#include <set>

namespace folionix::engine {

namespace {

// Lists longer than this are not a real document's layers; the rest print as configured.
constexpr std::size_t kGroupLimit = 100000;

// Gives nothing when the key is absent or its value does not resolve to a dictionary, so lookups
// can be chained without separate error handling.
std::optional<cos::Dictionary> dict_entry(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? document.resolve_dict(*value) : std::nullopt;
}

// Collects the references in an array entry. Groups are identified by object number and
// generation, so items written directly into the array are skipped; a missing entry or one that is
// no array gives an empty set.
std::set<cos::ObjectId> listed(const cos::Document& document, const cos::Dictionary& dict,
                               std::string_view key) {
    std::set<cos::ObjectId> ids;
    const cos::Object* value = dict.get(key);
    if (value == nullptr)
        return ids;
    const cos::SharedObject array = document.resolve(*value);
    if (const cos::Array* items = array->as_array())
        for (const cos::Object& item : *items)
            if (const auto id = item.as_reference(); id && ids.size() < kGroupLimit)
                ids.insert(*id);
    return ids;
}

// The group's own print state: /Usage /Print /PrintState /ON or /OFF.
std::optional<bool> declared_print_state(const cos::Document& document,
                                         const cos::Dictionary& group) {
    // Each step may be absent, and a gap anywhere means that the group declares nothing.
    const auto usage = dict_entry(document, group, "Usage");
    const auto print = usage ? dict_entry(document, *usage, "Print") : std::nullopt;
    const cos::Object* state = print ? print->get("PrintState") : nullptr;
    if (state == nullptr)
        return std::nullopt;
    const cos::SharedObject name = document.resolve(*state);
    if (name->is_name("ON"))
        return true;
    if (name->is_name("OFF"))
        return false;
    // Any other value counts as no declaration, so the state worked out before stays in force.
    return std::nullopt;
}

}  // namespace

std::vector<OcgState> print_layer_states(const cos::Document& document,
                                         std::span<const render::LayerOverride> shown) {
    std::vector<OcgState> states;
    const cos::Object* root = document.trailer.get("Root");
    const auto catalog = root ? document.resolve_dict(*root) : std::nullopt;
    const auto properties =
        catalog ? dict_entry(document, *catalog, "OCProperties") : std::nullopt;
    if (!properties)
        return states;
    const auto config = dict_entry(document, *properties, "D");
    std::set<cos::ObjectId> on, off;
    // Groups start as on; only a base state of OFF changes that, and any other value leaves it.
    bool base_on = true;
    if (config) {
        on = listed(document, *config, "ON");
        off = listed(document, *config, "OFF");
        if (const cos::Object* base = config->get("BaseState"))
            base_on = !document.resolve(*base)->is_name("OFF");
    }
    const cos::Object* groups = properties->get("OCGs");
    // Kept in a variable of its own because the item pointer below reaches into this object.
    const cos::SharedObject array = groups ? document.resolve(*groups) : nullptr;
    const cos::Array* items = array ? array->as_array() : nullptr;
    if (items == nullptr)
        return states;
    std::set<cos::ObjectId> seen;
    for (const cos::Object& item : *items) {
        const auto id = item.as_reference();
        // Skips items that are not references and groups already handled, so a group listed twice
        // gives one state.
        if (!id || !seen.insert(*id).second || states.size() >= kGroupLimit)
            continue;
        // A group in both lists is off, since OFF is looked at first; one in neither takes the
        // base state.
        bool printed = off.contains(*id) ? false : on.contains(*id) ? true : base_on;
        // The last choice of a group wins, as the renderer applies them.
        for (const render::LayerOverride& choice : shown)
            if (choice.number == id->number && choice.generation == id->generation)
                printed = choice.visible;
        // Comes last, so it beats the viewer: a layer visible on screen but declared OFF for print
        // is left out, and a hidden one declared ON is printed. Without a declaration the state so
        // far stands.
        if (const auto group = document.resolve_dict(item))
            printed = declared_print_state(document, *group).value_or(printed);
        states.push_back(
            {id->number, id->generation, printed ? kLayerPrinted : kLayerNotPrinted});
    }
    return states;
}

}  // namespace folionix::engine
