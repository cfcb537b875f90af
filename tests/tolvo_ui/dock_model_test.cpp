/*
 * Checks a docking layout, a tree of splits, tab groups and stacks plus a list of floating
 * windows, by editing small layouts and comparing the results with expected text. The layouts come
 * from the builders; a copy goes through apply_checked, whose result outcome() turns into "ok" or
 * the error's text, while picture() renders the layout that is left. Further tests call validate()
 * on layouts built by hand, and pair location_of() with restore() to show that a closed panel can
 * be put back where it was. The location has to be read while the panel is still in the layout,
 * before the close.
 */
#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo_ui/dock_builders.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace folionix::tolvo_ui::docking;
using namespace folionix::tolvo_ui::docking::testing;

namespace {

using K = DockAction::Kind;

// Success and failure both become a string, so a table needs one column for either. As the left
// side is a std::string, EXPECT_EQ compares characters with the table's const char*, not
// addresses.
std::string outcome(const std::expected<void, DockError>& r) {
    return r ? "ok" : std::string(dock_error_text(r.error()));
}

// The active index is passed on unchecked, which lets the validation test build a window whose
// index is out of range. Windows made here share one rectangle, so tests that care about the place
// set their own.
Floating window(std::vector<PanelId> panels, std::uint64_t active = 0) {
    return Floating{std::move(panels), active, {100, 100, 300, 200}};
}

// The path leads from the root to the split to resize: false steps into the first child, true into
// the second, and an empty path means the root itself.
DockAction resize(std::vector<bool> path, SplitSize size) {
    DockAction a;
    a.kind = K::ResizeSplit;
    a.path = std::move(path);
    a.size = size;
    return a;
}

}  // namespace

// Each case starts from its own layout, applies one action through apply_checked and gives the
// picture afterwards (unchanged on a refusal) and the outcome.
TEST(DockModel, ActionsOnSmallLayouts) {
    struct Case {
        const char* what;
        Layout start;
        DockAction action;
        // In the expected text, [..] is a tab group with * after the active panel, and {..} a
        // stack with + for open, - for collapsed and :50 for a stored height. H(..) and V(..) are
        // splits led by their size, such as r0.5 for a ratio or f272 for a fixed first side; F[..]
        // is a floating window, and a lone - means no root.
        const char* picture;
        const char* outcome;
    };
    Case cases[] = {
        {"closing a lone side leaves the other side in the split's place",
         layout(hsplit(ratio(0.5f), tabs({T}), tabs({C, I}, 1))), DockAction::of(K::Close, T),
         "[canvas inspector*]", "ok"},
        {"closing the last docked panel leaves no root", layout(tabs({C})),
         DockAction::of(K::Close, C), "-", "ok"},
        {"removing the active last tab activates the new last", layout(tabs({C, T, I}, 2)),
         DockAction::of(K::Close, I), "[canvas tools*]", "ok"},
        {"removing a tab before the active one keeps the same panel active",
         layout(tabs({C, T, I}, 2)), DockAction::of(K::Close, C), "[tools inspector*]", "ok"},
        {"closing what is not there", layout(tabs({C})), DockAction::of(K::Close, T), "[canvas]",
         "source panel is not present in the docking layout"},
        {"open of a shown panel expands its collapsed stack entry",
         layout(stack({{C, true, {}}, {T, false, 50.0f}})),
         open_action(T, std::nullopt), "{canvas+ tools+:50}", "ok"},
        {"open without anchor on an empty layout", Layout{},
         open_action(T, std::nullopt), "[tools]", "ok"},
        {"open without anchor on a non-empty layout", layout(tabs({C})),
         open_action(T, std::nullopt), "[canvas]",
         "docking destination is no longer present"},
        {"open with an anchor joins the end of its group", layout(tabs({C, I})),
         open_action(T, C), "[canvas inspector tools*]", "ok"},
        {"open next to a floating anchor joins its window", layout(tabs({C}), {window({I})}),
         open_action(T, I), "[canvas] F[inspector tools*]", "ok"},
        {"move onto itself", layout(tabs({C, T})), DockAction::move(T, T, side(Zone::Left)),
         "[canvas* tools]", "docking destination does not support this placement"},
        {"tab before itself in its own group changes nothing", layout(tabs({C, T}, 1)),
         DockAction::move(T, C, tab(T)), "[canvas tools*]", "ok"},
        {"tab before itself in another group", layout(hsplit(ratio(0.5f), tabs({C}), tabs({T}))),
         DockAction::move(T, C, tab(T)), "H(r0.5 [canvas] | [tools])",
         "docking destination does not support this placement"},
        {"tab before a panel outside the anchor's group",
         layout(hsplit(ratio(0.5f), tabs({C}), tabs({T})), {window({I})}),
         DockAction::move(T, C, tab(I)), "H(r0.5 [canvas] | [tools]) F[inspector]",
         "docking destination is no longer present"},
        {"tab before a panel of the anchor's group",
         layout(hsplit(ratio(0.5f), tabs({C, I}), tabs({T}))), DockAction::move(T, C, tab(I)),
         "[canvas tools* inspector]", "ok"},
        {"move to a side splits the anchor's group", layout(tabs({C, T})),
         DockAction::move(T, C, side(Zone::Top)), "V(r0.5 [tools] | [canvas])", "ok"},
        {"center goes right after the target", layout(hsplit(ratio(0.5f), tabs({C, I}), tabs({T}))),
         DockAction::move(T, C, side(Zone::Center)), "[canvas tools* inspector]", "ok"},
        {"a side of a floating panel is refused and nothing moves",
         layout(tabs({C, T}), {window({I})}), DockAction::move(T, I, side(Zone::Left)),
         "[canvas* tools] F[inspector]", "docking destination does not support this placement"},
        {"center of a floating panel joins its window", layout(tabs({C, T}), {window({I})}),
         DockAction::move(T, I, side(Zone::Center)), "[canvas] F[inspector tools*]", "ok"},
        {"a side of a stacked target gets a group of its own",
         layout(stack({{C, true, {}}, {I, true, {}}})),
         DockAction::open_at(T, I, side(Zone::Bottom)),
         "V(r0.5 {canvas+ inspector+} | [tools])", "ok"},
        {"a stack keeps the moved entry's flag and height",
         layout(hsplit(ratio(0.5f), stack({{C, true, {}}}), stack({{T, false, 80.0f}}))),
         DockAction::move(T, C, side(Zone::Center)), "{canvas+ tools-:80}", "ok"},
        {"move next to an absent anchor", layout(tabs({C, T})), DockAction::move(T, I, tab()),
         "[canvas* tools]", "docking destination is no longer present"},
        {"float takes the panel out into a window of its own", layout(tabs({C, T})),
         [] {
             // A float also needs a rectangle, which DockAction::of is not given, so the action is
             // completed in a lambda called on the spot inside the table.
             DockAction a = DockAction::of(K::Float, T);
             a.rect = {10, 10, 200, 100};
             return a;
         }(),
         "[canvas] F[tools]", "ok"},
        {"float to a window without width", layout(tabs({C, T})),
         [] {
             DockAction a = DockAction::of(K::Float, T);
             // A zero width alone makes the rectangle invalid. The expected picture still has the
             // panel in its group, so the refusal must come before the panel is taken out.
             a.rect = {10, 10, 0, 100};
             return a;
         }(),
         "[canvas* tools]", "docking geometry is not finite and bounded"},
        {"closing the only panel of a window deletes the window",
         layout(tabs({C}), {window({T}), window({I})}), DockAction::of(K::Close, T),
         "[canvas] F[inspector]", "ok"},
        {"activate in a floating window", layout(tabs({C}), {window({T, I}, 0)}),
         DockAction::of(K::Activate, I), "[canvas] F[tools inspector*]", "ok"},
        {"open at a side of a panel", layout(tabs({C})),
         DockAction::open_at(I, C, side(Zone::Right)), "H(r0.5 [canvas] | [inspector])", "ok"},
        {"open at, tab before a panel of another group",
         layout(hsplit(ratio(0.5f), tabs({C}), tabs({T}))), DockAction::open_at(I, C, tab(T)),
         "H(r0.5 [canvas] | [tools])", "docking destination is no longer present"},
        {"open at of a shown panel moves it", layout(tabs({C, T})),
         DockAction::open_at(T, C, side(Zone::Right)), "H(r0.5 [canvas] | [tools])", "ok"},
    };
    for (auto& c : cases) {
        // The action works on a copy, which leaves c.start intact for the comparison after a
        // refusal.
        Layout l = c.start;
        EXPECT_EQ(outcome(l.apply_checked(c.action)), c.outcome) << c.what;
        EXPECT_EQ(picture(l), c.picture) << c.what;
        // Wrapped in a string_view because comparing two const char* would compare addresses, not
        // text.
        if (std::string_view(c.outcome) != "ok") {
            // Full equality is stricter than the picture, which leaves out the rectangles of
            // floating windows, for example.
            EXPECT_EQ(l, c.start) << c.what;
        }
    }
}

TEST(DockModel, ResizingSplitsAndStacks) {
    // Paths in this layout: {} is the root split, {true} the vertical split inside it, {false} the
    // group with T and {true, true} the stack with I.
    const auto start = [] {
        return layout(hsplit(fixed_first(272), tabs({T}),
                             vsplit(ratio(0.5f), tabs({C}), stack({{I, true, {}}}))));
    };
    struct Case {
        const char* what;
        DockAction action;
        const char* outcome;
    };
    // An empty optional is a valid request that clears the stored height, unlike an infinite one,
    // which is refused.
    auto stack_height = [](std::optional<float> h) {
        DockAction a = DockAction::of(K::ResizeStack, I);
        a.height = h;
        return a;
    };
    // The panel must be an entry of a stack. C is in the layout but in a tab group, so the request
    // for it fails as if the panel were absent.
    auto stack_open = [](PanelId p, bool open) {
        DockAction a = DockAction::of(K::SetStackOpen, p);
        a.open = open;
        return a;
    };
    // Both ends of the ranges count as valid: ratio 1 and a fixed size of 1'000'000 pass, 1.01 and
    // -1 do not. Negative zero passes since it compares equal to zero. The path of 64 steps would
    // run past the last split after two, yet the depth limit is the expected error, so the path's
    // length is judged before its destination.
    const Case cases[] = {
        {"ratio 1 is the largest", resize({true}, ratio(1.0f)), "ok"},
        {"ratio above 1", resize({true}, ratio(1.01f)),
         "docking geometry is not finite and bounded"},
        {"fixed at the limit", resize({}, fixed_first(1'000'000)), "ok"},
        {"negative size", resize({}, fixed_first(-1)),
         "docking geometry is not finite and bounded"},
        {"negative zero is zero", resize({}, fixed_first(-0.0f)), "ok"},
        {"NaN size", resize({}, ratio(NAN)), "docking geometry is not finite and bounded"},
        {"path into a group", resize({false}, ratio(0.5f)),
         "docking destination is no longer present"},
        {"path beyond a group", resize({false, true}, ratio(0.5f)),
         "docking destination is no longer present"},
        {"64 steps", resize(std::vector<bool>(64, true), ratio(0.5f)),
         "docking layout exceeds its size or depth limit"},
        {"stack height", stack_height(120.0f), "ok"},
        {"stack height cleared", stack_height(std::nullopt), "ok"},
        {"stack height infinite", stack_height(INFINITY),
         "docking geometry is not finite and bounded"},
        {"collapse a stack entry", stack_open(I, false), "ok"},
        {"collapse a tab", stack_open(C, false),
         "source panel is not present in the docking layout"},
    };
    // A fresh layout for every case keeps an accepted resize from influencing the next one.
    for (const auto& c : cases) {
        Layout l = start();
        EXPECT_EQ(outcome(l.apply_checked(c.action)), c.outcome) << c.what;
    }
    // Two accepted edits on one layout show that they add up: the inner split changes from ratio
    // 0.5 to a fixed second side of 90 and the entry turns to -, while the root keeps f272.
    Layout l = start();
    ASSERT_TRUE(l.apply_checked(resize({true}, fixed_second(90))));
    ASSERT_TRUE(l.apply_checked(stack_open(I, false)));
    EXPECT_EQ(picture(l), "H(f272 [tools] | V(s90 [canvas] | {inspector-}))");
}

// Calls validate() directly on layouts that were put together by hand, so the rules are tested
// without any action having led to the state.
TEST(DockModel, ValidationRules) {
    struct Case {
        const char* what;
        Layout layout;
        const char* outcome;
    };
    Layout empty_window = layout(tabs({C}));
    empty_window.floating.push_back(Floating{{}, 0, {0, 0, 10, 10}});
    Layout far_window = layout(tabs({C}), {window({T})});
    // One unit past the limit of 1'000'000, on the negative side, with the size left valid so that
    // the position alone is at fault.
    far_window.floating[0].rect = {-1'000'001, 0, 10, 10};
    // An active index must be below the panel count, except that an empty group takes 0: two
    // panels with active 2 fail, none with 0 pass, none with 1 fail. An empty group is accepted in
    // the tree, but a floating window has to hold a panel.
    Case cases[] = {
        {"active equal to the count", layout(tabs({C, T}, 2)),
         "active docking tab is out of bounds"},
        {"empty group with active 0", layout(hsplit(ratio(0.5f), tabs({}), tabs({C}))), "ok"},
        {"empty group with active 1", layout(tabs({}, 1)), "active docking tab is out of bounds"},
        {"panel in the tree and a window", layout(tabs({C, T}), {window({T})}),
         "panel occurs in more than one docking location"},
        {"panel twice in one stack", layout(stack({{T, true, {}}, {T, true, {}}})),
         "panel occurs in more than one docking location"},
        {"window without width", layout(tabs({C}), {Floating{{T}, 0, {0, 0, 0, 10}}}),
         "docking geometry is not finite and bounded"},
        {"window without panels", std::move(empty_window),
         "docking geometry is not finite and bounded"},
        {"window beyond the limit", std::move(far_window),
         "docking geometry is not finite and bounded"},
        {"window active out of range", layout(tabs({C}), {window({T}, 1)}),
         "active docking tab is out of bounds"},
        {"negative stack height", layout(stack({{T, true, -1.0f}})),
         "docking geometry is not finite and bounded"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.layout.validate()), c.outcome) << c.what;

    // 64 levels pass, 65 do not; the walk does not recurse.
    const auto chain = [](int splits) {
        Node n = tabs({C});
        // Every round wraps the chain so far as the first child of a new split, so the depth is
        // the number of splits plus one for the innermost group: 63 splits give 64 levels. The
        // second children are empty groups, which are valid and repeat no panel, leaving depth as
        // the one rule that can fail.
        for (int i = 0; i < splits; ++i)
            n = vsplit(ratio(0.5f), std::move(n), tabs({}));
        return layout(std::move(n));
    };
    EXPECT_EQ(outcome(chain(63).validate()), "ok");
    EXPECT_EQ(outcome(chain(64).validate()), "docking layout exceeds its size or depth limit");
}

TEST(DockModel, LocationsRestoreWhatWasRemoved) {
    const Layout start = layout(
        hsplit(fixed_first(272), tabs({T}), hsplit(fixed_second(330), tabs({C}), tabs({I}))));
    const auto location = start.root->location_of(I);
    // Stops the test here if there is no location, since the lines below dereference the optional.
    ASSERT_TRUE(location);
    EXPECT_EQ(location->placement, side(Zone::Right));
    EXPECT_EQ(location->anchor, C);
    EXPECT_EQ(location->size, fixed_second(330));
    EXPECT_TRUE(location->sibling == std::vector{C});
    Layout l = start;
    ASSERT_TRUE(l.apply_checked(DockAction::of(K::Close, I)));
    ASSERT_EQ(outcome(l.restore(I, *location)), "ok");
    EXPECT_EQ(l, start);
    // The panel is back already, so a second restore with the same location is refused as a
    // duplicate and must leave the layout as it is.
    EXPECT_EQ(outcome(l.restore(I, *location)), "panel occurs in more than one docking location");
    EXPECT_EQ(l, start);

    // A tab remembers its neighbour; a stack entry its flag and height.
    const Layout grouped =
        layout(hsplit(ratio(0.5f), tabs({C}), stack({{T, false, 60.0f}, {I, true, {}}})));
    const auto in_stack = grouped.root->location_of(T);
    ASSERT_TRUE(in_stack);
    EXPECT_EQ(in_stack->placement, tab(I));
    EXPECT_EQ(in_stack->anchor, I);
    EXPECT_EQ(in_stack->stack, (std::pair{false, std::optional(60.0f)}));
    l = grouped;
    // The close drops the entry along with its flag and height; the :60 and - in the picture below
    // can only come from the location.
    ASSERT_TRUE(l.apply_checked(DockAction::of(K::Close, T)));
    ASSERT_EQ(outcome(l.restore(T, *in_stack)), "ok");
    EXPECT_EQ(picture(l), "H(r0.5 [canvas] | {tools-:60 inspector+})");

    // Restoring next to a panel that is gone, or with a bad stored size, changes nothing.
    Location lost = *location;
    // Anchor and sibling both name a panel that the one-panel layout below does not hold.
    lost.anchor = T;
    lost.sibling = {T};
    l = layout(tabs({C}));
    EXPECT_EQ(outcome(l.restore(I, lost)), "docking destination is no longer present");
    Location bad_size = *location;
    // The anchor C is present this time, so the ratio above 1 is what gets refused.
    bad_size.size = ratio(2);
    EXPECT_EQ(outcome(l.restore(I, bad_size)), "docking geometry is not finite and bounded");
    Location foreign_sibling = *location;
    // Anchor and size are good here, but the group found at C does not hold the sibling T, so the
    // split cannot be placed as it was.
    foreign_sibling.sibling = {T};
    EXPECT_EQ(outcome(l.restore(I, foreign_sibling)),
              "docking destination does not support this placement");
    // One layout went through the three refusals, so this single picture covers them all.
    EXPECT_EQ(picture(l), "[canvas]");

    // A panel from a floating window returns to a window of its own at the same place.
    Location floating;
    // With the rectangle set, no anchor is needed. The layout has no window yet, so the new one is
    // found at index 0 below.
    floating.floating = Rect{5, 6, 70, 80};
    ASSERT_EQ(outcome(l.restore(T, floating)), "ok");
    EXPECT_EQ(l.floating.at(0).rect, (Rect{5, 6, 70, 80}));
}

TEST(DockModel, PolicyIsAskedBeforeAnythingChanges) {
    // Denies all four capabilities to C and leaves the other panels with the defaults, which
    // permit the moves tried below.
    const auto fixed_canvas = [](PanelId p) {
        return p == C ? PanelCaps{false, false, false, false} : PanelCaps{};
    };
    struct Case {
        const char* what;
        DockAction action;
        const char* outcome;
    };
    DockAction float_canvas = DockAction::of(K::Float, C);
    // A valid rectangle, so that the float can be refused for the policy and not for its geometry.
    float_canvas.rect = {0, 0, 100, 100};
    // The policy of the target counts as well as that of the moved panel: T may move, yet it
    // cannot join C's group as a tab or by the centre. Docking at C's right side is allowed
    // because T gets a group of its own there, and activating C asks for no capability.
    const Case cases[] = {
        {"close the fixed panel", DockAction::of(K::Close, C),
         "this panel does not allow the requested docking operation"},
        {"move the fixed panel", DockAction::move(C, T, side(Zone::Left)),
         "this panel does not allow the requested docking operation"},
        {"float the fixed panel", float_canvas,
         "this panel does not allow the requested docking operation"},
        {"join the fixed panel's group", DockAction::move(T, C, tab()),
         "this panel does not allow the requested docking operation"},
        {"join it by its centre", DockAction::move(T, C, side(Zone::Center)),
         "this panel does not allow the requested docking operation"},
        {"open into its group", open_action(I, C),
         "this panel does not allow the requested docking operation"},
        {"dock beside it", DockAction::move(T, C, side(Zone::Right)), "ok"},
        {"activate it", DockAction::of(K::Activate, C), "ok"},
    };
    for (const auto& c : cases) {
        Layout l = layout(hsplit(ratio(0.5f), tabs({C}), tabs({T})));
        EXPECT_EQ(outcome(l.apply_checked(c.action, fixed_canvas)), c.outcome) << c.what;
    }
}
