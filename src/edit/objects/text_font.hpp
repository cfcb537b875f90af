// How a text box's font draws and measures a line: an embedded program, or a standard face
// with the built-in Arabic, Hebrew and Thai faces for the scripts it cannot show itself.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "edit/error.hpp"
#include "edit/objects/added_item.hpp"
#include "edit/objects/cluster_fonts.hpp"
#include "fonts/glyph_outline.hpp"

namespace folionix::edit {

// One line of a standard-face box split into plain and shaped runs, left to right as drawn.
struct FallbackPlan {
    std::vector<LineRun> runs;
    double width = 0;  // points at the box's size
    std::vector<RunOrder> logical;  // the runs in the order of the typed text
};

// The first character of the box's text its font can't draw, none when it draws them all; line
// feeds and carriage returns are line breaks, never drawn. An embedded program answers by its
// character map. The standard faces draw WinAnsi (and tab); Thai, Arabic and Hebrew letters are
// drawn by the built-in face of their script, so each is checked against that face.
std::optional<char32_t> first_undrawable_char(const AddedText& box);

// The rule for a standard-face text that holds Arabic letters: the first character, line by
// line, that is neither Arabic (U+061C and the direction marks and formatting characters are
// not) nor drawable: a tab, a character with a WinAnsi byte, or a Thai letter the Thai face
// has. Arabic letters pass whether or not the Arabic face has them: shaping refuses a missing
// one when the box is built. None when every character passes.
std::optional<char32_t> first_char_standard_fonts_cannot_draw(std::string_view text);

// Whether the text holds a character of the Arabic blocks other than the Arabic letter mark.
bool holds_arabic_letter(std::string_view text);

// Orders the line by the bidirectional algorithm (paragraph level from `right_to_left`), cuts
// each level run into stretches the standard face draws and stretches of one fallback script,
// and shapes the latter. Right-to-left plain stretches come reversed with brackets mirrored.
// Fails only when a fallback face is missing or cannot show its stretch.
Result<FallbackPlan> plan_line(const AddedText& box, std::string_view line, bool right_to_left);

// The line's width in the box's font; never fails: a plan that fails is measured in the
// standard face with "?" for what it cannot show; an embedded program's line is measured as
// shaped, by its nominal advances when it can't be shaped, and 0 when it can't draw it.
double measure_text(const AddedText& box, std::string_view line, bool right_to_left);

// The widest line of the box's text, points at its size, each line measured as the box draws it
// (`measure_text`, right to left when its first strong character is): the text is cut at every
// line feed, so a final line feed adds an empty line. At least 0; a width that is no number
// does not count.
double widest_line_width(const AddedText& box);

// Whether the paragraph reads right to left: its first strong character outside isolates is
// right-to-left.
bool paragraph_is_right_to_left(std::string_view paragraph);

}  // namespace folionix::edit
