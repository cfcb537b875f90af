#include "edit/text/list_marker.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::edit {

namespace {

bool trimmable(const base::Utf8Step& step) {
    return step.valid && step.code_point != 0x3000 && base::is_white_space(step.code_point);
}

}  // namespace

bool opens_list_item(std::string_view text) {
    while (!text.empty() && trimmable(base::next_utf8(text, 0)))
        text.remove_prefix(base::next_utf8(text, 0).length);
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const base::Utf8Step step = base::next_utf8(text, start);
        if (start + step.length != text.size() || !trimmable(step))
            break;
        text.remove_suffix(step.length);
    }
    for (const std::string_view bullet :
         {"\u2022", "\u2023", "\u25E6", "\u2043", "\u2013", "- ", "* "}) {
        if (text.starts_with(bullet))
            return true;
    }
    std::size_t digits = 0;
    while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits > 0 && digits < text.size() && (text[digits] == '.' || text[digits] == ')');
}

}  // namespace folionix::edit
