#pragma once

#include "render/page_text.hpp"

// What a page's characters spell for a reader of an export, where the page draws a letter in
// pieces or with a symbol face's own code.
namespace folionix::engine {

// The page's text with each spacing accent that is drawn over the letter beside it on its line
// (as TeX sets an accent over a letter its face has no accented form of: "¨" over a dotless
// "ı") made one character with that letter, in its composed form where Unicode has one
// ("ï"); and the bullets that symbol faces place in the private use area written as U+2022.
render::PageText drawn_letters(const render::PageText& text);

}  // namespace folionix::engine
