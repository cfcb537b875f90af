#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/error.hpp"

namespace folionix::fonts {

// Adds a font for new text: a Type0 font with Identity-H codes (glyph ids), its CIDFontType2,
// descriptor, ToUnicode map and the whole program, stored once (marked FXFullFont with /Length1)
// and reused when the document already holds it. Stores the font under a new resource name in
// `font_resources` and returns that name, or the refusal of an unusable program or name.
Result<std::string> embed_font_for_text(cos::Document& document, cos::Dictionary& font_resources,
                                        std::span<const std::uint8_t> program,
                                        std::string_view base_name);

// The same font over a subset of the program: only the glyphs the characters of `text` map to
// (glyph ids kept, so its codes are still glyph ids), with widths and ToUnicode entries for
// those alone, and the face's name behind a six-letter subset tag. For letters a paragraph's
// own font lacks, where the whole face would be hundreds of kilobytes for a few glyphs.
Result<std::string> embed_font_subset_for_text(cos::Document& document,
                                               cos::Dictionary& font_resources,
                                               std::span<const std::uint8_t> program,
                                               std::string_view base_name, std::string_view text);

}  // namespace folionix::fonts
