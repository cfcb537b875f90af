/*
 * Replaces a text box's font with an installed face when its present one cannot draw the text, so
 * that build_item_content then takes its embedded-font path; when a lookup fails the box comes
 * back unchanged, with no error.
 */
#include "edit/objects/installed_box_face.hpp"

#include <algorithm>

#include "fonts/fallback_face.hpp"
#include "fonts/font_program.hpp"
#include "fonts/name_table.hpp"
#include "fonts/unicode_cmap.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {

namespace {

constexpr const char* kStandardFamilies[] = {"Helvetica", "Times", "Courier"};

// Line breaks separate paragraphs; they are never drawn.
std::string drawn_text(std::string_view text) {
    std::string out(text);
    std::erase(out, '\n');
    std::erase(out, '\r');
    return out;
}

}  // namespace

AddedText with_drawing_face(const AddedText& text) {
    // Without this, a line break could count as a missing glyph.
    const std::string drawn = drawn_text(text.text);
    fonts::FaceRequest request;
    request.bold = text.bold != 0;
    request.italic = text.italic != 0;
    if (text.font) {
        if (fonts::font_maps_text(*text.font, drawn)) return text;
        const auto names = fonts::family_name(*text.font);
        if (!names) return text;
        request.family = names->family;
    } else {
        // Right-to-left and Thai text keeps the standard face's own fallbacks.
        if (fonts::needs_shaping(drawn) || !fonts::first_unencodable(drawn)) return text;
        // A family number above 2 is held to the last entry, so 5 asks for Courier and cannot read
        // past the table.
        request.family = kStandardFamilies[std::min<std::size_t>(text.family, 2)];
    }
    const auto face = fonts::fallback_face(request, drawn);
    if (!face) return text;
    AddedText drawable = text;
    drawable.font = face->program;
    return drawable;
}

}  // namespace folionix::edit
