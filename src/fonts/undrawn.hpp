#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace folionix::fonts {

// The refusal for a character the standard fonts can't draw, e.g.
// the standard fonts can't draw "\u{2603}" (U+2603) in the comment text; only Western ...
// The character is escaped for display: NUL, tab, line feed, carriage return, quotes and
// backslash with a backslash, other unprintable characters as \u{hex}.
std::string undrawable_char_message(std::string_view place, char32_t c);

// The first character of the annotation's first FXUndrawn entry when that is a String holding
// text (decoded as a PDF text string); none otherwise.
std::optional<char32_t> undrawn_marker(const cos::Dictionary& annotation);

// Sets FXUndrawn to a text string of just the character (in place, or appended), or removes
// every FXUndrawn entry when no character is given, so that no duplicate key resurfaces.
void set_undrawn_marker(cos::Dictionary& annotation, std::optional<char32_t> c);

}  // namespace folionix::fonts
