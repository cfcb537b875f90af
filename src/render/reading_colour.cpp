/*
 * Reads a colour by checking its length and leading '#', then decoding three pairs of hex digits;
 * a value that fails is quoted in escaped form in the error message.
 */
#include "render/reading_colour.hpp"

#include <fmt/format.h>

namespace folionix::render::reading {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value between double quotes, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::expected<ByteColor, std::string> parse_hex_color(std::string_view role,
                                                      std::string_view value) {
    ByteColor colour{};
    // The length is tested before value[0], so an empty value is never indexed.
    bool valid = value.size() == 7 && value[0] == '#';
    for (std::size_t i = 0; valid && i < 3; ++i) {
        const int high = hex_digit(value[1 + 2 * i]);
        const int low = hex_digit(value[2 + 2 * i]);
        valid = high >= 0 && low >= 0;
        // "1a" gives 1 * 16 + 10 = 26. With a bad digit the number is meaningless, but valid is
        // already false and the colour is discarded.
        colour[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (!valid)
        return std::unexpected(
            fmt::format("invalid {} colour {}; expected #rrggbb (six hex digits, e.g. #00ff00)",
                        role, quoted(value)));
    return colour;
}

}  // namespace folionix::render::reading
