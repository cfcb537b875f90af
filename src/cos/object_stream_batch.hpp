#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/xref_writer.hpp"

namespace folionix::cos {

// Bounds of an object stream the rewrite fills: 100 members, and 8 MiB of serialised members
// unless a single member is larger.
inline constexpr std::uint32_t kObjectStreamMaxMembers = 100;
inline constexpr std::uint64_t kObjectStreamMaxBytes = 8ull << 20;

// The entries of a new file, in the order they are set. The rewrite sets most in ascending
// order of number, so they are kept as the list the writers take and sorted only when some came
// out of order: at the end, when the whole output is held, a copy of hundreds of thousands of
// entries would be the rewrite's peak of memory.
class RewriteEntries {
  public:
    void set(std::uint32_t number, XrefEntry entry);
    // Every number set, ascending, with the last entry set for it; leaves nothing behind.
    XrefEntries sorted() &&;

  private:
    XrefEntries items_;
    bool ascending_ = true;
};

// The object stream being filled: its header ("number offset " per member), the members'
// serialised forms each followed by LF, and how many members it holds.
struct ObjectStreamBatch {
    std::string header;
    Bytes data;
    std::uint32_t count = 0;

    // Writes the batch as object stream `next_number` (encrypted as a whole stream when the
    // document is written with a handler), records its entry and advances the number; an empty
    // batch writes nothing.
    Result<void> flush(std::uint32_t& next_number, const ForkedDocument& fork,
                       RewriteEntries& entries, Bytes& out);
};

}  // namespace folionix::cos
