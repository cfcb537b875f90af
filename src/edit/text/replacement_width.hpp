#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "edit/text/fallback_fonts.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

struct KeptGlyphs;

// What a replacement text is measured with, fixed once per paragraph.
struct WidthSetup {
    std::optional<fonts::PdfFont> source_font;
    bool use_source_font = false;
    double size = 0;
    double space_advance = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    std::optional<FallbackFonts> fallback_fonts;
    std::uint8_t standard_font_index = 0;  // row of the standard widths
    double final_factor = 1;
    // Words measured in the codes the paragraph showed them in (the source font only); not
    // owned.
    const KeptGlyphs* kept_glyphs = nullptr;
};

// The width of a text as it will be drawn: in the source font, else the fallback fonts, else the
// standard font; word spacing only for the source font (callers add it elsewhere).
double replacement_text_width(const WidthSetup& setup, std::string_view text);

}  // namespace folionix::edit
