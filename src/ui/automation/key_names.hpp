#pragma once

#include <optional>
#include <string_view>

// The key names that automation requests use (A, Enter, Escape, ArrowDown, F5...), mapped to the
// window system's key codes that the toolkit's key state is indexed by.
namespace folionix::ui::control {

std::optional<int> key_code(std::string_view name);

}  // namespace folionix::ui::control
