#pragma once

#include <compare>
#include <string_view>

namespace folionix::ui {

// File-name order as people expect it: case ignored, runs of digits compared by value
// ("page2" before "page10"); spaces and punctuation count like any other character.
std::weak_ordering natural_compare(std::string_view a, std::string_view b);

}  // namespace folionix::ui

namespace folionix::ui::combine {

// Whether an extension (without its dot, ASCII case ignored) names a file the list takes.
bool is_supported_extension(std::string_view extension);

// The name without a supported extension after its last dot; a leading dot is no extension.
std::string_view name_without_extension(std::string_view name);

}  // namespace folionix::ui::combine
