#pragma once

#include <string_view>

namespace folionix::ocr {

// Glyph extents of Helvetica, the text layer's face, in units of the font size.
inline constexpr double kCapHeight = 0.718;
inline constexpr double kXHeight = 0.523;
inline constexpr double kDescender = -0.21;

// How high a word's letters reach: to the cap height (a capital, a digit, an ascender or a
// tall mark), to the x-height (small letters only), or no letter or digit at all, whose marks
// tell nothing of the line's height.
enum class WordTop { Cap, XHeight, Marks };

WordTop word_top(std::string_view text);

}  // namespace folionix::ocr
