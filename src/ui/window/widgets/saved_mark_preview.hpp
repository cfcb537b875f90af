#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include "settings/signature_forms.hpp"
#include "ui/fill_sign/texture_cache.hpp"

namespace folionix::ui::fill_sign {

// Paints a saved mark centred in the rectangle, keeping its proportions and clipped to it:
// strokes upright, a typed text rasterised in the signature typeface, a picture as it is. The
// cache keeps the texture until the mark changes.
void paint_saved_preview(ImDrawList& draw, const ImRect& rect, const settings::SavedSignature& mark,
                         TextureCache& cache);

}  // namespace folionix::ui::fill_sign
