/*
 * Answers questions about a section kept in its original form, without building a map. A lookup
 * finds the subsection by binary search, works out the entry's byte position and decodes just that
 * row or line. Positions count within the section's own decoded data for a stream, and within the
 * file for a table, which is why lookups need the file's bytes. `subsections` must ascend by first
 * number.
 */
#include "cos/xref_section.hpp"

#include <algorithm>
#include <string_view>

#include "cos/lexer.hpp"
#include "cos/xref_plain_entry.hpp"
#include "cos/xref_stream_fields.hpp"
#include "cos/xref_tokens.hpp"

namespace folionix::cos {
namespace {

// A row that is cut off by the end of the data gives no entry; `numbers` leaves out such rows by
// the same measure.
std::optional<XrefEntry> read_stream_row(const XrefSection& section, std::uint64_t position) {
    const ByteView data = section.data->bytes();
    std::uint64_t row_end = 0;
    if (__builtin_add_overflow(position, section.row_width(), &row_end) || row_end > data.size()) {
        return std::nullopt;
    }
    return xref_row_entry(read_xref_row(data.data() + position, section.widths));
}

std::optional<XrefEntry> read_table_line(ByteView file, std::uint64_t position) {
    // A large file's rewrite looks up every object twice.
    if (const auto plain = read_plain_xref_entry(file, position)) {
        // Five digits reach 99999, more than 16 bits hold. Clamping turns 65536 into 65535, where
        // the cast alone would make it 0.
        const auto generation = static_cast<std::uint16_t>(std::min(plain->generation, 65535u));
        if (plain->free) {
            return XrefEntry::free(generation);
        }
        return plain->offset == 0 ? std::nullopt
                                  : std::optional(XrefEntry::in_use(plain->offset, generation));
    }
    parser::Lexer lexer(file, position);
    lexer.skip_whitespace();
    const ByteView first = lexer.read_token();
    lexer.skip_whitespace();
    const ByteView second = lexer.read_token();
    lexer.skip_whitespace();
    const std::string_view type = as_text(lexer.read_token());
    if (type != "f" && type != "n") {
        return std::nullopt;
    }
    // The offset token of a free entry is not examined, so a malformed one does no harm.
    if (type == "f") {
        auto generation = read_xref_generation(second);
        return generation ? std::optional(XrefEntry::free(*generation)) : std::nullopt;
    }
    auto offset = parse_xref_decimal(first, UINT64_MAX);
    if (!offset || *offset == 0) {
        return std::nullopt;
    }
    auto generation = read_xref_generation(second);
    return generation ? std::optional(XrefEntry::in_use(*offset, *generation)) : std::nullopt;
}

}  // namespace

std::optional<XrefEntry> XrefSection::lookup(std::uint32_t number, ByteView file) const {
    // Finds the first subsection that begins after `number`; the one before it is the sole
    // candidate. With subsections 0 to 2 and 10 to 11, number 5 leads to the first and fails the
    // range test below.
    auto after = std::ranges::upper_bound(subsections, number, {}, &XrefSubsection::first);
    if (after == subsections.begin()) {
        return std::nullopt;
    }
    const XrefSubsection& sub = *(after - 1);
    // Added in 64 bits because a subsection may end at 2^32, which would wrap to 0 in 32.
    if (std::uint64_t{number} >= std::uint64_t{sub.first} + sub.count) {
        return std::nullopt;
    }
    std::uint64_t position = 0;
    if (__builtin_mul_overflow(std::uint64_t{number - sub.first}, sub.stride, &position) ||
        __builtin_add_overflow(position, sub.data_offset, &position)) {
        return std::nullopt;
    }
    return is_stream() ? read_stream_row(*this, position) : read_table_line(file, position);
}

// Appends without clearing `out`, so a main and a hybrid section can share one list. A number
// listed here may still have no entry on lookup, such as a table line in use at offset 0.
void XrefSection::numbers(std::vector<std::uint32_t>& out) const {
    const std::uint64_t width = row_width();
    const std::uint64_t data_size = is_stream() ? data->size() : 0;
    for (const XrefSubsection& sub : subsections) {
        std::uint64_t listed = sub.count;
        if (is_stream()) {
            // Only the rows that the data really holds.
            const std::uint64_t room =
                sub.data_offset > data_size ? 0 : data_size - sub.data_offset;
            // Counts the row starts that leave space for a full row: room 23, width 5 and stride 5
            // give 18 / 5 + 1 = 4. Testing `room < width` first keeps the subtraction from
            // wrapping, and a stride of 0, where all numbers share one row, must not reach the
            // division.
            const std::uint64_t rows = room < width      ? 0
                                       : sub.stride == 0 ? listed
                                                         : (room - width) / sub.stride + 1;
            listed = std::min(listed, rows);
        }
        for (std::uint64_t k = 0; k < listed; ++k) {
            out.push_back(static_cast<std::uint32_t>(sub.first + k));
        }
    }
}

}  // namespace folionix::cos
