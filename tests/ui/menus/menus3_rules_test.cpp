// The tool strip's state, the tools panel list's rules, the side-panel switcher's clicks and
// the Fill & Sign text commit, as plain functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <imgui.h>

#include "engine/commands/tools_catalogue_table.hpp"
#include "fonts/text_width.hpp"
#include "settings/app_state.hpp"
#include "ui/menus/canvas_handles.hpp"
#include "ui/menus/panel_routines.hpp"
#include "ui/menus/side_panel_button.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/menus/tool_strip.hpp"

namespace folionix::ui {
namespace {

TEST(ToolStripState, FollowsTheToolTable) {
    using tool_strip::strip_state;
    // (canvas tool, quick-tool kind, sub, edit workspace)
    const auto select = strip_state(0, 0, 0, false);
    EXPECT_TRUE(select.select);
    EXPECT_FALSE(select.hand);
    EXPECT_FALSE(select.comment_group);
    EXPECT_FALSE(select.edit_text_shown);

    // Space or H gives the canvas the hand whatever quick tool is set.
    const auto hand = strip_state(1, 2, 3, false);
    EXPECT_TRUE(hand.hand);
    EXPECT_FALSE(hand.select);

    EXPECT_EQ(strip_state(0, 2, 12, false).comment_group, std::optional<std::uint8_t>(2));
    EXPECT_EQ(strip_state(0, 2, 15, false).comment_group, std::optional<std::uint8_t>(1));
    EXPECT_EQ(strip_state(0, 2, 17, false).comment_group, std::optional<std::uint8_t>(0));

    // Edit text & images: shown in the Edit workspace, and while current in any other.
    EXPECT_TRUE(strip_state(0, 0, 0, true).edit_text_shown);
    const auto editing = strip_state(0, 10, 0, false);
    EXPECT_TRUE(editing.edit_text_shown);
    EXPECT_TRUE(editing.edit_text);

    // The size field only for the text and date marks; the checkmark button for the check mark.
    for (std::uint8_t mark = 0; mark < 8; ++mark) {
        const auto s = strip_state(0, 6, mark, false);
        EXPECT_TRUE(s.fill_sign);
        EXPECT_EQ(s.font_size_shown, mark == 0 || mark == 5) << int(mark);
        EXPECT_EQ(s.checkmark, mark == 1) << int(mark);
    }
}

const engine::ToolGroup& group_named(std::string_view id) {
    const auto found = std::ranges::find(engine::TOOLS_CATALOGUE, id, &engine::ToolGroup::id);
    EXPECT_NE(found, engine::TOOLS_CATALOGUE.end()) << id;
    return *found;
}

TEST(ToolsPanelList, FillSignLeavesItsSignatureRowsToSignYourself) {
    const engine::ToolGroup& fill_sign = group_named("fill_sign");
    std::vector<std::string_view> hidden;
    for (const engine::ToolSection& section : fill_sign.sections) {
        for (const engine::ToolEntry& entry : section.tools) {
            if (!tool_list::listed(fill_sign.id, entry)) hidden.push_back(entry.command);
        }
    }
    EXPECT_FALSE(hidden.empty());
    for (std::string_view command : hidden) {
        EXPECT_TRUE(command.starts_with("sign.fill.signature") ||
                    command.starts_with("sign.fill.initials"))
            << command;
    }
    EXPECT_TRUE(tool_list::has_sign_yourself("fill_sign"));

    // Another group keeps an entry even when its command looks like a signature one.
    const engine::ToolEntry lookalike{engine::ToolStatus::available(), "Sign", "signature",
                                      "sign.fill.signature", {}};
    EXPECT_TRUE(tool_list::listed("sign", lookalike));
    EXPECT_FALSE(tool_list::has_sign_yourself("sign"));
}

TEST(ToolsPanelList, PillAndColoursByStatus) {
    const theme::Palette p = theme::palette_for(false);
    const auto ready = tool_list::entry_look(engine::ToolStatus::available(), 0x3366cc, p);
    EXPECT_EQ(ready.pill, "Ready");
    EXPECT_EQ(ready.icon, theme::rgb(0x3366cc));
    EXPECT_EQ(ready.pill_text, theme::rgb(0x1e7b43));
    EXPECT_EQ(ready.pill_fill, theme::rgb(0xddf3e4));
    EXPECT_EQ(ready.label, p.text);

    const auto planned = tool_list::entry_look(engine::ToolStatus::planned("M10"), 0x3366cc, p);
    EXPECT_EQ(planned.pill, "M10");
    EXPECT_EQ(planned.label, p.text_secondary);
    EXPECT_EQ(planned.icon, p.text_muted);
    EXPECT_EQ(planned.pill_fill, p.pressed_bg);

    EXPECT_EQ(tool_list::entry_look(engine::ToolStatus::optional(), 0, p).pill, "AI");

    // A long pill can squeeze the label down to one point, never less.
    EXPECT_EQ(tool_list::label_room(100, 130), 1.0f);
    EXPECT_EQ(tool_list::label_room(100, 300), 158.0f);

    // No hover and no press paints nothing; full press ends on the pressed colour.
    EXPECT_EQ(tool_list::row_fill(p, 0, 0).a, 0);
    EXPECT_EQ(tool_list::row_fill(p, 1, 1), p.pressed_bg);
    EXPECT_EQ(tool_list::row_tooltip("Header and footer", "edit.header_footer"),
              "Header and footer — edit.header_footer");
}

TEST(SidePanelButton, SelectionFollowsTheDockAndClicksToggle) {
    settings::App app;
    app.settings.docking_right = settings::SidePanel::Comments;
    app.settings.docking = settings::docking::default_layout();
    const bool shown = menus::side_panel_on_show(app.settings.docking.layout);
    EXPECT_EQ(menus::side_panel_selected(app, settings::SidePanel::Comments), shown);
    EXPECT_FALSE(menus::side_panel_selected(app, settings::SidePanel::Bookmarks));

    // Read mode: being the current page is enough.
    app.mode = settings::WorkspaceMode::Read;
    app.settings.docking.layout = {};
    EXPECT_TRUE(menus::side_panel_selected(app, settings::SidePanel::Comments));
    app.mode = settings::WorkspaceMode::All;
    EXPECT_FALSE(menus::side_panel_selected(app, settings::SidePanel::Comments))
        << "a page the layout hides is offered again, not hidden";

    // Hiding Comments sets both dismissed flags; showing clears them and asks for the panel.
    menus::side_panel_click(app, settings::SidePanel::Comments, true);
    EXPECT_TRUE(app.settings.right_panel_closed);
    EXPECT_TRUE(app.settings.comments_panel_closed);
    EXPECT_FALSE(app.settings.docking_right);
    app.panels_to_reveal.clear();
    menus::side_panel_click(app, settings::SidePanel::Comments, false);
    EXPECT_FALSE(app.settings.right_panel_closed);
    EXPECT_FALSE(app.settings.comments_panel_closed);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Comments);
    EXPECT_EQ(app.panels_to_reveal.size(), 1u);

    // Hiding Bookmarks leaves the comments flag alone.
    app.settings.docking_right = settings::SidePanel::Bookmarks;
    menus::side_panel_click(app, settings::SidePanel::Bookmarks, true);
    EXPECT_TRUE(app.settings.right_panel_closed);
    EXPECT_FALSE(app.settings.comments_panel_closed);
}

TEST(SidePanelButton, PanelOnShowByTabsStacksAndFloatingWindows) {
    namespace dk = settings::docking;
    dk::Layout layout;
    EXPECT_FALSE(menus::side_panel_on_show(layout));
    layout.floating.push_back(dk::Floating{{dk::PanelId::Tools, dk::PanelId::Inspector}, 1, {}});
    EXPECT_TRUE(menus::side_panel_on_show(layout));
    layout.floating[0].active = 0;
    EXPECT_FALSE(menus::side_panel_on_show(layout)) << "behind another tab";
    layout.floating.clear();
    layout.root = std::make_unique<dk::Node>(
        dk::Node{dk::Stack{{{dk::PanelId::Tools, true, {}}, {dk::PanelId::Inspector, false, {}}}}});
    EXPECT_FALSE(menus::side_panel_on_show(layout)) << "a folded stack entry";
    std::get<dk::Stack>(layout.root->value).entries[1].open = true;
    EXPECT_TRUE(menus::side_panel_on_show(layout));
}

TEST(FillSignCommit, TrimsTurnsWithThePageAndDropsBlankEntries) {
    canvas::FillTextEntry entry;
    entry.text = "  Ada Lovelace \t";
    entry.page = 1;
    entry.at = {100, 700};
    entry.size = 10;
    const std::vector<std::uint16_t> rotations{0, 90};
    const auto edit = canvas::commit_text_entry(entry, rotations, "me");
    ASSERT_TRUE(edit);
    const auto& added = std::get<engine::EditOp::AddComment>(edit->data).comment;
    EXPECT_EQ(added.contents, "Ada Lovelace");
    EXPECT_EQ(added.page, 1u);
    const auto& box = std::get<engine::comment_tool::Typewriter>(added.geometry).rect;
    EXPECT_GT(box.y1 - box.y0, box.x1 - box.x0) << "a quarter-turned page swaps the box's sides";

    // Typed text has no frame, and its box holds the line's descenders: 1.2 times the size and
    // 3 points above and below.
    EXPECT_EQ(added.style.width, 0);
    EXPECT_DOUBLE_EQ(box.x1 - box.x0, 10 * 1.2 + 6);

    entry.page = 9;  // past the page list: upright
    const auto past = canvas::commit_text_entry(entry, rotations, "me");
    ASSERT_TRUE(past);
    const auto& upright = std::get<engine::comment_tool::Typewriter>(
        std::get<engine::EditOp::AddComment>(past->data).comment.geometry).rect;
    EXPECT_GT(upright.x1 - upright.x0, upright.y1 - upright.y0);
    EXPECT_DOUBLE_EQ(upright.y1 - upright.y0, 10 * 1.2 + 6);
    EXPECT_DOUBLE_EQ(upright.y1, 700) << "the entry's point is the box's top";

    entry.text = " \u00a0 ";
    EXPECT_FALSE(canvas::commit_text_entry(entry, rotations, "me"));
}

// The typed text's box is the text's: its widest line plus 8 points within 40 to 300, as many
// lines as the text wraps to at that width less 4, and the click at its top-left corner as the
// reader of the turned page sees it.
TEST(FillSignCommit, BoxFitsTheWrappedTextFromTheReadersTopLeft) {
    struct Case {
        const char* what;
        std::string text;
        std::uint16_t rotation;
        double width, height;  // as the reader sees the box
    } cases[] = {
        {"one line", "Ada Lovelace", 0, fonts::helvetica_text_width("Ada Lovelace", 10) + 8,
         10 * 1.2 + 6},
        {"short", "i", 0, 40, 10 * 1.2 + 6},
        {"two lines", "Ada\nLovelace", 0, fonts::helvetica_text_width("Lovelace", 10) + 8,
         2 * 10 * 1.2 + 6},
        {"wrapped", std::string(40, 'w') + " " + std::string(40, 'w'), 0, 300, 2 * 10 * 1.2 + 6},
        {"quarter turn", "Ada Lovelace", 90, fonts::helvetica_text_width("Ada Lovelace", 10) + 8,
         10 * 1.2 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas::FillTextEntry entry;
        entry.text = c.text;
        entry.page = 0;
        entry.at = {100, 700};
        entry.size = 10;
        const std::vector<std::uint16_t> rotations{c.rotation};
        const auto edit = canvas::commit_text_entry(entry, rotations, "me");
        ASSERT_TRUE(edit);
        const auto& box = std::get<engine::comment_tool::Typewriter>(
                              std::get<engine::EditOp::AddComment>(edit->data).comment.geometry)
                              .rect;
        if (c.rotation == 90) {
            // Turned a quarter clockwise: the reader's right is the page's up, their down the
            // page's right.
            EXPECT_DOUBLE_EQ(box.x0, 100);
            EXPECT_DOUBLE_EQ(box.y0, 700);
            EXPECT_NEAR(box.y1 - box.y0, c.width, 1e-9);
            EXPECT_NEAR(box.x1 - box.x0, c.height, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(box.x0, 100);
            EXPECT_DOUBLE_EQ(box.y1, 700);
            EXPECT_NEAR(box.x1 - box.x0, c.width, 1e-9);
            EXPECT_NEAR(box.y1 - box.y0, c.height, 1e-9);
        }
    }
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

TEST(PanelRoutines, SearchFieldDescriptionHasPreviousTextOnlyWhenItChanged) {
    const auto same = panels::search_field_info(true, "tax", "tax");
    EXPECT_EQ(same.text, "tax");
    EXPECT_FALSE(same.previous);
    EXPECT_EQ(same.label, "Search");
    const auto typed = panels::search_field_info(false, "taxi", "tax");
    EXPECT_EQ(typed.previous, std::optional<std::string>("tax"));
    EXPECT_FALSE(typed.enabled);
}

TEST(PanelRoutines, PreviewIsShortenedByWholeCharacters) {
    const auto up_to = [](std::size_t n) {
        return [n](std::string_view t) { return t.size() <= n; };
    };
    EXPECT_EQ(panels::shorten_preview("", up_to(0)), "") << "an empty preview fits";
    EXPECT_EQ(panels::shorten_preview("short", up_to(100)), "short");
    // 70 characters: cut to 64, then one more off for the "…".
    const std::string seventy(70, 'a');
    EXPECT_EQ(panels::shorten_preview(seventy, up_to(1000)), std::string(63, 'a') + "…");
    // "é" is two bytes and is never split.
    EXPECT_EQ(panels::shorten_preview("ééé", up_to(5)), "é…");
    EXPECT_EQ(panels::shorten_preview("abc", up_to(0)), "…");
}

// The fit test lays the text out wrapped at the width: a short line fits the 72 points, the
// same words wrapped into a narrow column run past it; with no font nothing fits.
TEST(PanelRoutines, PreviewFitsWhenItsWrappedHeightIsAtMost72Points) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    EXPECT_FALSE(panels::fits_preview_height({.points = 11, .wrap_width = 200}, words))
        << "no toolkit context";
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
    EXPECT_TRUE(panels::fits_preview_height({.points = 11, .wrap_width = 2000}, words));
    EXPECT_TRUE(panels::fits_preview_height({.points = 11, .wrap_width = 200}, ""));
    EXPECT_FALSE(panels::fits_preview_height({.points = 11, .wrap_width = 20}, words))
        << "one word a line: 12 lines";
    ImGui::DestroyContext();
}

TEST(PanelRoutines, OptimiserProgressStopsAfterCancelOrBreak) {
    panels::OptimizeShared shared;
    EXPECT_TRUE(panels::optimize_progress(shared, {1, 2, 3}));
    EXPECT_EQ(shared.latest, (std::array<std::uint64_t, 3>{1, 2, 3}));
    shared.cancel_requested = true;
    EXPECT_FALSE(panels::optimize_progress(shared, {2, 2, 3}));
    panels::OptimizeShared broken;
    broken.broken = true;
    EXPECT_FALSE(panels::optimize_progress(broken, {5, 5, 5}));
    EXPECT_EQ(broken.latest, (std::array<std::uint64_t, 3>{}));
}

}  // namespace
}  // namespace folionix::ui
