#pragma once

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Embedded CMaps are decoded up to this size, and a /UseCMap chain followed this far.
inline constexpr std::uint64_t kCmapDecodeLimit = 0x800000;
inline constexpr int kMaxCmapChain = 8;

// Whether a font writes vertically, from its dictionary alone: only a Type0 font can, through
// its /Encoding CMap (a predefined name, an embedded CMap, or a chain of them). The chain comes
// from the document, so it is walked with a cycle check and depth and size limits.
Result<bool> font_is_vertical(const cos::Document& document, const cos::Dictionary& font);

}  // namespace folionix::edit
