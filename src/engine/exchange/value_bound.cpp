// The refusal of a file whose value is past kMaxDataValueBytes, decided by a scan of the file's
// own bytes before any reader copies, decodes or parses it: each reader's copies are a few times
// the file's size, which for a file of hundreds of megabytes is gigabytes spent on a refusal.
#include <algorithm>
#include <array>

#include "cos/lexer.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/field_data.hpp"
#include "xml/text_length.hpp"

namespace folionix::engine::exchange {
namespace {

// The bytes a PDF string decodes to: how many, and the first three (for the byte-order mark).
struct StringBytes {
    std::size_t count = 0;
    std::array<std::uint8_t, 3> head{};
    void add(std::uint8_t byte) {
        if (count < head.size()) head[count] = byte;
        ++count;
    }
    // The fewest UTF-8 bytes the text of the string can have: UTF-16 gives at least one byte a
    // unit, any other encoding at least one a byte.
    std::size_t text_length() const {
        const bool utf16 = count >= 2 && ((head[0] == 0xFE && head[1] == 0xFF) ||
                                          (head[0] == 0xFF && head[1] == 0xFE));
        if (utf16) return (count - 2) / 2;
        if (count >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return count - 3;
        return count;
    }
};

// The byte that a backslash and `e` stand for in a literal string; an octal escape's further
// digits are read from `pos`. Its value counts: a UTF-16 mark is often written "\376\377".
std::uint8_t escaped_byte(cos::ByteView bytes, std::size_t& pos, std::uint8_t e) {
    switch (e) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'b': return '\b';
        case 'f': return '\f';
        default: break;
    }
    if (e < '0' || e > '7') return e;
    unsigned value = e - '0';
    for (int more = 0; more < 2 && pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '7';
         ++more)
        value = value * 8 + (bytes[pos++] - '0');
    return static_cast<std::uint8_t>(value);
}

// A literal string from just after its "(": escapes decode to one byte (a line break after a
// backslash to none), a line end to one. Answers where the string ends.
std::size_t literal_string(cos::ByteView bytes, std::size_t pos, StringBytes& out) {
    std::size_t depth = 1;
    while (pos < bytes.size()) {
        const std::uint8_t b = bytes[pos++];
        if (b == '\\') {
            if (pos >= bytes.size()) break;
            const std::uint8_t e = bytes[pos++];
            if (e == '\r' || e == '\n') {
                if (e == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
                continue;
            }
            out.add(escaped_byte(bytes, pos, e));
            continue;
        }
        if (b == '(') ++depth;
        if (b == ')' && --depth == 0) break;
        if (b == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
        out.add(b);
    }
    return pos;
}

// A hexadecimal string from just after its "<", up to its ">".
std::size_t hex_string(cos::ByteView bytes, std::size_t pos, StringBytes& out) {
    int high = -1;
    for (; pos < bytes.size() && bytes[pos] != '>'; ++pos) {
        const int digit = cos::parser::hex_digit_value(bytes[pos]);
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            out.add(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) out.add(static_cast<std::uint8_t>(high * 16));
    return pos + 1;
}

// Whether a string or a name of an FDF file decodes to more than `bound` bytes of text. Stream
// data is passed over: it holds no values, and its bytes are no PDF syntax.
bool fdf_has_text_longer_than(cos::ByteView bytes, std::size_t bound) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::uint8_t b = bytes[pos];
        if (b == '%') {
            pos = text.find_first_of("\r\n", pos);
        } else if (text.substr(pos).starts_with("<<")) {
            pos += 2;
        } else if (b == '(' || b == '<') {
            StringBytes string;
            pos = b == '(' ? literal_string(bytes, pos + 1, string)
                           : hex_string(bytes, pos + 1, string);
            if (string.text_length() > bound) return true;
        } else if (cos::parser::is_regular(b) || b == '/') {
            const std::size_t start = pos;
            pos = b == '/' ? pos + 1 : pos;
            while (pos < bytes.size() && cos::parser::is_regular(bytes[pos])) ++pos;
            const std::string_view word = text.substr(start, pos - start);
            // A name's "#xx" is one byte, and its text is no shorter than its bytes.
            const auto escapes =
                static_cast<std::size_t>(std::count(word.begin(), word.end(), '#'));
            if (b == '/' && word.size() - 1 - std::min(word.size() - 1, 2 * escapes) > bound)
                return true;
            if (word == "stream") {
                const std::size_t end = text.find("endstream", pos);
                pos = end == std::string_view::npos ? end : end + 9;
            }
        } else {
            ++pos;
        }
        if (pos == std::string_view::npos) break;
    }
    return false;
}

}  // namespace

Result<void> check_value_lengths(cos::ByteView bytes, DataKind kind) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool longer = false;
    switch (kind) {
        case DataKind::Fdf: longer = fdf_has_text_longer_than(bytes, kMaxDataValueBytes); break;
        case DataKind::Xfdf:
            // The values are under <fields>: a comment's text or appearance data is no field's
            // value, and a stamp's appearance alone may be megabytes of base64.
            longer = xml::has_text_longer_than(xml_text(bytes), kMaxDataValueBytes, "fields");
            break;
        case DataKind::Xml:
            longer = xml::has_text_longer_than(xml_text(bytes), kMaxDataValueBytes);
            break;
        case DataKind::CommaText:
        case DataKind::TabText:
            longer = longest_text_cell(skip_byte_order_marks(text), kind) > kMaxDataValueBytes;
            break;
    }
    if (longer) return std::unexpected(too_long_value());
    return {};
}

}  // namespace folionix::engine::exchange
