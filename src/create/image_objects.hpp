#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "create/prepared_image.hpp"

namespace folionix::create {

// Profiles already stored by one conversion, so that pictures with the same profile share it.
using IccCache = std::vector<std::pair<std::vector<std::uint8_t>, std::uint32_t>>;

// Stores the picture as an image XObject (its ICC stream and soft mask first, when it has them)
// and returns the image's object number. A profile that does not fit the picture's colours is
// dropped without a word.
std::uint32_t add_image_object(cos::Document& document, PreparedImage image, IccCache& cache);

}  // namespace folionix::create
