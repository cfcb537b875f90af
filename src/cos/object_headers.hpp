#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {

// One "N G obj" header in a file.
struct ObjectHeader {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;  // larger generations read as 0
    std::uint64_t offset = 0;
};

// Every object header of a file in one pass, in file order, repeats included. Numbers beyond
// 32 bits are left out.
std::vector<ObjectHeader> scan_object_headers(ByteView file);

// Where the last-resort search for object N looks: every "N " (N in decimal, one space) at the
// start of the file or right after a white-space byte, as (N, offset) in file order. Numbers
// beyond 32 bits are left out.
std::vector<std::pair<std::uint32_t, std::uint64_t>> scan_header_candidates(ByteView file);

// The search's candidates of one file by number, found on first use. It is the last resort when an index
// entry is wrong: searching the file again for every such number made opening damaged files
// take quadratic time. Safe to share between copies of a document and threads.
class HeaderIndex {
public:
    // The offsets where the search for the number parses a header, in file order.
    std::vector<std::uint64_t> offsets_of(const SharedBuffer& file, std::uint32_t number);

private:
    std::mutex mutex_;
    std::weak_ptr<const ByteBuffer> built_for_;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> by_number_;  // sorted
};

}  // namespace folionix::cos
