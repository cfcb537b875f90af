#pragma once

#include <mupdf/fitz.h>

#include <memory>

#include "render/arriving_file.hpp"

namespace folionix::render::mupdf {

// A seekable MuPDF stream over a file the session is still reading: refilled from the file until
// the session's bytes are handed over, then from those bytes in place. A read after the file was
// abandoned fails, which MuPDF's readers take for the end of the file: the parse ends there.
fz_stream* open_arriving(fz_context* ctx, std::shared_ptr<ArrivingFile> file);

}  // namespace folionix::render::mupdf
