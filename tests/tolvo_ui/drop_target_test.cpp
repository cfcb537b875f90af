#include "tolvo/ui/docking/drop_target.hpp"

#include "dock_builders.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace folionix::tolvo_ui::docking {
namespace {

using namespace testing;

// A docked group at x 0..400, y 0..300 with a 26-point strip and one tab per panel, 100 wide.
DropTarget docked(std::vector<PanelId> panels, bool tabs_allowed = true) {
    DropTarget t;
    t.rect = {0, 0, 400, 300};
    t.strip = Box{0, 0, 400, 26};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const float x = 100.0f * static_cast<float>(i);
        t.tabs.push_back({panels[i], {x, 0, x + 100, 26}});
    }
    t.tabs_end = 100.0f * static_cast<float>(panels.size());
    t.panels = std::move(panels);
    t.tabs_allowed = tabs_allowed;
    return t;
}

Placement joined(std::optional<PanelId> before) {
    return {Placement::Kind::Tab, before, Zone::Center};
}

TEST(FindDropTarget, StripInsertsBeforeTheFirstTabRightOfThePointerElseAtTheEnd) {
    const std::vector<DropTarget> targets{docked({I, C})};
    struct Case {
        float x;
        std::optional<PanelId> before;
        float marker_x;
    };
    for (const Case& c : {Case{30, I, 0}, Case{60, C, 100}, Case{160, std::nullopt, 200},
                          Case{390, std::nullopt, 200}}) {
        const auto choice = find_drop_target(targets, T, {c.x, 10});
        ASSERT_TRUE(choice) << c.x;
        EXPECT_EQ(choice->action, DockAction::move(T, I, joined(c.before))) << c.x;
        EXPECT_EQ(choice->preview.area, targets[0].rect);
        // A 2-point bar over the strip's height, kept inside the strip.
        ASSERT_TRUE(choice->preview.marker);
        EXPECT_EQ(choice->preview.marker->min_x, std::max(c.marker_x - 1, 0.0f)) << c.x;
        EXPECT_EQ(choice->preview.marker->max_x, c.marker_x + 1) << c.x;
        EXPECT_EQ(choice->preview.marker->max_y, 26);
    }
    // Right of every tab, the marker stands where the host measured the row's end.
    std::vector<DropTarget> measured{docked({I, C})};
    measured[0].tabs_end = 150;
    const auto after = find_drop_target(measured, T, {390, 10});
    ASSERT_TRUE(after && after->preview.marker);
    EXPECT_EQ(after->preview.marker->min_x, 149);
}

TEST(FindDropTarget, BodyDocksBesideOrJoinsAndRefusesWhatTheGroupCannotTake) {
    struct Case {
        DropTarget target;
        Point at;
        std::optional<DockAction> wanted;
        const char* what;
    };
    DropTarget floating = docked({I});
    floating.side_splits = false;
    const Case cases[] = {
        {docked({C}, false), {40, 150}, DockAction::move(T, C, side(Zone::Left)), "left quarter"},
        {docked({C}, false), {390, 150}, DockAction::move(T, C, side(Zone::Right)), "right edge"},
        {docked({C}, false), {200, 150}, std::nullopt, "middle of a group taking no tabs"},
        {docked({I}), {200, 150}, DockAction::move(T, I, side(Zone::Center)), "middle joins"},
        {docked({T, I}), {200, 150}, std::nullopt, "middle of its own group"},
        {docked({T}), {40, 150}, std::nullopt, "its own group alone"},
        {docked({T, I}), {40, 150}, DockAction::move(T, I, side(Zone::Left)), "anchor skips it"},
        {floating, {40, 150}, DockAction::move(T, I, side(Zone::Center)), "floating: no sides"},
        {docked({C}), {401, 150}, std::nullopt, "outside every group"},
    };
    for (const Case& c : cases) {
        const std::vector<DropTarget> targets{c.target};
        const auto choice = find_drop_target(targets, T, c.at);
        ASSERT_EQ(choice.has_value(), c.wanted.has_value()) << c.what;
        if (choice) {
            EXPECT_EQ(choice->action, *c.wanted) << c.what;
        }
    }
    // The left preview covers the left half.
    const std::vector<DropTarget> one{docked({C})};
    EXPECT_EQ(find_drop_target(one, T, {40, 150})->preview.area, (Box{0, 0, 200, 300}));
}

TEST(FindDropTarget, TheTopmostGroupUnderThePointerDecidesAlone) {
    // A floating window holding only the dragged panel lies over the document view.
    DropTarget window = docked({T});
    window.side_splits = false;
    std::vector<DropTarget> targets{docked({C}), window};
    EXPECT_FALSE(find_drop_target(targets, T, {40, 150}));
    targets.pop_back();
    EXPECT_TRUE(find_drop_target(targets, T, {40, 150}));
    EXPECT_FALSE(find_drop_target({}, T, {40, 150}));
}

TEST(DropOutcome, WithoutATargetAFloatablePanelFloatsAtThePointerMinusTheGrabOffset) {
    const Box screen{0, 0, 1000, 800};
    // Tools dragged by a point 30 right and 10 down of its tab's corner, its group far right
    // of the document view's.
    const DragState drag{{530, 110}, {500, 100, 600, 126}, {30, 10}, T, {500, 100, 772, 600}};
    const std::vector<DropTarget> targets{docked({C}, false)};

    const DropOutcome middle = drop_outcome(targets, drag, {200, 150}, true, false, screen);
    ASSERT_TRUE(middle.action);
    EXPECT_EQ(middle.action->kind, DockAction::Kind::Float);
    EXPECT_EQ(middle.action->rect, (Rect{170, 140, 272, 500}));
    EXPECT_EQ(middle.float_outline, (Box{170, 140, 442, 640}));
    // Kept on the screen.
    const DropOutcome low = drop_outcome(targets, drag, {600, 790}, true, false, screen);
    EXPECT_EQ(low.action->rect, (Rect{570, 300, 272, 500}));
    // A panel that may not float stays.
    EXPECT_FALSE(drop_outcome(targets, drag, {200, 150}, false, false, screen).action);

    // Released over its own docked group, where it is alone: nothing. The only panel of a
    // floating window dropped on that window gets a new window there.
    const DragState own_drag{{30, 10}, {0, 0, 80, 26}, {30, 10}, T, {0, 0, 400, 300}};
    const std::vector<DropTarget> own{docked({T})};
    EXPECT_FALSE(drop_outcome(own, own_drag, {100, 200}, true, false, screen).action);
    EXPECT_EQ(drop_outcome(own, own_drag, {100, 200}, true, true, screen).action->kind,
              DockAction::Kind::Float);
}

SizeLimits table(PanelId p) {
    switch (p) {
        case PanelId::Canvas:
            return {160, 160, 1'000'000, 1'000'000};
        case PanelId::Tools:
            return {240, 120, 520, 1'000'000};
        case PanelId::Inspector:
            return {260, 120, 520, 1'000'000};
    }
    return {};
}

// The grab is measured from the group, not from the pressed tab: a window floated from a later
// tab lies where the group lay relative to the pointer.
TEST(StartTabDrag, RecordsTheTabWithTheGrabOffsetFromTheGroupsCorner) {
    const Box group{0, 10, 400, 300};
    const Box screen{0, 0, 1280, 800};
    struct Case {
        Box tab;
        Point press;
        Point grab;
    };
    const Case cases[] = {
        {{0, 10, 80, 36}, {30, 20}, {30, 10}},     // the first tab
        {{100, 10, 180, 36}, {130, 20}, {130, 10}},  // a tab after another
        {{100, 10, 180, 36}, {98, 37}, {98, 27}},   // just outside the tab's edge
    };
    for (const Case& c : cases) {
        const auto drag = start_tab_drag(c.press, c.tab, group, T);
        ASSERT_TRUE(drag) << c.press.x;
        EXPECT_EQ(drag->tab, c.tab);
        EXPECT_EQ(drag->group, group);
        EXPECT_EQ(drag->grab_offset.x, c.grab.x) << c.press.x;
        EXPECT_EQ(drag->grab_offset.y, c.grab.y) << c.press.x;
        // Moved by (500, 200), the window keeps the group's place relative to the pointer.
        EXPECT_EQ(float_box(*drag, {c.press.x + 500, c.press.y + 200}, screen),
                  (Box{500, 210, 900, 500}))
            << c.press.x;
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(start_tab_drag({nan, 20}, cases[1].tab, group, T));
    EXPECT_FALSE(start_tab_drag({130, 20}, Box{100, 10, 100, 36}, group, T));
    EXPECT_FALSE(start_tab_drag({130, 20}, Box{0, 0, 2'000'000, 26}, group, T));
    EXPECT_FALSE(start_tab_drag({130, 20}, cases[1].tab, Box{0, 0, nan, 300}, T));
}

TEST(LiftedBox, FloatsBesideTheGroupAndShrinksRatherThanSlidingBack) {
    const Box screen{0, 0, 1280, 800};
    // A small group lifts by 24 points and keeps its size.
    EXPECT_EQ(lifted_box({300, 200, 600, 500}, screen), (Box{324, 224, 624, 524}));
    // A full-height column (docked under the title rows) loses the 24 points at the bottom
    // instead of sliding back up over the headers next to it.
    EXPECT_EQ(lifted_box({0, 90, 272, 800}, screen), (Box{24, 114, 296, 800}));
    // At the right edge it narrows the same way.
    EXPECT_EQ(lifted_box({1000, 90, 1280, 400}, screen), (Box{1024, 114, 1280, 424}));
    // A group larger than the screen, or past its corner, still ends up on it.
    EXPECT_EQ(lifted_box({-100, -100, 3000, 3000}, screen), (Box{0, 0, 1280, 800}));
    EXPECT_EQ(lifted_box({1270, 790, 1300, 820}, screen), (Box{1279, 799, 1280, 800}));
}

TEST(GroupLimits, CombinePanelsAndSplitsWithTheHeaderAndTheSplitter) {
    const GroupMetrics metrics{96, 26, 4, {}};
    EXPECT_EQ(group_limits(tabs({T, I}), table, metrics), (SizeLimits{260, 146, 520, 1'000'000}));
    // The minimum extent raises small minima.
    EXPECT_EQ(group_limits(tabs({T}), table, {300, 26, 4, {}}), (SizeLimits{300, 326, 520, 1'000'000}));
    EXPECT_EQ(group_limits(hsplit(fixed_first(272), tabs({T}), tabs({C})), table, metrics),
              (SizeLimits{404, 186, 1'000'000, 1'000'000}));
    EXPECT_EQ(group_limits(vsplit(ratio(0.5), tabs({T}), tabs({I})), table, metrics),
              (SizeLimits{260, 296, 520, 1'000'000}));
    // A lone panel that allows nothing has no header, so its group's heights have none; a
    // group of two such panels, or one that allows anything, keeps it.
    GroupMetrics fixed = metrics;
    fixed.caps = [](PanelId p) {
        return p == T ? PanelCaps{false, false, false, false} : PanelCaps{true, false, false, false};
    };
    EXPECT_EQ(group_limits(tabs({T}), table, fixed), (SizeLimits{240, 120, 520, 1'000'000}));
    EXPECT_EQ(group_limits(tabs({I}), table, fixed), group_limits(tabs({I}), table, metrics));
    EXPECT_EQ(group_limits(tabs({T, T}), table, fixed).min_height, 146);
    // A group without panels is its header; a stack without entries has no height of its own.
    EXPECT_EQ(group_limits(tabs({}), table, metrics), (SizeLimits{0, 26, 1'000'000, 1'000'000}));
    EXPECT_EQ(group_limits(Node{Stack{}}, table, metrics).min_height, 0);
}

TEST(GroupLimits, APanelLimitThatIsNotANumberNeverReplacesAKnownOne) {
    const GroupMetrics metrics{96, 26, 4, {}};
    const PanelLimits unknown = [](PanelId) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return SizeLimits{nan, nan, nan, nan};
    };
    EXPECT_EQ(group_limits(tabs({T}), unknown, metrics), (SizeLimits{96, 122, 1'000'000, 1'000'000}));
    // Each open entry still needs its header and the smallest panel height below it.
    EXPECT_EQ(group_limits(stack({{T, true, {}}, {I, false, {}}}), unknown, metrics),
              (SizeLimits{96, 148, 1'000'000, 1'000'000}));
}

TEST(FloatingWindow, IsKeptWithinItsLimitsAndOnTheScreen) {
    const Box screen{0, 0, 1920, 1080};
    const SizeLimits tools = table(T);
    EXPECT_EQ(floating_box({-500, 100, 300, 400}, tools, screen), (Box{0, 100, 300, 500}));
    EXPECT_EQ(floating_box({100, 100, 700, 400}, tools, screen).width(), 520);

    // The grip: three presses of Right add 24 points; never below 40 or the minimum, never
    // beyond the screen.
    const Box window{100, 100, 400, 500};
    EXPECT_EQ(grip_resized(window, 24, 0, tools, 26, screen), (Rect{100, 100, 324, 400}));
    EXPECT_EQ(grip_resized(window, -500, -500, tools, 26, screen), (Rect{100, 100, 240, 120}));
    EXPECT_EQ(grip_resized(window, 0, -500, SizeLimits{}, 26, screen), (Rect{100, 100, 300, 46}));
    EXPECT_EQ(grip_resized(window, 5000, 5000, SizeLimits{}, 26, screen),
              (Rect{100, 100, 1920, 1080}));
    EXPECT_FALSE(grip_resized(window, 0, 0, tools, 26, screen));
}

TEST(FullSplitPath, FindsTheSplitOfTheDrawingWithoutTheInspectorInTheFullLayout) {
    // Inspector deep on the right: the drawing's root split is the full root.
    const Layout deep = layout(
        hsplit(fixed_first(272), tabs({T}), hsplit(fixed_second(330), tabs({C}), tabs({I}))));
    const Layout deep_drawn = layout(hsplit(fixed_first(272), tabs({T}), tabs({C})));
    EXPECT_EQ(full_split_path(deep, deep_drawn, {}, I), std::vector<bool>{});

    // Inspector at the root: the drawing's root is the full root's first child.
    const Layout outer = layout(
        hsplit(fixed_second(330), hsplit(fixed_first(272), tabs({T}), tabs({C})), tabs({I})));
    EXPECT_EQ(full_split_path(outer, deep_drawn, {}, I), std::vector<bool>{false});

    // A path that does not end at a split, or a drawing that matches nothing, gives nothing.
    EXPECT_FALSE(full_split_path(deep, deep_drawn, {false}, I));
    const Layout other = layout(hsplit(fixed_first(100), tabs({T}), tabs({C})));
    EXPECT_FALSE(full_split_path(deep, other, {}, I));
}

}  // namespace
}  // namespace folionix::tolvo_ui::docking
