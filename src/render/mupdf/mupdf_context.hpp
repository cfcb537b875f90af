#pragma once

#include <mutex>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace folionix::render::mupdf {

// The calling thread's MuPDF context: a clone of one process-wide root context that has the
// locks, the document handlers and the font provider installed. Clones share the font and
// resource store, so threads reuse what others decoded.
fz_context* thread_context();

// Held by whoever opens, reads or drops any document. The shared resource store compares its
// keys across documents and follows them into the other document's cross-reference table, so a
// lookup made for one document can read another that a second thread is changing or freeing.
std::mutex& documents_mutex();

}  // namespace folionix::render::mupdf
