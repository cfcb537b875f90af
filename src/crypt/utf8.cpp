/*
 * Turns possibly ill-formed UTF-8 into code points by taking one decoding step after another, and
 * into valid UTF-8 by encoding those code points again.
 */
#include "crypt/utf8.hpp"

#include "base/utf8.hpp"

namespace folionix::crypt {

std::u32string decode_utf8_lossy(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        out.push_back(step.code_point);
        i += step.length;
    }
    return out;
}

std::string utf8_lossy(std::string_view text) {
    std::string out;
    for (char32_t c : decode_utf8_lossy(text)) {
        base::append_utf8(out, c);
    }
    return out;
}

}  // namespace folionix::crypt
