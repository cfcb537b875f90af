/*
 * Derives the editor's starting style from a PDF font, and the size and width of the box the text
 * is edited in. The style merges two sources: the substitute face chosen for the font, and words
 * found in the font's name.
 */
#include "ui/content/pdf_font_style.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "edit/text/substitute_face.hpp"

namespace folionix::ui::content {

namespace {

constexpr std::string_view bold_words[] = {"bold", "black", "heavy", "semibold", "demi"};
constexpr std::string_view italic_words[] = {"italic", "oblique", "slanted"};

bool contains_any(const std::string& name, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

FontClass font_class_of(edit::StandardFamily family) {
    switch (family) {
        case edit::StandardFamily::Times: return FontClass::Serif;
        case edit::StandardFamily::Courier: return FontClass::Monospace;
        case edit::StandardFamily::Helvetica: break;
    }
    // Helvetica shares this return with any value outside the enumeration, so a class comes back
    // in every case.
    return FontClass::SansSerif;
}

}  // namespace

TextStyle style_from_pdf_font(std::string_view font_name, std::uint32_t descriptor_flags,
                              double size, const std::array<double, 3>& colour, bool bold,
                              bool italic) {
    std::string name(font_name);
    // The word lists are lower case, so the name must be too. Only ASCII letters change; other
    // bytes of the name stay as they are.
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const edit::StandardFontChoice face =
        edit::substitute_face(font_name, descriptor_flags, bold, italic);
    TextStyle style;
    style.family = static_cast<std::uint8_t>(font_class_of(face.family));
    // Either source can turn bold on and neither can turn it off: a name with "SemiBold" is bold
    // even when the face is regular. Italic works the same way.
    style.bold = face.bold || contains_any(name, bold_words);
    style.italic = face.italic || contains_any(name, italic_words);
    // 11.96 becomes 119.6, rounds to 120 and ends as 12.0.
    style.size = std::round(size * 10) / 10;
    style.colour = colour;
    return style;
}

double screen_font_size(double block_size, double screen_width, double page_width) {
    // A block of size 12 that is 300 units wide and shown 604 pixels wide gives 12 * 600 / 300 =
    // 24. The lower bound of 1 on the width avoids dividing by zero.
    const double size = block_size * (screen_width - 4) / std::max(page_width, 1.0);
    // A NaN from a broken block would pass through a clamp; it gets the smallest size instead.
    if (std::isnan(size))
        return 8;
    return std::clamp(size, 8.0, 72.0);
}

float edit_box_width(float x0, float x1, float right_limit, std::size_t line_count) {
    const float width = x1 - x0;
    if (line_count != 1)
        return width;
    // With x0 = 100, x1 = 200 and a limit of 600 the box becomes 494 wide. The maximum keeps a
    // block already past the limit from shrinking.
    return std::max(width, right_limit - 6 - x0);
}

}  // namespace folionix::ui::content
