#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/error.hpp"

namespace folionix::fonts {

// Rows of text set in one face and embedded as one subset of it.
struct SubsetRows {
    std::string resource;            // the font's name in the Font dictionary
    std::vector<std::string> shows;  // per row: the operators that show it from the current
                                     // text position with the font selected at `size`
    std::vector<double> advances;    // per row, in em
};

// Shapes each row (no line breaks inside; a tab shows as a space) with the complete program and
// embeds the glyphs they use as one subset with a ToUnicode map (each code gives its cluster's
// text), added to `font_resources` under a new name. A row's operators are a TJ whose numbers
// carry the shaping's kerning, with a text rise around glyphs the shaping raises or lowers.
// Refuses a program it can't shape and a character the face has no glyph for
// ("the font {face} has no glyph for "{c}" (U+XXXX)"). `right_to_left`, when given, holds
// each row's paragraph direction (see shape_text_row).
Result<SubsetRows> embed_text_rows(cos::Document& document, cos::Dictionary& font_resources,
                                   std::span<const std::uint8_t> program,
                                   std::string_view face_name, std::span<const std::string> rows,
                                   double size, const std::vector<bool>& right_to_left = {});

}  // namespace folionix::fonts
