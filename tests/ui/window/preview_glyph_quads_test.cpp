#include "ui/window/overlays/empty_glyphs.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <limits>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/tiny_glyphs.hpp"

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


// The textures the tiny glyphs' pictures were uploaded as, by id, and those released since.
std::map<std::uintptr_t, std::vector<std::uint32_t>> uploaded;
std::vector<std::uintptr_t> released;

std::uintptr_t keep_upload(const std::uint32_t* rgba, std::uint32_t width, std::uint32_t height) {
    const std::uintptr_t id = 900 + uploaded.size();
    uploaded[id].assign(rgba, rgba + static_cast<std::size_t>(width) * height);
    return id;
}

std::uint32_t alpha_of(std::uint32_t pixel) {
    return pixel >> IM_COL32_A_SHIFT;
}

// Glyphs smaller than a pixel leave their ink on the pixels they land on in proportion to how
// much of each they cover, the colour the mean of theirs, nothing outside the canvas; a picture
// no frame draws any more has its texture released once the frame after it makes another.
TEST(PreviewGlyphQuads, TinyGlyphsLayTheirInkOnThePixelsTheyCover) {
    testing::create_headless_toolkit(ImVec2(800, 600));
    set_texture_hooks({keep_upload, [](std::uintptr_t id) { released.push_back(id); }, 4096});
    // A doubled screen: a unit is two pixels each way.
    const PixelGrid grid{{0, 0}, {800, 600}, {2, 2}, {0, 0}};
    auto canvas = TinyGlyphCanvas::over(ImVec2(10, 10), ImVec2(12, 11), grid);
    ASSERT_TRUE(canvas);
    const std::uint32_t black = IM_COL32(0, 0, 0, 255), red = IM_COL32(255, 0, 0, 255);
    // Pixel (0, 0): a quarter of it, fully inked. Pixels (1..2, 0..1): one glyph over a pixel's
    // corner, a quarter of each; half of its box inked.
    canvas->add(ImVec2(10, 10), ImVec2(10.25f, 10.25f), 1.0f, black);
    canvas->add(ImVec2(10.75f, 10.25f), ImVec2(11.25f, 10.75f), 0.5f, black);
    // Pixel (3, 1): black and red ink, a quarter each; and ink off the canvas, which is dropped.
    canvas->add(ImVec2(11.5f, 10.5f), ImVec2(11.75f, 10.75f), 1.0f, black);
    canvas->add(ImVec2(11.75f, 10.75f), ImVec2(12, 11), 1.0f, red);
    canvas->add(ImVec2(40, 40), ImVec2(40.5f, 40.5f), 1.0f, black);
    ImGui::NewFrame();
    const auto picture = canvas->finish();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->min.x, 10);
    EXPECT_EQ(picture->max.y, 11);
    ASSERT_EQ(uploaded.size(), 1u);
    const std::vector<std::uint32_t>& pixels = uploaded.begin()->second;
    ASSERT_EQ(pixels.size(), 4u * 2u);  // four pixels across, two down
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 4 + x)]; };
    EXPECT_EQ(alpha_of(at(0, 0)), 64u);
    for (const auto& [x, y] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}})
        EXPECT_EQ(alpha_of(at(x, y)), 32u) << x << "," << y;
    EXPECT_EQ(alpha_of(at(0, 1)), 0u);
    EXPECT_EQ(alpha_of(at(3, 0)), 0u);
    EXPECT_EQ(alpha_of(at(3, 1)), 128u);
    EXPECT_EQ((at(3, 1) >> IM_COL32_R_SHIFT) & 0xFF, 128u) << "half red, half black";
    EXPECT_EQ((at(0, 0) >> IM_COL32_R_SHIFT) & 0xFF, 0u);

    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    ASSERT_TRUE(draw_tiny_glyphs(list, *picture));
    const auto drawn_with = [&](std::uintptr_t texture) {
        for (const ImDrawCmd& command : list.CmdBuffer)
            if (reinterpret_cast<std::uintptr_t>(command.TextureId) == texture && command.ElemCount == 6)
                return true;
        return false;
    };
    EXPECT_TRUE(drawn_with(uploaded.begin()->first));
    ImGui::EndFrame();
    // The next frame lays a new picture: the first, drawn in the frame before, is released.
    ImGui::NewFrame();
    auto next = TinyGlyphCanvas::over(ImVec2(10, 10), ImVec2(12, 11), grid);
    next->add(ImVec2(10, 10), ImVec2(10.5f, 10.5f), 1.0f, black);
    const auto second = next->finish();
    ASSERT_TRUE(second);
    EXPECT_EQ(released, std::vector<std::uintptr_t>{uploaded.begin()->first});
    EXPECT_FALSE(draw_tiny_glyphs(list, *picture)) << "its texture is gone";
    EXPECT_TRUE(draw_tiny_glyphs(list, *second));
    ImGui::EndFrame();
    set_texture_hooks({});
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui::canvas
