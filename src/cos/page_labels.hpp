#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace folionix::cos::page_labels {

// No numeral is ever longer than this, whatever limit the caller passes.
inline constexpr std::uint64_t kMaxNumeralBytes = 1024;

// Lower-case roman numeral (0 gives the empty text, 4000 gives mmmm), or none when it would be
// longer than `limit` bytes; a numeral is never shortened.
std::optional<std::string> roman_numeral(std::uint64_t number, std::uint64_t limit);

// Lower-case alphabetic label: 1 to 26 give a to z, 27 gives aa, 53 gives aaa (0 gives a), or
// none when it would be longer than `limit` bytes.
std::optional<std::string> letters(std::uint64_t number, std::uint64_t limit);

}  // namespace folionix::cos::page_labels
