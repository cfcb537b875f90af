#pragma once

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/error.hpp"
#include "engine/session/readable_check.hpp"

namespace folionix::engine {

// The file bytes of a document built in memory (from pictures, text, blank pages or the pages
// of other files), ready to be opened or saved as a new document: written as a complete file
// with `options` (each caller's date and file identifier seed), read back within the decode
// limit and found to hold the pages it was built with. A `renderer` check, when the caller has
// the session's, also reads the bytes as the page renderer would; bytes that would not open
// again are never handed out.
Result<cos::SharedBuffer> open_other_pdf(const cos::Document& document,
                                         const cos::SaveOptions& options,
                                         const ReadableCheck& renderer = {});

}  // namespace folionix::engine
