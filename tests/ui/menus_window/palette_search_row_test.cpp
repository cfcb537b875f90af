// The tool search's query box in headless frames: it takes the focus, and Enter chooses the
// highlighted result only when there is one.
#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/window/frame/palette_search_row.hpp"

namespace folionix::ui {
namespace {

class PaletteSearchRow : public testing_frames::ToolkitFrames {
  protected:
    static constexpr int kEnter = 257;

    void SetUp() override {
        ToolkitFrames::SetUp();
        // The mapping is written into the current ImGui context, so the base set-up runs first.
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnter;
    }
    // Enter is down for this one frame only; a plain draw has to come between two draws with Enter
    // for the second to count as a new press.
    void draw(bool enter = false) {
        ImGui::GetIO().KeysDown[kEnter] = enter;
        frame([&] { palette::search_row(IM_COL32_WHITE, 400, query, results, selected, chosen); });
        ImGui::GetIO().KeysDown[kEnter] = false;
    }
    // The first text input found in the tree decides, so the answer holds only while the frame
    // draws a single one.
    bool box_focused() const {
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "TextInput")
                return tree.focus == id;
        }
        return false;
    }

    std::string query;
    std::vector<palette::Entry> results;
    std::size_t selected = 0;
    std::optional<palette::Entry> chosen;
};

TEST_F(PaletteSearchRow, EnterChoosesTheHighlightedResultOnlyWhenThereIsOne) {
    draw();
    draw();
    ASSERT_TRUE(box_focused()) << "the box asks for the focus by itself";

    draw(true);
    EXPECT_FALSE(chosen) << "no results";

    palette::Entry open;
    open.label = "Open";
    palette::Entry print;
    print.label = "Print";
    results = {open, print};
    // Two results make 0 and 1 the valid positions, so 2 is the first one past the end.
    selected = 2;
    draw();
    draw(true);
    EXPECT_FALSE(chosen) << "the highlight is past the end";

    selected = 1;
    // The last Enter dropped the focus, so plain frames let the box take it back before the next
    // press.
    draw();
    draw();
    draw(true);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->label, "Print");
    chosen.reset();
    draw();
    EXPECT_FALSE(chosen) << "nothing more without another press";
    EXPECT_TRUE(box_focused()) << "Enter lets the focus go, the next frame takes it back";
}

}  // namespace
}  // namespace folionix::ui
