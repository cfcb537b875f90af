#pragma once

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace folionix::render::mupdf {

// The calling thread's MuPDF context: a clone of one process-wide root context that has the
// locks, the document handlers and the font provider installed. Clones share the font and
// resource store, so threads reuse what others decoded.
fz_context* thread_context();

}  // namespace folionix::render::mupdf
