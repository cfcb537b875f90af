#include "content/inline_image.hpp"

#include <cstring>

#include "content/inline_image_length.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"

namespace folionix::content {
namespace {

using cos::parser::is_delimiter;
using cos::parser::is_whitespace;

bool is_ei_at(cos::ByteView bytes, std::uint64_t at) {
    if (at + 2 > bytes.size() || bytes[at] != 'E' || bytes[at + 1] != 'I') {
        return false;
    }
    return at + 2 == bytes.size() || is_whitespace(bytes[at + 2]) || is_delimiter(bytes[at + 2]);
}

// The data of an image whose length is known, when the bytes after it confirm the length:
// one white-space byte, any further white space, then EI.
std::optional<InlineImageEnd> confirm_length(cos::ByteView bytes, std::uint64_t data_start,
                                             std::uint64_t length) {
    std::uint64_t data_end = 0;
    if (__builtin_add_overflow(data_start, length, &data_end) || data_end >= bytes.size() ||
        !is_whitespace(bytes[data_end])) {
        return std::nullopt;
    }
    cos::parser::Lexer lexer(bytes, data_end);
    lexer.skip_whitespace_only();
    if (!is_ei_at(bytes, lexer.position())) {
        return std::nullopt;
    }
    return InlineImageEnd{data_end, lexer.position() + 2};
}

InlineImageEnd search_end(cos::ByteView bytes, std::uint64_t data_start) {
    if (const auto end = find_inline_image_end(bytes, data_start)) {
        return *end;
    }
    return InlineImageEnd{bytes.size(), bytes.size()};
}

}  // namespace

std::optional<InlineImageEnd> find_inline_image_end(cos::ByteView bytes, std::uint64_t data_start) {
    if (data_start >= bytes.size()) {
        return std::nullopt;
    }
    if (is_ei_at(bytes, data_start)) {
        return InlineImageEnd{data_start, data_start + 2};
    }
    const std::uint8_t* base = bytes.data();
    std::uint64_t at = data_start + 1;
    while (at + 2 <= bytes.size()) {
        const void* hit = std::memchr(base + at, 'E', bytes.size() - at);
        if (!hit) {
            break;
        }
        at = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - base);
        if (is_whitespace(bytes[at - 1]) && is_ei_at(bytes, at)) {
            return InlineImageEnd{at - 1, at + 2};
        }
        ++at;
    }
    return std::nullopt;
}

InlineImageParse parse_inline_image(cos::ByteView bytes, std::uint64_t after_bi) {
    cos::parser::Lexer lexer(bytes, after_bi);
    InlineImage image;
    while (true) {
        lexer.skip_whitespace();
        if (lexer.expect_keyword("ID")) {
            break;
        }
        const std::uint64_t before_key = lexer.position();
        auto key = cos::parser::parse_object(lexer, 0);
        const auto name = key ? key->as_name() : std::nullopt;
        auto value = name ? cos::parser::parse_object(lexer, 0) : key;
        if (!name || !value) {
            if (before_key >= bytes.size()) {
                // The bytes ended before ID: keep what was read, with no data.
                return InlineImageParse{std::move(image), bytes.size()};
            }
            return InlineImageParse{std::nullopt, search_end(bytes, before_key).resume};
        }
        image.dict.set(*name, std::move(*value));
    }

    const std::uint64_t data_start = std::min<std::uint64_t>(lexer.position() + 1, bytes.size());
    std::optional<InlineImageEnd> end;
    if (const auto length = inline_image_data_length(image.dict)) {
        end = confirm_length(bytes, data_start, *length);
    }
    if (!end) {
        end = search_end(bytes, data_start);
    }
    image.data.assign(bytes.begin() + data_start, bytes.begin() + end->data_end);
    return InlineImageParse{std::move(image), end->resume};
}

}  // namespace folionix::content
