#include "ui/window/native/font_baker.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ui/theme/interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

// Takes the baker's atlas, giving it a few seconds.
std::optional<native::FontBaker::Baked> wait_for_bake(native::FontBaker& baker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto baked = baker.take()) return baked;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// The window keeps drawing with its atlas while the next one bakes, then swaps it in: each
// atlas's fonts are its own, and a request made while one bakes is the one handed over.
TEST(FontBaker, TheNewestBakeArrivesWhileTheWindowsAtlasKeepsItsFonts) {
    auto shown = std::make_unique<ImFontAtlas>();
    ASSERT_TRUE(theme::install_font_set(*shown, fonts::base_font_definitions(), 1.0f));
    ImGui::CreateContext(shown.get());
    const ImFont* shown_medium = theme::font(theme::FontFamily::Medium, 13);
    ASSERT_NE(shown_medium, shown->Fonts[0]) << "the medium face is baked apart";
    {
        native::FontBaker baker(nullptr);
        baker.request(fonts::base_font_definitions(), 1.5f);
        baker.request(fonts::base_font_definitions(), 2.0f);  // supersedes the first
        EXPECT_TRUE(baker.busy());
        EXPECT_EQ(theme::font(theme::FontFamily::Medium, 13), shown_medium)
            << "the window's atlas lost its fonts to the one being baked";
        auto baked = wait_for_bake(baker);
        ASSERT_TRUE(baked.has_value());
        EXPECT_FALSE(baker.busy());
        EXPECT_FALSE(baker.take().has_value()) << "handed over once";
        ASSERT_TRUE(baked->built);
        EXPECT_EQ(baked->pixels_per_point, 2.0f) << "the superseded bake was handed over";
        EXPECT_EQ(theme::font(theme::FontFamily::Medium, 13), shown_medium);

        ImGui::GetIO().Fonts = baked->atlas.get();
        const ImFont* medium = theme::font(theme::FontFamily::Medium, 13);
        ASSERT_NE(medium, baked->atlas->Fonts[0]);
        EXPECT_EQ(medium->FontSize, 26.0f);
        ImGui::GetIO().Fonts = shown.get();
        native::drop_atlas(std::move(baked->atlas));
        // Quitting while a bake runs waits for it and drops its atlas.
        baker.request(fonts::base_font_definitions(), 1.0f);
    }
    EXPECT_EQ(theme::font(theme::FontFamily::Medium, 13), shown_medium);
    ImGui::DestroyContext();
    native::drop_atlas(std::move(shown));
}

}  // namespace
}  // namespace folionix::ui
