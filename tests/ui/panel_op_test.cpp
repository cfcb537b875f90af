/*
 * Checks how a JSON request to rearrange the panels is read, refused or applied. Requests go
 * through arrange_panels, which takes the current state, the panels the window shows, a reset flag
 * and the JSON, and returns either a new DockState or an error text. The input state is not
 * changed, so one start layout can serve several calls. Many expectations compare whole states or
 * exact messages, so a change to the default layout or to a wording shows up here.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ui/docking/panel_op.hpp"

namespace folionix::ui::docking {
namespace {

namespace dock = tolvo_ui::docking;
using Json = nlohmann::json;

// The first flag stands for the tools panel and the second for the inspector. The canvas has no
// flag.
constexpr PanelsShown kBothShown{true, true};

// Runs a request without a reset, by default on the default layout with both panels shown. The
// text must be valid JSON, since Json::parse throws on anything else.
std::expected<DockState, std::string> arrange(const char* request,
                                              const DockState& from = dock::default_layout(),
                                              PanelsShown shown = kBothShown) {
    return arrange_panels(from, shown, false, Json::parse(request));
}

// A closed panel is kept in this list together with a location. The tests check it beside
// layout.holds, because a panel missing from both would be lost.
bool hidden(const DockState& state, PanelId panel) {
    for (const auto& [p, location] : state.hidden) {
        if (p == panel)
            return true;
    }
    return false;
}

// Panel names are the three lower-case words, compared byte for byte.
TEST(PanelOp, PanelNamesAreExactLowerCaseWords) {
    const struct {
        const char* name;
        std::expected<PanelId, std::string> panel;
    } cases[] = {
        {"canvas", PanelId::Canvas},
        {"tools", PanelId::Tools},
        {"inspector", PanelId::Inspector},
        {"Tools", std::unexpected("Unknown panel: Tools")},
        {"tools ", std::unexpected("Unknown panel: tools ")},
        {"", std::unexpected("Unknown panel: ")},
    };
    // Comparing two std::expected values compares the error texts too, so the refused name must
    // come back unchanged, trailing space included.
    for (const auto& c : cases) EXPECT_EQ(parse_panel_id(c.name), c.panel) << c.name;
}

// The checks have an order: that operation is a string, then the panel, then the operation's name,
// then its own fields. With several faults the earliest is reported, so {"operation": "bogus"}
// complains about the panel. resizeSplit is addressed by a path and needs no panel.
TEST(PanelOp, RefusalsNameTheFirstProblem) {
    // Presence counts as well as value: "before": null is still refused beside a side zone. A rect
    // of zero width gets through the reading of its numbers and is refused later, with the message
    // about docking geometry.
    const struct {
        const char* request;
        const char* error;
    } cases[] = {
        {R"([])", "operation is required"},
        {R"({})", "operation is required"},
        {R"({"panel": "tools"})", "operation is required"},
        {R"({"operation": 5, "panel": "tools"})", "operation is required"},
        // The panel is read before the operation's name is judged.
        {R"({"operation": "bogus"})", "panel is required"},
        {R"({"operation": "close", "panel": 1})", "panel is required"},
        {R"({"operation": "bogus", "panel": "tools"})",
         "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
         "setStackOpen or resizeStack"},
        {R"({"operation": "Open", "panel": "tools"})",
         "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
         "setStackOpen or resizeStack"},
        {R"({"operation": "open", "panel": "Tools"})", "Unknown panel: Tools"},
        {R"({"operation": "close", "panel": "canvas"})",
         "this panel does not allow the requested docking operation"},
        // Without a zone the move joins the document view's group, which takes no tabs.
        {R"({"operation": "move", "panel": "tools", "target": "canvas"})",
         "this panel does not allow the requested docking operation"},
        {R"({"operation": "move", "panel": "tools", "target": "canvas", "zone": 5})",
         "this panel does not allow the requested docking operation"},
        {R"({"operation": "move", "panel": "canvas", "target": "tools", "zone": "left"})",
         "this panel does not allow the requested docking operation"},
        {R"({"operation": "move", "panel": "tools"})", "target is required"},
        {R"({"operation": "move", "panel": "tools", "target": "nowhere"})",
         "Unknown panel: nowhere"},
        {R"({"operation": "move", "panel": "tools", "target": "inspector", "zone": "Left"})",
         "zone must be center, left, right, top or bottom"},
        {R"({"operation": "move", "panel": "tools", "target": "inspector", "zone": "left",
             "before": null})",
         "before only applies to a center move"},
        {R"({"operation": "move", "panel": "tools", "target": "inspector", "before": 5})",
         "before must be a panel ID or null"},
        {R"({"operation": "move", "panel": "tools", "target": "inspector", "before": "x"})",
         "Unknown panel: x"},
        {R"({"operation": "float", "panel": "tools"})", "rect must be [x,y,width,height]"},
        {R"({"operation": "float", "panel": "tools", "rect": [100, 100, 300]})",
         "rect must be [x,y,width,height]"},
        {R"({"operation": "float", "panel": "tools", "rect": [1e7, 0, 300, 200]})",
         "rect values must be finite and bounded"},
        {R"({"operation": "moveFloating", "panel": "tools", "rect": [0, "0", 300, 200]})",
         "rect values must be finite and bounded"},
        {R"({"operation": "float", "panel": "tools", "rect": [0, 0, 0, 200]})",
         "docking geometry is not finite and bounded"},
        {R"({"operation": "float", "panel": "canvas", "rect": [0, 0, 300, 200]})",
         "this panel does not allow the requested docking operation"},
        {R"({"operation": "setStackOpen", "panel": "tools", "open": 1})", "open must be a boolean"},
        {R"({"operation": "resizeStack", "panel": "tools"})", "height is required"},
        {R"({"operation": "resizeStack", "panel": "tools", "height": -1})",
         "height must be finite and bounded"},
        {R"({"operation": "resizeStack", "panel": "tools", "height": 1000001})",
         "height must be finite and bounded"},
        {R"({"operation": "resizeStack", "panel": "tools", "height": "10"})",
         "height must be finite and bounded"},
        {R"({"operation": "resizeSplit"})", "path is required"},
        {R"({"operation": "resizeSplit", "path": [true]})", "size is required"},
    };
    for (const auto& c : cases) {
        const auto result = arrange(c.request);
        // Must stop the test here, because error() may not be called on a result that holds a
        // value.
        ASSERT_FALSE(result) << c.request;
        EXPECT_EQ(result.error(), c.error) << c.request;
    }
}

TEST(PanelOp, ActionFormWinsAndIsReadStrictly) {
    // The operation beside the action asks to open and even lacks a panel, yet the panel is closed
    // without a complaint: once there is an action, the other form is not read.
    const auto closed =
        arrange(R"({"action": {"Close": {"panel": "tools"}}, "operation": "open"})");
    ASSERT_TRUE(closed) << closed.error();
    EXPECT_FALSE(closed->layout.holds(PanelId::Tools));
    EXPECT_TRUE(hidden(*closed, PanelId::Tools));

    // Every variant carries fields, so the bare name is refused by the reader.
    const auto bare = arrange(R"({"action": "Close"})");
    ASSERT_FALSE(bare);
    EXPECT_FALSE(bare.error().empty());
    // An action is a map whose one key names the variant, so two keys are refused even though each
    // would be valid alone.
    const auto two = arrange(
        R"({"action": {"Close": {"panel": "tools"}, "Open": {"panel": "tools", "anchor": null}}})");
    ASSERT_FALSE(two);
    EXPECT_NE(two.error().find("map with a single key"), std::string::npos) << two.error();
    // Reader failures of the operation form pass the reader's text on.
    const auto path = arrange(R"({"operation": "resizeSplit", "path": [1], "size": {"Ratio": 1}})");
    ASSERT_FALSE(path);
    // Only a fragment of the reader's message is matched, so the rest of its wording can change
    // without breaking this test.
    EXPECT_NE(path.error().find("expected"), std::string::npos) << path.error();
}

TEST(PanelOp, MovesFloatsAndResizes) {
    const auto right =
        arrange(R"({"operation": "move", "panel": "tools", "target": "canvas", "zone": "right"})");
    ASSERT_TRUE(right) << right.error();
    EXPECT_TRUE(dock::tools_panel_side(*right));
    // A default-made LayoutResult stands for a layout in which the check found nothing wrong.
    EXPECT_EQ(dock::check_layout(*right), dock::LayoutResult{});

    const auto tab = arrange(
        R"({"operation": "move", "panel": "tools", "target": "inspector", "zone": "center",
            "before": null})");
    ASSERT_TRUE(tab) << tab.error();
    const auto refs = tab->layout.panel_refs();
    // "before": null puts the panel last in the group, so Tools follows Inspector. The next
    // request names the inspector instead and gets the reverse order.
    EXPECT_EQ(refs, (std::vector<PanelId>{PanelId::Canvas, PanelId::Inspector, PanelId::Tools}));
    EXPECT_TRUE(tab->layout.same_group(PanelId::Tools, PanelId::Inspector));

    // There is no zone here, and the move still joins the inspector's group: a missing zone means
    // center.
    const auto before = arrange(
        R"({"operation": "move", "panel": "tools", "target": "inspector", "before": "inspector"})");
    ASSERT_TRUE(before) << before.error();
    EXPECT_EQ(before->layout.panel_refs(),
              (std::vector<PanelId>{PanelId::Canvas, PanelId::Tools, PanelId::Inspector}));

    // Negative coordinates are the model's to place.
    const auto floated =
        arrange(R"({"operation": "float", "panel": "tools", "rect": [-50, 20, 300, 400]})");
    ASSERT_TRUE(floated) << floated.error();
    ASSERT_EQ(floated->layout.floating.size(), 1u);
    EXPECT_EQ(floated->layout.floating[0].panels, std::vector<PanelId>{PanelId::Tools});

    // The empty path addresses the split at the root; the entries of a longer path would lead down
    // from it.
    const auto resized =
        arrange(R"({"operation": "resizeSplit", "path": [], "size": {"FixedFirst": 300}})");
    ASSERT_TRUE(resized) << resized.error();
    // std::get throws if the root is not a split, which fails the test at once.
    const auto& root = std::get<dock::Split>(resized->layout.root->value);
    EXPECT_EQ(root.size, (dock::SplitSize{dock::SplitSize::Kind::FixedFirst, 300}));
}

TEST(PanelOp, RequestsAreJudgedAgainstThePanelsTheWindowShows) {
    const DockState start = dock::default_layout();
    // The inspector was closed elsewhere: opening it brings it back at its old place.
    const auto opened =
        arrange(R"({"operation": "open", "panel": "inspector"})", start, {true, false});
    // The start layout still holds the inspector while the flags say it is closed. The result
    // equals the start exactly, so closing and reopening must not lose its place or its size.
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(*opened, start);

    // An already shown panel is only brought forward.
    EXPECT_EQ(arrange(R"({"operation": "open", "panel": "tools"})").value(), start);

    // A tools panel closed elsewhere stays closed through an unrelated change.
    const auto other =
        arrange(R"({"operation": "activate", "panel": "inspector"})", start, {false, true});
    ASSERT_TRUE(other) << other.error();
    // The request only concerns the inspector, but the layout passed in still held the tools
    // panel. The flags win: the panel is moved to the hidden list and not shown again by accident.
    EXPECT_FALSE(other->layout.holds(PanelId::Tools));
    EXPECT_TRUE(hidden(*other, PanelId::Tools));
}

TEST(PanelOp, ResetBringsBackEveryPanelOfTheDefault) {
    auto moved =
        arrange(R"({"operation": "move", "panel": "tools", "target": "canvas", "zone": "right"})");
    ASSERT_TRUE(moved);
    // Whatever the rest of the window shows: tools closed, the inspector closed, or both.
    for (const PanelsShown shown : {PanelsShown{false, true}, PanelsShown{true, false},
                                    PanelsShown{false, false}}) {
        // With the reset flag set an empty JSON value is enough, as no operation is read. The
        // flags for closed panels do not carry over into the result either.
        const auto reset = arrange_panels(*moved, shown, true, Json());
        ASSERT_TRUE(reset) << reset.error();
        EXPECT_EQ(*reset, dock::default_layout());
        EXPECT_TRUE(reset->hidden.empty());
    }
}

}  // namespace
}  // namespace folionix::ui::docking
