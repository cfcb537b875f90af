#include "ui/theme/interface_fonts.hpp"

#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui::theme {
namespace {

system_fonts::SharedFont tamil_fixture() {
    std::ifstream in("tests/data/fonts/tamil-ka.ttf", std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return std::make_shared<const system_fonts::FontEntry>(
        system_fonts::FontEntry{std::move(bytes), 0});
}

class InterfaceFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    void TearDown() override { ImGui::DestroyContext(); }
};

// Every baked font carries the merged fallback behind the program's faces, shifted by the set's
// offset in whole pixels; glyphs snap to pixels; the default font is the 13-point body text.
TEST_F(InterfaceFonts, EveryFamilyAndSizeIsBakedWithItsFallbacks) {
    fonts::Fallbacks fallbacks;
    fallbacks.script_fonts = {{"system-tamil-fallback", tamil_fixture()}};
    fonts::FontSet set = fonts::font_definitions(fallbacks);
    const float offset = set.fonts.at("system-tamil-fallback").vertical_offset;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_TRUE(install_font_set(atlas, std::move(set), 1.5f));

    ASSERT_EQ(atlas.Fonts.Size, static_cast<int>(baked_fonts.size()));
    EXPECT_EQ(atlas.Fonts[0]->FontSize, 20.0f);  // 13 points at 1.5 pixels per point, rounded
    for (const ImFontConfig& config : atlas.ConfigData) {
        EXPECT_TRUE(config.PixelSnapH);
    }
    for (const BakedFont& baked : baked_fonts) {
        ImFont* f = font(baked.family, baked.points);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FontSize, std::round(baked.points * 1.5f));
        EXPECT_NE(f->FindGlyphNoFallback(0x0B95), nullptr) << baked.points;
        EXPECT_NE(f->FindGlyphNoFallback('a'), nullptr) << baked.points;
    }
    bool fallback_seen = false;
    for (const ImFontConfig& config : atlas.ConfigData) {
        if (std::string_view(config.Name) == "system-tamil-fallback") {
            EXPECT_EQ(config.GlyphOffset.y, std::round(offset * config.SizePixels));
            fallback_seen = true;
        }
    }
    EXPECT_TRUE(fallback_seen);

    // The nearest baked size of the family answers; 12.6 points is the 13-point font.
    EXPECT_EQ(font(FontFamily::Proportional, 12.6f)->FontSize, 20.0f);
    EXPECT_EQ(font(FontFamily::Semibold, 30)->FontSize, 27.0f);
}

// Layer names and bookmark titles carry signs and ideographs under any interface language: the
// installed symbol and CJK faces (Debian packages the program lists) fill what Inter lacks, in
// every family.
TEST_F(InterfaceFonts, DocumentNamesShowTheirSignsAndIdeographs) {
    if (!system_fonts::fallbacks_enabled()) GTEST_SKIP() << "installed fallbacks turned off";
    const fonts::Fallbacks installed = fonts::installed_fallbacks(system_fonts::FallbackChoice::General);
    ASSERT_TRUE(install_font_set(*ImGui::GetIO().Fonts, fonts::font_definitions(installed), 1));
    ImFont* body = font(FontFamily::Proportional, 13);
    ASSERT_NE(body, nullptr);
    for (const char32_t c : {U'\u2230', U'\u2734', U'\u244A', U'\u3250', U'\u5165', U'\u2192'}) {
        EXPECT_NE(body->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << std::hex << static_cast<std::uint32_t>(c);
    }
    // Every weight has them, and the ideographs of the interface's own texts beyond the common
    // list: 體 of the language name "繁體中文", 検 of the Japanese catalogue.
    for (const float points : {13.0f, 18.0f}) {
        ImFont* bold = font(FontFamily::Semibold, points);
        for (const char32_t c : {U'\u2230', U'\u5165', U'\u9AD4', U'\u691C'}) {
            EXPECT_NE(bold->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << std::hex << static_cast<std::uint32_t>(c);
        }
    }
    EXPECT_NE(body->FindGlyphNoFallback(0x9AD4), nullptr);
}

TEST_F(InterfaceFonts, MonospaceTextHasEvenAdvances) {
    if (fonts::builtin_interface_fonts().jetbrains_mono.empty()) {
        GTEST_SKIP() << "built without the interface fonts";
    }
    ASSERT_TRUE(install_font_set(*ImGui::GetIO().Fonts, fonts::font_definitions({}), 1));
    ImFont* mono = font(FontFamily::Monospace, 13);
    ImFont* body = font(FontFamily::Proportional, 13);
    EXPECT_EQ(mono->FindGlyph('i')->AdvanceX, mono->FindGlyph('m')->AdvanceX);
    EXPECT_NE(body->FindGlyph('i')->AdvanceX, body->FindGlyph('m')->AdvanceX);
}

// A set with no families can't be baked: the toolkit's font stands in, so text still draws.
TEST_F(InterfaceFonts, AnUnusableSetLeavesTheToolkitsFont) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    EXPECT_FALSE(install_font_set(atlas, fonts::FontSet{}, 1));
    ASSERT_EQ(atlas.Fonts.Size, 1);
    EXPECT_TRUE(atlas.IsBuilt());
    EXPECT_EQ(font(FontFamily::Semibold, 18), atlas.Fonts[0]);
}

// A family showing a font's name in its own face is baked at its one size with the name's
// characters alone, and is found only in an atlas that holds it.
TEST_F(InterfaceFonts, PreviewFamilyBakesTheNameInItsOwnFace) {
    fonts::FontSet set = fonts::base_font_definitions();
    EXPECT_TRUE(install_font_set(*ImGui::GetIO().Fonts, set, 1.5f));
    EXPECT_EQ(preview_font("quib-preview-Face"), nullptr);
    fonts::FontData face = set.fonts.at(set.families.at(std::string(fonts::proportional))[0]);
    face.only = {{'F', 'F'}, {'a', 'a'}, {'c', 'c'}, {'e', 'e'}};
    set.fonts.insert_or_assign("quib-preview-Face", face);
    set.families.insert_or_assign("quib-preview-Face",
                                  std::vector<std::string>{"quib-preview-Face"});
    ASSERT_TRUE(install_font_set(*ImGui::GetIO().Fonts, std::move(set), 1.5f));
    const ImFont* own = preview_font("quib-preview-Face");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->FontSize, 21.0f);  // 14 points at 1.5 pixels per point
    EXPECT_NE(own->FindGlyphNoFallback('F'), nullptr);
    EXPECT_EQ(own->FindGlyphNoFallback('b'), nullptr);
    EXPECT_EQ(preview_font("quib-preview-Other"), nullptr);
    // The interface's own fonts stay what they were.
    EXPECT_EQ(font(FontFamily::Proportional, 13)->FontSize, 20.0f);
    forget_font_set(*ImGui::GetIO().Fonts);
}

}  // namespace
}  // namespace folionix::ui::theme
