#include <gtest/gtest.h>

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "settings/settings_json.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui {
namespace {

std::string stored_theme(const App& app) {
    return nlohmann::json::parse(settings::settings_json(app)).at("theme").get<std::string>();
}

// Each theme command sets the mode, the theme in effect and the stored name; the toolkit's
// theme is applied only when the effect changes.
TEST(ThemeCommands, ModeEffectAndStoredName) {
    struct Case {
        const char* command;
        settings::ThemePreference before;
        std::optional<bool> platform_dark;
        settings::ThemePreference after;
        bool dark;
        const char* stored;
        std::vector<bool> applied;
    };
    using T = settings::ThemePreference;
    const Case cases[] = {
        {"view.theme.dark", T::System, std::nullopt, T::Dark, true, "Dark", {true}},
        {"view.theme.light", T::Dark, std::nullopt, T::Light, false, "Light", {false}},
        {"view.theme.system", T::Dark, std::nullopt, T::System, false, "System", {false}},
        {"view.theme.system", T::Light, true, T::System, true, "System", {true}},
        {"view.theme.dark", T::System, true, T::Dark, true, "Dark", {}},  // already dark
        // The switch goes by the theme in effect, whatever the mode.
        {"view.theme", T::Light, std::nullopt, T::Dark, true, "Dark", {true}},
        {"view.theme", T::System, true, T::Light, false, "Light", {false}},
        {"view.theme", T::System, std::nullopt, T::Dark, true, "Dark", {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " from " << static_cast<int>(c.before));
        App app;
        std::vector<bool> applied;
        app.settings.theme = c.before;
        app.theme.platform_dark = c.platform_dark;
        app.theme.dark = theme::effective_dark(c.before, c.platform_dark);
        app.theme.apply_theme = [&](bool dark) { applied.push_back(dark); };
        run_window_command(app, c.command);
        EXPECT_EQ(app.settings.theme, c.after);
        EXPECT_EQ(app.theme.dark, c.dark);
        EXPECT_EQ(stored_theme(app), c.stored);
        EXPECT_EQ(applied, c.applied);
        EXPECT_TRUE(app.commands_run.empty());  // nothing handed on to the executor
    }
}

// Before the window exists only the mode is stored, and the flag follows the mode alone.
TEST(ThemeCommands, WithoutTheToolkit) {
    App app;
    app.theme.platform_dark = true;
    run_window_command(app, "view.theme.system");
    EXPECT_EQ(app.settings.theme, settings::ThemePreference::System);
    EXPECT_FALSE(app.theme.dark);
    run_window_command(app, "view.theme.dark");
    EXPECT_TRUE(app.theme.dark);
}

// With the real toolkit side, the command changes the palette that every widget reads.
TEST(ThemeCommands, ChangeThePaletteInUse) {
    ImGui::CreateContext();
    App app;
    app.theme.apply_theme = [](bool dark) { theme::apply(dark); };
    run_window_command(app, "view.theme.dark");
    EXPECT_EQ(theme::palette(), theme::palette_for(true));
    run_window_command(app, "view.theme");
    EXPECT_EQ(theme::palette(), theme::palette_for(false));
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui
