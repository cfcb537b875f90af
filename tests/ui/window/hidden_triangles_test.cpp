#include "ui/window/native/hidden_triangles.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"

namespace folionix::ui {
namespace {

using Draw = std::function<void(ImDrawList&)>;

constexpr ImU32 grey = IM_COL32(0xf1, 0xf1, 0xf3, 0xff);
constexpr ImU32 white = IM_COL32(0xff, 0xff, 0xff, 0xff);

class HiddenTrianglesTest : public ::testing::Test {
  protected:
    void SetUp() override { folionix::testing::create_headless_toolkit(ImVec2(400, 300)); }
    void TearDown() override { ImGui::DestroyContext(); }

    // Draws `shapes` in turn in one frame and drops what is hidden; true for each shape whose
    // triangles were all dropped (a shape is dropped whole or kept whole here).
    std::vector<bool> dropped(const std::vector<Draw>& shapes) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("frame", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImDrawList& list = *ImGui::GetWindowDrawList();
        std::vector<std::pair<int, int>> ranges;
        for (const Draw& shape : shapes) {
            const int start = list.IdxBuffer.Size;
            shape(list);
            ranges.emplace_back(start, list.IdxBuffer.Size);
        }
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::Render();
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        HiddenTriangles hidden;
        hidden.drop(*ImGui::GetDrawData(), atlas.TexID, atlas.TexUvWhitePixel);
        std::vector<bool> result;
        for (auto [start, end] : ranges) {
            bool all = end > start;
            for (int i = start; i < end; i += 3) {
                const ImDrawIdx* t = list.IdxBuffer.Data + i;
                all = all && t[0] == t[1] && t[1] == t[2];
            }
            result.push_back(all);
        }
        return result;
    }
};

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

TEST_F(HiddenTrianglesTest, AFrameWithADrawingCallbackIsLeftAlone) {
    const Draw callback = [](ImDrawList& l) {
        l.AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    };
    EXPECT_EQ(dropped({rect(0, 0, 100, 100, grey), callback, rect(0, 0, 100, 100, white)}),
              (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace folionix::ui
