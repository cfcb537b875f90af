#include "ui/window/overlays/empty_glyphs.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <limits>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/window/overlays/editor_fonts.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr float upright = std::numeric_limits<float>::quiet_NaN();

struct EmptyCase {
    const char* what;
    ImVec2 min, max;
    float slant_baseline;
    ImVec2 scale;
    bool empty;
};

// The rasteriser fills a pixel whose centre (x + 0.5, y + 0.5) lies inside the box; a glyph of
// half a pixel on a whole pixel's edge fills none, one reaching a centre fills it.
TEST(PreviewGlyphQuads, AGlyphFillsNoPixelOnlyWhereNoPixelCentreIsInsideTheClip) {
    const ImFontGlyph bitmap{};
    const EmptyCase cases[] = {
        {"half a pixel from a whole one", {10, 20}, {10.4f, 20.45f}, upright, {1, 1}, true},
        {"reaching the centre across", {10, 20}, {10.6f, 20.9f}, upright, {1, 1}, false},
        {"wide but lower than a centre", {10, 20}, {30, 20.3f}, upright, {1, 1}, true},
        {"tall but between centres across", {10.6f, 20}, {11.4f, 40}, upright, {1, 1}, true},
        {"a centre just inside its edge", {10.49f, 20.49f}, {10.8f, 20.8f}, upright, {1, 1}, false},
        {"half a unit on a doubled screen", {10, 20}, {10.4f, 20.45f}, upright, {2, 2}, false},
        {"a quarter of a unit on it", {10, 20}, {10.2f, 20.2f}, upright, {2, 2}, true},
        {"slanted, between centres", {10, 20}, {10.4f, 20.45f}, 20.45f, {1, 1}, false},
        {"left of the clip", {2, 20}, {4, 30}, upright, {1, 1}, true},
        {"below the clip", {10, 505}, {20, 515}, upright, {1, 1}, true},
        {"slanted, right of the clip", {405, 20}, {410, 30}, 30, {1, 1}, true},
    };
    for (const EmptyCase& c : cases) {
        const PixelGrid grid{{5, 5}, {400, 500}, c.scale, {0, 0}};
        const EditorFonts::GlyphQuad quad{c.min, c.max, &bitmap, 0xffffffff, c.slant_baseline};
        EXPECT_EQ(fills_no_pixel(quad, grid), c.empty) << c.what;
    }
}

// Glyphs handed over in runs make the commands, vertices and indices that drawing them one after
// the other makes, past the 65,536 vertices a command of 16-bit indices holds, slanted ones too.
TEST(PreviewGlyphQuads, GlyphsDrawnInRunsMatchGlyphsDrawnOneByOne) {
    testing::create_headless_toolkit(ImVec2(800, 600));
    ImFontGlyph bitmap{};
    bitmap.U0 = 0.25f, bitmap.V0 = 0.5f, bitmap.U1 = 0.75f, bitmap.V1 = 1;
    std::vector<EditorFonts::GlyphQuad> quads;
    for (int n = 0; n < 40000; ++n) {
        const float x = static_cast<float>(n % 700), y = static_cast<float>(n / 700);
        quads.push_back({{x, y}, {x + 3, y + 5}, &bitmap, 0xff000000u + static_cast<unsigned>(n),
                         n % 7 == 0 ? y + 4 : upright});
    }
    const auto start = [](ImDrawList& list) {
        list._ResetForNewFrame();
        list.Flags |= ImDrawListFlags_AllowVtxOffset;
        list.PushClipRectFullScreen();
        list.AddRectFilled({0, 0}, {10, 10}, 0xffffffff);  // the list holds other drawing first
    };
    ImDrawList runs(ImGui::GetDrawListSharedData());
    start(runs);
    EditorFonts::draw_quads(runs, quads);
    ImDrawList single(ImGui::GetDrawListSharedData());
    start(single);
    for (const auto& quad : quads) EditorFonts::draw_quads(single, {&quad, 1});
    runs._PopUnusedDrawCmd();
    single._PopUnusedDrawCmd();
    ASSERT_GT(single.CmdBuffer.Size, 2) << "the glyphs should fill more than one command";
    ASSERT_EQ(runs.CmdBuffer.Size, single.CmdBuffer.Size);
    for (int c = 0; c < single.CmdBuffer.Size; ++c) {
        EXPECT_EQ(runs.CmdBuffer[c].VtxOffset, single.CmdBuffer[c].VtxOffset) << c;
        EXPECT_EQ(runs.CmdBuffer[c].IdxOffset, single.CmdBuffer[c].IdxOffset) << c;
        EXPECT_EQ(runs.CmdBuffer[c].ElemCount, single.CmdBuffer[c].ElemCount) << c;
    }
    ASSERT_EQ(runs.VtxBuffer.Size, single.VtxBuffer.Size);
    ASSERT_EQ(runs.IdxBuffer.Size, single.IdxBuffer.Size);
    EXPECT_EQ(std::memcmp(runs.VtxBuffer.Data, single.VtxBuffer.Data,
                          sizeof(ImDrawVert) * static_cast<std::size_t>(single.VtxBuffer.Size)), 0);
    EXPECT_EQ(std::memcmp(runs.IdxBuffer.Data, single.IdxBuffer.Data,
                          sizeof(ImDrawIdx) * static_cast<std::size_t>(single.IdxBuffer.Size)), 0);
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui::canvas
