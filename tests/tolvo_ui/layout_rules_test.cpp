/*
 * Checks the rules laid over the general docking operations: the document view stays docked, open
 * and alone in its group, while other panels can be hidden and brought back. A DockState carries
 * the layout tree and the hidden panels, each with the place it left, and calls edit that state in
 * turn, so steps within a test build on one another. Layouts are compared as short pictures and
 * results as texts, which keeps failures readable. A refused change has to leave the whole state,
 * hidden list included, as it was.
 */
#include "tolvo/ui/docking/layout_rules.hpp"
#include "tolvo/ui/docking/dock_json.hpp"
#include "tolvo/ui/json_read.hpp"
#include "tolvo_ui/dock_builders.hpp"

#include <gtest/gtest.h>

using namespace folionix::tolvo_ui::docking;
using namespace folionix::tolvo_ui::docking::testing;

namespace {

using K = DockAction::Kind;

// The error may be read only after a failure, so success gets a word of its own. Comparing texts
// shows the actual refusal when an expectation fails.
std::string outcome(const LayoutResult& r) {
    return r ? "ok" : std::string(r.error().to_string());
}

// Points into s.hidden, so the result must not be used after a change that may grow or shrink that
// list. Null means the panel has no hidden entry.
const Location* hidden_location(const DockState& s, PanelId p) {
    for (const auto& [panel, location] : s.hidden) {
        if (panel == p)
            return &location;
    }
    return nullptr;
}

// H is a split along the horizontal axis, f and s give the fixed length of its first or second
// part, and brackets enclose a tab group: tools take 272 of the width, the inspector 330, and the
// canvas what is left.
constexpr const char* kDefaultPicture = "H(f272 [tools] | H(s330 [canvas] | [inspector]))";

}  // namespace

TEST(LayoutRules, DefaultLayoutIsAcceptableWithToolsOnTheLeft) {
    const DockState s = default_layout();
    EXPECT_EQ(picture(s.layout), kDefaultPicture);
    EXPECT_TRUE(s.hidden.empty());
    EXPECT_EQ(outcome(check_layout(s)), "ok");
    // The side is true for right, so false is the left.
    EXPECT_FALSE(tools_panel_side(s));
}

TEST(LayoutRules, ChangesThatTheDocumentViewRefuses) {
    // The first two would take the document view from its place; the last two leave it there but
    // put the tools panel into its group.
    const std::pair<const char*, DockAction> cases[] = {
        {"close", DockAction::of(K::Close, C)},
        {"move", DockAction::move(C, I, side(Zone::Left))},
        {"join its group", DockAction::move(T, C, tab())},
        {"open into its group", open_action(T, C)},
    };
    for (const auto& [what, action] : cases) {
        DockState s = default_layout();
        EXPECT_EQ(outcome(apply_change(s, action)),
                  "this panel does not allow the requested docking operation")
            << what;
        EXPECT_EQ(s, default_layout()) << what;
    }
}

TEST(LayoutRules, ClosedToolsPanelReturnsWhereItWas) {
    DockState s = default_layout();
    ASSERT_EQ(outcome(apply_change(s, DockAction::of(K::Close, T))), "ok");
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | [inspector])");
    const Location* l = hidden_location(s, T);
    ASSERT_NE(l, nullptr);
    // The place is noted as a side and a size beside an anchor panel, along with the panels that
    // stood across the split. Those are needed because the tools were beside canvas and inspector
    // together, which the anchor alone cannot tell.
    EXPECT_EQ(l->placement, side(Zone::Left));
    EXPECT_EQ(l->size, fixed_first(272));
    EXPECT_EQ(l->anchor, C);
    EXPECT_TRUE(l->sibling == (std::vector{C, I}));

    const DockState closed = s;
    // Opening through an action needs a destination, and none is given. The remembered place is
    // used by set_panel_visible below, not here.
    EXPECT_EQ(outcome(apply_change(s, open_action(T, std::nullopt))),
              "docking destination is no longer present");
    EXPECT_EQ(s, closed);

    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    EXPECT_EQ(s, default_layout());

    // A floating panel comes back as a window of its own when its window is gone.
    DockAction float_tools = DockAction::of(K::Float, T);
    float_tools.rect = {40, 50, 300, 400};
    ASSERT_EQ(outcome(apply_change(s, float_tools)), "ok");
    EXPECT_FALSE(tools_panel_side(s));
    ASSERT_EQ(outcome(set_panel_visible(s, T, false)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | [inspector]) F[tools]");
    // The window held just this panel and went away with it, so its rectangle has to come from the
    // hidden entry.
    EXPECT_EQ(s.layout.floating[0].rect, (Rect{40, 50, 300, 400}));
    EXPECT_TRUE(s.hidden.empty());
}

TEST(LayoutRules, ShowingAndHidingWhatAlreadyIsChangesNothing) {
    DockState s = default_layout();
    EXPECT_EQ(outcome(set_panel_visible(s, I, true)), "ok");
    EXPECT_EQ(s, default_layout());
    ASSERT_EQ(outcome(set_panel_visible(s, I, false)), "ok");
    const DockState hidden = s;
    // A second hide must not write over the entry of the first, as the panel no longer has a place
    // to take it from.
    EXPECT_EQ(outcome(set_panel_visible(s, I, false)), "ok");
    EXPECT_EQ(s, hidden);

    // Opening a hidden panel elsewhere forgets where it was hidden from.
    ASSERT_EQ(outcome(apply_change(s, open_action(I, T))), "ok");
    EXPECT_EQ(picture(s.layout), "H(f272 [tools inspector*] | [canvas])");
    EXPECT_TRUE(s.hidden.empty());
}

TEST(LayoutRules, HiddenPanelWhoseAnchorIsGoneFallsBackBesideTheDocumentView) {
    DockState s;
    s.layout = layout(tabs({C}));
    Location l;
    l.placement = tab();
    l.anchor = T;  // closed since, and not hidden
    s.hidden.emplace_back(I, l);
    // A missing anchor does not make a stored state invalid; it is dealt with when the panel is
    // shown.
    EXPECT_EQ(outcome(check_layout(s)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, I, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | [inspector])");
    EXPECT_TRUE(s.hidden.empty());
    // The tools panel without any remembered place docks on the left at its default width.
    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    // Tools are split off the canvas alone, hence inside the first part of the existing split. In
    // the default layout they stand outside it.
    EXPECT_EQ(picture(s.layout), "H(s330 H(f272 [tools] | [canvas]) | [inspector])");
}

TEST(LayoutRules, ClosedToolsPanelComesBackAtItsWidthWhenItsNeighboursChanged) {
    // Tools closed at 300 points, then the inspector closed: the place the tools panel remembers
    // (beside the document view and the inspector) is gone, its width is not.
    DockState s = default_layout();
    ASSERT_TRUE(s.layout.root->set_size_beside(T, {SplitSize::Kind::FixedFirst, 300}));
    ASSERT_EQ(outcome(set_panel_visible(s, T, false)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, I, false)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(f300 [tools] | [canvas])");
    // Twice in a row.
    ASSERT_EQ(outcome(set_panel_visible(s, T, false)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(f300 [tools] | [canvas])");
}

TEST(LayoutRules, ToolsPanelSide) {
    DockState s = default_layout();
    ASSERT_EQ(outcome(set_tools_panel_side(s, true)), "ok");
    // On the right the tools dock beside the inspector and share its 330 in halves; their old
    // width of 272 is given up.
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | H(r0.5 [inspector] | [tools]))");
    EXPECT_TRUE(tools_panel_side(s));
    ASSERT_EQ(outcome(set_tools_panel_side(s, false)), "ok");
    // Going back docks beside the canvas, inside the first part, so this is not the default layout
    // again.
    EXPECT_EQ(picture(s.layout), "H(s330 H(r0.5 [tools] | [canvas]) | [inspector])");
    EXPECT_FALSE(tools_panel_side(s));

    // Without the inspector the right side is the document view's.
    ASSERT_EQ(outcome(set_panel_visible(s, I, false)), "ok");
    ASSERT_EQ(outcome(set_tools_panel_side(s, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(r0.5 [canvas] | [tools])");
    EXPECT_TRUE(tools_panel_side(s));
}

TEST(LayoutRules, HiddenToolsPanelChangesSideAndStaysHidden) {
    DockState s = default_layout();
    ASSERT_EQ(outcome(set_panel_visible(s, T, false)), "ok");
    ASSERT_EQ(outcome(set_tools_panel_side(s, true)), "ok");
    EXPECT_FALSE(s.layout.holds(T));
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | [inspector])");
    // With the panel absent from the tree, the side is read from its hidden entry.
    EXPECT_TRUE(tools_panel_side(s));
    ASSERT_EQ(outcome(set_panel_visible(s, T, true)), "ok");
    EXPECT_EQ(picture(s.layout), "H(s330 [canvas] | H(r0.5 [inspector] | [tools]))");
}

// Showing the hidden tools panel succeeds, but docking it beside a floating inspector cannot:
// the failure must not leave the panel shown.
TEST(LayoutRules, FailedSideChangeLeavesTheStateAsItWas) {
    DockState s = default_layout();
    DockAction float_inspector = DockAction::of(K::Float, I);
    float_inspector.rect = {900, 100, 300, 500};
    ASSERT_EQ(outcome(apply_change(s, float_inspector)), "ok");
    ASSERT_EQ(outcome(set_panel_visible(s, T, false)), "ok");
    // Taken after the hiding, so the comparison also covers the hidden entry, which showing the
    // panel would have removed.
    const DockState before = s;
    EXPECT_EQ(outcome(set_tools_panel_side(s, true)),
              "docking destination does not support this placement");
    EXPECT_EQ(s, before);
    EXPECT_FALSE(s.layout.holds(T));
}

TEST(LayoutRules, CheckOfStoredStates) {
    // A hidden panel that the layout also holds.
    DockState both = default_layout();
    both.hidden.emplace_back(I, Location{});
    EXPECT_EQ(outcome(check_layout(both)), "A hidden panel has an invalid or duplicate identity");
    struct Case {
        const char* what;
        const char* docking;
        const char* message;
    };
    const char* tools_left =
        R"({"placement": {"Split": "Left"}, "anchor": "canvas", "sibling": ["canvas"]})";
    // The entries repeat panels too, yet the message expected is the one about the bound: their
    // number is checked before their identities.
    const std::string four_hidden =
        std::string(
            R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [)") +
        R"(["tools", )" + tools_left + R"(], ["inspector", )" + tools_left + R"(], ["tools", )" +
        tools_left + R"(], ["inspector", )" + tools_left + "]]}";
    // The order of checks matters where a text breaks two rules: the duplicate case has no canvas
    // either, but the trouble in the tree is reported first. A tab index of 1 with one panel is
    // already past the end. The last case is accepted, because an anchor need not be present.
    const Case cases[] = {
        {"no canvas",
         R"({"layout": {"root": {"Tabs": {"panels": ["tools"], "active": 0}}, "floating": []}})",
         "The panel layout must contain its document view and bounded hidden panels"},
        {"four hidden", four_hidden.c_str(),
         "The panel layout must contain its document view and bounded hidden panels"},
        {"floating canvas",
         R"({"layout": {"root": null, "floating": [{"panels": ["canvas"], "active": 0, "rect": [0, 0, 10, 10]}]}})",
         "The document view cannot float"},
        {"shared group",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas", "tools"], "active": 0}}, "floating": []}})",
         "The document view cannot share a tab group"},
        {"stacked canvas",
         R"({"layout": {"root": {"Stack": {"entries": [{"panel": "canvas", "open": true}]}}, "floating": []}})",
         "The document view cannot be collapsed"},
        {"duplicate",
         R"({"layout": {"root": {"Stack": {"entries": [{"panel": "tools", "open": true}, {"panel": "tools", "open": true}]}}, "floating": []}})",
         "panel occurs in more than one docking location"},
        {"active",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 1}}, "floating": []}})",
         "active docking tab is out of bounds"},
        {"hidden canvas",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["canvas", {"placement": {"Tab": {}}}]]})",
         "A hidden panel has an invalid or duplicate identity"},
        {"hidden over canvas",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["tools", {"placement": {"Tab": {}}, "anchor": "canvas"}]]})",
         "A hidden panel cannot restore over the document view"},
        {"hidden by the centre of canvas",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["tools", {"placement": {"Split": "Center"}, "anchor": "canvas"}]]})",
         "A hidden panel cannot restore over the document view"},
        {"hidden twice",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["tools", {"placement": {"Tab": {}}}], ["tools", {"placement": {"Tab": {}}}]]})",
         "A hidden panel has an invalid or duplicate identity"},
        {"hidden with a bad size",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["tools", {"placement": {"Split": "Left"}, "anchor": "canvas", "size": {"Ratio": 3}}]]})",
         "docking geometry is not finite and bounded"},
        {"hidden in a window too wide",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["tools", {"placement": {"Tab": {}}, "floating": [0, 0, 2000000, 10]}]]})",
         "docking geometry is not finite and bounded"},
        {"bad ratio",
         R"({"layout": {"root": {"Split": {"axis": "Vertical", "size": {"Ratio": 1.5}, "first": {"Tabs": {"panels": ["canvas"], "active": 0}}, "second": {"Tabs": {"panels": [], "active": 0}}}}, "floating": []}})",
         "docking geometry is not finite and bounded"},
        {"hidden next to a vanished panel",
         R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}, "hidden": [["inspector", {"placement": {"Tab": {}}, "anchor": "tools"}]]})",
         "ok"},
    };
    for (const auto& c : cases) {
        auto s = dock_state_from_value(Json::parse(c.docking));
        // Reading must succeed for each text, so that the refusal is known to come from
        // check_layout and not from the reader.
        ASSERT_TRUE(s) << c.what << ": " << s.error().to_string();
        EXPECT_EQ(outcome(check_layout(*s)), c.message) << c.what;
    }
}

TEST(LayoutRules, DeepTreesAreRefusedWithoutRecursing) {
    // Stored texts cannot nest this deep, but a layout built in memory must still be refused by
    // the walk's own limit before any recursive operation runs on it.
    DockState s;
    Node n = tabs({C});
    // Each round makes the tree built so far the first child of a new split, leaving the canvas 70
    // levels down.
    for (int i = 0; i < 70; ++i)
        n = vsplit(ratio(0.5f), std::move(n), tabs({}));
    s.layout = layout(std::move(n));
    EXPECT_EQ(outcome(check_layout(s)), "docking layout exceeds its size or depth limit");
    DockState copy = s;
    // Closing the canvas is forbidden anyway, with another message. Getting the depth message
    // shows that the tree is measured before the action is judged.
    EXPECT_EQ(outcome(apply_change(copy, DockAction::of(K::Close, C))),
              "docking layout exceeds its size or depth limit");
}
