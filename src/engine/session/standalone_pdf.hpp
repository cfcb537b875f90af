#pragma once

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/error.hpp"

namespace folionix::engine {

// A document built in memory, written as a complete file and read back, so that bytes that
// would not open again are never handed out.
Result<cos::SharedBuffer> written_standalone(const cos::Document& document,
                                             const cos::SaveOptions& options);

}  // namespace folionix::engine
