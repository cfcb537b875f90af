#pragma once

#include <cstdint>
#include <optional>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {

// An entry line of a cross-reference table written the usual way: "oooooooooo ggggg n" (or f),
// then white space. A large file's table has hundreds of thousands of them, so they are read
// at once, without the lexer; any other line takes the reading token by token, which reads a
// usual one the same way.
inline constexpr std::uint64_t kPlainEntryLength = 18;

struct PlainXrefEntry {
    std::uint64_t offset = 0;  // in-use entries only
    std::uint32_t generation = 0;  // as its five digits read, up to 99999
    bool free = false;
    // The five generation digits begin here, after the offset and a space.
    static constexpr std::uint64_t kGenerationStart = 11;
};

// The entry at `at` when it is written the usual way and a byte of white space follows it
// within `bytes`; none otherwise.
std::optional<PlainXrefEntry> read_plain_xref_entry(ByteView bytes, std::uint64_t at);

// A usual entry and its line break of two bytes of white space.
inline constexpr std::uint64_t kPlainLineLength = kPlainEntryLength + 2;

// How many of the lines from `at` on, up to `most`, are usual entries, each with a line break of
// two bytes of white space followed by neither white space nor a comment, so that the next line
// begins right after it: the lines a table's reader may take at once, without the lexer.
std::uint32_t plain_line_run(ByteView bytes, std::uint64_t at, std::uint32_t most);

// Of a line in such a run: whether it is a free entry, and whether its offset is zero.
inline bool plain_line_free(const std::uint8_t* line) { return line[17] == 'f'; }
bool plain_line_zero_offset(const std::uint8_t* line);

}  // namespace folionix::cos
