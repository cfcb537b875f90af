#pragma once

#include <imgui.h>

#include <span>

#include "ui/theme/glyphs_on_demand.hpp"

namespace folionix::ui::native {

// The parts of the atlas that glyphs drawn on demand changed, into its font texture in the
// theme's text opacity, as the whole texture is uploaded. Answers whether anything was sent.
bool upload_glyph_pixels(const ImFontAtlas& atlas, std::span<const theme::ChangedPixels> changed,
                         bool dark);

// The characters drawn on demand that the frame just rendered shows, drawn in and uploaded
// before it is drawn. Answers whether the texture changed; `more` is set when some wait for a
// later frame.
bool draw_and_upload_glyphs(ImDrawData& data, ImFontAtlas& atlas, bool dark, bool& more);

}  // namespace folionix::ui::native
