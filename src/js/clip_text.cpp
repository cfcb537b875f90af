#include "js/clip_text.hpp"

#include "js/formcalc/unicode.hpp"
#include "js/script_records.hpp"

namespace folionix::js {

std::string clip_to_4096_chars(std::string_view text) {
    // Fewer bytes than the limit is fewer characters: no need to walk the text.
    if (text.size() <= kMaxTextChars) return std::string(text);
    return std::string(text.substr(0, formcalc::byte_offset(text, kMaxTextChars)));
}

}  // namespace folionix::js
