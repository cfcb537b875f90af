/*
 * Checks that triangles wholly covered by later opaque drawing are removed from an ImGui frame
 * without changing a single pixel. A test hands a list of shapes to the fixture, which draws them
 * in one frame, works out in software what each pixel shows, runs the drop on the draw data in
 * place, and works the pixels out again for comparison. The index buffer is then read back to
 * learn which shapes collapsed and how many triangles remain. Expectations are therefore twofold:
 * the picture must stay equal in each run, and the verdicts or triangle counts must match.
 */
#include "ui/window/native/hidden_triangles.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"

namespace folionix::ui {
namespace {

using Draw = std::function<void(ImDrawList&)>;

// Both colours are fully opaque but differ, so a ground that wrongly shows or vanishes gives its
// pixels another key.
constexpr ImU32 grey = IM_COL32(0xf1, 0xf1, 0xf3, 0xff);
constexpr ImU32 white = IM_COL32(0xff, 0xff, 0xff, 0xff);

// What each pixel of the frame shows, by the rasteriser's rule of pixel centres: the layers drawn
// on it since the last opaque one, each as its colour, texture and texture place.
std::vector<std::vector<std::uint64_t>> picture(const ImDrawData& draw, ImTextureID solid,
                                                ImVec2 white_uv,
                                                const OpaqueImages& images) {
    const int width = static_cast<int>(draw.DisplaySize.x),
              height = static_cast<int>(draw.DisplaySize.y);
    // One stack of layers per pixel, row by row: pixel (x, y) is at y * width + x.
    std::vector<std::vector<std::uint64_t>> layers(static_cast<std::size_t>(width * height));
    // Twice the signed area of a, b, p: its sign tells on which side of the edge from a to b the
    // point lies, and 0 means on the edge.
    const auto side = [](ImVec2 a, ImVec2 b, ImVec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (int n = 0; n < draw.CmdListsCount; ++n) {
        const ImDrawList& list = *draw.CmdLists[n];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const ImVec4 clip = command.ClipRect;
            // Written as e + 2 < ElemCount because the count is unsigned: a command without
            // elements, such as a callback, runs no round instead of wrapping below zero.
            for (unsigned e = 0; e + 2 < command.ElemCount; e += 3) {
                const ImDrawIdx* t = list.IdxBuffer.Data + command.IdxOffset + e;
                const ImDrawVert* v = list.VtxBuffer.Data + command.VtxOffset;
                const ImVec2 a = v[t[0]].pos, b = v[t[1]].pos, c = v[t[2]].pos;
                const float turn = side(a, b, c);
                // A dropped triangle has three equal indices and so no area. Without this skip all
                // three products below would be 0, none negative, and the triangle would paint its
                // whole clip rectangle.
                if (turn == 0)
                    continue;
                // A layer hides what is below only at full vertex alpha, and only as a plain fill
                // (the solid texture at its white texel) or as an image listed as opaque. Other
                // textures, glyphs among them, leave the lower layers in the stack.
                const bool opaque =
                    (v[t[0]].col >> 24) == 0xff &&
                    ((command.TextureId == solid && v[t[0]].uv.x == white_uv.x &&
                      v[t[0]].uv.y == white_uv.y) ||
                     images.contains(reinterpret_cast<std::uintptr_t>(command.TextureId)));
                // Taken from the first vertex alone. Both triangles of an ImGui rectangle start at
                // the same corner, so they share one key.
                const std::uint64_t key =
                    (std::uint64_t{v[t[0]].col} << 32) ^
                    reinterpret_cast<std::uintptr_t>(command.TextureId) ^
                    static_cast<std::uint64_t>(v[t[0]].uv.x * 4096 + v[t[0]].uv.y * 16777216);
                for (int y = std::max(0, static_cast<int>(clip.y));
                     y < std::min(height, static_cast<int>(clip.w)); ++y) {
                    for (int x = std::max(0, static_cast<int>(clip.x));
                         x < std::min(width, static_cast<int>(clip.z)); ++x) {
                        const ImVec2 p(x + 0.5f, y + 0.5f);
                        // Multiplying by the triangle's own signed area makes the test work for
                        // either winding.
                        const float s0 = side(a, b, p) * turn, s1 = side(b, c, p) * turn,
                                    s2 = side(c, a, p) * turn;
                        if (s0 < 0 || s1 < 0 || s2 < 0)
                            continue;
                        auto& here = layers[static_cast<std::size_t>(y * width + x)];
                        // Clearing here is what makes a correct drop invisible: a layer under an
                        // opaque one is forgotten whether or not it was drawn, while one under a
                        // translucent layer stays and would be missed.
                        if (opaque)
                            here.clear();
                        // A centre on the shared diagonal lies in both triangles, as (0.5, 0.5)
                        // does in a 100 by 100 square; the repeated key is stored once.
                        if (here.empty() || here.back() != key)
                            here.push_back(key);
                    }
                }
            }
        }
    }
    return layers;
}

class HiddenTrianglesTest : public ::testing::Test {
  protected:
    void SetUp() override { folionix::testing::create_headless_toolkit(ImVec2(400, 300)); }
    void TearDown() override { ImGui::DestroyContext(); }

    // Draws `shapes` in turn in one frame and drops what is hidden; true for each shape whose
    // triangles were all dropped (a shape is dropped whole or kept whole here).
    std::vector<bool> dropped(const std::vector<Draw>& shapes,
                              const OpaqueImages& images = {}) {
        // The list is read again after the drop, so it shows the rewritten indices; each range
        // holds the start and end index of one shape.
        const auto [list, ranges] = folionix::testing::draw_shapes_frame(shapes);
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        ImDrawData& draw = *ImGui::GetDrawData();
        const auto shown = picture(draw, atlas.TexID, atlas.TexUvWhitePixel, images);
        HiddenTriangles hidden;
        hidden.drop(draw, atlas.TexID, atlas.TexUvWhitePixel, images);
        EXPECT_TRUE(picture(draw, atlas.TexID, atlas.TexUvWhitePixel, images) == shown)
            << "the frame shows other pixels";
        // Counted afresh on each call over the whole list, so pieces that replace a ground are
        // included; only valid after a call.
        triangles_drawn = 0;
        for (int i = 0; i < list.IdxBuffer.Size; i += 3) {
            const ImDrawIdx* t = list.IdxBuffer.Data + i;
            triangles_drawn += t[0] != t[1] || t[1] != t[2];
        }
        std::vector<bool> result;
        for (auto [start, end] : ranges) {
            // A shape that added no indices, such as a callback, counts as not dropped.
            bool all = end > start;
            for (int i = start; i < end; i += 3) {
                const ImDrawIdx* t = list.IdxBuffer.Data + i;
                all = all && t[0] == t[1] && t[1] == t[2];
            }
            result.push_back(all);
        }
        return result;
    }

    int triangles_drawn = 0;
};

// The corners and colour are captured by value because the shape is drawn later, inside the frame.
Draw rect(float x0, float y0, float x1, float y1, ImU32 colour) {
    return [=](ImDrawList& list) { list.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), colour); };
}

TEST_F(HiddenTrianglesTest, OnlyWhatLaterOpaqueRectanglesCoverWhollyIsDropped) {
    const Draw halves_cover = [](ImDrawList& list) {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(400, 150), white);
        list.AddRectFilled(ImVec2(0, 150), ImVec2(400, 300), white);
    };
    struct Case {
        const char* what;
        std::vector<Draw> shapes;
        std::vector<bool> dropped;
    };
    // Covering is judged more strictly than by pixel centres. A cover ending at 49.6 takes in
    // column 49's centre at 49.5, yet the grey must stay because that pixel is only partly filled.
    // A rounded cover hides nothing here, even well inside its corners.
    const std::vector<Case> cases = {
        {"a background under two halves",
         {rect(0, 0, 400, 300, grey), halves_cover},
         {true, false}},
        {"text under a panel",
         {[](ImDrawList& l) { l.AddText(ImVec2(20, 20), white, "Combine"); },
          rect(10, 10, 200, 60, grey)},
         {true, false}},
        {"under a translucent cover",
         {rect(0, 0, 100, 100, grey), rect(0, 0, 100, 100, 0x80ffffff)},
         {false, false}},
        {"one pixel left uncovered",
         {rect(0, 0, 101, 100, grey), rect(0, 0, 100, 100, white)},
         {false, false}},
        {"fractional edges inside whole pixels",
         {rect(10.2f, 10.6f, 50.7f, 49.1f, grey), rect(10, 10, 51, 50, white)},
         {true, false}},
        {"a cover whose edge only half fills a pixel",
         {rect(10, 10, 50, 50, grey), rect(10, 10, 49.6f, 50, white)},
         {false, false}},
        {"a cover clipped short",
         {rect(0, 0, 100, 100, grey),
          [](ImDrawList& l) {
              // The rectangle's vertices still span 100 by 100; only the command's clip stops it
              // at 60, leaving rows 60 to 99 grey.
              l.PushClipRect(ImVec2(0, 0), ImVec2(100, 60));
              l.AddRectFilled(ImVec2(0, 0), ImVec2(100, 100), white);
              l.PopClipRect();
          }},
         {false, false}},
        {"under an image, whose pixels may let it through",
         {rect(0, 0, 100, 100, grey),
          [](ImDrawList& l) {
              l.AddImage(reinterpret_cast<ImTextureID>(7), ImVec2(0, 0), ImVec2(100, 100));
          }},
         {false, false}},
        {"a rounded cover",
         {rect(20, 20, 30, 30, grey),
          [](ImDrawList& l) { l.AddRectFilled(ImVec2(0, 0), ImVec2(100, 100), white, 6); }},
         {false, false}},
        {"drawn after its cover",
         {rect(0, 0, 400, 300, white), rect(10, 10, 20, 20, grey)},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dropped(c.shapes), c.dropped);
    }
}

// A large ground seen only through a gutter between two panels is drawn as the gutter alone; one
// seen around a panel, as the four bands around it.
TEST_F(HiddenTrianglesTest, ALargeRectangleHiddenInPartIsDrawnAsThePiecesThatShow) {
    const Draw gutter_panels = [](ImDrawList& l) {
        l.AddRectFilled(ImVec2(0, 0), ImVec2(180, 300), white);
        l.AddRectFilled(ImVec2(184, 0), ImVec2(400, 300), white);
    };
    // Two results each: the ground's own indices are replaced, so it no longer reads as dropped.
    dropped({rect(0, 0, 400, 300, grey), gutter_panels});
    EXPECT_EQ(triangles_drawn, 2 + 4) << "the gutter's two triangles and the two panels";
    dropped({rect(0, 0, 400, 300, grey), rect(20, 20, 380, 280, white)});
    // Four bands of two triangles and the panel's two make 10; an undivided ground would give 4.
    EXPECT_EQ(triangles_drawn, 4 * 2 + 2);
    // Ragged or small leftovers, or a cover that saves little, keep the rectangle as it was.
    dropped({rect(0, 0, 400, 300, grey), rect(0, 0, 100, 300, white)});
    EXPECT_EQ(triangles_drawn, 4);
    dropped({rect(10.5f, 0, 400, 300, grey), rect(12, 0, 400, 300, white)});
    EXPECT_EQ(triangles_drawn, 4) << "an edge inside a pixel";
}

TEST_F(HiddenTrianglesTest, AnOpaqueImageHidesThePaperUnderIt) {
    const auto image = [](ImU32 colour) {
        return [colour](ImDrawList& l) {
            l.AddImage(reinterpret_cast<ImTextureID>(7), ImVec2(10, 10), ImVec2(110, 130),
                       ImVec2(0, 0), ImVec2(1, 1), colour);
        };
    };
    // The listed 100 by 120 equals the image's extent on screen, from (10, 10) to (110, 130).
    EXPECT_EQ(dropped({rect(10, 10, 110, 130, white), image(white)}, {{7, {100, 120}}}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(dropped({rect(10, 10, 110, 130, white), image(0xc0ffffff)}, {{7, {100, 120}}}),
              (std::vector<bool>{false, false}))
        << "drawn faded";
    EXPECT_EQ(dropped({rect(10, 10, 110, 130, white), image(white)}, {{8, {100, 120}}}),
              (std::vector<bool>{false, false}))
        << "another texture is the opaque one";
}

TEST_F(HiddenTrianglesTest, AFrameWithADrawingCallbackIsLeftAlone) {
    const Draw callback = [](ImDrawList& l) {
        l.AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    };
    // The white square would hide the grey one if the callback did not stand between them.
    EXPECT_EQ(dropped({rect(0, 0, 100, 100, grey), callback, rect(0, 0, 100, 100, white)}),
              (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace folionix::ui
