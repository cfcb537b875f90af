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

// For text in reading order whose characters are drawn one at a time where a layout put each
// (a paragraph's letters at their places on the page): the character that draws each one joined
// to its neighbours, the text's length kept. A letter becomes its initial, medial, final or
// isolated form; of a lam and the alef after it, the alef (the left one) becomes their ligature
// and the lam 0, drawn as nothing. Every other character stays itself.
std::u32string joined_letter_forms(std::u32string_view logical);

// Every character joined_letter_forms may draw the letter `c` with (its forms, and for an alef
// its lam-alef ligatures); none for a character without forms.
std::u32string joined_forms_of(char32_t c);

}  // namespace folionix::i18n
