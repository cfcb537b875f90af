/*
 * Reads PDF objects from a byte range by recursive descent. parse_object picks a reader by the
 * first byte, and arrays and dictionaries call it again one level deeper. All methods share the
 * cursor `position`, which must not pass `end`, and the counts of objects and token bytes;
 * budget_exceeded is set when one of those limits is passed, so that this can be told from
 * malformed input. After a failed parse_object the cursor may stand inside the object.
 */
#include "tolvo/print/parser.hpp"

#include <limits>
#include <unordered_map>

namespace folionix::tolvo_print {

bool is_pdf_white_space(std::uint8_t byte) {
    return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

bool is_pdf_delimiter(std::uint8_t byte) {
    return std::string_view("%()/<>[]{}").find(static_cast<char>(byte)) != std::string_view::npos;
}

namespace {

// Whatever is left over counts, control bytes and bytes from 0x80 up included.
bool is_regular(std::uint8_t byte) {
    return !is_pdf_white_space(byte) && !is_pdf_delimiter(byte);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint64_t> decimal(std::string_view text) {
    if (!all_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the value can't wrap: 1844674407370955161 followed by 5 is
        // the largest 64-bit value and passes, followed by 6 it is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

// False only when a comment runs to the end. White space up to the end gives true, so callers test
// `position` as well.
bool Parser::skip_space() {
    while (position < end) {
        const std::uint8_t byte = bytes[position];
        if (is_pdf_white_space(byte)) {
            ++position;
        } else if (byte == '%') {
            // The line break itself is left for the outer loop, which skips it as white space.
            while (position < end && bytes[position] != '\n' && bytes[position] != '\r')
                ++position;
            if (position >= end)
                return false;
        } else {
            break;
        }
    }
    return true;
}

// The view is into `bytes`, not a copy, and is empty when the cursor stands on a delimiter, on
// white space or at the end.
std::string_view Parser::take_regular() {
    const std::uint64_t start = position;
    while (position < end && is_regular(bytes[position]))
        ++position;
    return {reinterpret_cast<const char*>(bytes.data()) + start, position - start};
}

// Called before a token is copied, so an oversized one costs no memory. Reaching the limit exactly
// is allowed; the count isn't lowered after going over, so later charges fail too.
bool Parser::charge_tokens(std::uint64_t length) {
    if (token_bytes > std::numeric_limits<std::uint64_t>::max() - length)
        return false;
    token_bytes += length;
    if (token_bytes > token_byte_limit) {
        budget_exceeded = true;
        return false;
    }
    return true;
}

std::optional<std::uint64_t> Parser::read_unsigned() {
    skip_space();
    const std::uint64_t start = position;
    auto value = decimal(take_regular());
    // The cursor goes back to the start of the token, but the white space before it stays skipped.
    if (!value)
        position = start;
    return value;
}

bool Parser::expect_keyword(std::string_view word) {
    skip_space();
    if (end - position < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (bytes[position + i] != static_cast<std::uint8_t>(word[i]))
            return false;
    const std::uint64_t after = position + word.size();
    // The word must end here: "R]" is the keyword R, "Rx" is not.
    if (after < end && is_regular(bytes[after]))
        return false;
    position = after;
    return true;
}

std::optional<Object> Parser::parse_object(std::uint64_t depth) {
    if (objects_parsed == std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    // Every call counts, nested objects and failed attempts included; a limit of 100 lets 100
    // calls through.
    if (objects_parsed++ >= object_limit) {
        budget_exceeded = true;
        return std::nullopt;
    }
    // Bounds the recursion, and with it the stack that deeply nested arrays and dictionaries can
    // use.
    if (depth > kMaxObjectDepth)
        return std::nullopt;
    if (!skip_space() || position >= end)
        return std::nullopt;
    const std::uint8_t byte = bytes[position];
    switch (byte) {
        case '(':
            if (auto s = parse_literal_string())
                return Object(std::move(*s));
            return std::nullopt;
        case '<':
            // Tested before the hex string, which starts with the same byte. The dictionary reader
            // starts after its "<<", while the string readers start on their delimiter because the
            // token keeps it.
            if (position + 1 < end && bytes[position + 1] == '<') {
                position += 2;
                if (auto d = parse_dictionary(depth))
                    return Object(std::move(*d));
                return std::nullopt;
            }
            if (auto s = parse_hex_string())
                return Object(std::move(*s));
            return std::nullopt;
        case '/':
            ++position;
            if (auto n = parse_name())
                return Object(Name{std::move(*n)});
            return std::nullopt;
        case '[': {
            ++position;
            Array array;
            while (true) {
                if (!skip_space() || position >= end)
                    return std::nullopt;
                // Looked for before each element, so an empty array and space before the bracket
                // both work.
                if (bytes[position] == ']') {
                    ++position;
                    return Object(std::move(array));
                }
                auto element = parse_object(depth + 1);
                if (!element)
                    return std::nullopt;
                array.push_back(std::move(*element));
            }
        }
        default:
            break;
    }
    if (byte == '+' || byte == '-' || byte == '.' || (byte >= '0' && byte <= '9'))
        return number_or_reference();
    // A stray delimiter such as ')' gives an empty word, which matches nothing below.
    const std::string_view word = take_regular();
    if (word == "true")
        return Object(true);
    if (word == "false")
        return Object(false);
    if (word == "null")
        return Object();
    return std::nullopt;
}

// Reads ahead to tell "12 0 R" from plain numbers. In "[12 0 5]" the 0 is read as a generation, no
// R follows, and the cursor returns to just after 12, so that 0 and 5 become elements of their
// own.
std::optional<Object> Parser::number_or_reference() {
    const std::string_view token = take_regular();
    if (token.empty() || token.find_first_not_of("+-.0123456789") != std::string_view::npos ||
        token.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    const std::uint64_t after = position;
    // decimal() refuses signs and points, so "+12" can't start a reference; nor can a number
    // beyond 32 bits.
    if (const auto number = decimal(token); number && *number <= 0xFFFFFFFFu) {
        const auto generation = read_unsigned();
        if (generation && *generation < 65536 && expect_keyword("R"))
            return Object(Reference{static_cast<std::uint32_t>(*number),
                                    static_cast<std::uint16_t>(*generation)});
        position = after;
    }
    if (!charge_tokens(token.size()))
        return std::nullopt;
    // Only the characters were checked, so a token like "1-2" is kept as a Number, and as_integer
    // and as_real give nothing for it.
    return Object(Number{std::string(token)});
}

std::optional<Dictionary> Parser::parse_dictionary(std::uint64_t depth) {
    Dictionary dict;
    // Maps each key to the index of its latest entry.
    std::unordered_map<std::string, std::size_t> seen;
    while (true) {
        skip_space();
        if (end - position >= 2 && bytes[position] == '>' && bytes[position + 1] == '>') {
            position += 2;
            if (seen.size() != dict.entries().size()) {
                // Later duplicates replaced earlier entries: drop the emptied places.
                std::vector<Entry> kept;
                kept.reserve(seen.size());
                // In "/A 1 /B 2 /A 3" `seen` has A at 2 and B at 1, so entry 0 is dropped and B 2,
                // A 3 remain: a repeated key keeps its last value and its last place.
                for (std::size_t i = 0; i < dict.entries().size(); ++i)
                    if (seen.at(dict.entries()[i].key) == i)
                        kept.push_back(std::move(dict.entries()[i]));
                dict.entries() = std::move(kept);
            }
            return dict;
        }
        if (position >= end || bytes[position] != '/')
            return std::nullopt;
        ++position;
        auto key = parse_name();
        if (!key)
            return std::nullopt;
        auto value = parse_object(depth + 1);
        if (!value)
            return std::nullopt;
        // Must come before the append: the size is still the new entry's index, and the key is
        // moved away by the next line.
        seen[*key] = dict.entries().size();
        dict.append(std::move(*key), std::move(*value));
    }
}

// Starts after the slash. A slash with nothing regular behind it gives an empty name, not a
// failure.
std::optional<std::string> Parser::parse_name() {
    const std::string_view token = take_regular();
    if (!charge_tokens(token.size()))
        return std::nullopt;
    std::string name;
    name.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        // "A#20B" becomes "A B", as 2 * 16 + 0 is 32, a space. A '#' without two hex digits after
        // it is kept as it stands.
        if (token[i] == '#' && i + 2 < token.size() && hex_value(token[i + 1]) >= 0 &&
            hex_value(token[i + 2]) >= 0) {
            name.push_back(
                static_cast<char>(hex_value(token[i + 1]) * 16 + hex_value(token[i + 2])));
            i += 2;
        } else {
            name.push_back(token[i]);
        }
    }
    return name;
}

std::optional<StringToken> Parser::parse_hex_string() {
    std::uint64_t close = position;
    while (close < end && bytes[close] != '>')
        ++close;
    if (close >= end)
        return std::nullopt;
    // Both delimiters count: "<41>" has length 4. What stands between them isn't checked.
    const std::uint64_t length = close + 1 - position;
    if (!charge_tokens(length))
        return std::nullopt;
    StringToken s{std::string(reinterpret_cast<const char*>(bytes.data()) + position, length)};
    position = close + 1;
    return s;
}

std::optional<StringToken> Parser::parse_literal_string() {
    std::uint64_t depth = 0;
    for (std::uint64_t at = position; at < end; ++at) {
        const std::uint8_t byte = bytes[at];
        if (byte == '\\') {
            // Steps over the byte after a backslash, so an escaped parenthesis doesn't change the
            // depth.
            if (++at >= end)
                return std::nullopt;
        } else if (byte == '(') {
            ++depth;
        } else if (byte == ')') {
            // The opening parenthesis has already made the depth 1, so a ')' at depth 1 closes the
            // string. In "(a(b)c)" the first ')' comes at depth 2 and only lowers it.
            if (depth < 2) {
                const std::uint64_t length = at + 1 - position;
                if (!charge_tokens(length))
                    return std::nullopt;
                StringToken s{
                    std::string(reinterpret_cast<const char*>(bytes.data()) + position, length)};
                position = at + 1;
                return s;
            }
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::tolvo_print
