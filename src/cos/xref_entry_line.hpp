#pragma once

#include <cstdint>
#include <optional>

#include "cos/byte_buffer.hpp"
#include "cos/lexer.hpp"

namespace folionix::cos::parser {

// One entry line of a classic cross-reference table; each number reports its own success.
struct XrefEntryLine {
    std::optional<std::uint64_t> offset;
    std::optional<std::uint32_t> generation;
    bool free = false;
};

// Reads the three tokens of an entry line (offset, generation, type), white space and comments
// allowed before each; leaves the lexer after the third token.
XrefEntryLine read_xref_entry(Lexer& lexer);

// The first object number to use for a table subsection. Some writers number a subsection from 1
// although it begins with the head of the free list (object 0); this answers 0 for those, judged
// by the first entry and the object header that the second entry points at.
std::uint64_t xref_subsection_start(ByteView bytes, std::uint64_t entry_offset,
                                    std::uint64_t declared_first, std::uint64_t count);

}  // namespace folionix::cos::parser
