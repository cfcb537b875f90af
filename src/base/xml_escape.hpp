#pragma once

#include <string>
#include <string_view>

#include "base/utf8.hpp"

// Text made safe for XML content and attribute values. Markup characters (&, <, >, ") become
// entities, characters XML can't carry (other C0 controls, U+FFFE, U+FFFF) are dropped, and
// invalid UTF-8 becomes U+FFFD. The formats that use it differ only in two choices.
namespace folionix::base {

struct XmlEscapeRules {
    // Tab, line feed and carriage return as character references, so a value keeps them
    // exactly and stays on one line; otherwise they are copied.
    bool line_breaks_as_references = false;
    // U+007F copied; otherwise dropped.
    bool keep_delete = true;
};

inline std::string escape_xml(std::string_view text, XmlEscapeRules rules) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = next_utf8(text, pos);
        const std::string_view bytes = text.substr(pos, step.length);
        pos += step.length;
        const char32_t c = step.valid ? step.code_point : U'\uFFFD';
        switch (c) {
            case U'&': out += "&amp;"; continue;
            case U'<': out += "&lt;"; continue;
            case U'>': out += "&gt;"; continue;
            case U'"': out += "&quot;"; continue;
            case U'\t': out += rules.line_breaks_as_references ? "&#9;" : "\t"; continue;
            case U'\n': out += rules.line_breaks_as_references ? "&#10;" : "\n"; continue;
            case U'\r': out += rules.line_breaks_as_references ? "&#13;" : "\r"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c == 0x7F && !rules.keep_delete)) continue;
        out += step.valid ? bytes : std::string_view("\xEF\xBF\xBD");
    }
    return out;
}

}  // namespace folionix::base
