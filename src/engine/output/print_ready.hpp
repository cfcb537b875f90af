#pragma once

#include <cstdint>

#include "cos/byte_buffer.hpp"
#include "engine/error.hpp"
#include "print/layout.hpp"

namespace folionix::engine {

class Engine;

// The print-ready PDF of an open document: its current state imposed for the layout's mode,
// paper and pages. The document is only read. Pages as pictures are not made here yet: a layout
// that asks for them is refused.
Result<cos::Bytes> print_ready_pdf(const Engine& engine, std::uint64_t document_id,
                                   const print::Layout& layout);

}  // namespace folionix::engine
