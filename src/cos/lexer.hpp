#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cos/byte_buffer.hpp"

namespace folionix::cos::parser {

// PDF byte classes, looked up in one table: the lexer asks for every byte it passes.
// Vertical tab is deliberately not white space.
namespace byte_class {
inline constexpr std::uint8_t kWhitespace = 1;
inline constexpr std::uint8_t kDelimiter = 2;

inline constexpr auto kTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (const std::uint8_t b : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20})
        table[b] = kWhitespace;
    for (const char b : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'})
        table[static_cast<std::uint8_t>(b)] = kDelimiter;
    return table;
}();
}  // namespace byte_class

constexpr bool is_whitespace(std::uint8_t b) {
    return byte_class::kTable[b] == byte_class::kWhitespace;
}

constexpr bool is_delimiter(std::uint8_t b) {
    return byte_class::kTable[b] == byte_class::kDelimiter;
}

constexpr bool is_regular(std::uint8_t b) {
    return byte_class::kTable[b] == 0;
}

constexpr bool is_digit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// The value of a hexadecimal digit in either case, or -1 (also for -1, the lexer's end).
constexpr int hex_digit_value(int b) {
    if (b >= '0' && b <= '9') {
        return b - '0';
    }
    if (b >= 'a' && b <= 'f') {
        return b - 'a' + 10;
    }
    if (b >= 'A' && b <= 'F') {
        return b - 'A' + 10;
    }
    return -1;
}

// A cursor over bytes that the caller owns. It holds only the slice and the position and never
// allocates, so any number of lexers may read the same file buffer at once. Offsets are positions
// in the slice.
class Lexer {
  public:
    explicit Lexer(ByteView bytes, std::uint64_t position = 0);

    ByteView bytes() const { return bytes_; }
    std::uint64_t position() const { return position_; }
    std::uint64_t end() const { return bytes_.size(); }
    bool at_end() const { return position_ >= bytes_.size(); }
    // Positions beyond the end are taken as the end.
    void set_position(std::uint64_t position);

    // The byte at the position plus `ahead`, or -1 past the end.
    int peek(std::uint64_t ahead = 0) const {
        return ahead < bytes_.size() - position_ ? bytes_[position_ + ahead] : -1;
    }
    void advance(std::uint64_t count = 1) { set_position(position_ + count); }

    // Passes white space and comments (from % up to the next line feed or carriage return).
    void skip_whitespace();
    // Passes white space only; % is an ordinary byte here.
    void skip_whitespace_only();

    // The run of regular bytes at the position (empty at white space, a delimiter or the end).
    // Does not skip white space first.
    ByteView read_token();

    // Skips white space, then passes `keyword` when it stands there followed by white space, a
    // delimiter or the end. On failure the skipped white space stays consumed.
    bool expect_keyword(std::string_view keyword);

  private:
    ByteView bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace folionix::cos::parser
