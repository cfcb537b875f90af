/*
 * Walks the text once by code point and returns the bytes from the first code point that is not
 * white space through the last one.
 */
#include "organize/text_trim.hpp"

#include <vector>

#include "cos/utf8.hpp"

namespace folionix::organize {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

std::string trim_white_space(std::string_view text) {
    // A begin equal to the size means none found yet; " a b " ends with begin 1 and end 4, blank
    // text with end 0.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        if (!is_white_space(step.code_point)) {
            if (begin == text.size())
                begin = pos;
            end = pos + step.length;
        }
        pos += step.length;
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

}  // namespace folionix::organize
