#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/error.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::fonts {

// Embeds exactly the shaped glyphs as a new Type0 font: two-byte codes are the glyphs' order
// numbers from 1, a private "FXGlyphs" CMap sends each code to its glyph, a "FXUnicode"
// ToUnicode map to its cluster text, and the program is cut down to those glyphs (glyph ids
// kept). Adds it to the Font dictionary and returns its resource name.
Result<std::string> embed_shaped_subset(cos::Document& document, cos::Dictionary& font_resources,
                                        std::span<const std::uint8_t> program,
                                        std::string_view face_name,
                                        std::span<const ShapedGlyph> glyphs);

}  // namespace folionix::fonts
