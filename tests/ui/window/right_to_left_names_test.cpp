// Hebrew names in whole frames of the window, read from the frame's vertices: the comments
// panel's author lines and the combine-files grid and table draw them with their letters from
// right to left, and list them for assistive tools as they were written.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/app_frame.hpp"
#include "support/interface_font_frames.hpp"
#include "support/temp_files.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// Alef bet gimel, a space, dalet he vav: two Hebrew words in reading order.
constexpr std::string_view kTwoWords = "\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5";
constexpr char32_t kLetters[] = {U'\u05D0', U'\u05D1', U'\u05D2', U'\u05D3', U'\u05D4', U'\u05D5'};

struct Drawn {
    char32_t c;
    ImVec2 at;
};

// Every glyph of these characters the last frame drew, in any font of the atlas: a glyph's
// first vertex carries its top-left texture coordinate, which no other glyph shares.
std::vector<Drawn> drawn_glyphs(std::u32string_view chars) {
    std::vector<Drawn> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        for (const char32_t c : chars) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            if (glyph == nullptr) continue;
            for (int l = 0; l < data->CmdListsCount; ++l)
                for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                    if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) found.push_back({c, v.pos});
        }
    }
    return found;
}

// The Hebrew letters (and full stops) of each drawn line that holds an alef, from left to
// right, one text per line. A line's glyphs start within a font size of its alef's top.
std::vector<std::u32string> lines_left_to_right() {
    std::u32string wanted(std::begin(kLetters), std::end(kLetters));
    wanted += U'.';
    const std::vector<Drawn> glyphs = drawn_glyphs(wanted);
    std::vector<std::u32string> lines;
    for (const Drawn& alef : glyphs) {
        if (alef.c != kLetters[0]) continue;
        std::vector<Drawn> line;
        for (const Drawn& g : glyphs)
            if (g.at.y > alef.at.y - 6 && g.at.y < alef.at.y + 12 &&
                std::abs(g.at.x - alef.at.x) < 120)
                line.push_back(g);
        std::ranges::sort(line, {}, [](const Drawn& g) { return g.at.x; });
        std::u32string text;
        for (const Drawn& g : line) text += g.c;
        lines.push_back(std::move(text));
    }
    return lines;
}

// A one-page PDF written into `folder` under `name`, as a file to drop; its path.
std::string write_one_page_pdf(const folionix::testing::TempFolder& folder, const std::string& name) {
    const std::string path = folder.file(name);
    const std::vector<std::uint8_t> pdf = testing::one_page_pdf();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    return path;
}

class RightToLeftNames : public folionix::testing::InterfaceFontFrames {
  protected:
    RightToLeftNames()
        : InterfaceFontFrames(ImVec2(1400, 900), folionix::testing::FontFallbacks::Installed) {}
    void SetUp() override {
        InterfaceFontFrames::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (theme::font(theme::FontFamily::Medium, 12.5f)->FindGlyphNoFallback(0x05D0) == nullptr)
            GTEST_SKIP() << "no installed face with Hebrew letters";
    }

    void frame(FrameInput input = {}) {
        tree_ = folionix::testing::app_frame(
            app_, time_, {.pointer = pointer_, .step = 0.1, .input = std::move(input)});
    }
    const WidgetNode* listed(std::string_view label, std::string_view role) const {
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == label && n.role == role) return &n;
        return nullptr;
    }
    // A driver's click on the widget, then a frame for what it opened.
    void click(std::string_view label, std::string_view role) {
        const WidgetNode* n = listed(label, role);
        ASSERT_NE(n, nullptr) << label;
        tree_ = folionix::testing::app_frame(
            app_, time_, {.actions = {{WidgetAction::Click, n->id}}, .pointer = pointer_});
        frame();
        frame();
    }
    // A few frames with the pointer over the middle of the widget.
    void hover(std::string_view label, std::string_view role) {
        const WidgetNode* n = listed(label, role);
        ASSERT_TRUE(n != nullptr && n->bounds) << label;
        pointer_ = ImVec2(static_cast<float>((n->bounds->x0 + n->bounds->x1) / 2),
                          static_cast<float>((n->bounds->y0 + n->bounds->y1) / 2));
        frame();
        frame();
    }

    App app_;
    WidgetTree tree_;
    std::optional<ImVec2> pointer_;
    double time_ = 0;
};

// The author heads the card and, sorted by author, the card's group: the name is drawn from
// right to left, its line taking its direction from its first letter, so a full stop that ends
// it stands at its left end; the group's heading is listed with the name as written.
TEST_F(RightToLeftNames, CommentsPanelDrawsAHebrewAuthorFromRightToLeft) {
    const std::string author = std::string(kTwoWords) + ".";
    app_.opening.new_documents->push({"notes.pdf", testing::one_page_pdf()});
    frame();
    frame();
    engine::NewComment note;
    note.geometry = engine::comment_tool::StickyNote{{60, 2}, 1};
    note.contents = "see here";
    note.author = author;
    ASSERT_TRUE(editing::apply_edit(app_, engine::EditOp{engine::EditOp::AddComment{note}}));
    widgets::choose_side_panel(app_, settings::SidePanel::Comments);
    const std::u32string expected = U".\u05D5\u05D4\u05D3\u05D2\u05D1\u05D0";
    struct Case {
        comments::SortKey sort;
        std::size_t lines;  // the card's header, and the group's heading when sorted by author
    };
    for (const Case c : {Case{comments::SortKey::Page, 1}, Case{comments::SortKey::Author, 2}}) {
        const std::uint64_t id = canvas::tab_view_for(app_, *app_.active_tab).tab.document_id;
        app_.side_panels.comments[id].state.sort_key = c.sort;
        frame();
        frame();
        const std::vector<std::u32string> lines = lines_left_to_right();
        ASSERT_EQ(lines.size(), c.lines) << "sorted by " << static_cast<int>(c.sort);
        for (const std::u32string& line : lines)
            EXPECT_TRUE(line == expected) << "sorted by " << static_cast<int>(c.sort)
                                          << ": the name is not drawn from right to left";
    }
    EXPECT_TRUE(listed(author, "Label")) << "the group's heading is not listed as written";
    click("Filter comments", "Button");
    EXPECT_TRUE(listed(author, "MenuItem")) << "the author filter is not listed as written";
}

// A dropped file named in Hebrew: the grid's card and the table's row draw the name's letters
// from right to left before ".pdf", and the table lists the name as written.
TEST_F(RightToLeftNames, CombineGridAndTableDrawAHebrewFileNameFromRightToLeft) {
    folionix::testing::TempFolder folder;
    const std::string name = std::string(kTwoWords) + ".pdf";
    const std::string path = write_one_page_pdf(folder, name);
    files::show_combine_workspace(app_);
    FrameInput dropped;
    dropped.dropped.push_back({path, std::nullopt});
    frame(std::move(dropped));
    const std::u32string expected = U"\u05D5\u05D4\u05D3\u05D2\u05D1\u05D0.";
    for (const bool list_view : {false, true}) {
        app_.settings.combine_list_view = list_view;
        std::vector<std::u32string> lines;
        for (int i = 0; i < 60 && lines.empty(); ++i) {
            frame();
            lines = lines_left_to_right();
        }
        frame();
        lines = lines_left_to_right();
        ASSERT_EQ(lines.size(), 1u) << (list_view ? "table" : "grid");
        EXPECT_TRUE(lines[0] == expected) << (list_view ? "table" : "grid")
                                          << ": the name is not drawn from right to left";
        if (list_view) {
            EXPECT_TRUE(listed(name, "Label")) << "the row's name is not listed as written";
        }
    }
}

// A document open under a Hebrew name: the combine toolbar's menu of open documents and the
// preview of the file it adds draw the name from right to left and list it as written.
TEST_F(RightToLeftNames, CombineMenuAndPreviewDrawAHebrewNameFromRightToLeft) {
    const std::string name = std::string(kTwoWords) + ".pdf";
    app_.opening.new_documents->push({name, testing::one_page_pdf()});
    frame();
    frame();
    files::show_combine_workspace(app_);
    app_.settings.combine_list_view = false;
    frame();
    frame();
    const std::u32string expected = U"\u05D5\u05D4\u05D3\u05D2\u05D1\u05D0.";
    struct Case {
        std::string_view where;
        std::string_view click, role;  // what opens it
        std::string_view listed_as;    // the role the name is listed with
        std::size_t drawings;
    };
    const Case cases[] = {
        {"menu of open documents", "Add open documents", "Button", "MenuItem", 2},
        {"preview", "Preview", "Button", "Label", 3},
    };
    for (const Case& c : cases) {
        if (c.where == "preview") {
            // The menu's entry adds the document; its card offers the preview under the pointer.
            click(name, "MenuItem");
            for (int i = 0; i < 60 && listed(name, "ListItem") == nullptr; ++i) frame();
            // A press away from the menu closes it.
            tree_ = folionix::testing::app_frame(
                app_, time_, {.pointer = ImVec2(1390, 890), .buttons = {true, false, false}});
            frame();
            hover(name, "ListItem");
        }
        click(c.click, c.role);
        // Every drawing of the name: the document's tab, and the menu's entry or the preview's
        // heading besides the file's card.
        const std::vector<std::u32string> lines = lines_left_to_right();
        EXPECT_EQ(lines.size(), c.drawings) << c.where;
        for (const std::u32string& line : lines)
            EXPECT_TRUE(line == expected) << c.where << ": the name is not drawn from right to left";
        EXPECT_NE(listed(name, c.listed_as), nullptr) << c.where << ": not listed as written";
    }
}

// The card's "Remove {name}" button names a Hebrew file: its tip draws the name from right to
// left, as the card's own line does, and the button is listed with the name as written.
TEST_F(RightToLeftNames, CombineCardRemoveTipDrawsAHebrewFileNameFromRightToLeft) {
    folionix::testing::TempFolder folder;
    const std::string name = std::string(kTwoWords) + ".pdf";
    const std::string path = write_one_page_pdf(folder, name);
    files::show_combine_workspace(app_);
    app_.settings.combine_list_view = false;
    FrameInput dropped;
    dropped.dropped.push_back({path, std::nullopt});
    frame(std::move(dropped));
    for (int i = 0; i < 60 && listed(name, "ListItem") == nullptr; ++i) frame();
    hover(name, "ListItem");
    const std::string remove = "Remove " + name;
    ASSERT_NE(listed(remove, "Button"), nullptr) << "the button is not listed as written";
    hover(remove, "Button");
    for (int i = 0; i < 10; ++i) frame();
    const std::u32string expected = U"\u05D5\u05D4\u05D3\u05D2\u05D1\u05D0.";
    const std::vector<std::u32string> lines = lines_left_to_right();
    EXPECT_EQ(lines.size(), 2u) << "the card's name and the button's tip";
    for (const std::u32string& line : lines)
        EXPECT_TRUE(line == expected) << "the name is not drawn from right to left";
}

}  // namespace
}  // namespace folionix::ui
