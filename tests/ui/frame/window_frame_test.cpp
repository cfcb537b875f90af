/*
 * Checks the rules for a window that draws its own frame: which buttons a layout text yields, how
 * they are named and tinted, and where a drag puts the window. Each rule is called directly with
 * fixed input. The drag cases share one start rectangle and one minimum size, 820 by 520.
 */
#include "ui/frame/window_frame.hpp"

#include <gtest/gtest.h>

namespace folionix::ui::frame {
namespace {

TEST(WindowFrame, ButtonLayoutKeepsKnownNamesOnceInOrder) {
    using B = WindowButton;
    const struct {
        const char* text;
        std::vector<B> buttons;
    } cases[] = {
        {"minimize,maximize,close", {B::Minimize, B::MaximizeOrRestore, B::Close}},
        {"close", {B::Close}},
        {"", {}},
        {"close, minimize ,appmenu,close", {B::Close, B::Minimize}},
        {",,maximize,", {B::MaximizeOrRestore}},
    };
    // Spaces around a name are ignored, while unknown names, empty items and repeats are dropped
    // without disturbing the order of the rest.
    for (const auto& c : cases) EXPECT_EQ(parse_window_buttons(c.text), c.buttons) << c.text;
}

TEST(WindowFrame, NamesAndDiscStrengthFollowTheWindowAndThePointer) {
    EXPECT_EQ(window_button_name(WindowButton::MaximizeOrRestore, false), "Maximize");
    EXPECT_EQ(window_button_name(WindowButton::MaximizeOrRestore, true), "Restore");
    EXPECT_EQ(window_button_name(WindowButton::Minimize, true), "Minimize");
    EXPECT_EQ(window_button_name(WindowButton::Close, false), "Close");
    EXPECT_FLOAT_EQ(window_button_fill_factor(false, false), 0.10f);
    EXPECT_FLOAT_EQ(window_button_fill_factor(false, true), 0.16f);
    EXPECT_FLOAT_EQ(window_button_fill_factor(true, true), 0.28f);
    EXPECT_EQ(window_border_colour(true).a, 160);
    EXPECT_EQ(window_border_colour(false).a, 60);
}

TEST(WindowFrame, DragsMoveOrResizeFromTheGrabbedSide) {
    // The fields are x, y, width and height, so the right edge is at 1100 and the bottom edge at
    // 750. Dragging West by 500 would leave a width of 500; it is held at 820, and x becomes 1100
    // - 820 = 280.
    const WindowRect start{100, 50, 1000, 700};
    const struct {
        std::optional<ResizeEdge> edge;
        int dx, dy;
        WindowRect expected;
    } cases[] = {
        {std::nullopt, -30, 20, {70, 70, 1000, 700}},
        {ResizeEdge::East, 40, 99, {100, 50, 1040, 700}},
        {ResizeEdge::South, 99, -100, {100, 50, 1000, 600}},
        {ResizeEdge::West, -50, 0, {50, 50, 1050, 700}},
        {ResizeEdge::North, 0, 30, {100, 80, 1000, 670}},
        {ResizeEdge::NorthWest, 10, 10, {110, 60, 990, 690}},
        {ResizeEdge::SouthEast, -10, 5, {100, 50, 990, 705}},
        // At the minimum the far edge stays put: the window is not pushed along.
        {ResizeEdge::West, 500, 0, {280, 50, 820, 700}},
        {ResizeEdge::NorthEast, -900, 400, {100, 230, 820, 520}},
        {ResizeEdge::SouthWest, 0, -900, {100, 50, 1000, 520}},
    };
    for (const auto& c : cases) {
        // An edge uses just the offset along its own axis, and no edge at all means a move that
        // keeps the size; the failure text shows that case as -1.
        EXPECT_EQ(dragged_window_rect({c.edge}, start, c.dx, c.dy, 820, 520), c.expected)
            << (c.edge ? static_cast<int>(*c.edge) : -1) << " " << c.dx << "," << c.dy;
    }
}

}  // namespace
}  // namespace folionix::ui::frame
