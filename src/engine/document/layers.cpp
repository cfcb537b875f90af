/*
 * Keeps the visibility of a document's layers and changes it on request. A LayerSet is filled from
 * the structure report and then edited in place by state changes. Its visibility list serves both
 * for drawing and as the snapshot that tells whether an edit altered anything.
 */
#include "engine/document/layers.hpp"

#include <algorithm>


namespace folionix::engine {

namespace {

Layer* find_layer(LayerSet& set, cos::ObjectId id) {
    for (Layer& layer : set.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

// Shows a layer and, when asked, hides the others of each radio group that holds it. With the
// groups A B and B C, turning B on hides both A and C. Group ids with no layer in the set are
// skipped.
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

LayerSet layers_of(const render::inspect::StructureReport& report) {
    LayerSet set;
    set.layers.reserve(report.layers.size());
    for (const render::inspect::LayerInfo& layer : report.layers)
        set.layers.push_back({layer.name, {layer.id.number, layer.id.generation}, layer.visible});
    for (const std::vector<render::inspect::ObjectId>& group : report.layer_radio_groups) {
        std::vector<cos::ObjectId>& ids = set.radio_groups.emplace_back();
        for (const render::inspect::ObjectId& id : group)
            ids.push_back({id.number, id.generation});
    }
    return set;
}

bool apply_layer_states(LayerSet& set, std::span<const LayerStateChange> changes,
                        bool preserve_radio) {
    // Taken before the loop, so only the net effect counts: a layer switched off and on again,
    // with no radio sibling changed, gives false.
    const std::vector<std::pair<cos::ObjectId, bool>> before = set.visibility();
    for (const LayerStateChange& change : changes) {
        Layer* layer = find_layer(set, cos::ObjectId{change.number, change.generation});
        if (!layer)
            continue;
        // State values above 2 leave the layer as it is.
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
