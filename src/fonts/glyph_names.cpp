/*
 * Turns a glyph name into UTF-8 text: the suffix is cut off, then the glyph list is searched, then
 * the two hexadecimal forms are tried. The first match wins, so a listed name is never read as
 * hexadecimal.
 */
#include "fonts/glyph_names.hpp"

#include <algorithm>

#include "cos/utf8.hpp"
#include "fonts/standard_font_tables.hpp"

namespace folionix::fonts {

namespace {

// Callers pass at most six digits, so the value can't overflow.
std::optional<std::uint32_t> hex_value(std::string_view digits) {
    std::uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;  // the rules allow upper-case digits only
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return v;
}

bool usable(std::uint32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::optional<std::string> glyph_name_text(std::string_view name) {
    // A name such as ".notdef" becomes empty here and yields none.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    const auto list = glyph_list();
    // The binary search relies on the list being sorted by name.
    const auto it = std::ranges::lower_bound(
        list, name, {}, [](const GlyphText& g) { return std::string_view(g.name); });
    if (it != list.end() && it->name == name) {
        return std::string(it->text);
    }
    // "uni00410042" has two groups of four and gives "AB"; one bad group rejects the whole name.
    if (name.starts_with("uni") && name.size() >= 7 && (name.size() - 3) % 4 == 0) {
        std::string text;
        for (std::size_t i = 3; i < name.size(); i += 4) {
            const auto cp = hex_value(name.substr(i, 4));
            if (!cp || !usable(*cp)) {
                return std::nullopt;
            }
            cos::utf8::append(text, *cp);
        }
        return text;
    }
    if (name.starts_with("u") && name.size() >= 5 && name.size() <= 7) {
        const auto cp = hex_value(name.substr(1));
        if (cp && usable(*cp)) {
            std::string text;
            cos::utf8::append(text, *cp);
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::fonts
