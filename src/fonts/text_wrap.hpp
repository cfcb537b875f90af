#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace folionix::fonts {

// Breaks a text into lines no wider than `width` in Helvetica at `size` (WinAnsi widths): hard
// breaks at line feed, carriage return and CR LF (one break), soft breaks at Unicode white space
// (dropped at the break), a word wider than a line split inside. Every text gives at least one
// line; a text ending in a line break gives an empty last line. Each line holds at least one
// character, so a zero or negative width cannot stall the loop; a width or size that is not
// finite gives the hard-break lines only. Never fails.
std::vector<std::string> wrap_text_helvetica(std::string_view text, double size, double width);

}  // namespace folionix::fonts
