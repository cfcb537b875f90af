#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "create/error.hpp"

namespace folionix::create {

// A new document of `count` empty pages of one size: sides of 3 to 14400 points, 1 to 10000
// pages, else "invalid page size or count". It has no Info dictionary.
Result<cos::Document> blank_document(double width, double height, std::uint32_t count);

}  // namespace folionix::create
