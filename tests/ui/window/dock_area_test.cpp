#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <functional>
#include <optional>
#include <string>

#include "frame_support.hpp"
#include <nlohmann/json.hpp>
#include "ui/window/commands/panel_ops.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "settings/option_parser.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/docking/dock_area.hpp"

namespace folionix::ui {
namespace {

namespace dock = tolvo_ui::docking;
using dock::PanelId;

constexpr int kEscape = 256;

// The whole window drawn without a display, with a pointer the test moves.
class DockFrames : public ::testing::Test {
  protected:
    DockFrames() {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscape;
    }
    ~DockFrames() override { ImGui::DestroyContext(); }

    void frame(App& app) {
        // Escape reaches the docking through the toolkit's own key state, not the window's keys.
        ImGui::GetIO().KeysDown[kEscape] = escape_down;
        FrameInput input;
        input.focused = window_focused;
        tree = folionix::testing::app_frame(
            app, time_,
            {.pointer = pointer, .buttons = {button_down, right_down}, .step = 0.1, .input = input});
    }

    std::optional<WidgetRect> find(std::string_view role, std::string_view label) const {
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == role && node.label == label)
                return node.bounds;
        }
        return std::nullopt;
    }

    static ImVec2 centre(const WidgetRect& r) {
        return ImVec2(static_cast<float>((r.x0 + r.x1) / 2), static_cast<float>((r.y0 + r.y1) / 2));
    }

    // Press at `from`, move to `to` in two steps, optionally press Escape or let another window
    // take the focus for a frame, release.
    enum class Interrupt { None, Escape, FocusLost };
    void drag(App& app, ImVec2 from, ImVec2 to, bool escape) {
        drag(app, from, to, escape ? Interrupt::Escape : Interrupt::None);
    }
    void drag(App& app, ImVec2 from, ImVec2 to, Interrupt interrupt = Interrupt::None) {
        pointer = from;
        frame(app);
        button_down = true;
        frame(app);
        pointer = ImVec2((from.x + to.x) / 2, (from.y + to.y) / 2);
        frame(app);
        pointer = to;
        frame(app);
        if (interrupt == Interrupt::Escape) {
            escape_down = true;
            frame(app);
            escape_down = false;
        } else if (interrupt == Interrupt::FocusLost) {
            window_focused = false;
            frame(app);
            window_focused = true;
            pointer = ImVec2(to.x + 20, to.y + 10);  // moved on while the focus was away
            frame(app);
        }
        button_down = false;
        frame(app);
        frame(app);
    }

    // A click on the widget of this role and label as the driver gives it, in one frame.
    void click(App& app, std::string_view role, std::string_view label) {
        std::optional<std::uint64_t> id;
        for (const auto& [key, node] : tree.nodes) {
            if (node.role == role && node.label == label) id = node.id;
        }
        ASSERT_TRUE(id) << label;
        click(app, *id);
    }
    void click(App& app, std::uint64_t id) {
        tree = folionix::testing::app_frame(
            app, time_, {.actions = {{WidgetAction::Click, id}}, .pointer = pointer, .step = 0.1});
    }

    // The pointer moved to `at`, then `button` held for a frame and let go.
    void press_at(App& app, ImVec2 at, bool& button) {
        pointer = at;
        frame(app);
        button = true;
        frame(app);
        button = false;
        frame(app);
    }
    void left_click(App& app, ImVec2 at) { press_at(app, at, button_down); }
    // A right click whose menu is left open for the frame after.
    void right_click(App& app, ImVec2 at) {
        press_at(app, at, right_down);
        frame(app);
    }

    // A document opened and the window drawn twice; then where a drag of the Tools tab starts,
    // and a place in the document view's left quarter, half-way down; nothing while either is
    // not drawn.
    struct ToolsDrag {
        ImVec2 from;
        ImVec2 left_quarter;
    };
    std::optional<ToolsDrag> tools_drag_over_a_document(App& app) {
        frame(with_document(app));
        frame(app);
        const auto tools = find("Tab", "Tools");
        const auto document = find("Group", "Document");
        if (!tools || !document) return std::nullopt;
        return ToolsDrag{centre(*tools), ImVec2(static_cast<float>(document->x0) + 40, 400)};
    }

    // The tools panel floated in a window at 300,200, 300 by 400, drawn once; gives the empty
    // part of the window's header, right of its tab, or nothing where the tab is not drawn.
    std::optional<ImVec2> float_tools(App& app) {
        dock::DockAction lift;
        lift.kind = dock::DockAction::Kind::Float;
        lift.panel = PanelId::Tools;
        lift.rect = {300, 200, 300, 400};
        if (!dock::apply_change(app.settings.docking, lift)) {
            ADD_FAILURE() << "the tools panel did not float";
            return std::nullopt;
        }
        frame(app);
        const auto tab = find("Tab", "Tools");
        if (!tab) return std::nullopt;
        return ImVec2(static_cast<float>(tab->x1) + 40, centre(*tab).y);
    }

    // The page view's right edge: the window's own width less the rail while nothing is beside it.
    static float view_right(App& app) {
        return app.tab_views.at(app.tabs[0].document_id)->tab.view_rect.max.x;
    }

    // A layout of one stack of these entries, 272 points wide, left of the rest.
    static dock::DockState stack_left_of(std::vector<dock::StackEntry> entries, dock::Node rest) {
        dock::DockState stacked;
        stacked.layout.root = std::make_unique<dock::Node>(dock::Node::horizontal_split(
            {dock::SplitSize::Kind::FixedFirst, 272}, dock::Node{dock::Stack{std::move(entries)}},
            std::move(rest)));
        return stacked;
    }

    static App& with_document(App& app) {
        app.opening.new_documents->push({"one.pdf", testing::one_page_pdf()});
        return app;
    }

    std::optional<ImVec2> pointer;
    bool button_down = false;
    bool right_down = false;
    bool escape_down = false;
    bool window_focused = true;
    WidgetTree tree;
    double time_ = 0;
};

TEST_F(DockFrames, UnacceptableStoredLayoutGivesWayToTheDefaultWithAMessage) {
    App app;
    frame(app);
    const dock::DockState shown = app.settings.docking;
    // The document view floating, the tools panel beside the inspector.
    dock::DockState stored;
    stored.layout.root = std::make_unique<dock::Node>(dock::Node::horizontal_split(
        {dock::SplitSize::Kind::Ratio, 0.5f}, dock::Node::tabs(PanelId::Tools),
        dock::Node::tabs(PanelId::Inspector)));
    stored.layout.floating.push_back({{PanelId::Canvas}, 0, {10, 10, 400, 300}});
    app.settings.docking = stored;
    frame(app);
    EXPECT_EQ(app.settings.docking, shown);
    EXPECT_EQ(app.status_text,
              "Panel layout could not be restored: The document view cannot float");
}

TEST_F(DockFrames, PendingActivationsBringTheirPanelForwardOnce) {
    App app;
    frame(with_document(app));
    frame(app);
    // Tools and inspector share one group, the inspector in front.
    ASSERT_TRUE(dock::apply_change(
        app.settings.docking,
        dock::DockAction::move(PanelId::Tools, PanelId::Inspector, {dock::Placement::Kind::Tab})));
    ASSERT_TRUE(dock::apply_change(
        app.settings.docking,
        dock::DockAction::of(dock::DockAction::Kind::Activate, PanelId::Inspector)));
    frame(app);
    // With no group open the tools panel's body is the list of all tools under its header.
    const std::string tools_body = "All tools";
    EXPECT_FALSE(find("Label", tools_body));  // the tools panel's body is not shown
    app.panels_to_reveal.push_back(PanelId::Tools);
    frame(app);
    EXPECT_TRUE(app.panels_to_reveal.empty());
    frame(app);
    EXPECT_TRUE(find("Label", tools_body));
}

TEST_F(DockFrames, PanelNoneClosesTheRightHandAreaUntilAPageIsChosen) {
    App app;
    frame(with_document(app));
    for (const char* page : {"bookmarks", "comments"}) {
        ASSERT_TRUE(settings::parse_option(app, "panel", page));
        frame(app);
        ASSERT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
        ASSERT_TRUE(settings::parse_option(app, "panel", "none"));
        // Later frames must not choose a page of their own for the area left open.
        for (int i = 0; i < 3; ++i) frame(app);
        EXPECT_EQ(app.settings.docking_right, std::nullopt) << page;
        EXPECT_FALSE(app.settings.docking.layout.holds(PanelId::Inspector)) << page;
    }
    EXPECT_TRUE(app.settings.comments_panel_closed);
    ASSERT_TRUE(settings::parse_option(app, "panel", "pages"));
    frame(app);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Pages);
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
}

// The comment list asked for by its command, as from the rail, ends "closed on Comments": new
// comments may bring the page forward again.
TEST_F(DockFrames, TheCommentListCommandForgetsThatTheAreaWasClosedOnComments) {
    App app;
    frame(with_document(app));
    ASSERT_TRUE(settings::parse_option(app, "panel", "comments"));
    ASSERT_TRUE(settings::parse_option(app, "panel", "none"));
    frame(app);
    ASSERT_TRUE(app.settings.comments_panel_closed);
    app.run_command(app, "comment.list");
    frame(app);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Comments);
    EXPECT_FALSE(app.settings.comments_panel_closed);
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
}

TEST_F(DockFrames, ReadModeHidesTheRightHandPageAndLeavingItBringsThePageBack) {
    App app;
    frame(with_document(app));
    ASSERT_TRUE(settings::parse_option(app, "panel", "bookmarks"));
    frame(app);
    const float beside_panel = view_right(app);
    click(app, "Tab", "Read");
    frame(app);
    EXPECT_EQ(app.mode, settings::WorkspaceMode::Read);
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    EXPECT_GT(view_right(app), beside_panel + 200);  // nothing beside the page any more
    // Read chosen again, from the switcher, keeps the page put aside the first time.
    click(app, "Tab", "Read");
    frame(app);
    click(app, "Tab", "All tools");
    frame(app);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Bookmarks);
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
    EXPECT_FALSE(app.settings.right_panel_closed);
    EXPECT_NEAR(view_right(app), beside_panel, 1);

    // The Read mode command toggles back to All tools.
    app.run_command(app, "view.read_mode");
    frame(app);
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    app.run_command(app, "view.read_mode");
    frame(app);
    EXPECT_EQ(app.mode, settings::WorkspaceMode::All);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Bookmarks);
}

TEST_F(DockFrames, EnteringReadDropsTheCanvasToolWhateverItWas) {
    using Kind = settings::QuickTool::Kind;
    for (const Kind held : {Kind::EditText, Kind::AddText, Kind::Hand, Kind::Redact}) {
        App app;
        frame(with_document(app));
        app.quick_tool = settings::QuickTool{held, 0, 0};
        frame(app);
        click(app, "Tab", "Read");
        frame(app);
        EXPECT_EQ(app.mode, settings::WorkspaceMode::Read);
        EXPECT_EQ(app.quick_tool, settings::QuickTool{}) << static_cast<int>(held);
    }
}

TEST_F(DockFrames, WhatTheUserDoesWithTheRightHandAreaWhileReadingIsKept) {
    App app;
    frame(with_document(app));
    const auto read_then = [&](const std::function<void()>& meanwhile) {
        ASSERT_TRUE(settings::parse_option(app, "panel", "bookmarks"));
        frame(app);
        app.run_command(app, "view.read_mode");
        frame(app);
        meanwhile();
        frame(app);
        app.run_command(app, "view.read_mode");
        frame(app);
        frame(app);
    };
    // A page opened while reading stays when Read ends.
    read_then([&] { ASSERT_TRUE(settings::parse_option(app, "panel", "pages")); });
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Pages);
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));

    // Closed while reading: nothing comes back.
    read_then([&] {
        ASSERT_TRUE(settings::parse_option(app, "panel", "layers"));
        ASSERT_TRUE(settings::parse_option(app, "panel", "none"));
    });
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    EXPECT_FALSE(app.settings.docking.layout.holds(PanelId::Inspector));

    // The inspector closed by a docking change while it shows a page, in Read mode (a finished
    // job may choose the page without a word to Read mode).
    read_then([&] {
        app.settings.docking_right = settings::SidePanel::Layers;
        ASSERT_TRUE(docking::apply_panel_op(
            app, false, nlohmann::json::parse(R"({"operation": "close", "panel": "inspector"})")));
    });
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    EXPECT_TRUE(app.settings.right_panel_closed);

    // With Read mode's area empty a docking change closes nothing: the page put aside comes back
    // and the area is not marked as closed by the user.
    read_then([&] {
        ASSERT_TRUE(docking::apply_panel_op(
            app, false, nlohmann::json::parse(R"({"operation": "close", "panel": "inspector"})")));
        EXPECT_FALSE(app.settings.right_panel_closed);
    });
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Bookmarks);
    EXPECT_FALSE(app.settings.right_panel_closed);
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
}

TEST_F(DockFrames, HomeScreenLeavesTheInspectorOutAndResizesTheFullLayout) {
    App app;
    frame(app);
    frame(app);
    EXPECT_TRUE(find("Tab", "Tools"));
    EXPECT_FALSE(find("Tab", "Inspector"));
    ASSERT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));

    const auto splitter = find("Splitter", "Resize panels");
    ASSERT_TRUE(splitter);
    const ImVec2 at = centre(*splitter);
    drag(app, at, ImVec2(at.x + 30, at.y));
    const auto& root = std::get<dock::Split>(app.settings.docking.layout.root->value);
    EXPECT_EQ(root.size, (dock::SplitSize{dock::SplitSize::Kind::FixedFirst, 302}));
    EXPECT_TRUE(app.settings.docking.layout.holds(PanelId::Inspector));
}

TEST_F(DockFrames, TheDocumentViewTakesItsWholeGroupWithoutAHeader) {
    App app;
    frame(with_document(app));
    frame(app);
    EXPECT_FALSE(find("Tab", "Document"));
    const auto view = find("Group", "Document");
    const auto tools = find("Tab", "Tools");
    ASSERT_TRUE(view && tools);
    EXPECT_EQ(view->y0, tools->y0) << "the view starts where the other groups' headers do";
}

// A tab asks for its label's width, set at 12 points, and 12 points on either side, closable or
// not: its panel is closed from its context menu.
TEST_F(DockFrames, ATabIsItsLabelWithTwelvePointsEachSide) {
    App app;
    frame(app);
    frame(app);
    const auto tools = find("Tab", "Tools");
    ASSERT_TRUE(tools);
    const ImFont& font = *theme::font(theme::FontFamily::Medium, 12);
    const float label = font.CalcTextSizeA(12, FLT_MAX, 0, "Tools").x;
    EXPECT_DOUBLE_EQ(tools->x1 - tools->x0 - label, 24);
    for (const auto& [id, node] : tree.nodes) {
        if (node.bounds && node.bounds->y0 < tools->y1 && node.bounds->y1 > tools->y0) {
            EXPECT_NE(node.label, "Close panel") << "a button in the tab row";
        }
    }
}

TEST_F(DockFrames, TabDropsThatAreTooShortOrCancelledChangeNothing) {
    App app;
    const auto places = tools_drag_over_a_document(app);
    ASSERT_TRUE(places);
    const dock::DockState start = app.settings.docking;
    const ImVec2 from = places->from;

    drag(app, from, ImVec2(from.x + 1, from.y));
    EXPECT_EQ(app.settings.docking, start);
    drag(app, from, places->left_quarter, /*escape=*/true);
    EXPECT_EQ(app.settings.docking, start);
    EXPECT_FALSE(app.status_text && app.status_text->starts_with("Panel move"));

    drag(app, from, places->left_quarter);
    dock::DockState wanted = start;
    ASSERT_TRUE(dock::apply_change(
        wanted,
        dock::DockAction::move(PanelId::Tools, PanelId::Canvas,
                               {dock::Placement::Kind::Split, std::nullopt, dock::Zone::Left})));
    EXPECT_EQ(app.settings.docking, wanted);
}

TEST_F(DockFrames, FloatingWindowFollowsItsHeaderAndEscapePutsItBack) {
    App app;
    frame(with_document(app));
    const auto header = float_tools(app);
    ASSERT_TRUE(header);
    const auto window_rect = [&] { return app.settings.docking.layout.floating.at(0).rect; };

    drag(app, *header, ImVec2(header->x + 50, header->y + 30), /*escape=*/true);
    EXPECT_EQ(window_rect(), (dock::Rect{300, 200, 300, 400}));
    drag(app, *header, ImVec2(header->x + 50, header->y + 30));
    EXPECT_EQ(window_rect(), (dock::Rect{350, 230, 300, 400}));
}

TEST_F(DockFrames, ADragEndsWithoutAChangeWhenTheWindowLosesTheFocus) {
    App app;
    const auto places = tools_drag_over_a_document(app);
    ASSERT_TRUE(places);
    const dock::DockState start = app.settings.docking;
    drag(app, places->from, places->left_quarter, Interrupt::FocusLost);
    EXPECT_EQ(app.settings.docking, start);

    const auto header = float_tools(app);
    ASSERT_TRUE(header);
    drag(app, *header, ImVec2(header->x + 50, header->y + 30), Interrupt::FocusLost);
    // Back where the move began, though the button came up only later.
    EXPECT_EQ(app.settings.docking.layout.floating.at(0).rect, (dock::Rect{300, 200, 300, 400}));
}

TEST_F(DockFrames, StackDividerMovesRoomBetweenNeighboursAndTheToggleCollapses) {
    App app;
    frame(with_document(app));
    const dock::DockState stacked = stack_left_of(
        {{PanelId::Tools, true, std::nullopt}, {PanelId::Inspector, true, std::nullopt}},
        dock::Node::tabs(PanelId::Canvas));
    ASSERT_TRUE(dock::check_layout(stacked));
    app.settings.docking = stacked;
    frame(app);
    const auto find_divider = [&] {
        std::optional<WidgetRect> divider;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == "Resize panels" && node.bounds &&
                node.bounds->x1 - node.bounds->x0 > node.bounds->y1 - node.bounds->y0) {
                divider = node.bounds;
            }
        }
        return divider;
    };
    const auto divider = find_divider();
    ASSERT_TRUE(divider);
    const auto entries = [&] {
        const auto& root = std::get<dock::Split>(app.settings.docking.layout.root->value);
        return std::get<dock::Stack>(root.first->value).entries;
    };
    const ImVec2 at = centre(*divider);
    drag(app, at, ImVec2(at.x, at.y + 20));
    // Stored heights are weights: both started at the 96-point minimum, and the pair keeps its
    // total while the divider follows the pointer.
    ASSERT_TRUE(entries()[0].height && entries()[1].height);
    EXPECT_GT(*entries()[0].height, 96.0f);
    EXPECT_NEAR(*entries()[0].height + *entries()[1].height, 192.0f, 1e-3);
    const auto moved = find_divider();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(centre(*moved).y, at.y + 20, 1.0);

    // The header is the entry's tab; its right end is the collapse toggle.
    const auto header = find("Tab", "Tools");
    const auto toggle = find("Button", "Tools");
    ASSERT_TRUE(header && toggle);
    EXPECT_EQ(toggle->x1, header->x1);
    EXPECT_EQ(toggle->x1 - toggle->x0, 18);
    left_click(app, ImVec2(static_cast<float>(header->x0) + 40, centre(*header).y));
    EXPECT_TRUE(entries()[0].open);
    left_click(app, centre(*toggle));
    EXPECT_FALSE(entries()[0].open);
    EXPECT_TRUE(entries()[1].open);

    // As a tab, the header has the tab's context menu.
    right_click(app, ImVec2(static_cast<float>(header->x0) + 40, centre(*header).y));
    const auto close = find("MenuItem", "Close panel");
    ASSERT_TRUE(close);
    left_click(app, centre(*close));
    EXPECT_FALSE(app.settings.docking.layout.holds(PanelId::Tools));
}

// Each entry of a stack takes panels as a group of its own: a tab dropped on the left half of its
// header joins the stack before it, and the other tabs' "Move to group" lists it.
TEST_F(DockFrames, AStackEntryTakesPanelsAsAGroupOfItsOwn) {
    App app;
    frame(with_document(app));
    const dock::DockState stacked = stack_left_of(
        {{PanelId::Tools, true, std::nullopt}},
        dock::Node::horizontal_split({dock::SplitSize::Kind::FixedSecond, 330},
                                     dock::Node::tabs(PanelId::Canvas),
                                     dock::Node::tabs(PanelId::Inspector)));
    ASSERT_TRUE(dock::check_layout(stacked));
    const auto joined = [&](std::optional<PanelId> before) {
        dock::DockState wanted = stacked;
        EXPECT_TRUE(dock::apply_change(
            wanted, dock::DockAction::move(PanelId::Inspector, PanelId::Tools,
                                           {dock::Placement::Kind::Tab, before, dock::Zone::Center})));
        return wanted;
    };

    app.settings.docking = stacked;
    frame(app);
    frame(app);
    const auto header = find("Tab", "Tools");
    const auto inspector = find("Tab", "Inspector");
    ASSERT_TRUE(header && inspector);
    drag(app, centre(*inspector), ImVec2(static_cast<float>(header->x0) + 40, centre(*header).y));
    EXPECT_EQ(app.settings.docking, joined(PanelId::Tools));

    app.settings.docking = stacked;
    frame(app);
    frame(app);
    right_click(app, centre(*inspector));
    const auto move = find("Menu", "Move to group");
    ASSERT_TRUE(move);
    pointer = centre(*move);
    for (int i = 0; i < 3; ++i) frame(app);
    // The row, not the entry's collapse toggle of the same name.
    std::optional<std::uint64_t> row;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role == "Button" && node.label == "Tools" && node.bounds &&
            node.bounds->x0 > header->x1)
            row = node.id;
    }
    ASSERT_TRUE(row) << "no row for the stack entry";
    click(app, *row);
    frame(app);
    EXPECT_EQ(app.settings.docking, joined(std::nullopt));
}

}  // namespace
}  // namespace folionix::ui
