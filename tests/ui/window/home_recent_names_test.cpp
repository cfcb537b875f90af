// The Recent list of Home in whole frames of the window with the interface fonts installed:
// where a name line ends with "…", read from the frame's vertices.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <string_view>

#include "support/app_frame.hpp"
#include "support/interface_font_frames.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {
namespace {

// Whether the last frame drew the font's glyph for `c` inside the box: a glyph's first vertex
// carries its top-left texture coordinate, which no other font of the atlas shares.
bool glyph_within(const ImFont& font, char32_t c, ImVec2 min, ImVec2 max) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0 && v.pos.x >= min.x &&
                v.pos.x <= max.x && v.pos.y >= min.y && v.pos.y <= max.y)
                return true;
        }
    }
    return false;
}

class HomeRecentNames : public folionix::testing::InterfaceFontFrames {
  protected:
    HomeRecentNames()
        : InterfaceFontFrames(ImVec2(1400, 800), folionix::testing::FontFallbacks::None) {}
    void frame() { tree_ = folionix::testing::app_frame(app_, time_); }
    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == label && n.bounds) return &n;
        return nullptr;
    }

    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

// A name is cut only where the row has no room for it, however many characters it has.
TEST_F(HomeRecentNames, ANameLineEndsWithAnEllipsisOnlyWhenItIsWiderThanItsRoom) {
    const std::string narrow(200, 'i');  // 200 characters, yet narrower than the row
    const std::string wide(300, 'W');
    app_.settings.recent.push_back({narrow, "/d/narrow.pdf", 1, 1000});
    app_.settings.recent.push_back({wide, "/d/wide.pdf", 1, 1000});
    frame();
    frame();
    ImFont& medium = *theme::font(theme::FontFamily::Medium, 13.5f);
    ASSERT_NE(medium.FindGlyphNoFallback(0x2026), nullptr);
    for (const auto& [name, cut] : {std::pair{narrow, false}, std::pair{wide, true}}) {
        const WidgetNode* row = node(name);
        ASSERT_NE(row, nullptr);
        const float left = static_cast<float>(row->bounds->x0) + 46;
        const float room = static_cast<float>(row->bounds->x1) - 48 - 16 - left;
        if (!cut) {
            ASSERT_LT(widgets::text_width(name, medium, 13.5f), room - 100)
                << "the narrow name fits its row";
        }
        // The name line's band: centred 15 points below the row's top.
        const float middle = static_cast<float>(row->bounds->y0) + 15;
        EXPECT_EQ(glyph_within(medium, U'\u2026', ImVec2(left, middle - 9),
                               ImVec2(static_cast<float>(row->bounds->x1), middle + 9)),
                  cut)
            << name.size() << " characters";
    }
}

TEST(ElidedLine, CutsBetweenCharactersAndKeepsWhatFits) {
    // Every character one point wide, "…" (three bytes) too.
    const auto measure = [](std::string_view s) {
        float n = 0;
        for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1.0f : 0.0f;
        return n;
    };
    struct Case {
        std::string_view text;
        float width;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "abcd\u2026"},
        {"a\u00e9\u00e9\u00e9z", 4, "a\u00e9\u00e9\u2026"},  // never half a character
        {"abcdef", 1, "\u2026"},
        {"abcdef", -5, "\u2026"},  // a negative width counts as 0
        {"", -5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgets::elided_line(c.text, c.width, measure), c.shown) << c.text << " " << c.width;
    const std::string long_path(5000, 'p');
    EXPECT_EQ(widgets::elided_line(long_path, 4000, measure).size(), 3999u + 3u);
}

}  // namespace
}  // namespace folionix::ui
