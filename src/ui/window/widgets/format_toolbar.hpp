#pragma once

#include <cstdint>

// The content editor's small format toolbar: bold and italic toggles, then the four paragraph
// alignments. The values are edited in place; what they change is the panel's business.
namespace folionix::ui::content {

enum class TextAlign : std::uint8_t { Left = 0, Centre = 1, Right = 2, Justify = 3 };

// `upright` stacks the buttons in a column (for a narrow margin) instead of a row.
void format_toolbar(bool& bold, bool& italic, TextAlign& align, bool upright = false);

}  // namespace folionix::ui::content
