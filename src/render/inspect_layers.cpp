/*
 * Reads two separate parts of a document into the report: its optional content layers, and the
 * presentation settings of its pages. read_layers takes the OFF and ON lists and the base state
 * from the default configuration, derives each listed group's visibility from them, and adds the
 * radio groups of the same configuration. read_transitions goes page by page and joins the
 * transition dictionary with the display duration. Malformed or absent entries fall back to
 * defaults or are passed over, without a warning.
 */
#include <cmath>
#include <set>

#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"
#include "render/inspect_values.hpp"

namespace folionix::render::inspect {

namespace {

// The ids of the references an array entry lists, its elements taken as written.
std::set<cos::ObjectId> listed_ids(const cos::Document& document, const cos::Dictionary& dict,
                                   std::string_view key) {
    std::set<cos::ObjectId> ids;
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr)
        return ids;
    const cos::SharedObject value = resolve_or_self(document, *entry);
    if (const cos::Array* array = value->as_array())
        for (const cos::Object& element : *array)
            if (const auto id = element.as_reference())
                ids.insert(*id);
    return ids;
}

// Reads the RBGroups arrays into lists of member ids. The budget counts references over all groups
// together: with 3 left, a group of two and then one of four give a full pair and a single id, and
// the single is dropped because a group needs at least two.
std::vector<std::vector<ObjectId>> radio_groups(const cos::Document& document,
                                                const std::optional<cos::Dictionary>& config) {
    std::vector<std::vector<ObjectId>> groups;
    const cos::Object* entry = config ? config->get("RBGroups") : nullptr;
    if (entry == nullptr)
        return groups;
    const cos::SharedObject value = resolve_or_self(document, *entry);
    const cos::Array* array = value->as_array();
    if (array == nullptr)
        return groups;
    std::size_t budget = kLayerGroupBudget;
    for (const cos::Object& element : *array) {
        if (budget == 0)
            break;
        const cos::SharedObject group_value = resolve_or_self(document, element);
        const cos::Array* members = group_value->as_array();
        if (members == nullptr || members->empty())
            continue;
        std::vector<ObjectId> group;
        for (const cos::Object& member : *members) {
            if (budget == 0)
                break;
            if (const auto id = member.as_reference()) {
                group.push_back(ObjectId{id->number, id->generation});
                --budget;
            }
        }
        if (group.size() >= 2)
            groups.push_back(std::move(group));
    }
    return groups;
}

// A duration of 0 or more seconds.
std::optional<float> display_duration(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* entry = page.get("Dur");
    if (entry == nullptr)
        return std::nullopt;
    const auto value = number_of(*resolve_or_self(document, *entry));
    // isfinite also rejects NaN, which the comparison with 0 would let through.
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    return value;
}

// An absent or unsuitable entry falls back to a default, such as 1 for the duration and the scale.
// A duration of 0 is kept, while a scale of 0 is not.
TransitionInfo transition(const cos::Document& document, const cos::Dictionary& trans) {
    const Resolver resolve = resolver_of(document);
    TransitionInfo info;
    const auto style = dict_name(document, trans, "S");
    info.style = static_cast<TransitionStyle>(style ? transition_style(*style) : 6);
    const auto duration = number_entry(trans, resolve, "D");
    info.duration = duration && *duration >= 0 ? *duration : 1.0f;
    // An empty optional differs from any name, so an absent entry gives true here and on the next
    // line; only the exact names V and O give false.
    info.horizontal = dict_name(document, trans, "Dm") != "V";
    info.inward = dict_name(document, trans, "M") != "O";
    // Direction 0 and no direction are different results: the name None clears it, while an angle
    // outside the four accepted, such as 45, leaves 0.
    info.direction = 0;
    if (const cos::Object* entry = trans.get("Di")) {
        const cos::SharedObject value = resolve_or_self(document, *entry);
        if (value->is_name("None")) {
            info.direction.reset();
        } else if (const auto angle = value->as_integer()) {
            if (*angle == 90 || *angle == 180 || *angle == 270 || *angle == 315)
                info.direction = static_cast<std::uint16_t>(*angle);
        }
    }
    const auto scale = number_entry(trans, resolve, "SS");
    info.scale = scale && *scale > 0 ? *scale : 1.0f;
    if (const cos::Object* entry = trans.get("B"))
        info.opaque = resolve_or_self(document, *entry)->as_bool().value_or(false);
    return info;
}

}  // namespace

void read_layers(const InspectContext& context, StructureReport& report) {
    read_layers(context.document(), context.catalog(), report);
}

void read_layers(const cos::Document& document, const std::optional<cos::Dictionary>& catalog,
                 StructureReport& report) {
    const auto properties = catalog ? entry_dict(document, *catalog, "OCProperties") : std::nullopt;
    // Cleared before the early return, so a second call replaces the earlier layers, and a
    // document without any leaves both lists empty.
    report.layers.clear();
    report.layer_radio_groups.clear();
    if (!properties)
        return;
    const auto config = entry_dict(document, *properties, "D");
    std::set<cos::ObjectId> off, on;
    bool base_on = true;
    if (config) {
        off = listed_ids(document, *config, "OFF");
        // Only the name OFF hides layers by default; a missing or other state counts as on.
        base_on = dict_name(document, *config, "BaseState") != "OFF";
        on = listed_ids(document, *config, "ON");
    }
    if (const cos::Object* groups_entry = properties->get("OCGs")) {
        const cos::SharedObject groups = resolve_or_self(document, *groups_entry);
        if (const cos::Array* array = groups->as_array()) {
            for (const cos::Object& element : *array) {
                // The group has to be given as a reference, since the ON and OFF lists are matched
                // by id.
                const auto group = resolve_dict(document, element);
                const auto id = element.as_reference();
                if (!group || !id)
                    continue;
                // OFF beats ON, and ON beats the base state: an id in both lists is hidden, and
                // one only in ON shows even when the base state is OFF.
                const bool visible = off.contains(*id) ? false : on.contains(*id) ? true : base_on;
                report.layers.push_back(
                    LayerInfo{dict_text(document, *group, "Name").value_or("Layer"),
                              ObjectId{id->number, id->generation}, visible});
            }
        }
    }
    report.layer_radio_groups = radio_groups(document, config);
}

void read_transitions(const InspectContext& context, StructureReport& report) {
    const cos::Document& document = context.document();
    const std::vector<pages::Page>& pages = context.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const cos::Dictionary& page = pages[i].dict;
        const auto duration = display_duration(document, page);
        const auto trans = entry_dict(document, page, "Trans");
        if (!trans && !duration)
            continue;
        TransitionInfo info;
        if (trans) {
            info = transition(document, *trans);
        } else {
            // The values `transition` gives for absent entries, here for a page that has only a
            // display duration.
            info.direction = 0;
            info.horizontal = true;
            info.inward = true;
            info.style = TransitionStyle::None;
        }
        info.display_duration = duration;
        info.page = i;
        report.transitions.push_back(info);
    }
}

}  // namespace folionix::render::inspect
