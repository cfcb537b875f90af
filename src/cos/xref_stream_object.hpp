#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cos/error.hpp"
#include "cos/object.hpp"

namespace folionix::cos {

// A cross-reference stream read from the file and checked, not yet decoded.
struct XrefStreamObject {
    Stream stream;  // its raw data copied into a buffer of its own
    std::array<std::uint8_t, 3> widths{};
    std::vector<std::int64_t> index;  // (first, count) pairs; an unpaired last value is dropped

    std::uint64_t row_width() const { return std::uint64_t{widths[0]} + widths[1] + widths[2]; }
};

// Reads the indirect object at `offset` and checks that it is a usable cross-reference stream:
// /Type /XRef, a /W of three widths that are not all 0. /Length is never followed while the
// index is being built, so the parser finds the end of the data by itself.
Result<XrefStreamObject> read_xref_stream_object(ByteView file, std::uint64_t offset);

// Whether an /Index pair stays within the object numbers.
bool xref_pair_in_range(std::int64_t first, std::int64_t count);

}  // namespace folionix::cos
