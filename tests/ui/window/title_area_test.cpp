// The title rows in headless frames of the whole window: tabs, the tab menu, the row end, the
// workspace modes and the launcher, pressed through the widget registry as automation does.
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <optional>

#include "frame_support.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/frame/quick_actions.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// Each test gets its own App and toolkit context. The pointer and buttons are held in members and
// handed to every frame, so a test changes them and then calls frame() for the change to reach the
// window; a press lasts until the test clears it.
class TitleRows : public ::testing::Test {
  protected:
    // Members are built before this body runs and destroyed after the destructor's body, so app is
    // constructed and destroyed with no toolkit context from this fixture in place.
    TitleRows() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~TitleRows() override { ImGui::DestroyContext(); }

    // The actions go to this one frame only, unlike the pointer and buttons, which are sent again
    // with each call.
    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(
            app, time_,
            {.actions = std::move(actions), .pointer = pointer_, .buttons = buttons_, .step = 0.1});
    }

    // The result points into the tree passed in, so that tree must outlive it. A tree straight
    // from frame() lasts only to the end of the full expression: compare or copy there, and keep
    // the tree in a variable for anything longer.
    static const WidgetNode* find(const WidgetTree& tree, std::string_view label,
                                  std::string_view role) {
        for (const auto& [id, node] : tree.nodes) {
            // A label is optional, and an empty optional equals no text, so unlabelled nodes drop
            // out here without a separate check.
            if (node.label == label && node.role == role) return &node;
        }
        return nullptr;
    }

    // Draws a frame to find the widget, then clicks it in the next one.
    void click(std::string_view label, std::string_view role = "Button") {
        const WidgetTree tree = frame();
        const WidgetNode* node = find(tree, label, role);
        // A failed ASSERT leaves only this helper, not the test that called it, and no click is
        // sent.
        ASSERT_NE(node, nullptr) << "no " << role << " " << label;
        frame({{WidgetAction::Click, node->id}});
    }

    // One frame follows each push, so the tabs stand in the order of the names and three.pdf,
    // opened last, is the active one. The tests rely on both.
    void open_three() {
        frame();
        for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) {
            app.opening.new_documents->push({name, testing::one_page_pdf()});
            frame();
        }
        ASSERT_EQ(app.tabs.size(), 3u);
    }

    App app;
    std::optional<ImVec2> pointer_;
    std::array<bool, 3> buttons_{};  // left, right, middle
    double time_ = 0;
};

TEST_F(TitleRows, TabsAreSelectedByClickAndHomeBringsBackTheHomeScreen) {
    open_three();
    WidgetTree tree = frame();
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) {
        const WidgetNode* tab = find(tree, name, "Tab");
        ASSERT_NE(tab, nullptr) << name;
        // The selected flag is optional, and an unset one equals neither true nor false: the tabs
        // not chosen must say so explicitly.
        EXPECT_EQ(tab->selected, std::string_view(name) == "three.pdf");
    }
    click("one.pdf", "Tab");
    EXPECT_EQ(app.active_tab, 0u);
    click("Home");
    // The active tab is an optional index, so this checks that there is none. Index 0 would count
    // as true here, being the first document.
    EXPECT_FALSE(app.active_tab);
    tree = frame();
    EXPECT_EQ(find(tree, "Home", "Button")->selected, true);
}

// Without window buttons on the left the row starts with the Home tab at its very edge, as the
// theme button ends it at the other.
TEST_F(TitleRows, HomeTabStandsAtTheLeftEdgeOfTheRow) {
    frame();
    const WidgetTree tree = frame();
    const WidgetNode* home = find(tree, "Home", "Button");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->bounds);
    EXPECT_EQ(home->bounds->x0, 0);
}

TEST_F(TitleRows, ATabShowsTheDocumentsOwnTitleAndWhichVersionASnapshotIs) {
    frame();
    engine::testing::FixtureSpec spec;
    spec.title = "Annual report";
    spec.display_doc_title = true;
    const cos::SharedBuffer titled = engine::testing::build_fixture(spec);
    app.opening.new_documents->push(
        {"report.pdf", {titled->bytes().begin(), titled->bytes().end()}});
    // The spec keeps its title, so the two files differ in this flag alone, and the second tab has
    // to fall back to its file name.
    spec.display_doc_title = false;  // a title the document does not ask to show
    const cos::SharedBuffer plain = engine::testing::build_fixture(spec);
    app.opening.new_documents->push({"plain.pdf", {plain->bytes().begin(), plain->bytes().end()}});
    frame();
    frame();
    ASSERT_EQ(app.tabs.size(), 2u);
    WidgetTree tree = frame();
    EXPECT_NE(find(tree, "Annual report", "Tab"), nullptr);
    EXPECT_NE(find(tree, "plain.pdf", "Tab"), nullptr);
    EXPECT_EQ(find(tree, "report.pdf", "Tab"), nullptr);
    EXPECT_EQ(app.tab_title(0), "Annual report");

    // The last field picks the suffix of a titled tab: true with 3 gives "(revision 3)", while
    // false gives "(signed version)" and leaves the number out. The tab that shows a file name
    // gets no suffix.
    canvas::tab_view_for(app, 0).tab.snapshot = SnapshotSource{"report.pdf", 3, true};
    canvas::tab_view_for(app, 1).tab.snapshot = SnapshotSource{"plain.pdf", 2, false};
    tree = frame();
    EXPECT_NE(find(tree, "Annual report (revision 3)", "Tab"), nullptr);
    EXPECT_NE(find(tree, "plain.pdf", "Tab"), nullptr) << "a name is shown as it is";
    canvas::tab_view_for(app, 0).tab.snapshot = SnapshotSource{"report.pdf", 3, false};
    EXPECT_NE(find(frame(), "Annual report (signed version)", "Tab"), nullptr);
}

// The toolkit draws left to right: a Hebrew title and its file name are shown in display order
// in the tab's tooltip, each line by itself, as in the tab.
TEST_F(TitleRows, ATabsTooltipShowsARightToLeftTitleInDisplayOrder) {
    frame();
    const std::string title = "\u05D3\u05D5\u05D7 \u05E9\u05E0\u05EA\u05D9";
    engine::testing::FixtureSpec spec;
    spec.title = title;
    spec.display_doc_title = true;
    const cos::SharedBuffer titled = engine::testing::build_fixture(spec);
    app.opening.new_documents->push(
        {"report.pdf", {titled->bytes().begin(), titled->bytes().end()}});
    frame();
    frame();
    const WidgetTree shown = frame();
    // The registry keeps the tab's label in its stored order, so the lookup uses the title as
    // written; only the tooltip's text is compared in display order.
    const WidgetNode* tab = find(shown, title, "Tab");
    ASSERT_NE(tab, nullptr);
    const WidgetRect r = *tab->bounds;
    pointer_ = ImVec2((r.x0 + r.x1) / 2 - 20, (r.y0 + r.y1) / 2);  // clear of the close button
    std::optional<std::string> tip;
    // The tooltip need not come with the first hovered frame, so up to eight are drawn, stopping
    // at the first that has one.
    for (int i = 0; i < 8 && !tip; ++i) {
        // The loop's range is a member of the returned tree, which keeps that whole temporary tree
        // alive until the loop ends.
        for (const auto& [id, node] : frame().nodes)
            if (node.role == "Tooltip") tip = node.label;
    }
    ASSERT_TRUE(tip);
    EXPECT_EQ(*tip, bidi::as_drawn(title) + "\n" + bidi::as_drawn("report.pdf"));
    // Without this check the one above would also pass if the display order were the same as the
    // stored order.
    EXPECT_NE(*tip, title + "\nreport.pdf");
}

// The tab's tooltip goes with its hover: a tab held and dragged within itself still shows it.
TEST_F(TitleRows, ATabsTooltipShowsWhileTheTabIsDragged) {
    open_three();
    const WidgetRect r = *find(frame(), "one.pdf", "Tab")->bounds;
    const float y = static_cast<float>((r.y0 + r.y1) / 2);
    pointer_ = ImVec2(static_cast<float>(r.x0 + 20), y);
    // The pointer rests on the tab for a frame before the button goes down, so the press starts on
    // a tab already hovered.
    frame();
    buttons_[0] = true;
    frame();
    pointer_ = ImVec2(static_cast<float>(r.x0 + 40), y);  // past the drag threshold, on the tab
    std::optional<std::string> tip;
    for (int i = 0; i < 10 && !tip; ++i) {
        for (const auto& [id, node] : frame().nodes)
            if (node.role == "Tooltip") tip = node.label;
    }
    buttons_[0] = false;
    frame();
    ASSERT_TRUE(tip);
    EXPECT_EQ(*tip, "one.pdf");
}

TEST_F(TitleRows, DraggingATabPastAnotherMovesIt) {
    open_three();
    // The document is followed by its id, since its index is what the drag changes.
    const std::uint64_t first = app.tabs[0].document_id;
    const WidgetTree tree = frame();
    const WidgetRect from = *find(tree, "one.pdf", "Tab")->bounds;
    const WidgetRect past = *find(tree, "three.pdf", "Tab")->bounds;
    const float y = static_cast<float>((from.y0 + from.y1) / 2);
    pointer_ = ImVec2(static_cast<float>(from.x0 + 20), y);
    frame();
    buttons_[0] = true;
    frame();
    for (int step = 1; step <= 5; ++step) {
        // Five even steps lead from 20 points inside the first tab to 10 points before the last
        // one's right edge. With edges at 0 and 510 the pointer passes 116, 212, 308, 404 and 500.
        const double x = from.x0 + 20 + (past.x1 - 10 - from.x0 - 20) * step / 5;
        pointer_ = ImVec2(static_cast<float>(x), y);
        frame();
    }
    EXPECT_EQ(app.tabs[0].document_id, first) << "nothing moves before the drop";
    buttons_[0] = false;
    frame();
    frame();
    EXPECT_EQ(app.tabs[2].document_id, first);
    // The dragged tab was shown (a press selects it) and stays shown at its new place.
    EXPECT_EQ(app.active_tab, 2u);
}

TEST_F(TitleRows, CloseButtonClosesItsOwnTab) {
    open_three();
    // The active tab is three.pdf, so closing two.pdf shows that the button acts on its own tab
    // and not on the active one.
    click("Close two.pdf");
    ASSERT_EQ(app.tabs.size(), 2u);
    const WidgetTree tree = frame();
    EXPECT_EQ(find(tree, "two.pdf", "Tab"), nullptr);
    EXPECT_NE(find(tree, "one.pdf", "Tab"), nullptr);
}

TEST_F(TitleRows, TabMenuOffersReopeningOnlyAfterAClose) {
    open_three();
    // A right click takes two frames, one with the button down and one with it up. The pointer
    // stays on the tab afterwards.
    const auto open_menu_on = [&](std::string_view label) {
        const WidgetTree tree = frame();
        const WidgetNode* tab = find(tree, label, "Tab");
        ASSERT_TRUE(tab && tab->bounds);
        pointer_ = ImVec2(static_cast<float>((tab->bounds->x0 + tab->bounds->x1) / 2),
                          static_cast<float>((tab->bounds->y0 + tab->bounds->y1) / 2));
        buttons_[1] = true;
        frame();
        buttons_[1] = false;
        frame();
    };
    open_menu_on("one.pdf");
    WidgetTree tree = frame();
    const WidgetNode* reopen = find(tree, "Reopen Closed Tab", "MenuItem");
    ASSERT_NE(reopen, nullptr);
    // No tab has been closed in this App yet, so the item is listed but can't be used.
    EXPECT_TRUE(reopen->disabled);
    // Documents made in memory have no file: nothing to reveal.
    const WidgetNode* reveal = find(tree, "Show in file manager", "MenuItem");
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->disabled);
    // The menu was opened on one.pdf while three.pdf was active, and the command has to close the
    // tab under the menu.
    frame({{WidgetAction::Click, find(tree, "Close Tab", "MenuItem")->id}});
    EXPECT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(find(frame(), "one.pdf", "Tab"), nullptr);
}

TEST_F(TitleRows, ThemeButtonCyclesAndModeTabsSwitch) {
    frame();
    // The button's label changes with the theme, so it is looked up by its fixed beginning before
    // each click. The label is returned as a copy because the tree ends with the call.
    const auto theme_label = [&] {
        const WidgetTree tree = frame();
        for (const auto& [id, node] : tree.nodes) {
            if (node.label && node.label->starts_with("Display theme: ")) return *node.label;
        }
        return std::string();
    };
    const settings::ThemePreference start = app.settings.theme;
    std::vector<settings::ThemePreference> seen;
    for (int i = 0; i < 3; ++i) {
        click(theme_label());
        seen.push_back(app.settings.theme);
    }
    EXPECT_EQ(seen.back(), start);
    // A button that changed nothing would also end at the starting theme; two different values in
    // a row rule that out.
    EXPECT_NE(seen[0], seen[1]);

    click("Read", "Tab");
    EXPECT_EQ(app.mode, settings::WorkspaceMode::Read);
    const WidgetTree tree = frame();
    int selected = 0;
    for (const char* mode : {"All tools", "Read", "Edit", "Convert", "E-Sign"}) {
        const WidgetNode* tab = find(tree, mode, "Tab");
        ASSERT_NE(tab, nullptr) << mode;
        // An unset flag counts as not selected, so the sum is the number of modes shown as chosen,
        // which must be exactly one.
        selected += tab->selected.value_or(false) ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
}

TEST_F(TitleRows, LauncherOpensThePaletteAndQuickActionsWaitForADocument) {
    frame();
    const WidgetTree tree = frame();
    // The button's label is its tooltip with the shortcut filled in, so the text is built from the
    // command's current shortcut instead of being written out.
    const std::string print_tip = chrome::quick_action_tooltip("Print ({key})", "print.dialog");
    EXPECT_EQ(print_tip, "Print (" + commands::shortcut_label_for("print.dialog").value_or("?") + ")");
    const WidgetNode* print = find(tree, print_tip, "Button");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->disabled);
    click("Find tools and commands");
    EXPECT_TRUE(app.palette_open);
}

}  // namespace
}  // namespace folionix::ui
