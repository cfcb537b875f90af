/*
 * Draws a row of icon buttons from a constant table and routes a click to the properties dialog or
 * to a command. Each pass through the row builds the tooltips afresh: the command id is looked up
 * in the registry, its shortcut becomes a label, and the label fills the translated text.
 */
#include "ui/window/frame/quick_actions.hpp"

#include <imgui.h>

#include <array>

#include "engine/commands/command_registry.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/shortcuts/shortcut_label.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::commands {

std::optional<std::string> shortcut_label_for(std::string_view command) {
    const engine::CommandSpec* spec = engine::find_command(command);
    // An unknown id and a command without a shortcut give the same empty result, which the tooltip
    // answers by dropping its brackets.
    if (spec == nullptr || !spec->shortcut) return std::nullopt;
    return shortcut_label(*spec->shortcut);
}

}  // namespace folionix::ui::commands

namespace folionix::ui::chrome {

namespace {

struct QuickAction {
    std::string_view icon;
    std::string_view tooltip;  // English, with {key}
    // Serves three times: as the button's id, for the shortcut lookup and as the command to run.
    std::string_view command;
};

constexpr std::array<QuickAction, 3> quick_action_buttons{{
    {"printer", "Print ({key})", "print.dialog"},
    {"save", "Save ({key})", "file.save"},
    {"info", "Document properties ({key})", "file.properties"},
}};

constexpr float quick_action_side = 32;

}  // namespace

std::string quick_action_tooltip(std::string_view english, std::string_view command) {
    const std::optional<std::string> key = commands::shortcut_label_for(command);
    if (key) return i18n::fill_placeholders(i18n::tr(english), {{"key", *key}});
    // Without a shortcut the brackets would stay empty: the name alone.
    std::string text(i18n::tr(english));
    // "Print ({key})" becomes "Print". The search runs from the end, so earlier brackets in a name
    // survive; a translation without a space before its last bracket is left whole, placeholder
    // included.
    if (const std::size_t open = text.rfind(" ("); open != std::string::npos) text.erase(open);
    return text;
}

void quick_actions(AppCore& app) {
    const bool document = app.current_document() != nullptr;
    ImGui::BeginDisabled(!document);
    for (const QuickAction& action : quick_action_buttons) {
        const std::string tip = quick_action_tooltip(action.tooltip, action.command);
        // The command names the button, so its id stays put when the language changes.
        const bool clicked = icons::icon_button(action.command, action.icon, quick_action_side, tip);
        // Comes before the skip below, so the row continues whether or not this button was
        // clicked.
        ImGui::SameLine();
        if (!clicked || !document) continue;
        if (action.command == "file.properties") {
            // The dialog itself, on its first tab: no command runs.
            app.dialog.open(settings::PropertiesTab::Description);
        } else if (app.run_command) {
            app.run_command(app.whole(), action.command);
        } else {
            // Used when no runner is set on the app.
            run_window_command(app.whole(), action.command);
        }
    }
    ImGui::EndDisabled();
}

}  // namespace folionix::ui::chrome
