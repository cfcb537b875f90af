#include "ui/widgets/dialog_buttons.hpp"

#include <array>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::widgets {
namespace {

TEST(DialogButtonRow, PlacesButtonsFromTheRightEdgeLeftwards) {
    struct Case {
        std::vector<float> widths;
        float right;
        float spacing;
        std::vector<float> left_edges;
    };
    const Case cases[] = {
        {{}, 500, 8, {}},
        {{60}, 500, 8, {440}},                    // a lone primary touches the right edge
        {{60, 70, 80}, 500, 8, {440, 362, 274}},  // primary, then each secondary to its left
        {{60, 70}, 100, 0, {40, -30}},            // too narrow: the row runs past the left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(right_to_left_positions(c.widths, c.right, c.spacing), c.left_edges);
    }
}

using DialogButtonFrames = testing_frames::ToolkitFrames;

TEST_F(DialogButtonFrames, RecordsTheRowAndReportsTheEnglishLabelOnlyInTheClickFrame) {
    const std::array<std::string_view, 2> secondary = {"Close", "Clear"};
    std::optional<std::string> result;
    auto draw = [&] { result = dialog_buttons("Run", secondary); };

    frame(draw);
    EXPECT_FALSE(result.has_value());
    const WidgetNode& run = only("Run");
    const WidgetNode& close = only("Close");
    const WidgetNode& clear = only("Clear");
    EXPECT_EQ(run.role, "Button");
    // Right to left: Run at the right, Close next to it, Clear leftmost, all on one line.
    EXPECT_LT(close.bounds->x1, run.bounds->x0);
    EXPECT_LT(clear.bounds->x1, close.bounds->x0);
    EXPECT_EQ(run.bounds->y0, clear.bounds->y0);
    EXPECT_NEAR(close.bounds->x1 + ImGui::GetStyle().ItemSpacing.x, run.bounds->x0, 0.01);

    frame(draw, {{WidgetAction::Click, close.id}});
    EXPECT_EQ(result, "Close");
    frame(draw);
    EXPECT_FALSE(result.has_value());

    // A real pointer click: press and release on the primary button in separate frames.
    pointer = centre(only("Run"));
    frame(draw);
    button_down = true;
    frame(draw);
    EXPECT_FALSE(result.has_value());
    button_down = false;
    frame(draw);
    EXPECT_EQ(result, "Run");
}

TEST_F(DialogButtonFrames, ALonePrimaryStandsAtTheRightEdge) {
    std::optional<std::string> result;
    float right_edge = 0;
    frame([&] {
        right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        result = dialog_buttons("OK", {});
    });
    EXPECT_NEAR(only("OK").bounds->x1, right_edge, 0.01);
    EXPECT_EQ(labelled("OK").size(), 1u);
}

}  // namespace
}  // namespace folionix::ui::widgets
