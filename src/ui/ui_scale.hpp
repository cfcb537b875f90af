#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace folionix::ui {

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

// What the zoom needs of the window toolkit.
class ZoomControl {
public:
    virtual ~ZoomControl() = default;
    // Switches off the toolkit's own shortcuts that enlarge or shrink the whole interface.
    virtual void disable_keyboard_zoom() = 0;
    virtual float zoom_factor() const = 0;
    virtual void set_zoom_factor(float factor) = 0;
};

// Applies the factor when it differs from the one applied last; the first call also switches off
// the toolkit's keyboard zoom.
void apply_zoom(ZoomControl& toolkit, float factor, std::optional<float>& applied);

}  // namespace folionix::ui
