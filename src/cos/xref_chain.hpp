#pragma once

#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/error.hpp"
#include "cos/xref_records.hpp"

namespace folionix::cos {

// A chain longer than this is taken to loop.
inline constexpr std::size_t kMaxXrefSections = 10'000;
// What reading on demand keeps over a whole chain before the full parser takes over.
inline constexpr std::uint64_t kMaxOnDemandEntries = 2'000'000;
inline constexpr std::uint64_t kMaxOnDemandStreamBytes = 64ull << 20;

// Walks the file's cross-reference chain (startxref, /Prev, /XRefStm) into one index. A tidy
// chain keeps its sections to read entries on demand; anything untidy is read again entry by
// entry into an ordered map with its anomalies. Warnings are appended in the order they arise.
Result<XrefChain> read_xref_chain(const SharedBuffer& file, std::uint64_t decode_limit,
                                  std::uint64_t header_offset, std::vector<std::string>& warnings);

}  // namespace folionix::cos
