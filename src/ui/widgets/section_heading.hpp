#pragma once

#include <string_view>

// The small upper-case heading that opens a group of rows in panels and dialogs.
namespace folionix::ui::widgets {

inline constexpr float section_heading_points = 10.5f;
inline constexpr float section_heading_letter_spacing = 0.6f;

// Adds 10 points of space, the heading translated and upper-cased for the language (Turkish
// dotted and dotless i included) in semibold 10.5 points, letters spaced 0.6 points apart, in
// the muted text colour, then 2 points of space. `english` is the source text in normal case.
void section_heading(std::string_view english);

}  // namespace folionix::ui::widgets
