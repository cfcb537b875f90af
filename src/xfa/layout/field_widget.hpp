#pragma once

// The per-kind parts of a laid-out field's widget: its date format, click action and the
// on value of a check box.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "xfa/placed_field.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// The AF date format of a picture clause: the letters of date{...} in lower case with E as d;
// "yyyy-mm-dd" when the clause holds anything else.
std::string date_format_of(std::string_view picture);

// The byte range of the first "launchURL(" in a script (case-sensitive), or none.
std::optional<std::pair<std::size_t, std::size_t>> find_launch_url(std::string_view text);
// The byte offset of the first apostrophe or quotation mark, or none.
std::optional<std::size_t> find_quote(std::string_view text);

// What the button's first click script does, for the simple scripts a PDF action can do.
ClickAction click_action(const std::vector<Script>& events);

// A check button's on value: its first display item when that is not blank, else `fallback`.
std::string check_on_value(const Field& field, std::string_view fallback);

}  // namespace folionix::xfa
