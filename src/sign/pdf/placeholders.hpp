#pragma once

#include <cstddef>
#include <cstdint>

#include "sign/bytes.hpp"
#include "sign/error.hpp"

namespace folionix::sign::pdf {

// The four numbers a new signature's /ByteRange is written with, so that its place can be found
// in the written file and patched to the same width.
inline constexpr std::int64_t kByteRangePlaceholder[4] = {0, 1111111111, 2222222222, 3333333333};

// Where the placeholders lie in a written file.
struct Placeholders {
    std::size_t byte_range = 0;      // the start of the four numbers
    std::size_t contents_start = 0;  // the "<" of /Contents
    std::size_t contents_end = 0;    // just after its ">"
};

// Finds the one /ByteRange placeholder, and the /Contents placeholder of `reserved` zero bytes
// inside the same object.
Result<Placeholders> find_placeholders(ByteView file, std::size_t reserved);

// Writes the real byte range over the placeholder's numbers, padded with spaces to their width.
Result<void> patch_byte_range(Bytes& file, const Placeholders& found);

}  // namespace folionix::sign::pdf
