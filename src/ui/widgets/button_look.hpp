#pragma once

#include <optional>

#include "ui/theme/theme.hpp"

// The colours of the themed push buttons and tabs for a hover factor h and a press factor p
// (both 0..1), as premultiplied palette colours; painters convert with `frame::straight`.
namespace folionix::ui::widgets {

enum class ButtonKind { Primary, Secondary, Flat, Tab, SelectedTab };

struct ButtonLook {
    std::optional<theme::Color> fill;  // nothing to paint when absent
    std::optional<theme::Color> border;
    theme::Color label;
    theme::Color icon;
};

// The accent mixed 22 % towards opaque black: a pressed primary button.
theme::Color darkened_accent(const theme::Palette& palette);

ButtonLook button_look(const theme::Palette& palette, ButtonKind kind, float hover, float press);

}  // namespace folionix::ui::widgets
