#include "engine/document/layers.hpp"

#include <algorithm>

#include "cos/text_string.hpp"

namespace folionix::engine {

namespace {

std::vector<cos::ObjectId> references_in(const cos::Document& document, const cos::Object* list) {
    std::vector<cos::ObjectId> ids;
    if (!list)
        return ids;
    const cos::SharedObject resolved = document.resolve(*list);
    const cos::Array* array = resolved ? resolved->as_array() : nullptr;
    if (!array)
        return ids;
    for (const cos::Object& entry : *array) {
        if (ids.size() >= kMaxLayers)
            break;
        if (auto id = entry.as_reference())
            ids.push_back(*id);
    }
    return ids;
}

Layer* find_layer(LayerSet& set, cos::ObjectId id) {
    for (Layer& layer : set.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

void turn_on(LayerSet& set, Layer& layer, bool preserve_radio) {
    layer.visible = true;
    if (!preserve_radio)
        return;
    for (const auto& group : set.radio_groups) {
        if (std::find(group.begin(), group.end(), layer.id) == group.end())
            continue;
        for (const cos::ObjectId& other : group)
            if (other != layer.id)
                if (Layer* sibling = find_layer(set, other))
                    sibling->visible = false;
    }
}

}  // namespace

std::vector<std::pair<cos::ObjectId, bool>> LayerSet::visibility() const {
    std::vector<std::pair<cos::ObjectId, bool>> out;
    out.reserve(layers.size());
    for (const Layer& layer : layers)
        out.emplace_back(layer.id, layer.visible);
    return out;
}

LayerSet read_layers(const cos::Document& document) {
    LayerSet set;
    const auto root = document.root_id();
    if (!root)
        return set;
    const auto catalog = document.resolve_dict(cos::Object(*root));
    const cos::Object* properties_ref = catalog ? catalog->get("OCProperties") : nullptr;
    const auto properties =
        properties_ref ? document.resolve_dict(*properties_ref) : std::optional<cos::Dictionary>();
    if (!properties)
        return set;
    const cos::Object* config_ref = properties->get("D");
    const auto config = config_ref ? document.resolve_dict(*config_ref) : std::nullopt;
    bool base_on = true;
    std::vector<cos::ObjectId> on, off;
    if (config) {
        if (const cos::Object* base = config->get("BaseState"))
            base_on = base->as_name() != "OFF";
        on = references_in(document, config->get("ON"));
        off = references_in(document, config->get("OFF"));
        const cos::SharedObject groups =
            config->get("RBGroups") ? document.resolve(*config->get("RBGroups")) : nullptr;
        if (const cos::Array* list = groups ? groups->as_array() : nullptr) {
            for (const cos::Object& group : *list) {
                if (set.radio_groups.size() >= kMaxLayers)
                    break;
                set.radio_groups.push_back(references_in(document, &group));
            }
        }
    }
    for (const cos::ObjectId& id : references_in(document, properties->get("OCGs"))) {
        if (std::any_of(set.layers.begin(), set.layers.end(),
                        [&](const Layer& layer) { return layer.id == id; }))
            continue;
        Layer layer{{}, id, base_on};
        if (const auto group = document.resolve_dict(cos::Object(id))) {
            const cos::Object* name = group->get("Name");
            const cos::String* text = name ? name->as_string() : nullptr;
            if (text)
                layer.name = cos::decode_text_string(text->bytes);
        }
        if (std::find(on.begin(), on.end(), id) != on.end())
            layer.visible = true;
        if (std::find(off.begin(), off.end(), id) != off.end())
            layer.visible = false;
        set.layers.push_back(std::move(layer));
    }
    return set;
}

bool apply_layer_states(LayerSet& set, std::span<const LayerStateChange> changes,
                        bool preserve_radio) {
    const std::vector<std::pair<cos::ObjectId, bool>> before = set.visibility();
    for (const LayerStateChange& change : changes) {
        Layer* layer = find_layer(set, cos::ObjectId{change.number, change.generation});
        if (!layer)
            continue;
        switch (change.state) {
            case 0:
                turn_on(set, *layer, preserve_radio);
                break;
            case 1:
                layer->visible = false;
                break;
            case 2:
                if (layer->visible)
                    layer->visible = false;
                else
                    turn_on(set, *layer, preserve_radio);
                break;
            default:
                break;
        }
    }
    return set.visibility() != before;
}

}  // namespace folionix::engine
