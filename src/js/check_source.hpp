#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::js {

inline constexpr std::size_t kMaxSourceBytes = 262144;
inline constexpr std::size_t kMaxSourceNesting = 64;
inline constexpr std::size_t kMaxUnaryRun = 64;
inline constexpr std::size_t kMaxConditionals = 4096;

// Limits checked before any script reaches the engine, whose parser recurses per bracket and
// per unary operator on the script thread's stack. One pass over the bytes; the scan knows
// strings and comments but not template or regular-expression literals.
std::expected<void, std::string> check_source(std::string_view source);
// Only the length limit, which FormCalc sources also keep.
std::expected<void, std::string> check_source_size(std::string_view source);

}  // namespace folionix::js
