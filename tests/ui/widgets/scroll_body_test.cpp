#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "../toolkit_frames.hpp"
#include "ui/widgets/menu_lists.hpp"
#include "ui/widgets/scroll_body.hpp"

namespace folionix::ui::widgets {
namespace {

class ScrollBody : public testing_frames::ToolkitFrames {
  protected:
    // The area's bounds once it has measured its content.
    WidgetRect area_for(std::size_t files, float window_height) {
        ImGui::GetIO().DisplaySize = ImVec2(800, window_height);
        std::vector<settings::RecentFile> recent;
        for (std::size_t i = 0; i < files; ++i)
            recent.push_back({"file-" + std::to_string(i) + ".pdf", "/tmp/f.pdf", 1, 10});
        RecentPick pick;
        const auto body = [&] { scroll_body([&] { menus::recent_files_list(recent, pick); }); };
        frame(body);
        frame(body);
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "Group" && node.bounds) return *node.bounds;
        }
        ADD_FAILURE() << "no scroll area";
        return {};
    }
};

// The area is as high as the list, at least 64 points, at most the window's height less 24
// and never under 40; as wide as the list (at least 64), not the room beside it.
TEST_F(ScrollBody, TheAreaFitsTheListWithinTheWindowsHeight) {
    struct Case {
        std::size_t files;
        float window_height;
        float height;  // 0: the list's own height, between 64 and the limit
    };
    const Case cases[] = {
        {0, 500, 64},    // "Clear Recent Files" alone counts as 64 high
        {3, 500, 0},
        {60, 500, 476},
        {5, 50, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files, window " + std::to_string(c.window_height));
        const WidgetRect area = area_for(c.files, c.window_height);
        const double height = area.y1 - area.y0;
        if (c.height > 0) {
            EXPECT_DOUBLE_EQ(height, c.height);
        } else {
            EXPECT_GT(height, 64);
            const auto& clear = only("Clear Recent Files");
            EXPECT_NEAR(clear.bounds->y1, area.y1, 4) << "the list ends the area";
        }
        EXPECT_GE(area.x1 - area.x0, 64);
        EXPECT_LT(area.x1 - area.x0, 300) << "the area is as wide as its rows";
    }
}

}  // namespace
}  // namespace folionix::ui::widgets
