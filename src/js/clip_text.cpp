#include "js/clip_text.hpp"

#include "js/formcalc/unicode.hpp"
#include "js/script_records.hpp"

namespace folionix::js {

std::string clip_to_4096_chars(std::string_view text) {
    // Fewer bytes than the limit is fewer characters: no need to walk the text.
    if (text.size() <= kMaxTextChars) return std::string(text);
    const std::size_t cut = formcalc::byte_offset(text, kMaxTextChars);
    if (cut >= text.size()) return std::string(text);
    // The ellipsis says the text went on; it comes on top of the 4,096 characters kept.
    return std::string(text.substr(0, cut)) + "…";
}

}  // namespace folionix::js
