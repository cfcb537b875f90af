/*
 * Moves a position through a byte slice by byte class, passing white space, comments, tokens and
 * keywords. The position is clamped when set and the loops stop at the end, so it never exceeds
 * the slice's size. Code that subtracts it from the size, here and in peek, relies on that.
 */
#include "cos/lexer.hpp"

#include <algorithm>
#include <cstring>

namespace folionix::cos::parser {

Lexer::Lexer(ByteView bytes, std::uint64_t position) : bytes_(bytes) {
    set_position(position);
}

void Lexer::set_position(std::uint64_t position) {
    position_ = std::min<std::uint64_t>(position, bytes_.size());
}

void Lexer::skip_whitespace() {
    const std::uint64_t n = bytes_.size();
    while (position_ < n) {
        const std::uint8_t b = bytes_[position_];
        if (is_whitespace(b)) {
            ++position_;
        } else if (b == '%') {
            // The line break that ends the comment is passed as white space next round.
            while (position_ < n && bytes_[position_] != '\n' && bytes_[position_] != '\r') {
                ++position_;
            }
        } else {
            break;
        }
    }
}

void Lexer::skip_whitespace_only() {
    while (position_ < bytes_.size() && is_whitespace(bytes_[position_])) {
        ++position_;
    }
}

ByteView Lexer::read_token() {
    const std::uint64_t begin = position_;
    while (position_ < bytes_.size() && is_regular(bytes_[position_])) {
        ++position_;
    }
    return bytes_.subspan(begin, position_ - begin);
}

bool Lexer::expect_keyword(std::string_view keyword) {
    skip_whitespace();
    const std::uint64_t left = bytes_.size() - position_;
    // The size is compared first so that memcmp never reads past the slice.
    if (left < keyword.size() ||
        std::memcmp(bytes_.data() + position_, keyword.data(), keyword.size()) != 0) {
        return false;
    }
    // The keyword must be a whole token: "obj<<" matches "obj", but "object" does not, and the
    // position then stays at its first letter.
    if (left > keyword.size() && is_regular(bytes_[position_ + keyword.size()])) {
        return false;
    }
    position_ += keyword.size();
    return true;
}

}  // namespace folionix::cos::parser
