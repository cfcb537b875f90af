#pragma once

#include <cstdint>
#include <vector>

namespace folionix::ui::commands {

// A complete one-page PDF file with an empty page of the given size in points (US Letter by
// default), with a correct cross-reference table so that it opens without repair.
std::vector<std::uint8_t> blank_page_pdf(double width = 612, double height = 792);

}  // namespace folionix::ui::commands
