#pragma once

#include "engine/session/open_document.hpp"
#include "ui/canvas/page_tools.hpp"

namespace folionix::ui::canvas {

struct TabView;

// Lends the page tools what the signature drag preview needs: the stamp's picture, textures, and
// while a stamp is selected a one-worker renderer of the document of its own.
void add_signature_preview(PageToolContext& tools, TabView& view,
                           const engine::OpenDocument& doc, float display_scale);

}  // namespace folionix::ui::canvas
