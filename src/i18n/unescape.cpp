#include "i18n/unescape.hpp"

#include <fmt/format.h>

namespace folionix::i18n {
namespace {

// The bytes of the UTF-8 character starting at `at`, so a message never splits a character.
std::string_view character_at(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t len = 1;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
    }
    std::size_t end = at + 1;
    while (end < text.size() && end < at + len &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return text.substr(at, end - at);
}

}  // namespace

std::expected<std::string, std::string> unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out.push_back(field[i]);
            continue;
        }
        if (i + 1 == field.size()) {
            return std::unexpected(
                std::string("trailing backslash; use \\\\ for a literal backslash"));
        }
        switch (field[i + 1]) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '\\':
                out.push_back('\\');
                break;
            default:
                return std::unexpected(fmt::format("unknown escape \\{}; use \\n, \\t or \\\\",
                                                   character_at(field, i + 1)));
        }
        ++i;
    }
    return out;
}

}  // namespace folionix::i18n
