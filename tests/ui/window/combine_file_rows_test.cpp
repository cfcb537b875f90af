// The combine-files list's rows in whole frames of the window: the page-range field outlined in
// the accent colour while it has the keyboard, and a dragged row's grip following the pointer.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/language.hpp"
#include "support/app_frame.hpp"
#include "ui/canvas/canvas_cursor.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/frame_support.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

// How many vertices the last frame drew in `colour` inside the box.
int vertices_within(ImU32 colour, ImVec2 min, ImVec2 max) {
    int found = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == colour && v.pos.x >= min.x && v.pos.x <= max.x && v.pos.y >= min.y &&
                v.pos.y <= max.y)
                ++found;
    return found;
}

class CombineFileRows : public ::testing::Test {
  protected:
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        i18n::set_current_language(i18n::english());
        if (fonts::builtin_interface_fonts().inter_medium.empty())
            GTEST_SKIP() << "built without the interface fonts";
        ASSERT_TRUE(folionix::testing::bake_interface_fonts(
            fonts::font_definitions(fonts::Fallbacks{})));
        files::show_combine_workspace(app_);
        app_.settings.combine_list_view = true;
        FrameInput dropped;
        dropped.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        dropped.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        frame({.input = dropped});
        frame();
    }
    void TearDown() override {
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }
    void frame(folionix::testing::FrameOptions options = {}) {
        tree_ = folionix::testing::app_frame(app_, time_, std::move(options));
    }
    std::vector<const WidgetNode*> nodes(std::string_view role,
                                         std::optional<std::string_view> label = {}) const {
        std::vector<const WidgetNode*> found;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == role && n.bounds && (!label || n.label == *label)) found.push_back(&n);
        std::ranges::sort(found, {}, [](const WidgetNode* n) { return n->bounds->y0; });
        return found;
    }

    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(CombineFileRows, APageFieldWithTheKeyboardIsOutlinedInTheAccentColour) {
    const std::vector<const WidgetNode*> fields = nodes("TextInput");
    ASSERT_EQ(fields.size(), 2u) << "one page-range field a row";
    const WidgetRect box = *fields[0]->bounds;
    const ImU32 accent = theme::packed(theme::palette().accent);
    const ImVec2 min(float(box.x0) - 1, float(box.y0) - 1), max(float(box.x1) + 1, float(box.y1) + 1);
    EXPECT_EQ(vertices_within(accent, min, max), 0) << "no outline without the keyboard";
    frame({.actions = {{WidgetAction::Focus, fields[0]->id}}});
    frame();
    EXPECT_GT(vertices_within(accent, min, max), 0);
}

TEST_F(CombineFileRows, ADraggedRowsGripFollowsThePointer) {
    const std::vector<const WidgetNode*> grips = nodes("Button", "Drag to reorder");
    ASSERT_EQ(grips.size(), 2u);
    const WidgetRect grip = *grips[0]->bounds;
    const ImVec2 start(float(grip.x0 + grip.x1) / 2, float(grip.y0 + grip.y1) / 2);
    frame({.pointer = start});
    frame({.pointer = start, .buttons = {true, false, false}});
    const ImVec2 away(start.x + 300, start.y + 200);
    for (int step = 1; step <= 4; ++step)
        frame({.pointer = ImVec2(start.x + 75 * step, start.y + 50 * step),
               .buttons = {true, false, false}});
    ASSERT_NE(ImGui::GetDragDropPayload(), nullptr) << "the row is being dragged";
    const ImU32 ink = theme::packed(theme::palette().text_secondary);
    EXPECT_GT(vertices_within(ink, away, ImVec2(away.x + 80, away.y + 80)), 0)
        << "the six dots by the pointer";
    EXPECT_TRUE(nodes("Label", "Drag to reorder").empty()) << "no words in the dots' place";
    frame({.pointer = away});
}

// The grip shows the grab cursor while the pointer is over it, and hands the cursor back to the
// toolkit once it leaves, also when the workspace is no longer shown.
TEST_F(CombineFileRows, TheGripShowsTheGrabCursor) {
    const std::vector<const WidgetNode*> grips = nodes("Button", "Drag to reorder");
    ASSERT_EQ(grips.size(), 2u);
    const WidgetRect grip = *grips[0]->bounds;
    const ImVec2 over(float(grip.x0 + grip.x1) / 2, float(grip.y0 + grip.y1) / 2);
    frame({.pointer = over});
    frame({.pointer = over});
    EXPECT_EQ(canvas::asked_canvas_cursor(), canvas::PointerShape::Grab);
    frame({.pointer = ImVec2(over.x + 400, over.y)});
    EXPECT_EQ(canvas::asked_canvas_cursor(), std::nullopt);

    frame({.pointer = over});
    ASSERT_EQ(canvas::asked_canvas_cursor(), canvas::PointerShape::Grab);
    files::discard_combine_workspace(app_);
    frame({.pointer = over});
    EXPECT_EQ(canvas::asked_canvas_cursor(), std::nullopt) << "handed back with the workspace";
}

// Space previews the selected file while the list or the grid holds the keyboard, not while a
// widget elsewhere (a toolbar button) has it.
TEST_F(CombineFileRows, SpacePreviewsOnlyWhileTheListHoldsTheKeyboard) {
    constexpr int space = 32;  // GLFW's code, as the window maps it
    ImGui::GetIO().KeyMap[ImGuiKey_Space] = space;
    const auto press_space = [&] {
        ImGui::GetIO().KeysDown[space] = true;
        frame();
        ImGui::GetIO().KeysDown[space] = false;
        frame();
    };
    const std::vector<const WidgetNode*> rows = nodes("ListItem");
    ASSERT_EQ(rows.size(), 2u);
    const WidgetRect row = *rows[1]->bounds;
    const ImVec2 inside(float(row.x1) - 20, float(row.y0 + row.y1) / 2);
    frame({.pointer = inside});
    frame({.pointer = inside, .buttons = {true, false, false}});
    frame({.pointer = inside});
    ASSERT_EQ(app_.combine.selection.size(), 1u) << "the clicked row is selected";
    press_space();
    EXPECT_TRUE(app_.combine.preview) << "the clicked row holds the keyboard";
    app_.combine.preview.reset();
    frame();

    const std::vector<const WidgetNode*> move = nodes("Button", "Move down");
    ASSERT_EQ(move.size(), 1u);
    frame({.actions = {{WidgetAction::Focus, move[0]->id}}});
    frame();
    press_space();
    EXPECT_FALSE(app_.combine.preview) << "the focused button keeps the key";
    EXPECT_EQ(app_.combine.selection.size(), 1u);

    // In the grid a clicked card takes the keyboard back, and Space previews it.
    frame({.actions = {{WidgetAction::Click, nodes("Button", "Grid view")[0]->id}}});
    frame();
    const std::vector<const WidgetNode*> cards = nodes("ListItem");
    ASSERT_EQ(cards.size(), 2u);
    const WidgetRect card = *cards[0]->bounds;
    const ImVec2 middle(float(card.x0 + card.x1) / 2, float(card.y0 + card.y1) / 2);
    frame({.pointer = middle});
    frame({.pointer = middle, .buttons = {true, false, false}});
    frame({.pointer = middle});
    press_space();
    EXPECT_TRUE(app_.combine.preview) << "the clicked card holds the keyboard";
}

// Smaller cards near the grid's end scroll no further than the cards now reach, so the grid never
// shows a frame past its last row and then jumps back.
TEST_F(CombineFileRows, SmallerCardsAtTheGridsEndStayWithinTheCards) {
    FrameInput more;
    for (int i = 0; i < 10; ++i) more.dropped.push_back({std::nullopt, testing::one_page_pdf()});
    frame({.input = more});
    app_.settings.combine_zoom = 2.0f;
    frame({.actions = {{WidgetAction::Click, nodes("Button", "Grid view")[0]->id}}});
    frame();
    const auto grid = [] {
        for (ImGuiWindow* window : GImGui->Windows)
            if (std::string_view(window->Name).find("##combine-grid") != std::string_view::npos)
                return window;
        return static_cast<ImGuiWindow*>(nullptr);
    };
    ASSERT_NE(grid(), nullptr);
    const ImVec2 inside = grid()->Rect().GetCenter();
    ImGuiIO& io = ImGui::GetIO();
    for (int i = 0; i < 3; ++i) {
        io.MouseWheel = -50;
        frame({.pointer = inside});
    }
    frame({.pointer = inside});
    ASSERT_GT(grid()->Scroll.y, 0) << "the grid scrolled to its end";
    ASSERT_EQ(grid()->Scroll.y, grid()->ScrollMax.y);

    io.KeyCtrl = true;
    io.MouseWheel = -1;
    frame({.pointer = inside});
    io.KeyCtrl = false;
    ASSERT_LT(app_.settings.combine_zoom, 2.0f);
    ASSERT_TRUE(app_.combine.grid_scroll);
    const float asked = *app_.combine.grid_scroll;
    frame({.pointer = inside});
    frame({.pointer = inside});
    EXPECT_NEAR(grid()->Scroll.y, asked, 0.5f) << "the asked scroll lies within the cards";
}

// A quick series of size steps keeps one file's card in place even when a file before it leaves
// the list between two steps: the card kept is the file's, not the one now at its place.
TEST_F(CombineFileRows, QuickSizeStepsKeepTheSameFilesCardAfterARemoval) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("combine-anchor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    FrameInput more;
    const std::vector<std::uint8_t> pdf = testing::one_page_pdf();
    for (int i = 0; i < 40; ++i) {
        const std::filesystem::path path = folder / fmt::format("f{:02}.pdf", i);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
        more.dropped.push_back({path.string(), std::nullopt});
    }
    frame({.input = more});
    std::filesystem::remove_all(folder);
    frame({.actions = {{WidgetAction::Click, nodes("Button", "Grid view")[0]->id}}});
    frame();
    const auto card = [&](std::string_view name) {
        const std::vector<const WidgetNode*> found = nodes("ListItem", name);
        return found.empty() ? std::optional<WidgetRect>() : *found[0]->bounds;
    };
    ImGuiIO& io = ImGui::GetIO();
    // f04's card starts a row once f00 has gone at the larger size (three columns), so a kept
    // place in the grid would name the card after it.
    ASSERT_TRUE(card("f04.pdf"));
    const WidgetRect kept = *card("f04.pdf");
    const ImVec2 over(float(kept.x0 + kept.x1) / 2, float(kept.y0 + kept.y1) / 2);
    const auto size_step = [&](float lines, std::optional<ImVec2> pointer) {
        frame({.pointer = pointer});
        io.KeyCtrl = true;
        io.MouseWheel = lines;
        frame({.pointer = pointer});
        io.KeyCtrl = false;
        frame({.pointer = pointer});
        frame({.pointer = pointer});
    };
    size_step(1, over);
    ASSERT_TRUE(card("f04.pdf"));
    const double top = card("f04.pdf")->y0;

    ASSERT_TRUE(card("f00.pdf"));
    const WidgetRect first = *card("f00.pdf");
    const ImVec2 on_first(float(first.x0 + first.x1) / 2, float(first.y0 + first.y1) / 2);
    frame({.pointer = on_first});
    const std::vector<const WidgetNode*> remove = nodes("Button", "Remove f00.pdf");
    ASSERT_EQ(remove.size(), 1u);
    frame({.actions = {{WidgetAction::Click, remove[0]->id}}, .pointer = on_first});
    frame({.pointer = on_first});
    ASSERT_FALSE(card("f00.pdf")) << "removed";
    size_step(1, over);
    ASSERT_EQ(app_.combine.grid_columns, 3u);
    ASSERT_TRUE(card("f04.pdf"));
    EXPECT_NEAR(card("f04.pdf")->y0, top, 1.0) << "the same file's card stays";
}

}  // namespace
}  // namespace folionix::ui
