#pragma once

#include <string_view>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Runs into lines, lines into paragraphs, in content order. A paragraph's lines share size and
// weight, its edges and its line pitch, so headings, captions, list items and the next paragraph
// start blocks of their own; a line may continue any of the last few paragraphs, so columns
// drawn line by line in turn stay apart. With `allow_mixed_styles` (every
// editing caller) fonts, sizes and colours may share a paragraph while visible and invisible
// text never do; without it (text export) a run joins only a paragraph of its own style.
std::vector<TextBlock> group_text_runs(const std::vector<TextRun>& runs, bool allow_mixed_styles);

// A hyphen that breaks a word at a line's end: a hyphen-minus, a soft hyphen or U+2010 (the
// hyphen proper, which browsers that hyphenate draw).
bool is_break_hyphen(char32_t code);

// The bytes of the hyphen (a hyphen-minus, a soft hyphen or U+2010) a line of text ends in,
// which a paragraph's text leaves out when it joins the word the hyphen broke; 0 when the line
// ends otherwise.
std::size_t joining_hyphen_length(std::string_view line);

// Whether a paragraph's text joins a line to the text before it without a space: when either
// side of the join is CJK text, which has no spaces between its words.
bool joins_cjk(std::string_view before, std::string_view next);

// Same font (resource, else BaseFont, else fallback font), name, weight, slant, colour, angle
// and size.
bool same_style(const TextRun& a, const TextRun& b);
// Same block mark and the same text axes on the page.
bool same_orientation(const TextRun& a, const TextRun& b);

}  // namespace folionix::edit
