#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "codec/rgba.hpp"
#include "create/image_export.hpp"

namespace folionix::engine {

// The pixels of an exported picture file, told by its first bytes (PNG or JPEG); a PNG whose
// samples would pass `memory_limit` bytes is refused before it is decoded. The error is the
// decoder's text.
std::expected<codec::Rgba, std::string> exported_image_pixels(const create::ExportedImage& file,
                                                              std::uint64_t memory_limit);

}  // namespace folionix::engine
