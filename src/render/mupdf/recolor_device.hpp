#pragma once

#include "render/mupdf/mupdf_context.hpp"
#include "render/render_settings.hpp"

namespace folionix::render::mupdf {

// A device that hands everything on to `target`, with the colours of text (and, with
// `line_art`, of paths and stencil masks) replaced for reading mode. Images and shadings keep
// their colours. The caller keeps `target` alive and drops both devices.
fz_device* new_recolor_device(fz_context* ctx, fz_device* target, const ReadingColors& colors);

}  // namespace folionix::render::mupdf
