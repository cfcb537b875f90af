/*
 * Compares two styles, taking fonts as equal when their bytes match even if their buffers are
 * distinct.
 */
#include "ui/content/text_style.hpp"

namespace folionix::ui::content {

namespace {

bool same_font(const FontData& a, const FontData& b) {
    if (a == b)
        return true;
    // Two null fonts were equal above; when just one is null, this yields false before
    // dereferencing.
    return a && b && *a == *b;
}

}  // namespace

bool TextStyle::operator==(const TextStyle& other) const {
    return bold == other.bold && italic == other.italic && size == other.size &&
           same_font(font, other.font) && rect == other.rect && text == other.text &&
           family == other.family && colour == other.colour && alignment == other.alignment;
}

}  // namespace folionix::ui::content
