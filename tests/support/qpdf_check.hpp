#pragma once

#include <cstdint>
#include <span>

namespace folionix::testing {

// Whether `qpdf --check` finds these file bytes sound (warnings allowed).
bool qpdf_accepts_bytes(std::span<const std::uint8_t> bytes);

}  // namespace folionix::testing
