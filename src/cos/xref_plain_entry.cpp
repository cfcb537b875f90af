#include "cos/xref_plain_entry.hpp"

#include <bit>
#include <cstring>

#include "cos/lexer.hpp"

namespace folionix::cos {
namespace {

std::uint64_t load_word(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = std::byteswap(word);
    }
    return word;  // p[0] in the lowest byte
}

constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
constexpr std::uint64_t kZeros = 0x3030303030303030;

// All eight bytes are ASCII digits: each lies in 0x30..0x3F, and adding 6 keeps it there.
constexpr bool eight_digits(std::uint64_t word) {
    return (((word & kHighNibbles) ^ kZeros) |
            (((word + 0x0606060606060606) & kHighNibbles) ^ kZeros)) == 0;
}

// The value of eight ASCII digits, the first in the lowest byte.
constexpr std::uint32_t eight_digits_value(std::uint64_t word) {
    word -= kZeros;
    word = word * 10 + (word >> 8);
    word = ((word & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
            ((word >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >>
           32;
    return static_cast<std::uint32_t>(word);
}

constexpr std::uint64_t byte_at(std::uint64_t word, int index) {
    return (word >> (8 * index)) & 0xFF;
}

}  // namespace

namespace {

// The usual entry's syntax at `p` (at least kPlainEntryLength + 1 bytes): ten offset digits, a
// space, five generation digits, a space, n or f, then white space. Inlined into the run's loop,
// which checks a large table's every line.
[[gnu::always_inline]] inline bool plain_entry_at(const std::uint8_t* p) {
    const std::uint64_t head = load_word(p);        // offset digits 1-8
    const std::uint64_t middle = load_word(p + 8);  // offset digits 9-10, space, generation
    const std::uint8_t type = p[17];
    // The space at byte 2 of the middle word stands in for a digit while the rest is checked.
    const std::uint64_t middle_digits = (middle & ~(0xFFull << 16)) | (0x30ull << 16);
    return eight_digits(head) && eight_digits(middle_digits) && byte_at(middle, 2) == ' ' &&
           p[16] == ' ' && (type == 'n' || type == 'f') && parser::is_whitespace(p[18]);
}

}  // namespace

std::optional<PlainXrefEntry> read_plain_xref_entry(ByteView bytes, std::uint64_t at) {
    if (at > bytes.size() || bytes.size() - at < kPlainEntryLength + 1) {
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + at;
    if (!plain_entry_at(p)) {
        return std::nullopt;
    }
    const std::uint64_t head = load_word(p);
    const std::uint64_t middle = load_word(p + 8);
    PlainXrefEntry entry;
    // The five generation digits, behind three zeros standing in for the offset's last digits
    // and the space, read as eight digits at once.
    entry.generation = eight_digits_value((middle & ~0xFFFFFFull) | 0x303030ull);
    entry.free = plain_line_free(p);
    entry.offset = entry.free ? 0
                              : std::uint64_t{eight_digits_value(head)} * 100 +
                                    (byte_at(middle, 0) - '0') * 10 + (byte_at(middle, 1) - '0');
    return entry;
}

std::uint32_t plain_line_run(ByteView bytes, std::uint64_t at, std::uint32_t most) {
    std::uint32_t lines = 0;
    // The byte after the line break is looked at too.
    while (lines < most && at <= bytes.size() && bytes.size() - at > kPlainLineLength) {
        const std::uint8_t* p = bytes.data() + at;
        if (!plain_entry_at(p) || !parser::is_whitespace(p[19]) || parser::is_whitespace(p[20]) ||
            p[20] == '%') {
            break;
        }
        ++lines;
        at += kPlainLineLength;
    }
    return lines;
}

bool plain_line_zero_offset(const std::uint8_t* line) {
    return load_word(line) == kZeros && line[8] == '0' && line[9] == '0';
}

}  // namespace folionix::cos
