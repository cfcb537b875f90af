/*
 * Picks the interface face and the font label for a content text box from the same source: the
 * box's own font file when it has one, otherwise its standard family and cut. The file is judged
 * by its names alone, not by its glyphs.
 */
#include "ui/canvas/overlays/text_box_face.hpp"

#include "fonts/name_table.hpp"
#include "ui/content/pdf_font_style.hpp"

namespace folionix::ui::canvas {

TextBoxFace text_box_face(const engine::SharedBytes& font) {
    if (!font) return TextBoxFace::Proportional;
    const auto names = folionix::fonts::family_name(*font);
    if (!names) return TextBoxFace::Proportional;
    // The PostScript name carries the weight ("DejaVuSansMono-Bold"); the family often doesn't.
    const content::TextStyle guess =
        content::style_from_pdf_font(names->postscript_name + " " + names->family, 0, 12, {}, false, false);
    // Monospace is tested first, so a font that is both monospaced and bold gets the monospaced
    // face.
    if (guess.family == static_cast<std::uint8_t>(content::FontClass::Monospace))
        return TextBoxFace::Monospace;
    return guess.bold ? TextBoxFace::Semibold : TextBoxFace::Proportional;
}

TextBoxFace text_box_face(const engine::AddedItemSpec& style) {
    if (style.font) return text_box_face(style.font);
    if (style.family == 2) return TextBoxFace::Monospace;
    return style.bold ? TextBoxFace::Semibold : TextBoxFace::Proportional;
}

std::string text_box_font_label(const engine::AddedItemSpec& style) {
    if (style.font) {
        const auto names = folionix::fonts::family_name(*style.font);
        // A file without a readable family name falls through to the standard family's label.
        if (names && !names->family.empty()) return names->family;
    }
    switch (style.family) {
    case 1: return "Times";
    case 2: return "Courier";
    default: return "Helvetica";
    }
}

}  // namespace folionix::ui::canvas
