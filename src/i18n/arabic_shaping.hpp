#pragma once

#include <string>
#include <string_view>

// The interface toolkit draws one glyph per character from left to right and knows nothing of
// joining, so Arabic letters would show in their isolated forms. These turn them into the
// presentation forms (initial, medial, final, isolated and the lam-alef ligatures) their
// neighbours call for, which every Arabic interface face maps.
namespace folionix::i18n {

// `text` is already in drawing order (each right-to-left stretch turned around, as the display
// functions leave it). Every stretch of Arabic characters is shaped in its reading order and put
// back in drawing order; everything else is kept byte for byte. Text without Arabic letters comes
// back unchanged.
std::string shape_arabic_for_drawing(std::string_view text);

}  // namespace folionix::i18n
