#pragma once

#include <mupdf/fitz.h>

#include <span>
#include <vector>

#include "cos/byte_buffer.hpp"

namespace folionix::render::mupdf {

// A seekable MuPDF stream over bytes held in pieces (a file and the update appended to it),
// reading each piece where it lies: an edited document reaches MuPDF without a joined copy. The
// pieces must outlive the stream. Throws through MuPDF on failure.
fz_stream* open_pieces(fz_context* ctx, std::span<const cos::ByteView> pieces);

}  // namespace folionix::render::mupdf
