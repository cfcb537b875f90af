/*
 * Checks how split_plain_draws sorts a frame's triangles into draw modes, and that the sorting
 * changes nothing else. The fixture draws shapes through a headless toolkit, records the frame's
 * triangles, runs the split, then replays the command lists to find the mode in force for each
 * index. A mode change travels as a callback command inside the list, so it holds for the commands
 * after it until the next one. The cases pair shapes with expected modes, and a last test covers a
 * frame that already has a drawing callback.
 */
#include "ui/window/native/plain_draws.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"

// A namespace of its own: the window tests are compiled in batches, beside other frames' helpers.
namespace folionix::ui::plain_draws_cases {
namespace {

using Draw = std::function<void(ImDrawList&)>;

constexpr ImU32 grey = IM_COL32(0xf1, 0xf1, 0xf3, 0xff);
// Made-up ids: only this one is handed to the split, together with a size of 100 by 120.
const ImTextureID page = reinterpret_cast<ImTextureID>(7);
const ImTextureID picture = reinterpret_cast<ImTextureID>(8);  // not opaque

// Does nothing when called; its address is what marks a command as a mode change, and modes()
// checks for it.
void set_mode(const ImDrawList*, const ImDrawCmd*) {}

// One triangle as the back end draws it: its corners, texture and clipping.
using Drawn = std::tuple<std::vector<float>, ImTextureID, std::vector<float>>;

class PlainDrawsTest : public ::testing::Test {
  protected:
    void SetUp() override { folionix::testing::create_headless_toolkit(ImVec2(400, 300)); }
    void TearDown() override { ImGui::DestroyContext(); }

    // Draws `shapes` in turn in one frame and splits it; the mode each shape's triangles are
    // drawn in (each must have one), and the frame's triangles before and after the split.
    std::vector<DrawMode> modes(const std::vector<Draw>& shapes) {
        // Each range is a start and end position in this list's index buffer, one per shape. The
        // list is later recognised by its address among the frame's lists.
        const auto [list, ranges] = folionix::testing::draw_shapes_frame(shapes);
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        ImDrawData& draw = *ImGui::GetDrawData();
        // Copied out as values first, because the split rewrites the same draw data in place.
        const std::vector<Drawn> before = drawn(draw);
        split_plain_draws(draw, atlas.TexID, atlas.TexUvWhitePixel,
                          {{reinterpret_cast<std::uintptr_t>(page), ImVec2(100, 120)}}, set_mode);
        EXPECT_EQ(drawn(draw), before) << "other triangles, or in another order";

        // Each index's mode, by walking the commands as the back end does.
        std::vector<int> mode_at(list.IdxBuffer.Size, -1);
        // Declared outside the loop over lists, since a mode set in one list carries on into the
        // next.
        DrawMode mode = DrawMode::Blended;
        for (int n = 0; n < draw.CmdListsCount; ++n) {
            for (const ImDrawCmd& command : draw.CmdLists[n]->CmdBuffer) {
                if (command.UserCallback != nullptr) {
                    EXPECT_EQ(command.UserCallback, &set_mode);
                    mode = draw_mode_of(command);
                } else if (draw.CmdLists[n] == &list) {
                    // IdxOffset counts from the start of the list's own index buffer, so these
                    // positions line up with the shapes' ranges.
                    for (unsigned i = 0; i < command.ElemCount; ++i)
                        mode_at[command.IdxOffset + i] = static_cast<int>(mode);
                }
            }
        }
        EXPECT_EQ(mode, DrawMode::Blended) << "the frame must end in the toolkit's own mode";
        std::vector<DrawMode> result;
        for (auto [start, end] : ranges) {
            // Stays -1 for an empty shape or one no command draws. The loop below then passes, and
            // only the caller's comparison with the expected modes can show it.
            const int first = end > start ? mode_at[start] : -1;
            for (int i = start; i < end; ++i)
                EXPECT_EQ(mode_at[i], first) << "a shape drawn in two modes";
            result.push_back(static_cast<DrawMode>(first));
        }
        return result;
    }

    static std::vector<Drawn> drawn(const ImDrawData& draw) {
        std::vector<Drawn> out;
        for (int n = 0; n < draw.CmdListsCount; ++n) {
            const ImDrawList& list = *draw.CmdLists[n];
            for (const ImDrawCmd& command : list.CmdBuffer) {
                // Callback commands draw no triangles, so the inserted mode changes don't count as
                // a difference.
                if (command.UserCallback != nullptr)
                    continue;
                const ImVec4 c = command.ClipRect;
                for (unsigned i = 0; i + 2 < command.ElemCount; i += 3) {
                    std::vector<float> corners;
                    for (unsigned k = 0; k < 3; ++k) {
                        // Vertices are looked up and stored by value, so the comparison is of what
                        // is drawn, not of how commands or offsets are arranged.
                        const ImDrawVert& v =
                            list.VtxBuffer[command.VtxOffset +
                                           list.IdxBuffer[command.IdxOffset + i + k]];
                        corners.insert(corners.end(), {v.pos.x, v.pos.y, v.uv.x, v.uv.y,
                                                       static_cast<float>(v.col)});
                    }
                    out.emplace_back(std::move(corners), command.TextureId,
                                     std::vector<float>{c.x, c.y, c.z, c.w});
                }
            }
        }
        return out;
    }
};

Draw rect(float x0, float y0, float x1, float y1, ImU32 colour) {
    return [=](ImDrawList& list) { list.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), colour); };
}

// With the default corners, a 100 by 120 size puts one texel of the page on each pixel; 200 by 240
// spreads each over two pixels each way.
Draw image(ImTextureID texture, ImVec2 at, ImVec2 size, ImU32 colour = IM_COL32_WHITE,
           ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1)) {
    return [=](ImDrawList& list) {
        list.AddImage(texture, at, ImVec2(at.x + size.x, at.y + size.y), uv0, uv1, colour);
    };
}

Draw text() {
    return [](ImDrawList& list) { list.AddText(ImVec2(20, 20), grey, "Combine"); };
}

TEST_F(PlainDrawsTest, OnlyLargeOpaqueRectanglesGoWithoutBlendingAndOnlyWholeTexelsUnfiltered) {
    using M = DrawMode;
    struct Case {
        const char* what;
        std::vector<Draw> shapes;
        std::vector<DrawMode> modes;
    };
    // The first case needs the mode switched to Blended for the text and back again, as the shapes
    // must keep their order. In the turned image u falls from 1 to 0 while x rises from 20 to 120,
    // so size and position alone don't earn Copied. The bare hex colours carry their alpha in the
    // top byte: 0x80 and 0xc0.
    const std::vector<Case> cases = {
        {"a panel's ground, text on it, another panel",
         {rect(0, 0, 300, 200, grey), text(), rect(0, 200, 400, 300, grey)},
         {M::Copied, M::Blended, M::Copied}},
        {"a ground too small to be worth a draw of its own",
         {rect(0, 0, 60, 60, grey)},
         {M::Blended}},
        {"a translucent ground", {rect(0, 0, 300, 200, 0x80f1f1f3)}, {M::Blended}},
        {"a page image at its own size on whole pixels",
         {image(page, ImVec2(20, 30), ImVec2(100, 120))},
         {M::Copied}},
        {"a page image scaled", {image(page, ImVec2(20, 30), ImVec2(200, 240))}, {M::Opaque}},
        {"a page image off the pixel grid",
         {image(page, ImVec2(20.5f, 30), ImVec2(100, 120))},
         {M::Opaque}},
        {"a page image turned over (its texels run against the pixels)",
         {image(page, ImVec2(20, 30), ImVec2(100, 120), IM_COL32_WHITE, ImVec2(1, 1),
                ImVec2(0, 0))},
         {M::Opaque}},
        {"a page image faded",
         {image(page, ImVec2(20, 30), ImVec2(100, 120), 0xc0ffffff)},
         {M::Blended}},
        {"a picture that may let what is under it through",
         {image(picture, ImVec2(20, 30), ImVec2(100, 120))},
         {M::Blended}},
        {"a rounded ground",
         {[](ImDrawList& l) { l.AddRectFilled(ImVec2(0, 0), ImVec2(300, 200), grey, 6); }},
         {M::Blended}},
    };
    for (const Case& c : cases) {
        // Names the case in failures raised inside modes(), which doesn't know which one it is
        // running.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(modes(c.shapes), c.modes);
    }
}

TEST_F(PlainDrawsTest, AFrameWithADrawingCallbackIsLeftAlone) {
    const Draw callback = [](ImDrawList& l) {
        l.AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    };
    ImGui::NewFrame();
    ImGui::Begin("frame");
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The same rectangle comes out as Copied in the test above, so here the callback is what holds
    // the split back.
    rect(0, 0, 300, 200, grey)(list);
    callback(list);
    ImGui::End();
    ImGui::Render();
    ImDrawData& draw = *ImGui::GetDrawData();
    // Command counts from before the call; an inserted mode change would raise one of them.
    std::vector<int> commands;
    for (int n = 0; n < draw.CmdListsCount; ++n)
        commands.push_back(draw.CmdLists[n]->CmdBuffer.Size);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    EXPECT_EQ(split_plain_draws(draw, atlas.TexID, atlas.TexUvWhitePixel, {}, set_mode), 0u);
    for (int n = 0; n < draw.CmdListsCount; ++n)
        EXPECT_EQ(draw.CmdLists[n]->CmdBuffer.Size, commands[n]);
}

}  // namespace
}  // namespace folionix::ui::plain_draws_cases
