#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"
#include "cos/xref_entry.hpp"

namespace folionix::cos {

struct XrefSectionRead;

// A run of consecutive object numbers whose entries lie at equal distances: the entry of number
// n begins at data_offset + (n - first) * stride. For a classic table the offset is into the
// file, for a cross-reference stream into the stream's decoded data.
struct XrefSubsection {
    std::uint64_t data_offset = 0;
    std::uint64_t stride = 1;
    std::uint32_t first = 0;
    std::uint32_t count = 1;

    bool operator==(const XrefSubsection&) const = default;
};

// One cross-reference section (classic table or cross-reference stream) kept as the file has it,
// so that opening a well-formed file parses no entry: an entry is read only when asked for.
struct XrefSection {
    // Ascending by first, none overlapping, none empty.
    std::vector<XrefSubsection> subsections;
    // The decoded data of a cross-reference stream; null for a classic table, whose entries are
    // read from the file's bytes.
    SharedBuffer data;
    // The field widths of a stream's rows (each 0 to 8); unused for a classic table.
    std::array<std::uint8_t, 3> widths{};
    // Entries listed (for a stream, only the rows that its data holds).
    std::uint64_t entry_count = 0;
    std::uint32_t max_number = 0;
    bool has_entries = false;
    // The reader moved a subsection's first number from 1 to 0.
    bool renumbered = false;

    bool is_stream() const { return data != nullptr; }
    std::uint64_t row_width() const { return std::uint64_t{widths[0]} + widths[1] + widths[2]; }

    // The entry that the section lists for the number, or none when it lists none or the entry
    // cannot be read. `file` is the document's whole file; only a classic table reads it.
    std::optional<XrefEntry> lookup(std::uint32_t number, ByteView file) const;
    // Appends every number that the section lists, subsection by subsection, each ascending.
    void numbers(std::vector<std::uint32_t>& out) const;

    // Reads the section at `offset` of the file for reading on demand. None (declined, not an
    // error) when the section is too untidy or too large for that: the caller then reads it with
    // `parse_xref_section`. `decode_limit` bounds the decoding of a cross-reference stream.
    static Result<std::optional<XrefSectionRead>> read(ByteView file, std::uint64_t decode_limit,
                                                       std::uint64_t offset);
};

struct XrefSectionRead {
    XrefSection section;
    Dictionary trailer;
    bool is_stream = false;
};

}  // namespace folionix::cos
