/*
 * Checks the widget tree that a registry builds during one frame. Each test follows the same
 * order: begin_frame, containers and widgets as they would be drawn, then end_frame, which returns
 * the tree to inspect. Open containers nest, so a widget belongs to the innermost one still open,
 * or to the root. The registries are local, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "ui/widgets/widget_registry.hpp"

namespace folionix::ui {
namespace {

WidgetNode named(std::uint64_t id, const char* role) {
    WidgetNode node;
    node.id = id;
    node.role = role;
    return node;
}

TEST(WidgetRegistry, NestsContainersKeepsFirstIdAndHandsOutActionsOnce) {
    WidgetRegistry registry;
    // Requests are handed in before the widgets they aim at exist in the frame; id 11 is added
    // below.
    registry.begin_frame({{WidgetAction::Click, 11}});
    registry.open_container(named(10, "Window"));
    registry.add(named(11, "Button"));
    registry.add(named(11, "Label"));  // a repeated id keeps the first
    registry.close_container();
    registry.close_container();  // one close too many leaves the root open
    registry.add(named(12, "Button"));
    registry.open_container(named(10, "Window"));  // the same window again: appends
    registry.add(named(13, "Button"));
    EXPECT_TRUE(registry.take_action(WidgetAction::Click, 11));
    // The first take used the request up, so a widget asking twice in a frame acts once.
    EXPECT_FALSE(registry.take_action(WidgetAction::Click, 11));
    EXPECT_FALSE(registry.take_action(WidgetAction::Focus, 12));

    const WidgetTree tree = registry.end_frame();
    ASSERT_EQ(tree.root, WidgetRegistry::root_id);
    // Window 10 was opened twice but is listed once, at its first place, ahead of 12.
    EXPECT_EQ(tree.nodes.at(WidgetRegistry::root_id).children,
              (std::vector<std::uint64_t>{10, 12}));
    EXPECT_EQ(tree.nodes.at(10).children, (std::vector<std::uint64_t>{11, 13}));
    EXPECT_EQ(tree.nodes.at(11).role, "Button");

    // the next frame starts empty
    registry.begin_frame();
    // The root is there even when nothing was drawn.
    EXPECT_EQ(registry.end_frame().nodes.size(), 1u);
}

TEST(WidgetRegistry, AContainerNotDrawnIsListedWithoutItsWidgets) {
    WidgetRegistry registry;
    registry.begin_frame();
    registry.open_container(named(10, "Window"));
    registry.open_container(named(20, "ComboBox"), false);
    registry.add(named(21, "ListItem"));
    registry.open_container(named(22, "Menu"));  // drawn, but inside one that is not
    registry.add(named(23, "MenuItem"));
    // Focus on a widget that isn't listed must not reach the tree, or it would point at an id with
    // no node.
    registry.set_focus(23);
    // These two closes end 22 and 20. Window 10 stays open, so the button below becomes its child.
    registry.close_container();
    registry.close_container();
    registry.add(named(11, "Button"));  // after it, widgets are listed again

    const WidgetTree tree = registry.end_frame();
    EXPECT_EQ(tree.nodes.at(10).children, (std::vector<std::uint64_t>{20, 11}));
    EXPECT_TRUE(tree.nodes.at(20).children.empty());
    for (const std::uint64_t id : {21, 22, 23})
        EXPECT_FALSE(tree.nodes.contains(id)) << id;
    EXPECT_FALSE(tree.focus);
}

}  // namespace
}  // namespace folionix::ui
