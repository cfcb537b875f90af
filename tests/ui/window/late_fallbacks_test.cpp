#include "ui/window/native/late_fallbacks.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

const ImDrawData& text_frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::Begin("window");
    body();
    ImGui::End();
    ImGui::Render();
    return *ImGui::GetDrawData();
}

class LateFallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(400, 300));
        ASSERT_TRUE(folionix::testing::bake_interface_fonts(fonts::base_font_definitions()));
    }
    // The interface fonts remember the atlas they were baked into: forgotten before it goes, so
    // a later test's context, which may reuse the address, never meets these fonts.
    void TearDown() override {
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }
};

// The toolkit's fallback glyph is often the '?' itself: only a character the fonts lack counts,
// never a question mark of an ordinary label, and never a picture drawn beside the text.
TEST_F(LateFallbacksTest, OnlyACharacterTheFontsLackAsksForTheFallbacks) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    struct Case {
        const char* text;
        bool missing;
    };
    const Case cases[] = {
        {"Discard the typed text?", false},
        {"Café – naïve", false},
        {"\xE0\xAE\x95", true},                    // Tamil KA
        {"report \xE4\xBD\xA0\xE5\xA5\xBD", true},  // ideographs in a name
    };
    for (const Case& c : cases) {
        const ImDrawData& data = text_frame([&] { ImGui::TextUnformatted(c.text); });
        EXPECT_EQ(native::draws_missing_glyph(data, atlas), c.missing) << c.text;
    }
    const ImDrawData& picture = text_frame([] {
        ImGui::Image(reinterpret_cast<ImTextureID>(2), ImVec2(20, 20));
    });
    EXPECT_FALSE(native::draws_missing_glyph(picture, atlas));
}

}  // namespace
}  // namespace folionix::ui
