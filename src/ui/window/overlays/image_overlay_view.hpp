#pragma once

#include <optional>
#include <vector>

#include <imgui.h>

#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/canvas/page_coordinates.hpp"

// The window's side of editing images in place: painting one frame of the overlay and the
// image context menu.
namespace folionix::ui::canvas {

// Width of "Cancel" and "Done" as the crop buttons show them.
std::pair<float, float> crop_button_label_widths();

// Paints the frame's shapes; a move preview stretches the page's own picture (when there is a
// texture) from the old place over the new one.
void paint_image_overlay(ImDrawList& draw, const ImageOverlayFrame& frame,
                         const PagePlacement& placement, std::optional<ImTextureID> page_texture);

// The context menu's entries for the image; what a chosen entry leaves.
ImageMenuOutcome image_context_menu(std::uint64_t page, std::uint64_t image,
                                    const std::vector<ImageRecord>& images,
                                    ImageSelection& selection);

}  // namespace folionix::ui::canvas
