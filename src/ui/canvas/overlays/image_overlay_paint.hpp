#pragma once

#include <imgui.h>

#include <optional>
#include <utility>

#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/canvas/page_coordinates.hpp"

// Painting one frame of the image overlay over the page picture.
namespace folionix::ui::canvas {

// Width of "Cancel" and "Done" as the crop buttons show them.
std::pair<float, float> crop_button_label_widths();

// Paints the frame's shapes; a move preview stretches the page's own picture (when there is a
// texture) from the old place over the new one.
void paint_image_overlay(ImDrawList& draw, const ImageOverlayFrame& frame,
                         const PagePlacement& placement, std::optional<ImTextureID> page_texture);

}  // namespace folionix::ui::canvas
