#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace folionix::fonts {

// A font face compiled into the program.
struct BuiltinFont {
    std::string_view family;
    std::string_view style;
    std::span<const std::string_view> scripts;  // ISO 15924 tags such as "Jpan"
    std::span<const std::uint8_t> data;          // the font program
    std::string_view licence;                    // the licence text shipped with it
};

// The script tag of the signature typeface: a code from ISO 15924's private-use range.
inline constexpr std::string_view kSignatureTag = "Qaas";

// The faces compiled in, in their built-in order (src/fonts/builtin-fonts.tsv, when the build
// names a font folder); a build without font files has none.
extern const std::span<const BuiltinFont> BUILTIN_FONTS;

// The entries whose family, or family and style joined by a space, has the name's
// font_name_key, in table order.
std::vector<BuiltinFont> matching_fonts(std::string_view name);

// The faces tagged "Jpan": those of style "Regular" first, then the others, each in table order.
std::vector<BuiltinFont> japanese_faces();

// The "Jpan" faces of style "Regular" only, in table order (the font provider takes the first).
std::vector<BuiltinFont> empty_list();

}  // namespace folionix::fonts
