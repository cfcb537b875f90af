#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "cos/save_options.hpp"

namespace folionix::cos {

// The size an update declares: the next-number hint, raised to the trailer's /Size when that is
// larger. /Size counts with its low 32 bits (a whole Real after saturating conversion); any other
// value leaves the hint.
std::uint32_t update_size(std::uint32_t next_number, const Dictionary& trailer);

// The document's file bytes followed by its changed objects, a cross-reference section of the
// same kind as the newest one pointing back to it, the trailer and %%EOF. Needs at least one
// revision; the update never makes object streams.
Bytes write_incremental_update(const Document& document, const SaveOptions& options);

}  // namespace folionix::cos
