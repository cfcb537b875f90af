#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "render/structure_report.hpp"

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

// The layers the document's report lists, each as the default configuration shows it, with
// the report's radio-button groups.
LayerSet layers_of(const render::inspect::StructureReport& report);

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
