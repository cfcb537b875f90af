#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/temp_path.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/panels/panel_permissions.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/menus/tool_panel_header.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// The tools panel's organise panel, drawn by the whole window in headless frames.
class OrganizePanel : public ::testing::Test {
  protected:
    OrganizePanel() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~OrganizePanel() override { ImGui::DestroyContext(); }

    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(app_, time_, {.actions = std::move(actions)});
    }
    void hover(ImVec2 pointer) {
        tree_ = folionix::testing::app_frame(app_, time_, {.pointer = pointer});
    }
    const WidgetNode& node(std::string_view label) const {
        static const WidgetNode missing;
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label)
                return n;
        }
        ADD_FAILURE() << "no widget labelled " << label;
        return missing;
    }
    void click(std::string_view label) {
        frame({{WidgetAction::Click, node(label).id}});
        frame();
        frame();
    }

    // Opens the bytes as a document and shows its organise panel.
    void open(const cos::Bytes& bytes) {
        app_.opening.new_documents->push({"pages.pdf", bytes});
        frame();
        frame();
        ASSERT_NE(app_.current_document(), nullptr);
        app_.open_tool_panel("organize");
        frame();
        frame();
    }
    static cos::Bytes pages(int count) {
        engine::testing::FixtureSpec spec;
        spec.pages = count;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        return {built->bytes().begin(), built->bytes().end()};
    }
    DocumentTab& tab() { return canvas::tab_view_for(app_, *app_.active_tab).tab; }

    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(OrganizePanel, WithoutRightsToChangePagesOnlyThePageToolsStayUsable) {
    const std::filesystem::path plain = folionix::testing::unique_temp_path("organize-plain.pdf");
    const std::filesystem::path locked = folionix::testing::unique_temp_path("organize-locked.pdf");
    {
        const cos::Bytes bytes = pages(3);
        std::ofstream(plain, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command =
        "qpdf --encrypt '' owner-secret 256 --modify=none --assemble=n -- " + plain.string() + " " +
        locked.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const cos::Bytes bytes = folionix::testing::read_file_bytes(locked);
    std::filesystem::remove(plain);
    std::filesystem::remove(locked);
    open(bytes);
    EXPECT_FALSE(panels::panel_editable(*app_.current_document()));

    for (std::string_view label :
         {"Rotate counterclockwise", "Rotate clockwise", "Delete pages (Delete)",
          "Extract pages to a new document", "Insert", "Replace", "Split"})
        EXPECT_TRUE(node(label).disabled) << label;
    for (std::string_view label :
         {"Bates numbering", "Set page boxes", "Crop pages", "Print pages", "Page labels"})
        EXPECT_FALSE(node(label).disabled) << label;
    for (std::string_view label : {"Page transitions", "Page templates", "Page properties"})
        EXPECT_TRUE(node(label).disabled) << label;  // planned
    // The row runs its command, which answers for the document's security itself.
    click("Set page boxes");
    EXPECT_EQ(app_.status_text, "The document's security settings don't allow this change");
}

TEST_F(OrganizePanel, ATypedRangeSelectsThePagesTheButtonsThenChange) {
    open(pages(5));
    EXPECT_TRUE(panels::panel_editable(*app_.current_document()));
    tab().page_selection = {1, 2, 3};
    frame();
    EXPECT_EQ(node("Selected pages").value, "2-4");

    constexpr int enter_key = 257;
    ImGui::GetIO().KeyMap[ImGuiKey_Enter] = enter_key;
    frame({{WidgetAction::Focus, node("Selected pages").id}});
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("5, 1");  // focusing selected the whole text
    frame();
    ImGui::GetIO().KeysDown[enter_key] = true;
    frame();
    ImGui::GetIO().KeysDown[enter_key] = false;
    frame();
    EXPECT_EQ(tab().page_selection, (std::set<std::uint64_t>{0, 4}));
    EXPECT_EQ(tab().current_page, 0u);
    EXPECT_EQ(node("Selected pages").value, "1, 5");

    click("Rotate clockwise");
    const engine::OpenDocument& doc = *app_.current_document();
    EXPECT_EQ(doc.pages[0].rotation, 90);
    EXPECT_EQ(doc.pages[1].rotation, 0);
    EXPECT_EQ(doc.pages[4].rotation, 90);
    click("Delete pages (Delete)");
    EXPECT_EQ(app_.current_document()->page_count(), 3u);
}

TEST_F(OrganizePanel, AMenuRowsMarkSitsJustAfterItsLabel) {
    open(pages(2));
    const WidgetNode& insert = node("Insert");
    ASSERT_TRUE(insert.bounds.has_value());
    const WidgetRect row = *insert.bounds;
    EXPECT_DOUBLE_EQ(row.y1 - row.y0, 34);
    // The label starts 34 points into the row, after the icon, at 13.5 points.
    const ImFont* font = theme::font(theme::FontFamily::Proportional, 13.5f);
    const double label_end =
        row.x0 + 34 + (font != nullptr ? font->CalcTextSizeA(13.5f, FLT_MAX, 0, "Insert").x
                                       : ImGui::CalcTextSize("Insert").x);
    const double centre = (row.y0 + row.y1) / 2;

    // The mark is drawn with the font atlas's white pixel, right of the label's start.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x != white.x || v.uv.y != white.y) continue;
            if (v.pos.x < row.x0 + 34 || v.pos.x > row.x1 || v.pos.y < row.y0 || v.pos.y > row.y1)
                continue;
            x0 = std::min<double>(x0, v.pos.x);
            x1 = std::max<double>(x1, v.pos.x);
            y0 = std::min<double>(y0, v.pos.y);
            y1 = std::max<double>(y1, v.pos.y);
        }
    }
    // A right triangle with its corner 6 points after the label and 6 below the row's centre,
    // legs of 5 points running left and up. The fill's soft edge adds half a point along the
    // sides, and more at the two sharp corners, where it is mitred.
    EXPECT_NEAR(x1, label_end + 6, 0.75);
    EXPECT_NEAR(y1, centre + 6, 0.75);
    EXPECT_NEAR(x0, label_end + 1, 1.5);
    EXPECT_NEAR(y0, centre + 1, 1.5);
}

// The drawn vertices inside a widget's rectangle: the flat fills (the font atlas's white pixel)
// or the glyphs and icons.
std::vector<ImDrawVert> vertices_in(const WidgetRect& r, bool fills) {
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    std::vector<ImDrawVert> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            const bool fill = v.uv.x == white.x && v.uv.y == white.y;
            if (fill == fills && v.pos.x >= r.x0 - 1 && v.pos.x <= r.x1 + 1 && v.pos.y >= r.y0 - 1 &&
                v.pos.y <= r.y1 + 1)
                found.push_back(v);
        }
    }
    return found;
}

TEST_F(OrganizePanel, AToolRowAnswersThePointerByWhetherItIsPlanned) {
    open(pages(2));
    const theme::Palette palette = theme::palette();
    struct Case {
        const char* label;
        bool planned;
    };
    for (const Case c : {Case{"Split", false}, Case{"Page transitions", true}}) {
        const WidgetRect row = *node(c.label).bounds;
        ASSERT_LT(row.y1, 800) << c.label << " is on the screen";
        const ImVec2 middle((row.x0 + row.x1) / 2, (row.y0 + row.y1) / 2);
        for (int i = 0; i < 8; ++i) hover(middle);
        // The label and icon: the text colour, or the muted text colour for a planned row.
        const ImU32 ink = theme::packed(c.planned ? palette.text_muted : palette.text);
        const std::vector<ImDrawVert> glyphs = vertices_in(row, false);
        EXPECT_TRUE(std::ranges::any_of(glyphs, [&](const ImDrawVert& v) { return v.col == ink; }))
            << c.label;
        const ImU32 hover = theme::packed(frame::straight(tool_list::row_fill(palette, 1, 0)));
        std::vector<ImDrawVert> fill;
        for (const ImDrawVert& v : vertices_in(row, true))
            if ((v.col | IM_COL32_A_MASK) == (hover | IM_COL32_A_MASK)) fill.push_back(v);
        if (c.planned) {
            EXPECT_TRUE(fill.empty()) << "no hover fill on a planned row";
            EXPECT_NE(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
            EXPECT_EQ(node("Planned").label, "Planned");
            continue;
        }
        EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand) << "the pointing hand";
        ASSERT_FALSE(fill.empty()) << "the hover fill";
        // Rounded by 6: nothing of the fill reaches the row's top-left corner.
        float corner = FLT_MAX;  // nearest point of the fill to the row's corner
        for (const ImDrawVert& v : fill)
            corner = std::min(corner, static_cast<float>(std::hypot(v.pos.x - row.x0, v.pos.y - row.y0)));
        EXPECT_GT(corner, 1.5) << "square corner";
    }
}

// What the tools panel shows: the header's title, or nothing.
TEST_F(OrganizePanel, ThePanelDrawsNothingForAnOrganiseWithoutItsDocumentOrAGroupItDoesNotKnow) {
    const auto title = [this] {
        std::vector<std::string> titles;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "Label" && n.label && (*n.label == "All tools" || *n.label == "Organize pages"))
                titles.push_back(*n.label);
        return titles;
    };
    open(pages(2));
    EXPECT_EQ(title(), std::vector<std::string>{"Organize pages"});
    // A group the catalogue doesn't know: an empty panel, then the list of all tools.
    app_.open_tool_panel("no-such-tools");
    frame();
    EXPECT_EQ(title(), std::vector<std::string>{});
    EXPECT_FALSE(app_.tool_group);
    frame();
    EXPECT_EQ(title(), std::vector<std::string>{"All tools"});
    // The organise tools while the tab's document is gone: nothing, not the group's options.
    app_.open_tool_panel("organize");
    frame();
    app_.engine.close(app_.tabs[*app_.active_tab].document_id);
    frame();
    frame();
    EXPECT_EQ(title(), std::vector<std::string>{});
    EXPECT_EQ(app_.tool_group, "organize");
    EXPECT_FALSE(std::ranges::any_of(tree_.nodes, [](const auto& entry) {
        return entry.second.label == "Back to all tools";
    })) << "the organise group's options";
}

// The frame in which Close is clicked still draws the panel's body; the next shows the tools.
TEST_F(OrganizePanel, TheFrameOfAHeaderClickStillDrawsTheBody) {
    open(pages(2));
    const auto close = std::ranges::find_if(tree_.nodes, [](const auto& entry) {
        return entry.second.label == "Close panel" && entry.second.role == "Button" &&
               entry.second.bounds && entry.second.bounds->x0 < 400;
    });
    ASSERT_NE(close, tree_.nodes.end());
    frame({{WidgetAction::Click, close->second.id}});
    for (int i = 0; i < 3 && tab().organize_view; ++i) frame();
    ASSERT_FALSE(tab().organize_view) << "Close took the tab out of its grid";
    EXPECT_TRUE(std::ranges::any_of(tree_.nodes, [](const auto& entry) {
        return entry.second.label == "Selected pages";
    })) << "the body of the frame Close was clicked in";
}

// The header is its 26-point row and 2 points, the separator's line drawn at its foot (it takes
// no height of its own); the organise panel's list
// starts right below the separator, the other views keep 4 points of space there.
TEST_F(OrganizePanel, ItsHeaderLeavesOutTheSpaceBelowTheSeparator) {
    const auto below = [](auto header) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("header");
        const float top = ImGui::GetCursorPosY();
        header();
        const float height = ImGui::GetCursorPosY() - top;
        ImGui::End();
        ImGui::EndFrame();
        return height;
    };
    const float tools = below([] { panels::tool_panel_header("Organize pages", true); });
    const float organise = below([] { panels::organize_panel_header_row(); });
    EXPECT_FLOAT_EQ(organise, 26 + 2);
    EXPECT_FLOAT_EQ(tools - organise, 4);
}

}  // namespace
}  // namespace folionix::ui
