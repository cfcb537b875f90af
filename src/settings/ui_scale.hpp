#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace folionix::settings {

// The ui-scale option: automatic, or a fraction of the normal size (1.0 = 100 %).
struct AutomaticScale {
    bool operator==(const AutomaticScale&) const = default;
};
using UiScale = std::variant<AutomaticScale, float>;

inline constexpr float min_ui_scale = 0.5f;
inline constexpr float max_ui_scale = 3.0f;

// "auto" (any case) or a percentage from 50 to 300, trailing "%" allowed. Errors:
// "ui-scale must be auto or a percentage, not {}", "ui-scale must be between 50% and 300%".
std::expected<UiScale, std::string> parse_ui_scale(std::string_view value);

}  // namespace folionix::settings
