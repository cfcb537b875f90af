#pragma once

#include <string>

namespace folionix::ui {

// The words of `text` joined by single blanks: runs of white space (the Unicode White_Space
// characters of base/white_space.hpp) become one blank, and white space at either end goes. For
// one-line list entries made of text taken from pages.
std::string collapse_whitespace(std::string text);

}  // namespace folionix::ui
