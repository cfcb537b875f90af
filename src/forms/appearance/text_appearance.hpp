#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/unicode_cmap.hpp"
#include "forms/appearance/resource_fonts.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// Field flags that change the text layout.
inline constexpr std::uint32_t kFlagMultiline = 0x1000;
inline constexpr std::uint32_t kFlagPassword = 0x2000;
inline constexpr std::uint32_t kFlagComb = 0x1000000;

// The family and style an installed face is matched to for characters a field's font lacks.
struct FallbackStyle {
    std::string family = "Helvetica";
    bool bold = false;
    bool italic = false;
};

// The font a text appearance draws with: the standard Helvetica (WinAnsi), a simple font of the
// form's resources, or a Type0 font of the resources on a predefined Unicode CMap.
struct FieldFont {
    enum class Kind : std::uint8_t { StandardFont, DocumentFont, UnicodeCmapFont };

    Kind kind = Kind::StandardFont;
    fonts::UnicodeCmapForm form = fonts::UnicodeCmapForm::Ucs2;
    std::optional<fonts::PdfFont> font;  // DocumentFont
    std::string resource_name = "Helv";
    cos::Object resource;  // the font entry written into the appearance's resources
    // The installed face asked for characters the font lacks: the DA font's family and style.
    FallbackStyle fallback_style;
    // The standard font only stands in for the DA's document font, which can't encode the
    // value: installed faces then draw all of it, so that no part falls to an unembedded face.
    bool stand_in = false;
};

// A built normal appearance (not stored yet) and the first character it could not draw.
struct TextAppearance {
    cos::Stream stream;
    std::optional<char32_t> undrawn;
};

// The normal appearance of a text, combo or list widget showing the values (a text field one,
// a choice field its selected export values); with `apply_format` a single value of a text or
// combo field is shown through the field's display format. Characters the field's font lacks
// are drawn in an installed face embedded as a subset into the document (with a ToUnicode map);
// only those no installed face has are undrawn. Never fails. Appearances made together may
// share the fonts read for them (`kept_fonts`).
TextAppearance build_text_appearance(cos::Document& document, const Field& field,
                                     const Widget& widget, const std::vector<std::string>& values,
                                     bool apply_format, ResourceFonts* kept_fonts = nullptr);

// Appends one positioned line ("1 0 0 1 x y Tm (...) Tj"), recording the first undrawable
// character in `undrawn` when none is recorded yet.
void write_text_line(std::optional<char32_t>& undrawn, const FieldFont& font, std::string& content,
                     double x, double y, std::string_view text);

// Whether the font can draw the whole text; only a document font can refuse.
bool font_encodes_text(const FieldFont& font, std::string_view text);

}  // namespace folionix::forms
