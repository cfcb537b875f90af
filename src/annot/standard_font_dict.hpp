#pragma once

#include <string_view>

#include "cos/object.hpp"

namespace folionix::annot {

// The font dictionary of a standard font that appearances name without embedding it:
// Type Font, Subtype Type1, the BaseFont (Helvetica or Helvetica-Bold), Encoding WinAnsiEncoding.
cos::Dictionary helvetica_font_dict(std::string_view base_font);

}  // namespace folionix::annot
