/*
 * Compares paragraph formatting field by field; a paragraph's comparison calls the range one for
 * each pair of ranges at the same position, so differing counts or order make two styles unequal.
 */
#include "edit/text/paragraph_style.hpp"

#include <algorithm>

namespace folionix::edit {

// Optional values and arrays of doubles compare with ==, so a NaN anywhere makes them unequal.
bool StyleRange::eq(const StyleRange& o) const {
    return font_size == o.font_size && color == o.color && char_spacing == o.char_spacing &&
           horizontal_scale == o.horizontal_scale && font_resource == o.font_resource &&
           start == o.start && end == o.end && standard_font == o.standard_font &&
           underline == o.underline;
}

// An absent field differs from a set one even where both would draw alike: no font_size against 12
// is unequal on a page already at 12.
bool ParagraphStyle::eq(const ParagraphStyle& o) const {
    return font_size == o.font_size && color == o.color && line_spacing == o.line_spacing &&
           char_spacing == o.char_spacing && horizontal_scale == o.horizontal_scale &&
           offset == o.offset && width == o.width && cover_color == o.cover_color &&
           std::ranges::equal(ranges, o.ranges,
                              [](const StyleRange& a, const StyleRange& b) { return a.eq(b); }) &&
           font_resource == o.font_resource && standard_font == o.standard_font && bold == o.bold &&
           underline == o.underline && align == o.align;
}

}  // namespace folionix::edit
