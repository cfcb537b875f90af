#pragma once

#include "render/mupdf/mupdf_context.hpp"

namespace folionix::render::mupdf {

// A device that hands everything on to `target` and sets `*seen` once the page paints anything
// that may leave an alpha below 255 in an RGBA page image drawn over an opaque background: paint
// with alpha below one, transparency groups, soft masks, tiles and images (which may carry
// alpha of their own). Plain opaque paint keeps alpha at 255 exactly, so most pages of text and
// rules need no pass over their pixels afterwards. The caller keeps `target` and `seen` alive.
fz_device* new_translucency_watch(fz_context* ctx, fz_device* target, bool* seen);

}  // namespace folionix::render::mupdf
