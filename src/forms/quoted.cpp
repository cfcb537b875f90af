#include "forms/quoted.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace folionix::forms {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const char32_t c = step.code_point;
        pos += step.length;
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case 0:
                out += "\\0";
                continue;
            default:
                break;
        }
        // Control, format and unassigned characters would be invisible or garble the line.
        const auto type = u_charType(static_cast<UChar32>(c));
        const bool printable = c != 0x7F && type != U_CONTROL_CHAR && type != U_FORMAT_CHAR &&
                               type != U_UNASSIGNED && type != U_SURROGATE &&
                               type != U_LINE_SEPARATOR && type != U_PARAGRAPH_SEPARATOR;
        if (printable) {
            base::append_utf8(out, c);
        } else {
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        }
    }
    out += '"';
    return out;
}

}  // namespace folionix::forms
