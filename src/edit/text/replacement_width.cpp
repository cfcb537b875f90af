/*
 * Predicts how wide a paragraph's new text will be drawn, either by measuring it in the source
 * font or by adding up glyph advances and character spacing, and scales the sum at the end.
 */
#include "edit/text/replacement_width.hpp"

#include <map>

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "edit/text/indic_order.hpp"
#include "edit/text/source_font_text.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {

double replacement_text_width(const WidthSetup& setup, std::string_view text) {
    double width = 0;
    if (setup.source_font && setup.use_source_font) {
        const fonts::PdfFont& font = *setup.source_font;
        const std::string shown = font.indic ? reorder_indic_matras(text) : std::string(text);
        width = text_advance(font, shown, setup.size, setup.space_advance, setup.char_spacing,
                             setup.word_spacing, setup.kept_glyphs);
    } else {
        std::map<char32_t, std::size_t> counts;
        std::size_t characters = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, pos);
            pos += step.length;
            // A variation selector is written as no glyph: no spacing follows it.
            if (base::is_variation_selector(step.code_point))
                continue;
            ++counts[step.code_point];
            ++characters;
        }
        if (!setup.fallback_fonts) {
            // Rows run from 0 to 13; a larger index reads the last row instead of passing the
            // table's end.
            const auto& widths =
                fonts::STANDARD14_WIDTHS[std::min<std::size_t>(setup.standard_font_index, 13)];
            double units = 0;
            for (const char byte : fonts::winansi_text(text))
                units += widths[static_cast<unsigned char>(byte)];
            width = setup.size * units / 1000;
        } else {
            // Advances are in em. A character with no advance listed adds no glyph width, though
            // its character spacing is still counted. Two letters of 0.5 em at size 10 with
            // spacing 0.2 make 10 + 0.4.
            for (const auto& [character, advance] : setup.fallback_fonts->advances) {
                if (auto found = counts.find(character); found != counts.end())
                    width += static_cast<double>(found->second) * advance * setup.size;
            }
        }
        width += static_cast<double>(characters) * setup.char_spacing;
    }
    // Scaled last, so that character spacing shrinks or grows with the glyphs.
    return width * setup.horizontal_scale * setup.final_factor;
}

}  // namespace folionix::edit
