#pragma once

#include <cstdint>

namespace folionix::cos {

// A table subsection header may announce at most this many entries.
inline constexpr std::int64_t kMaxXrefSubsectionCount = 10'000'000;
// Object numbers end below 2^32: a subsection or /Index pair may reach up to this end.
inline constexpr std::int64_t kXrefNumberEnd = 4'294'967'296;
// Sections kept for reading on demand list at most this many entries in all...
inline constexpr std::uint64_t kMaxOnDemandXrefEntries = 2'000'000;
// ...and a kept cross-reference stream decodes to at most this many bytes.
inline constexpr std::uint64_t kMaxOnDemandXrefStreamBytes = 64ull << 20;
// A cross-reference stream is decoded to at most this many rows.
inline constexpr std::uint64_t kMaxXrefStreamRows = 8'388'607;

}  // namespace folionix::cos
