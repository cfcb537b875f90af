/*
 * Draws the preview's header and pager rows in toolkit frames and reads the resulting widgets back
 * by label. The rows report a click through the `close` and `step` variables passed to them, so a
 * test keeps those alive across its frames and looks at them after the frame that carried the
 * click.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "../toolkit_frames.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/combine/page_preview.hpp"

namespace folionix::ui {
namespace {

class CombinePreviewRows : public testing_frames::ToolkitFrames {};

TEST_F(CombinePreviewRows, PagerButtonsOpenOnlyTowardsPagesThatExist) {
    struct Case {
        std::uint64_t page, count;
        bool previous, next;
        std::string counter;
    };
    // Pages count from zero here and from one in the counter, so page 2 of 3 reads "Page 3 of 3"
    // and has no next page. A count of zero turns both buttons off.
    const Case cases[] = {
        {0, 1, false, false, "Page 1 of 1"},
        {0, 3, false, true, "Page 1 of 3"},
        {2, 3, true, false, "Page 3 of 3"},
        {0, 0, false, false, "Page 1 of 0"},
    };
    for (const Case& c : cases) {
        bool close = false;
        int step = 0;
        frame([&] {
            combine::preview_header("file.pdf", c.page, c.count, close, theme::palette());
            combine::preview_pager(400, c.page, c.count, step);
        });
        EXPECT_EQ(only("Previous page").disabled, !c.previous) << c.counter;
        EXPECT_EQ(only("Next page").disabled, !c.next) << c.counter;
        EXPECT_EQ(labelled(c.counter).size(), 1u) << c.counter;
    }
}

TEST_F(CombinePreviewRows, CloseSitsAtTheRightAndThePagerIsCentred) {
    bool close = false;
    int step = 0;
    const auto rows = [&] {
        combine::preview_header("file.pdf", 1, 3, close, theme::palette());
        combine::preview_pager(ImGui::GetContentRegionAvail().x, 1, 3, step);
    };
    frame(rows);
    const WidgetNode& x = only("Close");
    ASSERT_TRUE(x.bounds);
    EXPECT_EQ(x.bounds->x1 - x.bounds->x0, 30);
    const double window_right = ImGui::GetMainViewport()->Size.x;
    EXPECT_GT(x.bounds->x1, 0.9 * 600) << "at the header's right edge, not after the name";
    EXPECT_LT(x.bounds->x1, window_right);

    const WidgetNode& previous = only("Previous page");
    const WidgetNode& next = only("Next page");
    ASSERT_TRUE(previous.bounds && next.bounds);
    EXPECT_EQ(previous.bounds->x1 - previous.bounds->x0, 30);
    EXPECT_EQ(next.bounds->x0 - previous.bounds->x1, 6);
    const double middle = (previous.bounds->x0 + next.bounds->x1) / 2;
    // A row from x = 8 to Close's right edge has its middle at (8 + x1) / 2, which is x1 / 2 + 4.
    EXPECT_NEAR(middle, x.bounds->x1 / 2 + 4, 8) << "the pair is centred";

    // The click names the id found in the frame before; its result is in `step` once this frame
    // has run.
    frame(rows, {{WidgetAction::Click, only("Next page").id}});
    EXPECT_EQ(step, 1);
    frame(rows, {{WidgetAction::Click, only("Close").id}});
    EXPECT_TRUE(close);
}

}  // namespace
}  // namespace folionix::ui
