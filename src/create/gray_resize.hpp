#pragma once

#include <cstdint>
#include <optional>

#include "cos/object.hpp"

namespace folionix::create {

// One byte a pixel stretched or shrunk to another size with a linear (triangle) filter whose
// support widens by the reduction when shrinking; nothing when a size is 0 or too large to
// index in `int`.
std::optional<cos::Bytes> resize_gray(const cos::Bytes& gray, std::uint64_t width,
                                      std::uint64_t height, std::uint64_t new_width,
                                      std::uint64_t new_height);

}  // namespace folionix::create
