#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "settings/signature_forms.hpp"
#include "ui/fill_sign/texture_cache.hpp"

namespace folionix::ui::fill_sign {

// Paints a saved mark centred in the rectangle, keeping its proportions and clipped to it:
// strokes upright, a typed text rasterised in the signature typeface, a picture as it is. The
// cache keeps the texture, uploaded under `texture_name`, until the mark changes.
void paint_saved_preview(ImDrawList& draw, const ImRect& rect, const settings::SavedSignature& mark,
                         TextureCache& cache, const std::string& texture_name = "saved-mark");

// The texture of a picture mark, made again only when the picture changes; the texture it
// replaces is let go first.
canvas::TextureRef picture_texture(const signature_image::Picture& picture, TextureCache& cache);

}  // namespace folionix::ui::fill_sign
