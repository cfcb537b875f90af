#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/docking/dock_view.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui {
namespace {

namespace model = tolvo_ui::docking;
using model::DockAction;
using model::PanelId;

PanelId panel(int n) {
    return static_cast<PanelId>(n);
}

// One tab group drawn alone in headless frames, with a host whose panels the test chooses.
class DockGroupFrames : public ::testing::Test {
  protected:
    DockGroupFrames() {
        folionix::testing::create_headless_toolkit(ImVec2(1000, 700));
        style_.header_height = 26;
        viewer_.title = [](PanelId p) { return "Panel " + std::to_string(static_cast<int>(p)); };
        viewer_.caps = [this](PanelId p) {
            model::PanelCaps caps = caps_;
            if (refusing_tabs_ == p) caps.accepts_tabs = false;
            return caps;
        };
        viewer_.content = [this](PanelId p, const model::Box& box) {
            shown_ = p;
            body_ = box;
        };
    }
    ~DockGroupFrames() override { ImGui::DestroyContext(); }

    // Draws the group and gives the actions it asked for.
    std::vector<DockAction> frame(const std::vector<PanelId>& panels, std::size_t active,
                                  const model::Box& box, bool floating,
                                  std::vector<std::pair<WidgetAction, std::uint64_t>> acts = {}) {
        widgets::registry().begin_frame(std::move(acts));
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.1f;
        io.MousePos = pointer_;
        io.MouseDown[0] = left_down_;
        io.MouseDown[1] = right_down_;
        docking::DockView view = view_named("dock-groups-test");
        view.screen = {0, 0, io.DisplaySize.x, io.DisplaySize.y};
        view.groups = {panels};
        view.groups.insert(view.groups.end(), other_groups_.begin(), other_groups_.end());
        shown_.reset();
        host_frame([&] { docking::draw_group(view, panels, active, box, floating); });
        focused_ = view.focused_panel;
        targets_ = view.targets;
        tree_ = widgets::registry().end_frame();
        return view.actions;
    }

    // A whole docking tree drawn into `box` in a frame of its own, with the pointer and buttons as
    // the toolkit holds them; the view as the frame left it.
    docking::DockView tree_frame(const model::Node& node, const model::Box& box) {
        docking::DockView view = view_named("dock-tree-test");
        host_frame([&] {
            std::vector<bool> path;
            docking::draw_tree(view, node, box, path);
        });
        return view;
    }

    // A right click on the first tab of a group, its menu left open for the frame after.
    void open_first_tabs_menu(const std::vector<PanelId>& panels, const model::Box& box) {
        pointer_ = ImVec2(20, 13);
        frame(panels, 0, box, false);
        right_down_ = true;
        frame(panels, 0, box, false);
        right_down_ = false;
        frame(panels, 0, box, false);
        frame(panels, 0, box, false);
    }

    std::vector<const WidgetNode*> nodes(std::string_view role) const {
        std::vector<const WidgetNode*> out;
        for (const auto& [id, node] : tree_.nodes)
            if (node.role == role) out.push_back(&node);
        return out;
    }

    // The vertices painted this frame in a colour, as their x range.
    static std::optional<std::pair<float, float>> painted(theme::Color c) {
        return painted_range(c, [](const ImDrawVert& v) { return std::optional(v.pos.x); });
    }
    // The vertices painted this frame in a colour with x from `x0` to `x1`, as their y range.
    static std::optional<std::pair<float, float>> painted_heights(theme::Color c, float x0, float x1) {
        return painted_range(c, [&](const ImDrawVert& v) {
            return v.pos.x < x0 || v.pos.x > x1 ? std::nullopt : std::optional(v.pos.y);
        });
    }

    // `place` gives a vertex's coordinate, or nothing to pass it over.
    template <class Place>
    static std::optional<std::pair<float, float>> painted_range(theme::Color c, const Place& place) {
        std::optional<std::pair<float, float>> range;
        const ImU32 wanted = theme::packed(c);
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l) {
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
                const std::optional<float> at = v.col == wanted ? place(v) : std::nullopt;
                if (!at) continue;
                if (!range) range = std::pair{*at, *at};
                range->first = std::min(range->first, *at);
                range->second = std::max(range->second, *at);
            }
        }
        return range;
    }

    docking::DockView view_named(const char* name) {
        docking::DockView view;
        view.id = ImHashStr(name);
        view.style = &style_;
        view.viewer = &viewer_;
        return view;
    }

    // One frame whose host window covers the display, filled by `draw`.
    template <class Draw>
    static void host_frame(const Draw& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
        ImGui::Render();
    }

    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    bool left_down_ = false;
    bool right_down_ = false;
    docking::DockStyle style_;
    docking::DockViewer viewer_;
    model::PanelCaps caps_;
    // Groups of the layout besides the one drawn, and a panel whose group takes no tabs.
    std::vector<std::vector<PanelId>> other_groups_;
    std::optional<PanelId> refusing_tabs_;
    std::optional<PanelId> shown_;
    std::optional<PanelId> focused_;
    model::Box body_;
    std::vector<model::DropTarget> targets_;
    WidgetTree tree_;
};

// A node given no room draws and owns nothing; the same stack with room owns its headers.
TEST_F(DockGroupFrames, ANodeWithoutRoomDrawsAndOffersNothing) {
    model::Node stack{model::Stack{{{panel(1), true, std::nullopt}, {panel(2), false, std::nullopt}}}};
    const auto owned_in = [&](const model::Box& box) { return tree_frame(stack, box).owned.size(); };
    EXPECT_GT(owned_in({0, 0, 300, 400}), 0u);
    EXPECT_EQ(owned_in({0, 100, 300, 100}), 0u);
    EXPECT_EQ(owned_in({0, 0, std::numeric_limits<float>::infinity(), 400}), 0u);
}

TEST_F(DockGroupFrames, ActiveIndexPastTheEndDrawsNothing) {
    frame({panel(1), panel(2)}, 2, {0, 0, 300, 300}, false);
    EXPECT_TRUE(nodes("Tab").empty());
    EXPECT_FALSE(shown_);
}

TEST_F(DockGroupFrames, FloatingGroupStartsItsTabsAfterTheGrip) {
    const model::Box box{200, 100, 600, 400};
    frame({panel(1), panel(2)}, 0, box, true);
    frame({panel(1), panel(2)}, 0, box, true);
    const auto buttons = nodes("Button");
    const auto grip = std::find_if(buttons.begin(), buttons.end(),
                                   [](const WidgetNode* n) { return n->label == "Move to group"; });
    ASSERT_NE(grip, buttons.end());
    ASSERT_TRUE((*grip)->bounds);
    EXPECT_DOUBLE_EQ((*grip)->bounds->x0, 200);
    EXPECT_DOUBLE_EQ((*grip)->bounds->x1, 212);
    double first_tab = 1e9;
    for (const WidgetNode* tab : nodes("Tab"))
        if (tab->bounds) first_tab = std::min(first_tab, tab->bounds->x0);
    EXPECT_DOUBLE_EQ(first_tab, 212);
    // A tab dropped on the grip is not dropped on the strip: the strip starts where the tabs do.
    for (const auto& [floating, strip_start] : {std::pair{true, 212.0f}, {false, 200.0f}}) {
        frame({panel(1), panel(2)}, 0, box, floating);
        ASSERT_EQ(targets_.size(), 1u);
        ASSERT_TRUE(targets_[0].strip);
        EXPECT_EQ(*targets_[0].strip, (model::Box{strip_start, 100, 600, 126})) << floating;
        EXPECT_EQ(targets_[0].rect, box);
    }
}

TEST_F(DockGroupFrames, NarrowGroupKeepsTheActiveTabAndListsTheRestInTheOverflowMenu) {
    std::vector<PanelId> panels;
    for (int i = 1; i <= 10; ++i) panels.push_back(panel(i));
    const model::Box box{0, 0, 150, 300};
    frame(panels, 7, box, false);
    frame(panels, 7, box, false);
    const auto tabs = nodes("Tab");
    ASSERT_FALSE(tabs.empty());
    EXPECT_TRUE(std::any_of(tabs.begin(), tabs.end(),
                            [](const WidgetNode* n) { return n->label == "Panel 8"; }));
    EXPECT_LT(tabs.size(), panels.size());
    const auto buttons = nodes("Button");
    const auto overflow = std::find_if(buttons.begin(), buttons.end(),
                                       [](const WidgetNode* n) { return n->label == "Panel"; });
    ASSERT_NE(overflow, buttons.end());
    ASSERT_TRUE((*overflow)->bounds);
    EXPECT_DOUBLE_EQ((*overflow)->bounds->x1 - (*overflow)->bounds->x0, 22);

    // A click on the button opens the menu of the hidden tabs, the next one closes it.
    const WidgetRect at = *(*overflow)->bounds;
    pointer_ = ImVec2(static_cast<float>(at.x0 + at.x1) / 2, static_cast<float>(at.y0 + at.y1) / 2);
    const auto menu_open = [&] {
        for (const bool down : {false, true, false, false}) {
            left_down_ = down;
            frame(panels, 7, box, false);
        }
        return std::any_of(tree_.nodes.begin(), tree_.nodes.end(), [](const auto& entry) {
            return entry.second.role == "Button" && entry.second.label &&
                   entry.second.label->starts_with("Panel ");
        });
    };
    EXPECT_TRUE(menu_open());
    EXPECT_FALSE(menu_open());
    EXPECT_TRUE(menu_open());
}

TEST_F(DockGroupFrames, ClickingTheActiveTabStillActivatesAndFocuses) {
    const model::Box box{0, 0, 500, 300};
    frame({panel(1), panel(2)}, 0, box, false);
    std::optional<std::uint64_t> tab;
    for (const auto& [id, node] : tree_.nodes)
        if (node.role == "Tab" && node.label == "Panel 1") tab = id;
    ASSERT_TRUE(tab);
    const auto actions = frame({panel(1), panel(2)}, 0, box, false, {{WidgetAction::Click, *tab}});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, DockAction::Kind::Activate);
    EXPECT_EQ(focused_, panel(1));
}

TEST_F(DockGroupFrames, HeaderActionsTakeTheirRoomAndNoMoreThanTheStrip) {
    std::vector<float> asked;
    bool drawn = false;
    viewer_.header_actions_width = [&](std::span<const PanelId>, PanelId, bool) {
        return asked.empty() ? 1e9f : asked.back();
    };
    viewer_.header_actions = [&](std::span<const PanelId>, PanelId, bool) { drawn = true; };
    const model::Box box{0, 0, 300, 200};
    // Everything taken: the active tab is left with no width, so it is not drawn.
    frame({panel(1), panel(2)}, 1, box, false);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(nodes("Tab").empty());
    // A width that is not a number counts as none.
    asked.push_back(std::numeric_limits<float>::quiet_NaN());
    drawn = false;
    frame({panel(1), panel(2)}, 1, box, false);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(nodes("Tab").size(), 2u);
}

// A tab is filled in the tab colour while active, with no other mark, and its label stays centred:
// one wider than a shrunk tab runs past both edges, where the tab's clip cuts it.
TEST_F(DockGroupFrames, ATabKeepsItsLabelCentredAndIsFilledInTheTabColour) {
    style_.header_bg = theme::rgb(0x202020);
    style_.panel_bg = theme::rgb(0x303030);
    style_.splitter = theme::rgb(0x00a000);
    style_.label = theme::rgb(0x0000f0);
    style_.accent = theme::rgb(0xf00000);
    // No spaces: a glyph, not a gap, meets each edge.
    viewer_.title = [](PanelId) { return std::string("Apaneltitlefarwiderthanitstab"); };
    caps_.movable = true;
    const model::Box box{100, 0, 180, 200};
    frame({panel(1)}, 0, box, false);
    frame({panel(1)}, 0, box, false);
    const auto tabs = nodes("Tab");
    ASSERT_EQ(tabs.size(), 1u);
    ASSERT_TRUE(tabs[0]->bounds);
    EXPECT_DOUBLE_EQ(tabs[0]->bounds->x1 - tabs[0]->bounds->x0, 80);

    const auto label = painted(style_.label);
    ASSERT_TRUE(label);
    // The painter leaves out the glyphs wholly outside the tab: those left reach both edges.
    EXPECT_LT(label->first, 100);
    EXPECT_GT(label->second, 170);
    const auto fill = painted(style_.splitter);
    ASSERT_TRUE(fill);
    EXPECT_EQ(*fill, (std::pair<float, float>{100, 180}));
    EXPECT_FALSE(painted(style_.accent)) << "an unfocused tab shows no accent";
}

// The host's own entries open a tab's context menu, above the docking's own.
TEST_F(DockGroupFrames, TheHostsEntriesComeFirstInATabsMenu) {
    viewer_.context_items = [](PanelId) { widgets::menu_item("Host entry"); };
    caps_ = {true, true, true, true};
    const model::Box box{0, 0, 400, 300};
    const std::vector<PanelId> panels{panel(1), panel(2)};
    frame(panels, 0, box, false);
    open_first_tabs_menu(panels, box);
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [id, node] : tree_.nodes)
        if ((node.role == "MenuItem" || node.role == "Menu") && node.bounds)
            rows.emplace_back(node.bounds->y0, node.label.value_or(""));
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.second);
    EXPECT_EQ(labels, (std::vector<std::string>{"Host entry", "Float panel", "Move to group",
                                                "Close panel"}));
}

// "Move to group" offers every other panel whose group takes tabs, in the layout's order, the
// tab's own group included; choosing one moves the tab into that panel's group.
TEST_F(DockGroupFrames, MoveToGroupListsThePanelsThatTakeTabs) {
    caps_ = {true, true, true, true};
    other_groups_ = {{panel(3)}, {panel(4), panel(5)}};
    refusing_tabs_ = panel(4);
    const model::Box box{0, 0, 400, 300};
    const std::vector<PanelId> panels{panel(1), panel(2)};
    frame(panels, 0, box, false);
    open_first_tabs_menu(panels, box);
    const auto entry = std::find_if(tree_.nodes.begin(), tree_.nodes.end(), [](const auto& n) {
        return n.second.label == "Move to group" && n.second.bounds;
    });
    ASSERT_NE(entry, tree_.nodes.end());
    const WidgetRect at = *entry->second.bounds;
    pointer_ = ImVec2(static_cast<float>((at.x0 + at.x1) / 2), static_cast<float>((at.y0 + at.y1) / 2));
    for (int i = 0; i < 4; ++i) frame(panels, 0, box, false);
    std::vector<std::pair<double, std::string>> rows;
    std::optional<std::uint64_t> third;
    for (const auto& [id, node] : tree_.nodes) {
        if (!node.label || !node.bounds || !node.label->starts_with("Panel ") || node.role == "Tab")
            continue;
        rows.emplace_back(node.bounds->y0, *node.label);
        if (node.label == "Panel 3") third = id;
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.second);
    EXPECT_EQ(labels, (std::vector<std::string>{"Panel 2", "Panel 3", "Panel 5"}));
    ASSERT_TRUE(third);
    const std::vector<DockAction> actions =
        frame(panels, 0, box, false, {{WidgetAction::Click, *third}});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, DockAction::Kind::Move);
    EXPECT_EQ(actions[0].panel, panel(1));
    EXPECT_EQ(actions[0].anchor, panel(3));
    EXPECT_EQ(actions[0].placement.kind, model::Placement::Kind::Tab);
}

// The host's labels are what tabs and the docking menus show: a tab is as wide as its label,
// drawn in the label's colour; each entry of the context menu reads as the host makes it.
TEST_F(DockGroupFrames, TabsAndMenusShowTheHostsLabels) {
    style_.label = theme::rgb(0x0000f0);
    style_.label_secondary = theme::rgb(0x000080);
    const theme::Color marked = theme::rgb(0xc000c0);
    std::vector<theme::Color> asked;
    viewer_.tab_label = [&](PanelId p, const std::string& title, const docking::DockStyle&,
                            theme::Color c) {
        asked.push_back(c);
        return docking::StyledLabel{p == panel(2) ? title + " (new)" : title, marked};
    };
    viewer_.menu_label = [](const std::string& text, const docking::DockStyle&, theme::Color c) {
        return docking::StyledLabel{"> " + text, c};
    };
    caps_ = {true, true, true, true};
    const model::Box box{0, 0, 600, 300};
    const std::vector<PanelId> panels{panel(1), panel(2)};
    frame(panels, 0, box, false);
    frame(panels, 0, box, false);
    const auto tabs = nodes("Tab");
    ASSERT_EQ(tabs.size(), 2u);
    const ImFont& font = *ImGui::GetFont();
    const auto width = [&](const char* text) {
        return font.CalcTextSizeA(style_.tab_font.points, FLT_MAX, 0, text).x + 24;
    };
    for (const WidgetNode* tab : tabs) {
        const bool second = tab->label == "Panel 2";
        EXPECT_FLOAT_EQ(static_cast<float>(tab->bounds->x1 - tab->bounds->x0),
                        width(second ? "Panel 2 (new)" : "Panel 1"));
    }
    // Widths are measured in the active colour; each tab asks in its own.
    EXPECT_NE(std::find(asked.begin(), asked.end(), style_.label_secondary), asked.end());
    EXPECT_TRUE(painted(marked));
    EXPECT_FALSE(painted(style_.label));

    open_first_tabs_menu(panels, box);
    std::vector<std::string> labels;
    for (const auto& [id, node] : tree_.nodes)
        if ((node.role == "MenuItem" || node.role == "Menu") && node.label)
            labels.push_back(*node.label);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"> Close panel", "> Float panel",
                                                "> Move to group"}));
}

// An open stack entry's body is a panel body like a group's: on the body colour, and a press in
// it gives its panel the focus.
TEST_F(DockGroupFrames, APressInAStackEntrysBodyFocusesItsPanel) {
    style_.panel_bg = theme::rgb(0x305070);
    model::Node stack{model::Stack{{{panel(1), true, std::nullopt}, {panel(2), true, std::nullopt}}}};
    std::vector<std::pair<PanelId, model::Box>> bodies;
    viewer_.content = [&](PanelId p, const model::Box& box) { bodies.emplace_back(p, box); };
    const auto press_at = [&](ImVec2 at, bool down) {
        bodies.clear();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        return tree_frame(stack, {0, 0, 300, 400}).focused_panel;
    };
    const ImVec2 lower(150, 350);
    press_at(lower, false);
    press_at(lower, false);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1].first, panel(2));
    EXPECT_EQ(bodies[1].second.max_y, 400);
    EXPECT_EQ(painted(style_.panel_bg), (std::pair<float, float>{0, 300}));
    EXPECT_EQ(press_at(lower, true), panel(2));
    EXPECT_EQ(press_at(lower, true), std::nullopt) << "only the frame of the press";
}

// The grip's mark is a line 10 points long in the middle of the grip, in the outline's stroke.
TEST_F(DockGroupFrames, TheGripIsMarkedInTheOutlineStroke) {
    style_.separator = theme::rgb(0x00c0c0);
    style_.label_secondary = theme::rgb(0x800000);
    style_.accent = theme::rgb(0xf00000);
    caps_ = {true, true, true, true};
    const model::Box box{200, 100, 600, 400};
    for (const ImVec2 at : {ImVec2(-FLT_MAX, -FLT_MAX), ImVec2(206, 113)}) {
        pointer_ = at;
        frame({panel(1)}, 0, box, true);
        frame({panel(1)}, 0, box, true);
        EXPECT_FALSE(painted(style_.label_secondary));
        EXPECT_FALSE(painted(style_.accent));
        const auto mark = painted_heights(style_.separator, 203, 209);
        ASSERT_TRUE(mark);
        EXPECT_NEAR(mark->second - mark->first, 10, 1);
    }
}

// A stack entry's collapse glyph is set in the tab font like the headers' labels: its size follows
// the tab font's size, open ("\u2212") and closed ("+") alike.
TEST_F(DockGroupFrames, TheCollapseGlyphIsSetInTheTabFont) {
    style_.label = theme::rgb(0x0000f0);
    const model::Box box{0, 0, 300, 400};
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        model::Node stack{model::Stack{{{panel(1), open, std::nullopt}}}};
        std::vector<float> heights;
        for (const float points : {12.0f, 30.0f}) {
            style_.tab_font.points = points;
            tree_frame(stack, box);
            tree_frame(stack, box);
            // The right-most 18 points of the header hold the glyph and nothing else in the
            // label colour.
            const auto glyph = painted_heights(style_.label, 282, 300);
            ASSERT_TRUE(glyph);
            heights.push_back(glyph->second - glyph->first);
        }
        ASSERT_GT(heights[0], 0);
        EXPECT_NEAR(heights[1] / heights[0], 30.0 / 12.0, 0.1);
    }
}

// A drag on a split's separator asks for the extent it reaches in the split's own size kind, also
// when the limits hold the separator where it was: that writes a stored size the limits no longer
// allow back inside them.
TEST_F(DockGroupFrames, DraggingASeparatorAsksForTheExtentItReaches) {
    // The second side needs 300 of the 996 points left beside the 4-point separator.
    viewer_.limits = [](PanelId p) {
        model::SizeLimits limits;
        if (p == panel(2)) limits.min_width = 300;
        return limits;
    };
    using Kind = model::SplitSize::Kind;
    struct Case {
        model::SplitSize stored;
        float drag;
        model::SplitSize asked;
    };
    const Case cases[] = {
        {{Kind::FixedFirst, 500}, 30, {Kind::FixedFirst, 530}},
        {{Kind::Ratio, 0.5f}, 30, {Kind::Ratio, 528.0f / 996}},
        {{Kind::FixedSecond, 400}, -30, {Kind::FixedSecond, 430}},
        // Held at the largest first extent the second side allows, 696.
        {{Kind::FixedFirst, 696}, 30, {Kind::FixedFirst, 696}},
        {{Kind::FixedFirst, 900}, 30, {Kind::FixedFirst, 696}},
        {{Kind::FixedSecond, 100}, 30, {Kind::FixedSecond, 300}},
    };
    const model::Box box{0, 0, 1000, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored.value << ", drag " << c.drag);
        const model::Node split = model::Node::horizontal_split(
            c.stored, model::Node::tabs(panel(1)), model::Node::tabs(panel(2)));
        float first = 0;
        if (c.stored.kind == Kind::FixedFirst) first = std::min(c.stored.value, 696.0f);
        if (c.stored.kind == Kind::Ratio) first = c.stored.value * 996;
        if (c.stored.kind == Kind::FixedSecond) first = std::min(996 - c.stored.value, 696.0f);
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.1f;
        const auto at = [&](float x, bool down) {
            io.MousePos = ImVec2(x, 200);
            io.MouseDown[0] = down;
            return tree_frame(split, box).actions;
        };
        at(first + 2, false);
        at(first + 2, false);
        EXPECT_TRUE(at(first + 2, true).empty()) << "a press alone asks for nothing";
        const auto actions = at(first + 2 + c.drag, true);
        at(first + 2 + c.drag, false);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].kind, DockAction::Kind::ResizeSplit);
        EXPECT_TRUE(actions[0].path.empty());
        EXPECT_EQ(actions[0].size.kind, c.asked.kind);
        EXPECT_NEAR(actions[0].size.value, c.asked.value, 1e-4);
    }
}

// The area remembers each interactive widget once, and no more than 32,767 of them.
TEST_F(DockGroupFrames, OwnedWidgetsAreKeptOnceUpToTheLimit) {
    docking::DockView view = view_named("dock-owned-test");
    docking::own_interaction(view, 7);
    docking::own_interaction(view, 7);
    EXPECT_EQ(view.owned.size(), 1u);
    for (ImGuiID id = 8; id < 8 + 33'000; ++id) docking::own_interaction(view, id);
    EXPECT_EQ(view.owned.size(), 32'767u);
}

}  // namespace
}  // namespace folionix::ui
