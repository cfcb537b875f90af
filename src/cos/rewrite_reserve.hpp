#pragma once

#include <cstdint>

#include "cos/document.hpp"

namespace folionix::cos {

// Room a full rewrite of the document reserves for its output: the file's own bytes, the data of
// the streams made or replaced in memory, and an allowance per changed object for its dictionary,
// its frame and its cross-reference entry. Falling short costs a second buffer twice the size
// while the first is copied into it, so the estimate errs on the generous side.
std::uint64_t full_rewrite_reserve(const Document& doc);

}  // namespace folionix::cos
