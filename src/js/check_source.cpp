/*
 * Scans a script once, byte by byte, and refuses it when its length, open brackets, run of unary
 * operators or number of question marks passes a limit. check_source starts with
 * check_source_size, then skips strings and comments so that their contents are not counted.
 */
#include "js/check_source.hpp"

#include <fmt/format.h>

namespace folionix::js {
namespace {

std::unexpected<std::string> too_deep() {
    return std::unexpected(std::string("the script is nested too deeply to run safely"));
}

}  // namespace

std::expected<void, std::string> check_source_size(std::string_view source) {
    if (source.size() > kMaxSourceBytes) {
        return std::unexpected(fmt::format("the script is too long ({} KiB; the limit is {} KiB)",
                                           source.size() / 1024, kMaxSourceBytes / 1024));
    }
    return {};
}

std::expected<void, std::string> check_source(std::string_view source) {
    if (auto size = check_source_size(source); !size) return size;
    std::size_t depth = 0;
    std::size_t unary = 0;
    std::size_t conditionals = 0;
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        switch (c) {
            case '\t': case '\n': case '\f': case '\r': case ' ':
                ++i;
                continue;
            // Whitespace and comments leave the run as it is, so "- - -x" counts three before x
            // resets it. Binary signs count too: "a+-b" reaches two.
            case '!': case '+': case '-': case '~':
                if (++unary > kMaxUnaryRun) return too_deep();
                ++i;
                continue;
            case '"': case '\'':
                for (++i; i < n; ++i) {
                    // Skips the escaped character, so the quote in "a\"b" does not end the string.
                    if (source[i] == '\\') {
                        ++i;
                    } else if (source[i] == c || source[i] == '\n') {
                        ++i;
                        break;
                    }
                }
                unary = 0;
                continue;
            case '(': case '[': case '{':
                // The 64th open bracket still passes and the 65th is refused.
                if (++depth > kMaxSourceNesting) return too_deep();
                unary = 0;
                ++i;
                continue;
            case ')': case ']': case '}':
                // The guard keeps a stray closing bracket from wrapping the unsigned depth to a
                // huge value.
                if (depth > 0) --depth;
                unary = 0;
                ++i;
                continue;
            case '/':
                if (i + 1 < n && source[i + 1] == '*') {
                    const std::size_t end = source.find("*/", i + 2);
                    // An unclosed comment swallows the rest, so nothing is left to count.
                    if (end == std::string_view::npos) return {};
                    i = end + 2;
                    continue;
                }
                if (i + 1 < n && source[i + 1] == '/') {
                    const std::size_t end = source.find('\n', i + 2);
                    if (end == std::string_view::npos) return {};
                    i = end;
                    continue;
                }
                unary = 0;
                ++i;
                continue;
            case '?':
                if (++conditionals > kMaxConditionals) return too_deep();
                unary = 0;
                ++i;
                continue;
            default:
                unary = 0;
                ++i;
                continue;
        }
    }
    return {};
}

}  // namespace folionix::js
