// The tool strip, the tools panel's list, the fill row, the small buttons and Shared Field
// Properties' tabs in headless frames, clicked through the widget registry.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/tools_catalogue_table.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "ui/window/commands/executor.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/prompts.hpp"
#include "ui/window/frame/title_area.hpp"
#include "ui/window/menus/tool_options_panel.hpp"
#include "ui/window/menus/all_tools_list.hpp"
#include "ui/window/menus/small_buttons.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/menus/tool_list_view.hpp"
#include "ui/window/menus/tool_strip_view.hpp"
#include "ui/window/widgets/fill_colour_row.hpp"

namespace folionix::ui {
namespace {

using Actions = std::vector<std::pair<WidgetAction, std::uint64_t>>;

// Gives each test a fresh ImGui context and App, and draws one menu part at a time in a plain
// window instead of the whole application frame. Tests act by reading a frame's widget tree,
// taking an id from it and sending a click into the next frame.
class MenusWindowFrames : public ::testing::Test {
  protected:
    MenusWindowFrames() { folionix::testing::create_headless_toolkit(ImVec2(1200, 900)); }
    ~MenusWindowFrames() override { ImGui::DestroyContext(); }

    // One frame drawing `body` inside a plain window `window_width_` points wide.
    template <typename Body>
    WidgetTree frame(Body&& body, Actions actions = {}) {
        // Clicks are queued before the body runs, since widgets pick them up while they are drawn.
        // Begin and end of the registry frame enclose the ImGui frame, so the tree holds exactly
        // this frame's widgets.
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(window_width_, window_height_));
        widgets::begin_window("##menus-test");
        body();
        widgets::end_window();
        ImGui::Render();
        return widgets::registry().end_frame();
    }
    // Returns the first node with this label. A role narrows the search where the same words can
    // stand on more than one kind of node, such as a caption and its control.
    static std::optional<std::uint64_t> find(const WidgetTree& tree, std::string_view label,
                                             std::string_view role = "") {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && (role.empty() || node.role == role)) return id;
        }
        return std::nullopt;
    }
    // False also means that no node has the label, so a test that expects false needs another
    // check if the widget's presence matters.
    static bool selected(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label) return node.selected.value_or(false);
        }
        return false;
    }
    template <typename Body>
    WidgetTree click(std::string_view label, Body&& body, std::string_view role = "") {
        // A click takes two frames: the first finds the id, the second delivers the click. The
        // body therefore runs twice, and the returned tree is that of the click frame; a menu
        // opened by the click is read from a further frame. When the label is missing the second
        // frame runs without a click, and the test goes on with a recorded failure.
        const WidgetTree tree = frame(body);
        const auto id = find(tree, label, role);
        EXPECT_TRUE(id) << "nothing labelled " << label;
        return frame(body, id ? Actions{{WidgetAction::Click, *id}} : Actions{});
    }

    App app_;
    float window_width_ = 600;
    float window_height_ = 800;
};

TEST_F(MenusWindowFrames, FillRowReportsOnlyWhatWasChosenWhereverItStands) {
    std::optional<widgets::Rgb> current;
    std::vector<widgets::Rgb> recent;
    // Two optionals in one: empty means nothing was chosen, a value holding nothing means "no
    // fill" was chosen, and a value holding a colour is a new fill.
    widgets::FillChange change;
    const char* scope = "first-menu";
    const auto body = [&] {
        // The scope changes the ImGui ids of all widgets in the row, as if the row were drawn in
        // another menu.
        ImGui::PushID(scope);
        // Assigned only when something was picked, so a later frame without a click does not wipe
        // out an earlier choice.
        if (auto picked = widgets::property_row(current, recent)) change = picked;
        ImGui::PopID();
    };
    const WidgetTree idle = frame(body);
    EXPECT_TRUE(selected(idle, "No fill")) << "no fill set: shown selected";
    EXPECT_FALSE(change) << "nothing clicked, nothing chosen";

    // "No fill" is a button beside the swatches, not one more row of them.
    click("No fill", body, "Button");
    EXPECT_EQ(change, widgets::FillChange(std::optional<widgets::Rgb>{}))
        << "a click on the selected choice still reports no fill";

    change.reset();
    // This colour equals the swatch labelled "Green"; the row finds its selected swatch by
    // comparing the current fill with them.
    current = widgets::Rgb{0.18, 0.62, 0.36};
    const WidgetTree coloured = frame(body);
    EXPECT_FALSE(selected(coloured, "No fill"));
    EXPECT_TRUE(selected(coloured, "Green"));
    click("Blue", body);
    ASSERT_TRUE(change && *change);
    // The row only reports the pick. `current` is still green, as applying the change is left to
    // the caller.
    EXPECT_NE(**change, *current);

    // The colour editor opened in one place is still open when the row is drawn elsewhere.
    click("Other colour…", body);
    // Under the new scope the ids all differ, so "Apply" can only be found if the editor's open
    // state is kept apart from the ImGui id stack.
    scope = "second-menu";
    EXPECT_TRUE(find(frame(body), "Apply"));
}

TEST_F(MenusWindowFrames, ToolStripSelectsToolsAndStartsTheRememberedComment) {
    const auto body = [&] { menus::tool_strip(app_, theme::palette()); };
    // 1 is the hand tool and 0 the selection tool, as the click on "Select (V)" below shows.
    app_.tool = 1;
    WidgetTree tree = frame(body);
    EXPECT_TRUE(selected(tree, "Hand (H)"));
    EXPECT_FALSE(find(tree, "Edit text & images")) << "only in the Edit workspace";
    EXPECT_TRUE(find(tree, "Add a sticky note")) << "group 0 shows its remembered tool";
    EXPECT_TRUE(find(tree, "Highlight"));
    EXPECT_TRUE(find(tree, "Draw"));

    tree = click("Select (V)", body);
    EXPECT_EQ(app_.tool, 0);
    // The click sets two fields together, the plain tool number and the quick tool; one left
    // behind would leave the strip showing a tool that is not in use.
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::Select);

    app_.mode = settings::WorkspaceMode::Edit;
    click("Edit text & images", body);
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::EditText);
    // Outside the Edit workspace the button is shown only while its tool is current. Clicking it
    // again goes back to Select, and with that the button leaves the strip.
    app_.mode = settings::WorkspaceMode::All;
    tree = frame(body);
    EXPECT_TRUE(selected(tree, "Edit text & images")) << "stays while current";
    click("Edit text & images", body);
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::Select);
    EXPECT_FALSE(find(frame(body), "Edit text & images"));
}

// Within Fill & Sign, `sub` picks the mark. Mark 0 has a font size and shows the slider; mark 1,
// the checkmark, has none, so the slider goes.
TEST_F(MenusWindowFrames, FillSignSizeFieldOnlyForTextAndDateMarks) {
    const auto body = [&] { menus::tool_strip(app_, theme::palette()); };
    app_.quick_tool = settings::QuickTool{settings::QuickTool::Kind::FillSign, 0, 0};
    EXPECT_TRUE(find(frame(body), "Font size:", "Slider"));
    EXPECT_TRUE(selected(frame(body), "Fill & Sign"));
    app_.quick_tool.sub = 1;
    const WidgetTree check = frame(body);
    EXPECT_FALSE(find(check, "Font size:", "Slider"));
    EXPECT_TRUE(selected(check, "Checkmark"));
}

TEST_F(MenusWindowFrames, ToolListReportsTheRowsCommand) {
    const auto& groups = engine::TOOLS_CATALOGUE;
    const auto fill_sign = std::ranges::find(groups, "fill_sign", &engine::ToolGroup::id);
    ASSERT_NE(fill_sign, groups.end());
    // The list reports through this variable and carries out nothing itself. It stays empty until
    // a row is clicked, which the check after the first drawing confirms.
    std::optional<std::string_view> chosen;
    const auto body = [&] { menus::tool_list(*fill_sign, chosen, app_, app_.signature_textures); };
    const WidgetTree tree = frame(body);
    EXPECT_TRUE(find(tree, "SIGN YOURSELF"));
    // Pick the first listed entry without sub-commands and click it.
    const engine::ToolEntry* plain = nullptr;
    for (const auto& section : fill_sign->sections) {
        for (const auto& entry : section.tools) {
            // An entry with sub-commands would open a menu and report nothing, so it can't serve
            // here; the signature and initials entries are passed over as well.
            if (!plain && entry.related.empty() &&
                !entry.command.starts_with("sign.fill.signature") &&
                !entry.command.starts_with("sign.fill.initials"))
                plain = &entry;
        }
    }
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(chosen) << "drawing alone picks nothing";
    click(plain->label, body, "Button");
    EXPECT_EQ(chosen, std::optional<std::string_view>(plain->command));
}

// A row's hover text and description are its label and command, also for a tool the shown
// document refuses (no document here, so most export tools): its reason comes on the status line
// when it is clicked.
TEST_F(MenusWindowFrames, ARowDescribesItsLabelAndCommandOnlyEvenWhenRefused) {
    const auto& groups = engine::TOOLS_CATALOGUE;
    const auto export_group = std::ranges::find(groups, "export", &engine::ToolGroup::id);
    ASSERT_NE(export_group, groups.end());
    std::optional<std::string_view> chosen;
    // The extra height gives the long group room, as the loop below requires a node for each of
    // its entries.
    window_height_ = 2000;
    const WidgetTree tree =
        frame([&] { menus::tool_list(*export_group, chosen, app_, app_.signature_textures); });
    std::size_t rows = 0;
    std::size_t refused = 0;
    for (const auto& section : export_group->sections) {
        for (const auto& entry : section.tools) {
            // Rows carry the translated label, so the catalogue's text goes through the same
            // lookup before the search.
            const auto id = find(tree, i18n::tr(entry.label), "Button");
            ASSERT_TRUE(id) << entry.label;
            const WidgetNode& node = tree.nodes.at(*id);
            // The expected text is built without looking at the refusal, so a reason slipped into
            // a refused row's description would fail here.
            EXPECT_EQ(node.description, tool_list::row_tooltip(i18n::tr(entry.label), entry.command))
                << entry.command;
            ++rows;
            if (node.value == "Unavailable") ++refused;
        }
    }
    EXPECT_GT(rows, 0u);
    // Without a refused row among those read, the loop would pass without having tested what the
    // test is about.
    EXPECT_GT(refused, 0u) << "no refused row was read";
}

// The left edges of the last frame's glyphs painted in `colour` (fills sample the atlas's white
// pixel, glyphs do not).
std::vector<float> glyph_lefts(ImU32 colour) {
    // Solid shapes and text share one vertex buffer, and colour alone can't tell them apart: a
    // pill's background could have the colour searched for.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    std::vector<float> lefts;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // All four corners of a glyph are kept, right ones included, which does no harm where
            // the caller checks a lower bound. A draw command's clip rectangle does not move
            // vertices, so text hidden only by clipping would still show up here.
            if (v.col == colour && (v.uv.x != white.x || v.uv.y != white.y)) lefts.push_back(v.pos.x);
        }
    }
    return lefts;
}

// The tools panel's pills and badges are cut in a narrow row rather than painted over the
// row's icon.
TEST_F(MenusWindowFrames, PillsAndBadgesStayRightOfTheIcon) {
    const auto& groups = engine::TOOLS_CATALOGUE;
    const auto export_group = std::ranges::find(groups, "export", &engine::ToolGroup::id);
    ASSERT_NE(export_group, groups.end());
    std::optional<std::string_view> chosen;
    app_.tools_list_expanded = true;
    window_height_ = 1150;  // down to the last group, whose badge reads "Optional"
    // The pills are recognised by colour, so it is taken from the same look functions that style
    // them instead of being written out; a change of theme then needs no change here.
    const ImU32 ready = theme::packed(
        tool_list::entry_look(engine::ToolStatus::available(), 0, theme::palette()).pill_text);
    const ImU32 badge = IM_COL32(255, 255, 255, 255);
    const ImU32 unavailable =
        theme::packed(tool_list::unavailable_look(theme::palette()).pill_text);
    for (const float width : {600.0f, 90.0f}) {
        window_width_ = width;
        // The window stands at x = 0, so its padding is the left edge of the rows and `label_left`
        // leads from there past the icon.
        const float icon_right = ImGui::GetStyle().WindowPadding.x + tool_list::label_left;
        frame([&] { menus::tool_list(*export_group, chosen, app_, app_.signature_textures); });
        // Draw data belongs to the last rendered frame. The pills must be read before the next
        // frame draws the other list, and the badges after it.
        std::vector<float> pills = glyph_lefts(ready);
        // With no document most tools are unavailable; their pill is grey like their label.
        std::ranges::copy(glyph_lefts(unavailable), std::back_inserter(pills));
        frame([&] { menus::all_tools_list(app_); });
        const std::vector<float> badges = glyph_lefts(badge);
        // At 600 points the text must be there, which proves that the colours match something. At
        // 90 it may be cut away entirely, and then the loops below have nothing to check.
        if (width > 100) {
            EXPECT_FALSE(pills.empty()) << "a wide row shows its pill";
            EXPECT_FALSE(badges.empty()) << "and a group its badge";
        }
        for (const float x : pills) EXPECT_GE(x, icon_right) << "pill, window " << width;
        for (const float x : badges) EXPECT_GE(x, icon_right) << "badge, window " << width;
    }
}

// The sub-command body alone: an id the registry doesn't know gets no row; without a document
// only the first command is offered, and a click on it reports its id.
TEST_F(MenusWindowFrames, ToolCommandMenuSkipsUnknownIdsAndOffersTheFirstWithoutADocument) {
    // The unknown id stands in the middle, so the test also shows that skipping it does not end
    // the list before the third command.
    const std::array<std::string_view, 3> ids{"edit.header_footer", "no.such.command",
                                              "edit.header_footer.remove"};
    std::optional<std::string_view> chosen;
    const auto body = [&] { panels::tool_command_menu(ids, app_, chosen); };
    const WidgetTree menu = frame(body);
    std::vector<std::pair<std::string, bool>> rows;
    for (const auto& [id, node] : menu.nodes)
        if (node.role == "MenuItem") rows.emplace_back(node.label.value_or(""), node.disabled);
    // The tree's order need not be the menu's, so the pairs are sorted by label before the
    // comparison; the second value says whether the row is disabled.
    std::ranges::sort(rows);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{
                        {"Add header & footer…", false}, {"Remove header & footer", true}}));
    EXPECT_FALSE(chosen);
    click("Add header & footer…", body, "MenuItem");
    EXPECT_EQ(chosen, "edit.header_footer");
}

TEST_F(MenusWindowFrames, ARowWithSubCommandsOpensItsMenuInstead) {
    const engine::ToolGroup* with_related = nullptr;
    const engine::ToolEntry* entry = nullptr;
    for (const auto& group : engine::TOOLS_CATALOGUE) {
        for (const auto& section : group.sections) {
            for (const auto& e : section.tools) {
                // The first entry with sub-commands is taken from the catalogue as it stands, so
                // the test does not depend on a particular tool keeping its menu.
                if (!entry && !e.related.empty()) {
                    with_related = &group;
                    entry = &e;
                }
            }
        }
    }
    ASSERT_NE(entry, nullptr);
    std::optional<std::string_view> chosen;
    const auto body = [&] {
        menus::tool_list(*with_related, chosen, app_, app_.signature_textures);
    };
    const WidgetTree opened = click(entry->label, body, "Button");
    EXPECT_FALSE(chosen) << "the row itself reports nothing";
    // The click frame opens the menu; its rows are read from the frame after it.
    const WidgetTree menu = frame(body);
    std::size_t rows = 0;
    for (const auto& [id, node] : menu.nodes) rows += node.role == "MenuItem" ? 1 : 0;
    EXPECT_EQ(rows, entry->related.size()) << "the menu lists the sub-commands";
    EXPECT_FALSE(chosen);
    (void)opened;
    // No document is open: the first command is offered, the others wait for a document.
    for (std::size_t i = 0; i < entry->related.size(); ++i) {
        const engine::CommandSpec* spec = engine::find_command(entry->related[i]);
        ASSERT_NE(spec, nullptr);
        // The label is built the way a translated command label is, from the id and the registry's
        // text, so that it matches what the row shows.
        const std::string label = i18n::command_label(entry->related[i], spec->label);
        const auto item = std::find_if(menu.nodes.begin(), menu.nodes.end(), [&](const auto& n) {
            return n.second.role == "MenuItem" && n.second.label == label;
        });
        ASSERT_NE(item, menu.nodes.end()) << label;
        // The first command is offered whatever its own state, and the later ones follow
        // `is_enabled`. With i = 0 the expected value is false without asking the registry.
        EXPECT_EQ(item->second.disabled, i > 0 && !commands::is_enabled(app_, *spec)) << label;
        if (i == 0) {
            EXPECT_FALSE(item->second.disabled) << label;
            ASSERT_TRUE(item->second.bounds);
            EXPECT_GE(item->second.bounds->x1 - item->second.bounds->x0, 150) << "a 180-point menu";
        }
    }
    // The entry found may have a single sub-command, in which case there is no second one to
    // check.
    const engine::CommandSpec* second =
        entry->related.size() > 1 ? engine::find_command(entry->related[1]) : nullptr;
    if (second) {
        EXPECT_FALSE(commands::is_enabled(app_, *second)) << "a document is needed";
    }
}

// An unknown icon name must not cost the button its label or its click: the tree still finds it
// under "Rotate clockwise".
TEST_F(MenusWindowFrames, IconImageButtonFallsBackAndObeysItsGate) {
    bool clicked = false;
    bool enabled = true;
    const auto body = [&] {
        clicked = widgets::icon_image_button(enabled, "no-such-icon", "Rotate clockwise");
    };
    click("Rotate clockwise", body);
    EXPECT_TRUE(clicked);
    // The body captured the flag by reference, so the next frames draw the button disabled.
    // `clicked` is assigned in each frame, which also clears the true left by the first click.
    enabled = false;
    click("Rotate clockwise", body);
    EXPECT_FALSE(clicked);
}

TEST_F(MenusWindowFrames, SidePanelButtonHidesAndShowsItsPage) {
    app_.settings.docking_right = settings::SidePanel::Bookmarks;
    const auto body = [&] {
        widgets::side_panel_button(app_, theme::rgb(0xd13b3b), settings::SidePanel::Bookmarks,
                                 "bookmark", "Bookmarks", true);
    };
    // The click's effect depends on whether the page is shown at that moment, so this is read
    // first. A shown page is hidden, with the closed flag set; otherwise the click brings it up.
    const bool shown = selected(frame(body), "Bookmarks");
    click("Bookmarks", body);
    if (shown) {
        EXPECT_FALSE(app_.settings.docking_right);
        EXPECT_TRUE(app_.settings.right_panel_closed);
    } else {
        EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Bookmarks);
    }
}

// Draws dialogs through the prompt frame instead of a test window, as a dialog opens its own
// window. The app, its context and the lookup helpers come from the base fixture.
class SharedPropsFrames : public MenusWindowFrames {
  protected:
    WidgetTree pump(Actions actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        prompt_frame(app_, commands_);
        ImGui::Render();
        return widgets::registry().end_frame();
    }
    // Two frames are drawn and the second one's tree returned, so that a dialog just opened or
    // switched to another tab is laid out before its widgets are read.
    WidgetTree show() {
        pump();
        return pump();
    }
    void press(std::string_view label) {
        // The id comes from a fresh tree at each press, since the widgets on show change with the
        // tab.
        const auto id = find(show(), label);
        ASSERT_TRUE(id) << label;
        pump({{WidgetAction::Click, *id}});
        // A click on the row of buttons reaches the dialog in the next frame, drawn at once.
        while (dialogs::take_footer_click()) pump();
    }
    WindowCommands commands_;
};

TEST_F(SharedPropsFrames, ThreeTabsOfferTheRowsOfTheSelection) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = app_.finish_open(
        "field-types.pdf",
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / "forms" /
                                                             "field-types.pdf")),
        false);
    ASSERT_TRUE(opened);
    // One primary widget and one other make a selection of two fields, which is what makes the
    // call below open the shared dialog.
    auto& selection = app_.field_dialogs.selections[*opened];
    selection.primary = forms::SelectedWidget{"text", 0};
    selection.others = {{"text2", 0}};
    dialogs::open_field_properties(app_, app_.field_dialogs);
    ASSERT_TRUE(app_.field_dialogs.shared);

    WidgetTree general = show();
    EXPECT_TRUE(find(general, "Tooltip:", "CheckBox"));
    EXPECT_TRUE(find(general, "Locked", "CheckBox"));
    // The tabs are told apart by rows that belong to one of them: "Line Style:" is absent here and
    // must appear once "Appearance" is pressed.
    EXPECT_FALSE(find(general, "Line Style:", "CheckBox"));

    press("Appearance");
    WidgetTree appearance = show();
    EXPECT_TRUE(find(appearance, "Font:", "CheckBox"));
    EXPECT_TRUE(find(appearance, "Line Style:", "CheckBox"));

    press("Options");
    WidgetTree options = show();
    EXPECT_TRUE(find(options, "Character limit:", "CheckBox"));
    EXPECT_TRUE(find(options, "Field is used for file selection", "CheckBox"));

    // Tick "Password" and choose Yes: both text fields become password fields in one step.
    app_.field_dialogs.shared->flags[2].apply = true;
    // `apply` is the row's tick and `value` the answer beside it; they are separate so that a flag
    // can be set to No as well as left alone.
    app_.field_dialogs.shared->flags[2].value = true;
    press("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    const engine::OpenDocument& doc = *app_.engine.find(*opened);
    // Two fields were changed but one undo entry is expected, so a single undo takes both back.
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo.back().label, "Change field properties");
}

// A tool's label is cut by the room before its pill alone: one far longer than any catalogue
// label is painted whole where it fits and shortened only where the row is too narrow.
TEST_F(MenusWindowFrames, AToolLabelIsCutByItsRoomAloneHoweverLong) {
    // Draws a group with one made-up tool under the given label and returns a quad count for the
    // frame.
    const auto glyphs_painted = [&](std::string_view label, float width) {
        const engine::ToolEntry entries[] = {
            {engine::ToolStatus::available(), label, "type", "export.text", {}}};
        const engine::ToolSection sections[] = {{"Long", entries}};
        const engine::ToolGroup group{engine::ToolStatus::available(), "long", "Long", "type",
                                      sections, std::nullopt, 0x3a6fe8};
        std::optional<std::string_view> chosen;
        // The display must be as wide as the widest window tested, or the row could lose room to
        // the screen's edge.
        ImGui::GetIO().DisplaySize = ImVec2(2400, 900);
        window_width_ = width;
        frame([&] { menus::tool_list(group, chosen, app_, app_.signature_textures); });
        int vertices = 0;
        const ImDrawData* data = ImGui::GetDrawData();
        // Backgrounds, icon and pill are counted too, so one result alone says nothing. They are
        // the same for two labels at the same width and cancel out in the difference.
        for (int i = 0; i < data->CmdListsCount; ++i) vertices += data->CmdLists[i]->VtxBuffer.Size;
        return vertices / 4;  // four corners to a glyph
    };
    const std::string longer(200, 'a');
    const std::string shorter(180, 'a');
    // The labels are 200 and 180 characters long, so 20 more quads mean that the longer one lost
    // none to a fixed limit on its length.
    EXPECT_EQ(glyphs_painted(longer, 2400) - glyphs_painted(shorter, 2400), 20)
        << "every character of a long label that fits is painted";
    EXPECT_EQ(glyphs_painted(longer, 400), glyphs_painted(shorter, 400))
        << "in a narrow row both are cut to the same room";
}

// The saved signature's card and its two buttons stay inside a panel of any width: beside each
// other while the card keeps 140 points, the buttons under the card in a narrower panel.
TEST_F(MenusWindowFrames, ASavedMarksRowStaysInsideANarrowPanel) {
    const auto fill_sign = std::ranges::find(engine::TOOLS_CATALOGUE, "fill_sign", &engine::ToolGroup::id);
    ASSERT_NE(fill_sign, engine::TOOLS_CATALOGUE.end());
    // A saved typed signature is what makes the list draw the card with its change and remove
    // buttons.
    app_.settings.signature = settings::Typed{"Ann Lee"};
    std::optional<std::string_view> chosen;
    const auto body = [&] { menus::tool_list(*fill_sign, chosen, app_, app_.signature_textures); };
    // 236 and 200 points lie on either side of the width at which the card can no longer keep its
    // 140 points beside the buttons.
    const struct {
        float width;
        bool beside;  // the buttons on the card's line
    } cases[] = {{300, true}, {236, true}, {200, false}, {120, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window_width_ = c.width;
        // The first frame lets the layout settle; positions are read from the second.
        frame(body);
        const WidgetTree tree = frame(body);
        const float right = c.width - ImGui::GetStyle().WindowPadding.x;
        std::optional<WidgetNode> card, change, remove;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == "Use signature") card = node;
            if (node.label == "Change signature") change = node;
            if (node.label == "Remove saved signature") remove = node;
        }
        ASSERT_TRUE(card && change && remove) << "a control of the row is out of sight";
        for (const WidgetNode* n : {&*card, &*change, &*remove}) {
            ASSERT_TRUE(n->bounds);
            EXPECT_LE(n->bounds->x1, right + 0.5f) << n->label.value_or("");
        }
        // The card keeps 140 points where it can. In a panel too narrow for that the bound drops
        // to the room left, less 8, and half a point is allowed for rounding.
        EXPECT_GE(card->bounds->x1 - card->bounds->x0, std::min(140.0f, right - 8) - 0.5f);
        // The button is on the card's line when its top lies above the card's bottom edge; placed
        // under the card, it starts at that edge or lower.
        EXPECT_EQ(change->bounds->y0 < card->bounds->y1, c.beside);
        EXPECT_LT(change->bounds->x1, remove->bounds->x0) << "the x follows the pencil";
    }
}

// The main menu on a screen too short for its five entries: the popup stops 24 points short of
// the screen's height (40 at the least) and scrolls the rest into reach.
TEST_F(MenusWindowFrames, MainMenuPopupScrollsWithinShortScreens) {
    struct Case {
        float screen;
        float tallest;
    };
    // 120 − 24 leaves 96 points. 56 − 24 would leave 32, so the lower limit of 40 applies.
    for (const Case c : {Case{120, 96}, Case{56, 40}}) {
        SCOPED_TRACE(c.screen);
        ImGui::GetIO().DisplaySize = ImVec2(600, c.screen);
        window_height_ = c.screen;
        const auto body = [&] { chrome::main_menu_row(app_, 0); };
        click("Menu", body);
        // A popup needs some frames to open, measure its entries and settle on its size and scroll
        // range; read at once, these would not be final.
        for (int i = 0; i < 3; ++i) frame(body);
        const ImGuiWindow* popup = nullptr;
        for (ImGuiWindow* window : GImGui->Windows) {
            // ImGui keeps windows in this list after they close, so the popup flag alone could
            // match an old one. `WasActive` is carried over from the frame before, which is why
            // the popup must already have been drawn for more than one frame.
            if ((window->Flags & ImGuiWindowFlags_Popup) && window->WasActive) popup = window;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_LE(popup->Size.y, c.tallest);
        EXPECT_GE(popup->Size.x, 64);
        // A scroll range above zero shows that the entries were kept and can be reached, not
        // dropped to fit the height.
        EXPECT_GT(popup->ScrollMax.y, 0) << "the lower entries are out of reach";
        // The popup is closed and one more frame drawn, so the next screen size starts with the
        // menu shut and its click opens it anew.
        ImGui::ClosePopupToLevel(0, false);
        frame(body);
    }
}

// The redaction-marks row: "Redact all" ends at the row's right edge with "Clear all" left of
// it, both centred on the row's middle, each in a region of its own, greyed without marks.
TEST_F(MenusWindowFrames, RedactionMarksButtonsStandFromTheRightEdge) {
    // Nodes list their children but are searched here from the child's side, so all of them are
    // looked through. 0 stands for no parent.
    const auto parent_of = [](const WidgetTree& tree, std::uint64_t child) {
        for (const auto& [id, node] : tree.nodes) {
            if (std::ranges::find(node.children, child) != node.children.end()) return id;
        }
        return std::uint64_t{0};
    };
    for (const std::uint64_t marks : {std::uint64_t{0}, std::uint64_t{1}}) {
        SCOPED_TRACE(marks);
        std::optional<std::string_view> chosen;
        float row_right = 0;
        float row_middle = 0;
        const auto body = [&] {
            // Sets up what the buttons are drawn into: a line that already holds text, with the
            // cursor placed after it by `SameLine`.
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted("1 mark");
            ImGui::SameLine();
            // The content region's edge is relative to the window, while node bounds are screen
            // positions, so the window's position is added.
            row_right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            // Measured before the buttons move the cursor. The row is as high as the taller of a
            // normal frame and a pill, and both buttons are to be centred on half of that.
            row_middle = ImGui::GetCursorScreenPos().y +
                         std::max(ImGui::GetFrameHeight(), widgets::pill_height) / 2;
            redact_ui::marks_actions(marks, chosen);
        };
        const WidgetTree tree = frame(body);
        const auto redact = find(tree, "Redact all", "Button");
        const auto clear = find(tree, "Clear all", "Button");
        ASSERT_TRUE(redact && clear);
        const WidgetNode& r = tree.nodes.at(*redact);
        const WidgetNode& c = tree.nodes.at(*clear);
        EXPECT_EQ(r.disabled, marks == 0);
        EXPECT_EQ(c.disabled, marks == 0);
        EXPECT_NEAR(r.bounds->x1, row_right, 1);
        EXPECT_LE(c.bounds->x1, r.bounds->x0);
        EXPECT_NEAR((r.bounds->y0 + r.bounds->y1) / 2, row_middle, 1);
        EXPECT_NEAR((c.bounds->y0 + c.bounds->y1) / 2, row_middle, 1);
        const std::uint64_t redact_region = parent_of(tree, *redact);
        const std::uint64_t clear_region = parent_of(tree, *clear);
        EXPECT_NE(redact_region, clear_region) << "the buttons share one region";
        // Two levels are checked: each button sits in a region of its own, and both regions sit in
        // one common row region. A result of 0 would mean that the outer one is missing.
        EXPECT_NE(parent_of(tree, redact_region), 0U) << "no row region around the buttons";
        EXPECT_EQ(parent_of(tree, redact_region), parent_of(tree, clear_region));

        // The click is sent even when the button is disabled. Without marks it must have no
        // effect, so `chosen` stays empty.
        frame(body, {{WidgetAction::Click, *redact}});
        EXPECT_EQ(chosen, marks == 0 ? std::nullopt : std::optional<std::string_view>("redact.apply"));
        // Cleared between the clicks, so the second check can't be met by the command the first
        // one reported.
        chosen.reset();
        frame(body, {{WidgetAction::Click, *clear}});
        EXPECT_EQ(chosen, marks == 0 ? std::nullopt : std::optional<std::string_view>("redact.clear"));
    }
}

}  // namespace
}  // namespace folionix::ui
