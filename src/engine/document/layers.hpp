#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// One optional-content group of a document as the layers list shows it.
struct Layer {
    std::string name;
    cos::ObjectId id;
    bool visible = true;
};

// The document's layers in document order and the groups of layers that act like radio buttons
// (at most one of a group visible).
struct LayerSet {
    std::vector<Layer> layers;
    std::vector<std::vector<cos::ObjectId>> radio_groups;

    // The visibility the user chose, for a renderer to draw with.
    std::vector<std::pair<cos::ObjectId, bool>> visibility() const;
};

// Hostile files can list any number of groups; the list stops here.
inline constexpr std::size_t kMaxLayers = 10'000;

// The groups of /OCProperties in the order of /OCGs, visible as the default configuration says
// (its base state, then its /ON and /OFF lists), with its radio-button groups.
LayerSet read_layers(const cos::Document& document);

// A change of one layer's state: 0 on, 1 off, 2 toggle.
struct LayerStateChange {
    std::uint8_t state = 0;
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};

// Applies the changes in order; ids that are no layer of the set are passed over. With
// `preserve_radio`, a layer turned on turns every other layer of its radio-button groups off.
// Gives whether any layer's visibility differs from before.
bool apply_layer_states(LayerSet& set, std::span<const LayerStateChange> changes,
                        bool preserve_radio);

}  // namespace folionix::engine
