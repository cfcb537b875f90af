#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folionix::fonts {

// The Unicode text of a glyph name: from the glyph list, else by the uniXXXX[XXXX...] and
// uXXXX[XX] naming rules; a suffix after the first period is ignored. None when the name says
// nothing about its character.
std::optional<std::string> glyph_name_text(std::string_view name);

}  // namespace folionix::fonts
