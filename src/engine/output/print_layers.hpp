#pragma once

#include <span>
#include <vector>

#include "cos/document.hpp"
#include "engine/document/optional_content_state.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

// Every optional-content group of the document (in the order of its /OCGs list) with whether
// it prints. A group that says how it prints (/Usage /Print /PrintState, the state its Print
// event applies) prints so; any other prints as the screen shows it: the user's choice in
// `shown`, else the document's default configuration.
std::vector<OcgState> print_layer_states(const cos::Document& document,
                                         std::span<const render::LayerOverride> shown);

}  // namespace folionix::engine
