#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

#include <optional>
#include <string_view>

#include "render/font_fallback.hpp"

namespace folionix::render::mupdf {

// The font file of that name among the fonts fontconfig knows (where the Windows fonts folder
// would hold it), read whole; nothing when no such file is installed.
std::optional<FontData> find_font_file(std::string_view file_name);

// Puts resolve_font in front of MuPDF's own font lookup of the root context.
void install_font_provider(fz_context* ctx);

}  // namespace folionix::render::mupdf
