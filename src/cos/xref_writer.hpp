#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"
#include "cos/xref_entry.hpp"

namespace folionix::cos {

// One line of a classic cross-reference table as the savers build it.
struct TableEntry {
    std::uint64_t offset = 0;  // 0 for a free entry
    std::uint16_t generation = 0;
    bool in_use = false;

    bool operator==(const TableEntry&) const = default;
};

// Entries by object number, ascending, each number once. Sorted vectors rather than trees: a
// rewrite of a large file lists hundreds of thousands of numbers.
using TableEntries = std::vector<std::pair<std::uint32_t, TableEntry>>;
using StreamEntries = std::vector<std::pair<std::uint32_t, XrefEntry>>;

// Appends "xref" and one subsection per run of consecutive numbers. With the free-list head the
// line of object 0 (generation 65535, free) comes first; with neither entries nor head the
// section is the single empty subsection "0 0".
void write_xref_table(Bytes& out, const TableEntries& entries, bool free_list_head);

// Appends a cross-reference stream object numbered `number` at base_offset + out.size(), then
// startxref and %%EOF. `entries` gains the stream's own entry and, when the trailer has no /Prev,
// the free head of object 0. The trailer's entries are carried into the stream's dictionary.
void write_xref_stream(Bytes& out, std::uint64_t base_offset, const Dictionary& trailer,
                       StreamEntries& entries, std::uint32_t number);

// LF, "startxref", LF, the offset, LF, "%%EOF", LF.
void write_file_end(Bytes& out, std::uint64_t xref_offset);

}  // namespace folionix::cos
