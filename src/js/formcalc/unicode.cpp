/*
 * Quotes text for messages, converts between character and byte positions, and folds ASCII case.
 * Quoting, counting and offsets step through the text with base::next_utf8, while the case
 * functions work on single bytes, which is enough because every byte of a multi-byte UTF-8
 * sequence lies outside the ASCII letters. Nothing here keeps state between calls.
 */
#include "js/formcalc/unicode.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace folionix::js::formcalc {
namespace {

void append_escaped(std::string& out, char32_t c, char quote) {
    // Only the quote in use is escaped: an apostrophe stays plain within double quotes.
    if (c == static_cast<char32_t>(quote) || c == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
    } else if (c == '\t') {
        out += "\\t";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\n') {
        out += "\\n";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    } else {
        base::append_utf8(out, c);
    }
}


}  // namespace

std::string quote_text(std::string_view text, char quote) {
    std::string out(1, quote);
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        append_escaped(out, step.code_point, quote);
        pos += step.length;
    }
    out.push_back(quote);
    return out;
}

std::string quote_character(char32_t c) {
    std::string out = "'";
    append_escaped(out, c, '\'');
    out.push_back('\'');
    return out;
}

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        pos += base::next_utf8(text, pos).length;
    }
    return count;
}

// Stops at whichever comes first, the text's end or the wanted character: for "aéb", 2 characters
// give offset 3, since "é" takes two bytes.
std::size_t byte_offset(std::string_view text, std::size_t chars) {
    std::size_t pos = 0;
    for (; pos < text.size() && chars > 0; --chars) {
        pos += base::next_utf8(text, pos).length;
    }
    return pos;
}


std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    // Folding ASCII case never changes the length, so differing sizes settle it. Letters outside
    // ASCII must match byte for byte: "É" and "é" differ.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace folionix::js::formcalc
