#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/colour_swatches.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/menus/comment_tool_menus.hpp"
#include "ui/window/overlays/date_picker.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"

namespace folionix::ui {
namespace {

using settings::CommentToolKind;
using settings::QuickTool;

// The comment tool bar and the date picker in headless frames, clicked through the registry.
class CommentBarFrames : public ::testing::Test {
protected:
    CommentBarFrames() { folionix::testing::create_headless_toolkit(ImVec2(1000, 800)); }
    ~CommentBarFrames() override { ImGui::DestroyContext(); }

    WidgetTree frame(const std::function<void()>& body,
                     std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        body();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    static std::optional<std::uint64_t> find(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label) return id;
        return std::nullopt;
    }

    // Draws twice (a popup shows from its second frame), then clicks the labelled widget.
    void click(const std::function<void()>& body, std::string_view label) {
        frame(body);
        const auto id = find(frame(body), label);
        ASSERT_TRUE(id) << "nothing labelled " << label;
        frame(body, {{WidgetAction::Click, *id}});
    }

    std::vector<std::string> labels_in_order(const WidgetTree& tree, const std::vector<std::string>& among) {
        std::vector<std::pair<double, std::string>> found;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label && node.bounds &&
                std::find(among.begin(), among.end(), *node.label) != among.end())
                found.emplace_back(node.bounds->y0, *node.label);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }

    // The tool's stored style, or the preset the bar would start it from.
    const settings::CommentStyle& style(CommentToolKind tool) {
        return comment_style::ensure_style(app_.settings.comment_styles, tool);
    }

    void bar() { comments::comment_tool_bar(app_, app_.command_state, app_.comment_bar, 0, 0); }

    App app_;
};

TEST_F(CommentBarFrames, ShownOnlyWhileACommentToolIsActiveWithFillOnlyForInteriors) {
    EXPECT_FALSE(find(frame([&] { bar(); }), "Colour"));
    app_.quick_tool = QuickTool{QuickTool::Kind::FillSign, 5};
    EXPECT_FALSE(find(frame([&] { bar(); }), "Colour"));
    app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(CommentToolKind::Line)};
    frame([&] { bar(); });  // a new bar lays out its buttons from its second frame
    const WidgetTree line = frame([&] { bar(); });
    EXPECT_TRUE(find(line, "Colour"));
    EXPECT_FALSE(find(line, "Fill colour: none"));
    app_.quick_tool.sub = static_cast<std::uint8_t>(CommentToolKind::Circle);
    EXPECT_TRUE(find(frame([&] { bar(); }), "Fill colour: none"));
}

TEST_F(CommentBarFrames, ToolMenuListsTheGroupAndChecksTheActiveTool) {
    app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(CommentToolKind::Square)};
    const auto menu_body = [&] {
        ImGui::SetNextWindowSize(ImVec2(300, 600));
        ImGui::Begin("menu");
        canvas::comment_tool_menu(2, app_, IM_COL32_BLACK, IM_COL32_BLACK);
        ImGui::End();
    };
    const WidgetTree menu = frame(menu_body);
    const std::vector<std::string> group{"Draw", "Line", "Arrow", "Rectangle", "Oval",
                                         "Connected lines", "Polygon", "Cloud", "Eraser"};
    EXPECT_EQ(labels_in_order(menu, group), group);
    for (const auto& [id, node] : menu.nodes) {
        if (node.label && std::find(group.begin(), group.end(), *node.label) != group.end()) {
            EXPECT_EQ(node.selected, *node.label == "Rectangle") << *node.label;
        }
    }
    // Running the chosen tool's command is covered end to end: it needs an open document.
}

TEST_F(CommentBarFrames, FillAndSignMenuListsSixMarksThenTheSavedMarks) {
    const auto menu_body = [&] {
        ImGui::SetNextWindowSize(ImVec2(300, 600));
        ImGui::Begin("menu");
        canvas::fill_sign_tool_menu(6, app_,
                                    app_.signature_textures);  // signature: not a row of its own
        ImGui::End();
    };
    const WidgetTree menu = frame(menu_body);
    const std::vector<std::string> rows{"Add text", "Cross", "Checkmark", "Dot", "Line", "Date",
                                        "Add signature", "Add initials"};
    EXPECT_EQ(labels_in_order(menu, rows), rows);
    // Only a saved mark's card is followed by a gap of its own.
    std::optional<WidgetRect> add_signature, add_initials;
    for (const auto& [id, node] : menu.nodes) {
        if (node.label == "Add signature") add_signature = node.bounds;
        if (node.label == "Add initials") add_initials = node.bounds;
    }
    ASSERT_TRUE(add_signature && add_initials);
    EXPECT_FLOAT_EQ(add_initials->y0 - add_signature->y1, ImGui::GetStyle().ItemSpacing.y);
    for (const auto& [id, node] : menu.nodes)
        if (node.label && std::find(rows.begin(), rows.end(), *node.label) != rows.end()) {
            EXPECT_FALSE(node.selected.value_or(false)) << *node.label;
        }

    // A saved mark is a card with its change and remove buttons; the other stays an "Add".
    app_.settings.initials = settings::Typed{"AL"};
    const WidgetTree saved = frame(menu_body);
    const std::vector<std::string> cards{"Add signature", "Use initials", "Change initials",
                                         "Remove saved initials"};
    EXPECT_EQ(labels_in_order(saved, cards), cards);
}

// A saved mark's card takes the menu row's width less its two 26-point icon buttons, shows the
// mark alone inset 8 points all round, has "Place saved {what}" as its tip and is outlined in
// the accent, not filled, while the pointer is over it.
TEST_F(CommentBarFrames, SavedMarkCardFillsItsRowAndOutlinesWhileHovered) {
    struct Case {
        std::string kind;
        float window;
        float card;  // the row's width (the room, at most 248; a menu's at least 240) less 68
        ImGuiWindowFlags flags = 0;
    } cases[] = {{"signature", 300, 248 - 68},
                 {"initials", 260, 244 - 68},
                 {"initials", 250, 234 - 68},  // a fixed window: the row keeps inside it
                 {"initials", 250, 240 - 68, ImGuiWindowFlags_AlwaysAutoResize}};  // a menu grows
    const theme::Palette p = theme::palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " in a window " + std::to_string(static_cast<int>(c.window)) + " wide");
        app_.settings.signature.reset();
        app_.settings.initials.reset();
        (c.kind == "signature" ? app_.settings.signature : app_.settings.initials) =
            settings::Typed{"Ann Lee"};
        const auto menu_body = [&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(c.window, 600));
            ImGui::Begin(c.flags != 0 ? "growing menu" : "menu", nullptr, c.flags);
            canvas::fill_sign_tool_menu(6, app_, app_.signature_textures);
            ImGui::End();
        };
        ImGui::GetIO().MousePos = ImVec2(-1, -1);
        frame(menu_body);
        const WidgetTree tree = frame(menu_body);
        const auto bounds = [&](const std::string& label) {
            const auto id = find(tree, label);
            return id ? tree.nodes.at(*id).bounds : std::nullopt;
        };
        const auto card = bounds("Use " + c.kind);
        ASSERT_TRUE(card);
        EXPECT_FLOAT_EQ(card->x1 - card->x0, c.card);
        EXPECT_FLOAT_EQ(card->y1 - card->y0, 52);
        for (const std::string& label : {"Change " + c.kind, "Remove saved " + c.kind}) {
            const auto button = bounds(label);
            ASSERT_TRUE(button) << label;
            EXPECT_FLOAT_EQ(button->x1 - button->x0, 26) << label;
            EXPECT_FLOAT_EQ(button->y1 - button->y0, 26) << label;
        }
        // The mark is the frame's only picture: it is clipped to the card less 8 points a side.
        std::vector<ImVec4> pictures;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
                if (cmd.ElemCount > 0 && cmd.TextureId != ImGui::GetIO().Fonts->TexID)
                    pictures.push_back(cmd.ClipRect);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_FLOAT_EQ(pictures[0].x, card->x0 + 8);
        EXPECT_FLOAT_EQ(pictures[0].y, card->y0 + 8);
        EXPECT_FLOAT_EQ(pictures[0].z, card->x1 - 8);
        EXPECT_FLOAT_EQ(pictures[0].w, card->y1 - 8);

        ImGui::GetIO().MousePos = ImVec2((card->x0 + card->x1) / 2, (card->y0 + card->y1) / 2);
        const auto accent_outline = [&] {
            std::size_t count = 0;
            const ImDrawData* drawn = ImGui::GetDrawData();
            for (int l = 0; l < drawn->CmdListsCount; ++l)
                for (const ImDrawVert& v : drawn->CmdLists[l]->VtxBuffer)
                    count += v.pos.x >= card->x0 - 1 && v.pos.x <= card->x1 + 1 &&
                             v.pos.y >= card->y0 - 1 && v.pos.y <= card->y1 + 1 &&
                             v.col == chrome::straight_colour(p.accent);
            return count;
        };
        frame(menu_body);
        EXPECT_GT(accent_outline(), 0u) << "not the accent on the first frame under the pointer";
        std::vector<std::string> tips;
        for (int i = 0; i < 10; ++i) {
            tips.clear();
            for (const auto& [id, node] : frame(menu_body).nodes)
                if (node.role == "Tooltip") tips.push_back(node.label.value_or(""));
        }
        EXPECT_EQ(tips, std::vector<std::string>{"Place saved " + c.kind});
        std::size_t accent = 0, hover_fill = 0;
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
                if (v.pos.x < card->x0 - 1 || v.pos.x > card->x1 + 1 || v.pos.y < card->y0 - 1 ||
                    v.pos.y > card->y1 + 1)
                    continue;
                accent += v.col == chrome::straight_colour(p.accent);
                hover_fill += v.col == chrome::straight_colour(p.hover_bg);
            }
        EXPECT_GT(accent, 0u) << "no accent outline";
        EXPECT_EQ(hover_fill, 0u) << "the card is filled while hovered";
    }
}

TEST_F(CommentBarFrames, NamedColoursSetTheToolsColourAndOnlyAppliedOnesBecomeRecent) {
    app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(CommentToolKind::Square)};
    click([&] { bar(); }, "Colour");
    click([&] { bar(); }, "Red");
    EXPECT_EQ(style(CommentToolKind::Square).color, (settings::Rgb{0.89, 0.13, 0.13}));
    EXPECT_EQ(style(CommentToolKind::Highlight).color, (settings::Rgb{1, 0.94, 0})) << "other tools keep theirs";
    EXPECT_TRUE(app_.comment_bar.recent_colours.empty()) << "a named colour is not recent";

    // "Other colour…" opens the editor on the current colour; "Apply" chooses it.
    comment_style::store_colour(app_.settings.comment_styles, CommentToolKind::Square, {0.3, 0.3, 0.9});
    click([&] { bar(); }, "Colour");
    EXPECT_FALSE(find(frame([&] { bar(); }), "Recent colours"));
    click([&] { bar(); }, "Other colour…");
    click([&] { bar(); }, "Apply");
    ASSERT_EQ(app_.comment_bar.recent_colours.size(), 1u);
    EXPECT_EQ(swatches::hex_label(style(CommentToolKind::Square).color), "#4D4DE6");
    click([&] { bar(); }, "Colour");
    const WidgetTree menu = frame([&] { bar(); });
    EXPECT_TRUE(find(menu, "Recent colours"));
    EXPECT_EQ(menu.nodes.at(*find(menu, "#4D4DE6")).selected, true);
    EXPECT_EQ(menu.nodes.at(*find(menu, "Red")).selected, false);
    EXPECT_FALSE(find(menu, "Apply")) << "the editor closed when the colour was chosen";
}

// The opacity popup reads the style's own opacity, its halves going to the even percent.
TEST_F(CommentBarFrames, OpacityPopupReadsTheOpacityAsAWholePercent) {
    app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(CommentToolKind::Square)};
    for (const auto& [opacity, shown] : {std::pair{0.125, "12%"}, {0.5, "50%"}, {1.0, "100%"}}) {
        SCOPED_TRACE(shown);
        comment_style::ensure_style(app_.settings.comment_styles, CommentToolKind::Square).opacity = opacity;
        click([&] { bar(); }, "Opacity");
        EXPECT_TRUE(find(frame([&] { bar(); }), shown));
        frame([&] { bar(); });
        ImGui::ClosePopupsExceptModals();
    }
}

// "Other colour…" is a disc of the text colour at 60 % under its plus sign: the triangles
// painted in that colour inside the swatch cover the disc's area, not a thin ring's.
TEST_F(CommentBarFrames, OtherColourSwatchIsAFilledDisc) {
    std::optional<settings::Rgb> picked;
    bool editor = false;
    const auto grid = [&] {
        ImGui::Begin("swatches");
        widgets::swatch_grid(std::nullopt, picked, editor, ImGui::GetID("edited"));
        ImGui::End();
    };
    frame(grid);  // a new window lays out its items from its second frame
    const WidgetTree tree = frame(grid);
    const auto id = find(tree, "Other colour…");
    ASSERT_TRUE(id);
    const WidgetRect box = *tree.nodes.at(*id).bounds;
    ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    text.w *= 0.6f;
    const ImU32 disc = ImGui::ColorConvertFloat4ToU32(text);
    double area = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImDrawVert* v[3] = {&list.VtxBuffer[list.IdxBuffer[i]],
                                      &list.VtxBuffer[list.IdxBuffer[i + 1]],
                                      &list.VtxBuffer[list.IdxBuffer[i + 2]]};
            bool inside = true;
            for (const ImDrawVert* p : v)
                inside = inside && p->col == disc && p->pos.x >= box.x0 && p->pos.x <= box.x1 &&
                         p->pos.y >= box.y0 && p->pos.y <= box.y1;
            if (!inside) continue;
            area += std::abs((v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                             (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y)) / 2;
        }
    }
    // A disc of radius 9 covers about 250 square points; a ring one point wide about 57.
    EXPECT_GT(area, 200) << "the swatch's circle is not filled";
}

TEST_F(CommentBarFrames, EachToolShowsItsOwnButtonsAndThePinToggles) {
    struct Case {
        CommentToolKind tool;
        bool fill, thickness;
    };
    const Case cases[] = {{CommentToolKind::Eraser, false, true},
                          {CommentToolKind::Highlight, false, false},
                          {CommentToolKind::FreeText, true, true},
                          {CommentToolKind::Square, true, true}};
    for (const Case& c : cases) {
        app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(c.tool)};
        frame([&] { bar(); });  // the bar takes its new width in the next frame
        const WidgetTree tree = frame([&] { bar(); });
        SCOPED_TRACE(static_cast<int>(c.tool));
        EXPECT_TRUE(find(tree, "Keep tool selected"));
        EXPECT_TRUE(find(tree, "Colour"));
        EXPECT_TRUE(find(tree, "Opacity"));
        EXPECT_EQ(find(tree, "Fill colour").has_value() || find(tree, "Fill colour: none").has_value(),
                  c.fill);
        EXPECT_EQ(find(tree, "Line thickness").has_value(), c.thickness);
    }
    click([&] { bar(); }, "Keep tool selected");
    EXPECT_TRUE(app_.command_state.keep_tool_selected);
    EXPECT_TRUE(find(frame([&] { bar(); }), "Keep tool selected: on"));
}

TEST_F(CommentBarFrames, NoFillClearsTheFill) {
    app_.quick_tool = QuickTool{QuickTool::Kind::Comment, static_cast<std::uint8_t>(CommentToolKind::Square)};
    click([&] { bar(); }, "Fill colour: none");
    click([&] { bar(); }, "Green");
    EXPECT_EQ(style(CommentToolKind::Square).fill, (settings::Rgb{0.18, 0.62, 0.36}));
    click([&] { bar(); }, "Fill colour");
    click([&] { bar(); }, "No fill");
    EXPECT_EQ(style(CommentToolKind::Square).fill, std::nullopt);
}

TEST_F(CommentBarFrames, DatePickerStepsMonthsAndWritesThePickedDay) {
    ui::forms::ShownMonth shown{2024, 12};
    std::optional<std::string> written;
    ImVec4 rect;
    const auto picker = [&] {
        if (auto text = ui::forms::date_picker_popup("due", ImVec2(10, 10), shown,
                                                     ui::forms::CalendarDate{2024, 12, 7},
                                                     "dd/mm/yyyy", rect)) {
            written = std::move(text);
        }
    };
    const WidgetTree first = frame(picker);
    EXPECT_TRUE(find(first, "December 2024"));
    EXPECT_EQ(first.nodes.at(*find(first, "7")).selected, true);
    EXPECT_EQ(first.nodes.at(*find(first, "8")).selected, false);
    EXPECT_FALSE(written);
    frame(picker, {{WidgetAction::Click, *find(first, "›")}});
    EXPECT_EQ(shown, (ui::forms::ShownMonth{2025, 1}));
    const WidgetTree january = frame(picker);
    EXPECT_TRUE(find(january, "January 2025"));
    EXPECT_EQ(january.nodes.at(*find(january, "7")).selected, false);  // chosen is in December
    frame(picker, {{WidgetAction::Click, *find(january, "31")}});
    EXPECT_EQ(written, "31/01/2025");
    EXPECT_GT(rect.z, rect.x);
}

// The month grid alone: its header steps across a year's end and the grid follows in the same
// frame; each month gets its own length, leap years included.
TEST_F(CommentBarFrames, MonthGridStepsAcrossTheYearAndLaysOutEachMonthsDays) {
    std::uint32_t month = 3;
    std::int32_t year = 2024;
    ui::forms::DateGridValues cells;
    cells.today = ui::forms::CalendarDate{2000, 1, 1};
    const auto grid = [&] { ui::forms_ui::date_month_grid(month, year, "due", cells); };
    const WidgetTree march = frame(grid);
    EXPECT_TRUE(find(march, "March 2024"));
    const WidgetTree february = frame(grid, {{WidgetAction::Click, *find(march, "‹")}});
    EXPECT_EQ(month, 2u);
    EXPECT_TRUE(find(february, "29"));
    EXPECT_FALSE(find(february, "30")) << "the grid shows the month the click left";
    month = 1;
    frame(grid, {{WidgetAction::Click, *find(frame(grid), "‹")}});
    EXPECT_EQ(month, 12u);
    EXPECT_EQ(year, 2023);
    const struct {
        std::uint32_t month;
        std::int32_t year;
        bool has_29, has_30;
    } cases[] = {{2, 2024, true, false}, {2, 2023, false, false}, {2, 1900, false, false},
                 {2, 2000, true, false}, {4, 2024, true, true}};
    for (const auto& c : cases) {
        month = c.month;
        year = c.year;
        const WidgetTree shown = frame(grid);
        EXPECT_EQ(find(shown, "29").has_value(), c.has_29) << c.month << "/" << c.year;
        EXPECT_EQ(find(shown, "30").has_value(), c.has_30) << c.month << "/" << c.year;
        EXPECT_FALSE(find(shown, "31")) << c.month << "/" << c.year;
    }
}

}  // namespace
}  // namespace folionix::ui
