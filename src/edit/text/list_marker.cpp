/*
 * Recognises the bullet or number a line opens with, by matching the line once its outer white
 * space is trimmed and giving the marker's end as an offset into the untrimmed line.
 */
#include "edit/text/list_marker.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::edit {

std::string_view trim_keeping_ideographic(std::string_view text) {
    const auto trimmable = [](char32_t c) { return c != 0x3000 && base::is_white_space(c); };
    while (!text.empty()) {
        const base::Utf8Step step = base::next_utf8(text, 0);
        if (!step.valid || !trimmable(step.code_point))
            break;
        text.remove_prefix(step.length);
    }
    while (!text.empty()) {
        // Steps back over at most three continuation bytes to where the last character starts; the
        // decoded step must then end exactly at the text's end, or nothing more is trimmed.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const base::Utf8Step step = base::next_utf8(text, start);
        if (!step.valid || start + step.length != text.size() || !trimmable(step.code_point))
            break;
        text.remove_suffix(step.length);
    }
    return text;
}

std::size_t list_marker_end(std::string_view line) {
    const std::string_view text = trim_keeping_ideographic(line);
    // The trimmed view still points into the line's own buffer, so the difference is the bytes
    // trimmed in front. Trailing space is gone too: a line of only "- " is no marker.
    const std::size_t lead = static_cast<std::size_t>(text.data() - line.data());
    for (const std::string_view bullet : {"\u2022", "\u2023", "\u25E6", "\u2043", "\u2013"}) {
        if (text.starts_with(bullet))
            return lead + bullet.size();
    }
    // A hyphen or star is a bullet only when a space parts it from the text.
    if (text.starts_with("- ") || text.starts_with("* "))
        return lead + 1;
    std::size_t digits = 0;
    while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // "  12) x" has lead 2 and digits 2, giving 5, just past the bracket; "1234." fails, its
    // fourth digit standing where the stop should.
    if (digits > 0 && digits < text.size() && (text[digits] == '.' || text[digits] == ')'))
        return lead + digits + 1;
    return 0;
}

bool opens_list_item(std::string_view line) { return list_marker_end(line) != 0; }

}  // namespace folionix::edit
