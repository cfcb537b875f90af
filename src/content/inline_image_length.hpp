#pragma once

#include <cstdint>
#include <optional>

#include "cos/object.hpp"

namespace folionix::content {

// The byte length of an unfiltered inline image's data, computed from its entries. None when the
// image is filtered, its entries conflict or are incomplete, or the size overflows: then only a
// search for EI can tell where the data ends.
std::optional<std::uint64_t> inline_image_data_length(const cos::Dictionary& dict);

}  // namespace folionix::content
