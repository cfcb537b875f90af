/*
 * Selects faces from the built-in font table, by name or by Japanese script tag. Each call scans
 * the table anew and returns copies of its entries, whose text and data are views and not copies.
 * An empty table gives empty results.
 */
#include "fonts/builtin_fonts.hpp"

#include <algorithm>
#include <string>

#include "fonts/font_name.hpp"

namespace folionix::fonts {

namespace {

bool is_japanese(const BuiltinFont& font) {
    return std::ranges::find(font.scripts, std::string_view("Jpan")) != font.scripts.end();
}

}  // namespace

#ifndef FOLIONIX_BUILTIN_FONTS
// A build without font files: callers handle the empty table.
const std::span<const BuiltinFont> BUILTIN_FONTS{};
#endif

std::vector<BuiltinFont> matching_fonts(std::string_view name) {
    const std::string key = font_name_key(name);
    std::vector<BuiltinFont> found;
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        std::string joined(font.family);
        joined += ' ';
        joined += font.style;
        // A family name alone finds all its styles, while family plus style narrows the match to
        // that style.
        if (font_name_key(font.family) == key || font_name_key(joined) == key) {
            found.push_back(font);
        }
    }
    return found;
}

std::vector<BuiltinFont> japanese_faces() {
    std::vector<BuiltinFont> faces;
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        if (is_japanese(font) && font.style == "Regular") {
            faces.push_back(font);
        }
    }
    // The second pass puts the other styles behind: Bold, Regular, Light in the table become
    // Regular, Bold, Light.
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        if (is_japanese(font) && font.style != "Regular") {
            faces.push_back(font);
        }
    }
    return faces;
}

std::vector<BuiltinFont> empty_list() {
    std::vector<BuiltinFont> faces = japanese_faces();
    // Removal keeps the order, so what remains is the leading Regular group of japanese_faces().
    std::erase_if(faces, [](const BuiltinFont& f) { return f.style != "Regular"; });
    return faces;
}

}  // namespace folionix::fonts
