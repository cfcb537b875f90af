#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Keyboard shortcuts dialog's list: every registered command that has a shortcut, then the
// page view's own keys and gestures. Rebuilt each frame, so it follows the language and the
// registry.
namespace folionix::ui::dialogs {

struct ShortcutLine {
    std::string keys;         // left column, as the keys are shown
    std::string description;  // right column, translated
    bool operator==(const ShortcutLine&) const = default;
};

// "Ctrl+G / Ctrl+Shift+G".
std::string shortcut_pair_text(std::string_view first, std::string_view second);

// The fifteen rows of the page view's keys and gestures.
std::vector<ShortcutLine> page_view_shortcut_lines();

// Every registered command with a shortcut, in registry order: its shortcut and its label
// without the trailing "…".
std::vector<ShortcutLine> command_shortcut_rows();

// The registry's rows in registry order, then the page view's.
std::vector<ShortcutLine> shortcut_dialog_lines();

}  // namespace folionix::ui::dialogs
