#pragma once

// A test fixture whose headless frames draw in English with the interface's own faces, baked as
// the window bakes them; a build without those faces skips the test.
#include <gtest/gtest.h>
#include <imgui.h>

#include "i18n/language.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::testing {

// Which faces join the interface's own for the scripts they lack.
enum class FontFallbacks {
    None,       // only the built-in faces: the same glyphs on every machine
    Installed,  // what this machine has installed, when the settings let fallbacks in
};

class InterfaceFontFrames : public ::testing::Test {
  protected:
    InterfaceFontFrames(ImVec2 display, FontFallbacks fallbacks)
        : display_(display), fallbacks_(fallbacks) {}

    // A fixture that reads more from the atlas after this returns checks IsSkipped() and
    // HasFatalFailure() first.
    void SetUp() override {
        create_headless_toolkit(display_);
        i18n::set_current_language(i18n::english());
        if (ui::fonts::builtin_interface_fonts().inter_medium.empty())
            GTEST_SKIP() << "built without the interface fonts";
        ASSERT_TRUE(bake_interface_fonts(ui::fonts::font_definitions(fallbacks())));
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext() == nullptr) return;
        ui::theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }

  private:
    ui::fonts::Fallbacks fallbacks() const {
        if (fallbacks_ == FontFallbacks::None || !ui::system_fonts::fallbacks_enabled()) return {};
        return ui::fonts::installed_fallbacks(ui::system_fonts::FallbackChoice::General);
    }

    ImVec2 display_;
    FontFallbacks fallbacks_;
};

}  // namespace folionix::testing
