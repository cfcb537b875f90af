#pragma once

#include <cstdint>
#include <optional>

#include "ui/theme/theme.hpp"

// How check boxes and radio buttons are adjusted to the palette before the toolkit draws them:
// on the white panels of the light theme a white box with no outline would vanish.
namespace folionix::ui::widgets {

// The part of the toolkit's style a check box or radio button is drawn with.
struct CheckLook {
    theme::Color fill;          // the box at rest
    float border_width = 0;
    theme::Color border;
    float rounding = 0;
};

// `theme_look` as the theme set it; `disabled` picks the quieter outline of a widget that cannot
// be used. A given radius replaces the theme's; without one the theme's stays.
CheckLook themed_check_look(CheckLook theme_look, const theme::Palette& palette,
                            std::optional<std::uint8_t> radius, bool disabled);

// The fill of check boxes and radio buttons at rest while a style gives them one of their own,
// none otherwise. The toolkit grounds toggles and text fields with one frame fill, so a style
// that sets them apart keeps the fields' fill in the toolkit's style and the toggles' here.
std::optional<theme::Color> toggle_fill();

// Sets the toggles' fill while it lives, then brings back the one before it.
class ToggleFillScope {
  public:
    explicit ToggleFillScope(theme::Color fill);
    ~ToggleFillScope();
    ToggleFillScope(const ToggleFillScope&) = delete;
    ToggleFillScope& operator=(const ToggleFillScope&) = delete;

  private:
    std::optional<theme::Color> before_;
};

}  // namespace folionix::ui::widgets
