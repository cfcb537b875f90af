/*
 * Builds a shortcut's shown text in a fixed order, so command, shift and "S" give "Ctrl+Shift+S"
 * where no translation changes the parts.
 */
#include "ui/shortcuts/shortcut_label.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui {

std::string shortcut_label(const engine::Shortcut& shortcut) {
    std::string text;
    auto add = [&](std::string_view part) {
        if (!text.empty())
            text += '+';
        text += i18n::tr_ctx("key", part);
    };
    if (shortcut.command || shortcut.ctrl)
        add("Ctrl");
    if (shortcut.shift)
        add("Shift");
    add(shortcut.key);
    return text;
}

}  // namespace folionix::ui
