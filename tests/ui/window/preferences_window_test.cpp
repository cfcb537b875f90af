// The Preferences window drawn in a toolkit context without a window: what its controls show
// and what they write into the application state and the document session.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "support/headless_toolkit.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/prefs/preferences_window.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui {
namespace {

class PreferencesWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tall enough that the whole body shows without scrolling.
        folionix::testing::create_headless_toolkit(ImVec2(1200, 3000));
        app_ = std::make_unique<App>();
        run_window_command(*app_, "app.preferences");
        // A fixed midday in December, so the date texts do not depend on the day of the run.
        app_->engine.clock.now = [] { return std::int64_t{1797508800}; };  // 2026-12-17 12:00 UTC
        app_->engine.clock.utc_offset = [] { return std::int64_t{0}; };
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // A click on the dialog's row of buttons reaches it in the next frame, which the window
    // draws at once: so does this.
    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        one_frame(std::move(actions));
        while (dialogs::take_footer_click()) one_frame({});
    }
    void one_frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        FrameInput input;
        prefs::draw_preferences(*app_, app_->date_pattern_edit, input);
        ImGui::EndFrame();
        tree_ = widgets::registry().end_frame();
    }

    const WidgetNode* find(std::string_view label, std::string_view role = {}) const {
        for (const auto& [id, node] : tree_.nodes) {
            if (node.label == label && (role.empty() || node.role == role))
                return &node;
        }
        return nullptr;
    }
    bool label_starting(std::string_view start) const {
        for (const auto& [id, node] : tree_.nodes) {
            if (node.label && node.label->starts_with(start))
                return true;
        }
        return false;
    }
    void click(std::string_view label, std::string_view role = {}) {
        const WidgetNode* node = find(label, role);
        ASSERT_NE(node, nullptr) << label;
        frame({{WidgetAction::Click, node->id}});
    }

    std::unique_ptr<App> app_;
    WidgetTree tree_;
};

TEST_F(PreferencesWindow, OpensByItsCommandAndClosesOnlyInTheFrameOkIsClicked) {
    EXPECT_EQ(app_->dialog.id, static_cast<std::uint8_t>(Dialog::Preferences));
    frame();
    frame();
    ASSERT_NE(find("Preferences", "Dialog"), nullptr);
    EXPECT_TRUE(app_->dialog.is_open()) << "the window does not close by itself";
    click("OK", "Button");
    EXPECT_FALSE(app_->dialog.is_open());
}

TEST_F(PreferencesWindow, BodyIs520PointsWideAndEveryControlFitsInIt) {
    // With reading colours off and on: the second shows the colour rows and their check boxes.
    for (const bool colours : {false, true}) {
        if (colours)
            app_->settings.reading_colors =
                settings::ReadingParams{{255, 255, 0}, {0, 0, 0}, false, true};
        frame();
        frame();
        const WidgetNode* card = find("Preferences", "Dialog");
        ASSERT_TRUE(card != nullptr && card->bounds);
        const double left = card->bounds->x0 + dialogs::modal_padding_x;
        const double right = left + 520;
        EXPECT_DOUBLE_EQ(card->bounds->x1 - card->bounds->x0, 520 + 2 * dialogs::modal_padding_x);
        for (const auto& [id, node] : tree_.nodes) {
            if (&node == card || !node.bounds || node.role == "Window")
                continue;
            // A selectable's hit area starts half an item spacing before what it draws.
            EXPECT_GE(node.bounds->x0, left - ImGui::GetStyle().ItemSpacing.x / 2 - 0.5)
                << node.label.value_or(node.role);
            EXPECT_LE(node.bounds->x1, right + 0.5)
                << node.label.value_or(node.role) << " (colours " << colours << ") ends "
                << node.bounds->x1 - right << " pt past the body";
        }
    }
}

TEST_F(PreferencesWindow, TheToolsSideButtonsMoveThePanelEvenToTheSideItIsOn) {
    frame();
    click("Right");
    EXPECT_TRUE(tolvo_ui::docking::tools_panel_side(app_->settings.docking));
    frame();
    click("Left");
    EXPECT_FALSE(tolvo_ui::docking::tools_panel_side(app_->settings.docking));
    // Again on the side it is on: asked anyway, nothing visible changes and nothing is refused.
    frame();
    click("Left");
    EXPECT_FALSE(tolvo_ui::docking::tools_panel_side(app_->settings.docking));
    EXPECT_FALSE(app_->status_text.has_value());
}

TEST_F(PreferencesWindow, ThemeCardsAreNamedForTheirThemeAndRunTheThemeCommands) {
    frame();
    ASSERT_NE(find("Light theme"), nullptr);
    ASSERT_NE(find("Dark theme"), nullptr);
    click("Dark theme");
    EXPECT_EQ(app_->settings.theme, theme::ThemeMode::Dark);
    EXPECT_TRUE(app_->theme.dark);
    frame();
    click("Light theme");
    EXPECT_EQ(app_->settings.theme, theme::ThemeMode::Light);
    EXPECT_FALSE(app_->theme.dark);
}

TEST_F(PreferencesWindow, CustomColourControlsShowOnlyWhileReadingColoursAreOn) {
    frame();
    EXPECT_EQ(find("Page background"), nullptr);
    EXPECT_TRUE(label_starting("Colours are remapped while rendering"));
    app_->settings.reading_colors = settings::ReadingParams{{255, 255, 0}, {0, 0, 0}, false, true};
    frame();
    ASSERT_NE(find("Page background", "ColorButton"), nullptr);
    EXPECT_EQ(find("Text colour", "ColorButton")->value, "#ffff00");
    // A tick box changes the value, which then no longer matches its preset.
    click("Only change the colour of black text or line art");
    EXPECT_TRUE(app_->settings.reading_colors->only_black);
    frame();
    EXPECT_EQ(find("Replace document colours", "ComboBox")->value, "Custom");
}

TEST_F(PreferencesWindow, ARefusedPatternStaysInTheFieldWithItsMessageAndChangesNothing) {
    app_->settings.date_pattern = "d/m/yyyy";
    app_->date_pattern_edit = "dd.mm.yyy";
    frame();
    EXPECT_EQ(find("Pattern", "TextInput")->value, "dd.mm.yyy");
    EXPECT_NE(find("`yyy` is not a date code; use yy or yyyy"), nullptr);
    EXPECT_EQ(app_->settings.date_pattern, "d/m/yyyy");
    EXPECT_EQ(app_->date_pattern_edit, "dd.mm.yyy") << "a refused text is kept";

    // A good pattern, once the field is left, gives way to the session's own.
    app_->date_pattern_edit = "dd.mm.yy";
    frame();
    EXPECT_NE(find("Today: 17.12.26"), nullptr);
    EXPECT_FALSE(app_->date_pattern_edit.has_value());
}

TEST_F(PreferencesWindow, DatesThatWinAnsiCannotHoldAreNamedInTheWarning) {
    app_->settings.date_language = "ru";
    app_->settings.date_pattern = "d mmmm yyyy";
    frame();
    EXPECT_TRUE(label_starting("декабря can't be written into the PDF yet"));
    app_->settings.date_pattern = "dd.mm.yyyy";
    frame();
    EXPECT_FALSE(label_starting("декабря"));
}

TEST_F(PreferencesWindow, ScriptsSettingIsShownNegatedAndStored) {
    frame();
    const WidgetNode* box = find("Enable document JavaScript", "CheckBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toggled, Toggled::True);
    click("Enable document JavaScript");
    EXPECT_TRUE(app_->settings.scripts_disabled);
    EXPECT_TRUE(app_->engine.javascript_off);
}

}  // namespace
}  // namespace folionix::ui
