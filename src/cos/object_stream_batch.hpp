#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/xref_writer.hpp"

namespace folionix::cos {

// Bounds of an object stream the rewrite fills: 100 members, and 8 MiB of serialised members
// unless a single member is larger.
inline constexpr std::uint32_t kObjectStreamMaxMembers = 100;
inline constexpr std::uint64_t kObjectStreamMaxBytes = 8ull << 20;

// The entries of a new file by object number. The rewrite numbers densely from 1, so a vector
// indexed by number holds them without a search.
class RewriteEntries {
  public:
    void set(std::uint32_t number, XrefEntry entry);
    // Every set entry, ascending by number.
    StreamEntries sorted() const;

  private:
    std::vector<std::optional<XrefEntry>> by_number_;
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
