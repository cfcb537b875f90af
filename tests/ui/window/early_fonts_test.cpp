#include "ui/window/native/early_fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "ui/theme/interface_fonts.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui {
namespace {

constexpr auto kGeneral = static_cast<std::uint8_t>(system_fonts::FallbackChoice::General);

// The window's fonts are baked into the early atlas and found by its address. Once the window
// has closed, a new context's atlas, which the allocator is apt to place where the old one was,
// must draw with its own fonts, not the old atlas's freed ones.
TEST(EarlyFonts, TheirFontsGoWithTheirAtlas) {
    {
        native::EarlyFonts early(kGeneral);
        early.create_context();
        ASSERT_TRUE(early.baked(kGeneral, 1.0f));
        const ImFont* medium = theme::font(theme::FontFamily::Medium, 13);
        ASSERT_NE(medium, nullptr);
        EXPECT_NE(medium, ImGui::GetIO().Fonts->Fonts[0]) << "the medium face is baked apart";
        ImGui::DestroyContext();
    }
    auto atlas = std::make_unique<ImFontAtlas>();
    atlas->AddFontDefault();
    atlas->Build();
    ImGui::CreateContext(atlas.get());
    // Only an atlas at the old address shows the fault (glibc hands the freed block straight
    // back); the answer must hold for any atlas.
    EXPECT_EQ(theme::font(theme::FontFamily::Medium, 13), atlas->Fonts[0]);
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui
