/*
 * Builds a PDF literal string in one pass over the bytes, so that a(b comes out as (a\(b).
 */
#include "fonts/pdf_literal_string.hpp"

namespace folionix::fonts {

std::string pdf_literal_string(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out.push_back('(');
    for (char c : bytes) {
        switch (c) {
            case '\n': out += "\\n"; break;
            // A reader would take a raw carriage return for a line feed.
            case '\r': out += "\\r"; break;
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(c);
                break;
            default: out.push_back(c);
        }
    }
    out.push_back(')');
    return out;
}

}  // namespace folionix::fonts
