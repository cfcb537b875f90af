#include <algorithm>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <GLFW/glfw3.h>

#include "annot/comment_list.hpp"
#include "annot/links/list_links.hpp"
#include "fmt/format.h"
#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/document_frames.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/overlays/page_overlays.hpp"

namespace folionix::ui {
namespace {

// A corpus page in the page view, with a selected line of text the test lays on it and the
// widgets of each frame, so that the overlays' buttons can be clicked as automation does.
class PageOverlays : public folionix::testing::DocumentFrames {
protected:
    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(app, time_, {.actions = std::move(actions)});
    }

    static const WidgetNode* button(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && node.role == "Button") return &node;
        }
        return nullptr;
    }
    WidgetTree click(const WidgetTree& tree, std::string_view label) {
        const WidgetNode* node = button(tree, label);
        EXPECT_TRUE(node) << label;
        return frame({{WidgetAction::Click, node ? node->id : 0}});
    }
    std::vector<annot::Comment> comments() { return annot::list_comments(*doc().document); }
};

// One page whose only link, at [10 260 90 290] near its top, carries `action`; the layer
// "Notes" (object 5) is shown at the start.
std::vector<std::uint8_t> one_link_pdf(std::string_view action) {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /Order [5 0 R] >> "
        ">> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
        fmt::format("<< /Type /Annot /Subtype /Link /Rect [10 260 90 290] /A {} >>", action),
        "<< /Type /OCG /Name (Notes) >>"};
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = pdf.size();
    pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t at : offsets) pdf += fmt::format("{:010} 00000 n \n", at);
    pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return {pdf.begin(), pdf.end()};
}

// The link hides the layer "Notes".
std::vector<std::uint8_t> layer_link_pdf() {
    return one_link_pdf("<< /S /SetOCGState /State [/OFF 5 0 R] >>");
}

TEST_F(PageOverlays, HighlightFromTheSelectionRowAddsOneHighlight) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    select_word();
    const WidgetTree row = frame();
    for (const std::string_view label :
         {"Add comment", "Highlight", "Underline", "Strikethrough", "Replace text", "Copy"}) {
        const WidgetNode* node = button(row, label);
        ASSERT_TRUE(node) << label;
        EXPECT_FALSE(node->disabled) << label;
    }
    click(row, "Highlight");
    frame();
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().subtype, "Highlight");
    EXPECT_EQ(after.back().author, "Tester");
    EXPECT_FALSE(view().tab.text_selection);
    // The selection's row is gone (the tool strip keeps a Highlight button of its own).
    EXPECT_FALSE(button(frame(), "Replace text"));
}

// Choosing a text-markup tool while text is selected marks that text at once and keeps the tool;
// other tools leave the selection as it is.
TEST_F(PageOverlays, MarkupToolChosenWithSelectedTextMarksIt) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const struct {
        std::string_view command;
        std::string_view subtype;  // empty: nothing is marked
    } cases[] = {{"comment.highlight", "Highlight"}, {"comment.underline", "Underline"},
                 {"comment.strikeout", "StrikeOut"}, {"comment.squiggly", "Squiggly"},
                 {"comment.caret", ""}};
    for (const auto& c : cases) {
        const std::size_t before = comments().size();
        select_word();
        frame();
        commands::invoke(app, c.command);
        frame();
        frame();
        const auto after = comments();
        EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Comment) << c.command;
        if (c.subtype.empty()) {
            EXPECT_EQ(after.size(), before) << c.command;
            EXPECT_TRUE(view().tab.text_selection) << c.command;
            continue;
        }
        ASSERT_EQ(after.size(), before + 1) << c.command;
        EXPECT_EQ(after.back().subtype, c.subtype);
        EXPECT_EQ(after.back().author, "Tester");
        EXPECT_FALSE(view().tab.text_selection) << c.command;
        app.quick_tool = settings::QuickTool{};
    }
}

// The redact tool chosen with text selected marks it for redaction and stays in hand.
TEST_F(PageOverlays, RedactToolChosenWithSelectedTextMarksIt) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    select_word();
    frame();
    commands::invoke(app, "redact.mark");
    frame();
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().subtype, "Redact");
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Redact);
    EXPECT_FALSE(view().tab.text_selection);
    // Without a selection only the tool is chosen.
    commands::invoke(app, "redact.mark");
    frame();
    EXPECT_EQ(comments().size(), before + 1);
}

TEST_F(PageOverlays, CopyKeepsTheSelectionAndHidesTheRow) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    select_word();
    click(frame(), "Copy");
    EXPECT_EQ(std::string(ImGui::GetClipboardText() ? ImGui::GetClipboardText() : ""), "abc");
    EXPECT_TRUE(view().tab.text_selection);
    EXPECT_FALSE(button(frame(), "Copy"));
    // A new selection brings the row back; the Hand tool never shows it.
    view().tab.text_selection->active = 1;
    EXPECT_TRUE(button(frame(), "Copy"));
    app.tool = 1;
    EXPECT_FALSE(button(frame(), "Copy"));
}

// The copy asked for from the row runs before the tool palette is drawn in that frame.
TEST_F(PageOverlays, CopyFromTheRowRunsBeforeThePaletteIsDrawn) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    app.mode = settings::WorkspaceMode::Edit;  // the reading workspace hides the palette
    select_word();
    const WidgetTree row = frame();
    std::optional<bool> palette_drawn_first;
    const auto run = app.run_command;
    app.run_command = [&](App& a, std::string_view id) {
        if (id == "edit.copy") {
            const ImGuiWindow* palette = ImGui::FindWindowByName("##tool-palette");
            palette_drawn_first =
                palette != nullptr && palette->LastFrameActive == ImGui::GetFrameCount();
        }
        run(a, id);
    };
    click(row, "Copy");
    ASSERT_TRUE(palette_drawn_first);
    EXPECT_FALSE(*palette_drawn_first);
}

TEST_F(PageOverlays, AddCommentOpensTheComposerWhosePostAddsANote) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    select_word();
    WidgetTree tree = click(frame(), "Add comment");
    tree = frame();
    ASSERT_TRUE(view().tab.tools.comments.composer);
    const WidgetNode* post = button(tree, "Post");
    const WidgetNode* cancel = button(tree, "Cancel");
    ASSERT_TRUE(post && cancel && post->bounds && cancel->bounds);
    EXPECT_TRUE(post->disabled);  // nothing typed yet
    // Two pills, Post (the accent one) ending the row.
    EXPECT_NEAR(post->bounds->y1 - post->bounds->y0, widgets::pill_height, 0.5);
    EXPECT_NEAR(cancel->bounds->y1 - cancel->bounds->y0, widgets::pill_height, 0.5);
    EXPECT_GT(post->bounds->x0, cancel->bounds->x1);
    // Typed into the focused field, trailing spaces included.
    ImGui::GetIO().AddInputCharactersUTF8("Check this  ");
    frame();
    EXPECT_EQ(view().tab.tools.comments.composer->text, "Check this  ");
    tree = click(frame(), "Post");
    frame();
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().subtype, "Text");
    EXPECT_EQ(after.back().contents, "Check this");
    EXPECT_FALSE(view().tab.tools.comments.composer);
}

// A sticky note placed with the note tool and posted from its composer puts the tool away, as
// a comment of the composer does, unless the user keeps the tool.
TEST_F(PageOverlays, ANotePostedFromTheComposerPutsTheToolAwayUnlessItIsKept) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "tool kept" : "tool not kept");
        app.command_state.keep_tool_selected = keep;
        run_window_command(app, "comment.note");
        frame();
        ASSERT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Comment);
        const canvas::ScreenRect shown = view().tab.view_rect;
        const ImVec2 at((shown.min.x + shown.max.x) / 2, shown.min.y + (keep ? 300 : 200));
        folionix::testing::app_frame(app, time_, {.pointer = at});
        folionix::testing::app_frame(app, time_, {.pointer = at, .buttons = {true}});
        folionix::testing::app_frame(app, time_, {.pointer = at});
        frame();
        ASSERT_TRUE(view().tab.tools.comments.composer);
        ASSERT_EQ(view().tab.tools.comments.composer->kind, canvas::CommentComposer::Note);
        ImGui::GetIO().AddInputCharactersUTF8("Look here");
        frame();
        const std::size_t before = comments().size();
        // The composer's Post, beside the note (the comments panel has a Post of its own).
        const WidgetTree tree = frame();
        std::uint64_t post = 0;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == "Post" && node.bounds && node.bounds->x0 > at.x) post = node.id;
        }
        ASSERT_NE(post, 0u);
        frame({{WidgetAction::Click, post}});
        frame();
        ASSERT_EQ(comments().size(), before + 1);
        EXPECT_EQ(app.quick_tool.kind == settings::QuickTool::Kind::Comment, keep);
        EXPECT_FALSE(view().tab.revert_tool_after_comment);
        app.quick_tool = settings::QuickTool{};
    }
}

// Ctrl+Enter posts and is taken out of the frame's keys, so nothing drawn after the composer
// acts on it as well; Shift+Enter stays the field's (a new line) and posts nothing.
TEST_F(PageOverlays, CtrlEnterPostsTheCommentAndIsTakenFromTheFrame) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    select_word();
    click(frame(), "Add comment");
    frame();
    ASSERT_TRUE(view().tab.tools.comments.composer);
    ImGui::GetIO().AddInputCharactersUTF8("Check this");
    frame();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    // One press of Enter with `mods`, as the toolkit and the window's own input both see it:
    // whether the frame took it.
    const auto press_enter = [&](std::uint8_t mods) {
        io.KeysDown[GLFW_KEY_ENTER] = true;
        io.KeyCtrl = (mods & ModCtrl) != 0;
        io.KeyShift = (mods & ModShift) != 0;
        FrameInput left;
        folionix::testing::app_frame(app, time_, {.keys = {{GLFW_KEY_ENTER, mods}}, .left = &left});
        io.KeysDown[GLFW_KEY_ENTER] = false;
        io.KeyCtrl = io.KeyShift = false;
        frame();
        return !left.keys.empty() && left.keys.front().consumed;
    };
    EXPECT_FALSE(press_enter(ModShift));
    ASSERT_TRUE(view().tab.tools.comments.composer);
    EXPECT_EQ(view().tab.tools.comments.composer->text, "Check this\n");
    EXPECT_TRUE(press_enter(ModCtrl));
    frame();
    EXPECT_FALSE(view().tab.tools.comments.composer);
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().contents, "Check this");
}

TEST_F(PageOverlays, WebLinksAskFirstAndUnsafeOnesAreRefused) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    DocumentTab& tab = view().tab;
    canvas::follow_link(app, tab, {annot::UriTarget{"javascript:alert(1)"}});
    EXPECT_FALSE(app.prompts.link_prompt);
    ASSERT_TRUE(app.status_text);
    EXPECT_NE(app.status_text->find("A link in this document tried to open an address Quib Pro"),
              std::string::npos);
    canvas::follow_link(app, tab, {annot::UriTarget{"https://example.org/a"}});
    ASSERT_TRUE(app.prompts.link_prompt);
    EXPECT_EQ(app.prompts.link_prompt->address, "https://example.org/a");
    // One prompt at a time: a second address is dropped.
    canvas::follow_link(app, tab, {annot::UriTarget{"mailto:x@example.org"}});
    EXPECT_EQ(app.prompts.link_prompt->address, "https://example.org/a");
}

// A link's destination brings its view along: the links of this file point at a place near
// the top of their page (XYZ with a left and a top), not merely at the page.
TEST_F(PageOverlays, PageLinksGoToTheViewTheirDestinationNames) {
    FOLIONIX_REQUIRE_CORPUS();
    open("annots/link-annots.pdf");
    const std::vector<annot::LinkInfo> links = annot::list_links(*doc().document);
    ASSERT_FALSE(links.empty());
    const auto* target = std::get_if<annot::PageTarget>(&links[0].target);
    ASSERT_TRUE(target);
    DocumentTab& tab = view().tab;
    const float zoom = tab.zoom;
    canvas::follow_link(app, tab, {links[0].target});
    EXPECT_EQ(tab.current_page, target->index);
    ASSERT_TRUE(tab.pending_destination);
    ASSERT_TRUE(tab.pending_destination->x && tab.pending_destination->y);
    const engine::PageInfo& page = doc().pages[target->index];
    EXPECT_NEAR(*tab.pending_destination->y, (page.y1 - 773.189f) / (page.y1 - page.y0), 1e-4);
    EXPECT_NEAR(*tab.pending_destination->x, (56.7f - page.x0) / (page.x1 - page.x0), 1e-4);
    EXPECT_EQ(tab.zoom, zoom);  // a zoom of 0 keeps the zoom
}

// A link that sets layer states changes what the page shows, as a button with that action
// does, instead of being reported as an action the program does not carry out.
TEST_F(PageOverlays, LayerLinksShowAndHideTheirLayers) {
    open_document("layers.pdf", layer_link_pdf());
    ASSERT_EQ(doc().layer_set.layers.size(), 1u);
    ASSERT_TRUE(doc().layer_set.layers[0].visible);
    const std::vector<annot::LinkInfo> links = annot::list_links(*doc().document);
    ASSERT_EQ(links.size(), 1u);
    canvas::follow_link(app, view().tab, {links[0].target});
    EXPECT_FALSE(doc().layer_set.layers[0].visible);
    EXPECT_FALSE(app.status_text) << *app.status_text;
}

// A link into another file is followed at the end of the page view's frame, before what the
// window does after the views: a tab closed from its bar in that frame (closed once the frame
// is done) still reports why the link could not be followed.
TEST_F(PageOverlays, ALinkedPdfIsFollowedAtTheEndOfThePageViewsFrame) {
    open_document("linking.pdf", one_link_pdf("<< /S /GoToR /F (other.pdf) /D [0 /Fit] >>"));
    const auto placement = canvas::drawn_placement(view().tab, doc(), 0);
    ASSERT_TRUE(placement);
    const canvas::DocumentPages pages{doc().pages};
    const canvas::ScreenPoint link =
        canvas::DrawnPage{0, *placement, pages}.page_to_screen({50, 275});
    const ImVec2 at(link.x, link.y);
    folionix::testing::app_frame(app, time_, {.pointer = at});
    folionix::testing::app_frame(app, time_, {.pointer = at, .buttons = {true}});
    // The bar's Close in the frame of the release, as the snapshot bar asks for it.
    view().tab.close_requested = true;
    folionix::testing::app_frame(app, time_, {.pointer = at});
    EXPECT_TRUE(app.tabs.empty());
    const auto followed = std::ranges::find_if(app.status_history, [](const auto& entry) {
        return entry.text ==
               "Couldn't follow linked PDF: a relative link needs a source document path";
    });
    EXPECT_NE(followed, app.status_history.end());
}

// Ctrl+A in the page view selects the whole text of the page being read, which the
// selection's actions row then offers to copy or mark.
TEST_F(PageOverlays, CtrlASelectsTheTextOfThePageBeingRead) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    select_word();
    view().tab.text_selection.reset();
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[GLFW_KEY_A] = true;
    io.KeyCtrl = true;
    folionix::testing::app_frame(app, time_, {.keys = {{GLFW_KEY_A, ModCtrl}}});
    io.KeysDown[GLFW_KEY_A] = false;
    io.KeyCtrl = false;
    const DocumentTab& tab = view().tab;
    ASSERT_TRUE(tab.text_selection);
    ASSERT_TRUE(tab.page_texts.contains(0));
    EXPECT_EQ(*tab.text_selection,
              (TextSelection{TextSelection::Kind::Range, 0, tab.page_texts.at(0)->chars.size() - 1,
                             {}, 0}));
}

// In the page grid the key selects every page and anchors Shift-clicks at the page being read,
// which stays the current one.
TEST_F(PageOverlays, CtrlAInTheGridTakesEveryPageAndKeepsThePageBeingRead) {
    const cos::SharedBuffer file = engine::testing::build_fixture({.pages = 4});
    const cos::ByteView bytes = file->bytes();
    open_document("grid.pdf", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    view().tab.go_to_page(2);
    folionix::testing::app_frame(app, time_);
    ASSERT_TRUE(commands::execute(app, "page.organize"));
    folionix::testing::app_frame(app, time_);
    ASSERT_TRUE(view().tab.organize_view);
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[GLFW_KEY_A] = true;
    io.KeyCtrl = true;
    folionix::testing::app_frame(app, time_, {.keys = {{GLFW_KEY_A, ModCtrl}}});
    io.KeysDown[GLFW_KEY_A] = false;
    io.KeyCtrl = false;
    folionix::testing::app_frame(app, time_);
    EXPECT_EQ(view().tab.page_selection, (std::set<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(view().tab.selection_anchor, 2u);
    EXPECT_EQ(view().tab.current_page, 2u);
    EXPECT_EQ(app.tabs[0].current_page, 2u);
}

}  // namespace
}  // namespace folionix::ui
