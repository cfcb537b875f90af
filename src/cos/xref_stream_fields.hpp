#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/object.hpp"
#include "cos/xref_entry.hpp"

namespace folionix::cos {

// The three field widths of a row, in bytes, as /W gives them: one per element, an Integer or a
// whole finite Real, clamped to 0..8; any other element gives 0.
std::vector<std::uint8_t> read_xref_widths(std::span<const Object> elements);

// The numbers of /Index in order: Integers and whole finite Reals (saturated); other elements are
// skipped, so that the rest pair up as (first number, count) as if they were not there.
std::vector<std::int64_t> read_xref_index(std::span<const Object> elements);

// One row of a cross-reference stream: type (1 when its field is absent), field two, field three.
struct XrefRow {
    std::uint64_t type = 1;
    std::uint64_t two = 0;
    std::uint64_t three = 0;
};

// Reads a row of `widths` at `row`, which must hold at least the row's width in bytes.
XrefRow read_xref_row(const std::uint8_t* row, const std::array<std::uint8_t, 3>& widths);

// The entry a row gives: type 0 Free, type 1 InUse, type 2 Compressed, with generations clamped
// to 65535 and stream numbers and indexes to 4294967295. None for type 1 at offset 0 and for
// unknown types.
std::optional<XrefEntry> xref_row_entry(const XrefRow& row);

}  // namespace folionix::cos
