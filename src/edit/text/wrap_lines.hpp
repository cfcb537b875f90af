// Breaking a paragraph's text into lines no wider than a limit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/hyphenation.hpp"

namespace folionix::edit {

using MeasureText = std::function<double(std::string_view)>;

// The lines of a UTF-8 text, in order and without line breaks. Every line feed ends a line;
// words are joined with one space; text without spaces breaks where `can_break_between` allows.
// A word wider than the limit still comes out whole, alone on its line. With `hyphens`, a word
// that would go down is broken where its patterns allow, its first part and a hyphen ending
// the line (see spelling::Hyphenator::break_points). The first line has `first_line_indent`
// less room (a paragraph's indented first line).
std::vector<std::string> wrap_text_lines(std::string_view text, double max_width,
                                         const MeasureText& measure,
                                         const spelling::Hyphenator* hyphens = nullptr,
                                         double first_line_indent = 0);

// Whether a line may break between two adjacent characters: only next to CJK text, and never
// before closing punctuation and small kana or after opening punctuation.
bool can_break_between(char32_t before, char32_t after);

// Whether a character is CJK text (ideographs, kana, CJK and full-width punctuation): such text
// has no spaces between words, so a line may break before or after any of it.
bool is_cjk_text(char32_t c);

// Whether a character is CJK closing punctuation a typesetter may hang past the end of a full
// line (commas, full stops, colons, closing brackets) rather than carry it down with the
// character before it.
bool hangs_past_line_end(char32_t c);

// Whether any character of a UTF-8 text is CJK text.
bool has_cjk_text(std::string_view text);

}  // namespace folionix::edit
