#pragma once

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "engine/error.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

// The file bytes of a document built in memory (from images, text or a summary), ready to be
// opened as a new document: written as a complete file dated now, read back within the decode
// limit and by the page renderer, both finding the pages the document was built with.
Result<cos::SharedBuffer> open_other_pdf(const Engine& engine, const cos::Document& document);

}  // namespace folionix::engine
