#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"
#include "cos/xref_entry.hpp"

namespace folionix::cos {

// Entries by object number, ascending, each number once. Sorted vectors rather than trees: a
// rewrite of a large file lists hundreds of thousands of numbers.
using XrefEntries = std::vector<std::pair<std::uint32_t, XrefEntry>>;

// Appends "xref" and one subsection per run of consecutive numbers, from entries in use or free
// (a table has no form for a compressed one). With the free-list head the line of object 0
// (generation 65535, free) comes first; with neither entries nor head the section is the single
// empty subsection "0 0".
void write_xref_table(Bytes& out, const XrefEntries& entries, bool free_list_head);

// Appends a cross-reference stream object numbered `number` at base_offset + out.size(), then
// startxref and %%EOF. `entries` gains the stream's own entry and, when the trailer has no /Prev,
// the free head of object 0. The trailer's entries are carried into the stream's dictionary.
void write_xref_stream(Bytes& out, std::uint64_t base_offset, const Dictionary& trailer,
                       XrefEntries& entries, std::uint32_t number);

// LF, "startxref", LF, the offset, LF, "%%EOF", LF.
void write_file_end(Bytes& out, std::uint64_t xref_offset);

}  // namespace folionix::cos
