#include <gtest/gtest.h>
#include <imgui.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "render/page_text.hpp"
#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "support/pdf_text.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/window/app.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/menus/canvas_context_menu.hpp"
#include "ui/window/page_view/canvas_editing.hpp"

namespace folionix::ui {
namespace {

// A page with two web links, one above the other, in the page view with the link tool.
class LinkMenu : public folionix::testing::DocumentFrames {
protected:
    void open_links() {
        const std::string link = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [";
        const std::string file = folionix::testing::pdf_of({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>",
            link + "100 600 300 650] /A << /S /URI /URI (https://example.com/a) >> >>",
            link + "100 500 300 550] /A << /S /URI /URI (https://example.com/b) >> >>",
        });
        open_document("links.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
        app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Link};
        frame();
    }
    WidgetTree frame(folionix::testing::FrameOptions options = {}) {
        return folionix::testing::app_frame(app, time_, std::move(options));
    }
    ImVec2 on_screen(double x, double y) {
        const auto placement = canvas::drawn_placement(view().tab, doc(), 0);
        EXPECT_TRUE(placement);
        const canvas::DocumentPages pages{doc().pages};
        const canvas::DrawnPage drawn{0, *placement, pages};
        const canvas::ScreenPoint at = drawn.page_to_screen({x, y});
        return {static_cast<float>(at.x), static_cast<float>(at.y)};
    }
    // A secondary click at a page point: the frame with the button down, then the one after.
    WidgetTree right_click(double x, double y) {
        const ImVec2 at = on_screen(x, y);
        frame({.pointer = at});
        frame({.pointer = at, .buttons = {false, true, false}});
        return frame({.pointer = at});
    }
    static const WidgetNode* item(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == "MenuItem") return &node;
        return nullptr;
    }
    // The bottom edges of the page's links, top to bottom as listed.
    std::vector<double> link_bottoms() {
        std::vector<double> out;
        for (const annot::LinkInfo& l : links_on_page(doc(), 0)) out.push_back(l.rect[1]);
        return out;
    }
};

// "Delete" removes the link clicked and forgets it as the tool's selection: the link below it
// takes its number, and a selection kept would hand that one to the Delete key.
TEST_F(LinkMenu, DeleteForgetsTheLinkSoTheDeleteKeyCantTakeTheNextOne) {
    open_links();
    const WidgetTree menu = right_click(200, 625);
    const WidgetNode* del = item(menu, "Delete");
    ASSERT_NE(del, nullptr);
    EXPECT_TRUE(view().tab.tools.links.selected);
    frame({.actions = {{WidgetAction::Click, del->id}}});
    frame();
    EXPECT_EQ(link_bottoms(), (std::vector<double>{500}));
    EXPECT_FALSE(view().tab.tools.links.selected);
    EXPECT_FALSE(view().tab.tools.links.context_link);
}

// A rectangle comment drawn in the "Blue" swatch's colour, opened in the page view.
class CommentColourMenu : public LinkMenu {
protected:
    void open_square() {
        const std::string file = square_pdf();
        open_document("square.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
        frame();
    }
    static std::string square_pdf() {
        return folionix::testing::pdf_of({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Square /Rect [100 600 300 650] /C [0 0.47 0.84] "
            "/NM (sq1) /T (Ann) >>",
        });
    }
    static const WidgetNode* labelled(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label) return &node;
        return nullptr;
    }
    static ImVec2 centre(const WidgetNode& node) {
        return {static_cast<float>((node.bounds->x0 + node.bounds->x1) / 2),
                static_cast<float>((node.bounds->y0 + node.bounds->y1) / 2)};
    }
};

// What the window shows of a comment menu's effect: the page's comments (replies included), an
// open dialog and the Comments panel.
struct Effects {
    std::size_t comments = 0;
    bool dialog = false;
    bool comments_panel = false;
    bool operator==(const Effects&) const = default;
};

Effects effects_of(App& app) {
    const engine::OpenDocument* doc = app.engine.find(app.tabs[0].document_id);
    return {annot::list_comments(*doc->document).size(), app.dialog.is_open(),
            app.settings.docking_right == settings::SidePanel::Comments};
}

// The effects as the context menu's body left them, before the rest of the frame.
std::optional<Effects>& effects_after_menu() {
    static std::optional<Effects> seen;
    return seen;
}

// The first comment's colour as the menu's body left it.
std::optional<std::array<float, 3>>& colour_after_menu() {
    static std::optional<std::array<float, 3>> seen;
    return seen;
}

void watched_context_menu(App& app, std::size_t tab_index, DocumentTab& tab) {
    menus::canvas_context_menu(app, tab_index, tab);
    effects_after_menu() = effects_of(app);
    const engine::OpenDocument* doc = app.engine.find(app.tabs[0].document_id);
    const std::vector<annot::Comment> comments = annot::list_comments(*doc->document);
    colour_after_menu() = comments.empty() ? std::nullopt : comments[0].colour;
}

// The "Colour" submenu of a comment opens on the comment's own colour (its swatch marked) and a
// swatch chosen there recolours the comment; it once started every comment from one fixed yellow.
TEST_F(CommentColourMenu, StartsFromTheCommentsColourAndAppliesTheSwatchChosen) {
    app.view_menus.context_menu = watched_context_menu;
    open_square();
    const ImVec2 at = on_screen(200, 625);
    frame({.pointer = at});
    frame({.pointer = at, .buttons = {false, true, false}});
    const WidgetTree menu = frame({.pointer = at});
    const WidgetNode* colour = labelled(menu, "Colour");
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(colour->bounds);
    const ImVec2 over = centre(*colour);
    frame({.pointer = over});
    frame({.pointer = over});
    const WidgetTree open = frame({.pointer = over});
    const WidgetNode* blue = labelled(open, "Blue");
    const WidgetNode* red = labelled(open, "Red");
    ASSERT_NE(blue, nullptr) << "the submenu shows the swatches";
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(blue->selected.value_or(false));
    EXPECT_FALSE(red->selected.value_or(false));
    frame({.actions = {{WidgetAction::Click, red->id}}, .pointer = over});
    // The swatch queues the change; the page view makes it after the frame.
    ASSERT_TRUE(colour_after_menu());
    EXPECT_NEAR((*colour_after_menu())[1], 0.47, 0.01);
    frame();
    const std::vector<annot::Comment> comments = annot::list_comments(*doc().document);
    ASSERT_EQ(comments.size(), 1u);
    ASSERT_TRUE(comments[0].colour);
    EXPECT_NEAR((*comments[0].colour)[0], 0.89, 0.01);
    EXPECT_NEAR((*comments[0].colour)[1], 0.13, 0.01);
    EXPECT_NEAR((*comments[0].colour)[2], 0.13, 0.01);
}

struct RowCase {
    std::string_view row;
    Effects after;
    double x = 200, y = 625;  // the secondary click, on the comment unless moved off it
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.row; }

class CommentMenuRows : public CommentColourMenu, public ::testing::WithParamInterface<RowCase> {};

// The menu is drawn before the pages: its rows only ask, and the page view acts after the
// frame, so nothing changes the document or the window under the canvas still being drawn.
TEST_P(CommentMenuRows, ActAfterTheFrameNotInsideTheMenu) {
    app.settings.docking_right.reset();
    app.view_menus.context_menu = watched_context_menu;
    open_square();
    const WidgetTree menu = right_click(GetParam().x, GetParam().y);
    const WidgetNode* row = item(menu, GetParam().row);
    ASSERT_NE(row, nullptr);
    const Effects before = effects_of(app);
    effects_after_menu().reset();
    frame({.actions = {{WidgetAction::Click, row->id}}});
    ASSERT_TRUE(effects_after_menu());
    EXPECT_EQ(*effects_after_menu(), before);
    EXPECT_EQ(effects_of(app), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommentMenuRows,
                         ::testing::Values(RowCase{"Delete", {0, false, false}},
                                           // the marking reply
                                           RowCase{"Mark with checkmark", {2, false, false}},
                                           RowCase{"Properties…", {1, true, false}},
                                           RowCase{"Reply", {1, false, true}},
                                           // the page menu, off the comment
                                           RowCase{"Comments panel", {1, false, true}, 450, 720}));

// A text field in form preparation: the field menu's dialogs open after the frame too.
class FieldMenuRows : public CommentMenuRows {
protected:
    void open_field() {
        const std::string file = folionix::testing::pdf_of({
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 600 300 650] "
            "/P 3 0 R >>",
        });
        open_document("field.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
        canvas::begin_form_preparation(app);
        frame();
    }
};

TEST_P(FieldMenuRows, OpenTheirDialogAfterTheFrame) {
    app.view_menus.context_menu = watched_context_menu;
    open_field();
    const WidgetTree menu = right_click(GetParam().x, GetParam().y);
    const WidgetNode* row = item(menu, GetParam().row);
    ASSERT_NE(row, nullptr);
    effects_after_menu().reset();
    frame({.actions = {{WidgetAction::Click, row->id}}});
    ASSERT_TRUE(effects_after_menu());
    EXPECT_FALSE(effects_after_menu()->dialog);
    EXPECT_TRUE(app.dialog.is_open());
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldMenuRows,
                         ::testing::Values(RowCase{"Properties…", {}}, RowCase{"Duplicate…", {}}));

// What the link menu's body left in the tab: an edit in the slot, a properties request.
struct LinkMenuLeft {
    bool edit = false;
    bool properties = false;
    bool dialog = false;
};

LinkMenuLeft& link_menu_left() {
    static LinkMenuLeft left;
    return left;
}

// The link menu's rows only ask, as the other menus' do: "Properties…" leaves the link gesture's
// request and "Delete" its edit in the tab's slot, and the window acts after the frame.
TEST_F(LinkMenu, ItsRowsAskAndTheWindowActsAfterTheFrame) {
    app.view_menus.context_menu = [](App& a, std::size_t index, DocumentTab& tab) {
        menus::canvas_context_menu(a, index, tab);
        link_menu_left() = {tab.pending_operation.has_value(),
                            tab.tools.links.properties_request.has_value(), a.dialog.is_open()};
    };
    open_links();
    // Each menu's tree is kept while the item found in it is used.
    const WidgetTree first_menu = right_click(200, 625);
    const WidgetNode* properties = item(first_menu, "Properties…");
    ASSERT_NE(properties, nullptr);
    frame({.actions = {{WidgetAction::Click, properties->id}}});
    EXPECT_TRUE(link_menu_left().properties);
    EXPECT_FALSE(link_menu_left().dialog);
    EXPECT_TRUE(app.dialog.is_open());
    app.dialog.close();
    frame();
    const WidgetTree second_menu = right_click(200, 625);
    const WidgetNode* del = item(second_menu, "Delete");
    ASSERT_NE(del, nullptr);
    frame({.actions = {{WidgetAction::Click, del->id}}});
    EXPECT_TRUE(link_menu_left().edit);
    frame();
    EXPECT_EQ(link_bottoms(), (std::vector<double>{500}));
}

// "Reply" shows the Comments panel with the keyboard in the clicked comment's reply box; it
// once opened a composer on the page instead, away from the comment's thread.
TEST_F(CommentColourMenu, ReplyPutsTheKeyboardInTheCommentsReplyBox) {
    app.settings.docking_right.reset();
    open_square();
    const WidgetTree menu = right_click(200, 625);
    const WidgetNode* reply = item(menu, "Reply");
    ASSERT_NE(reply, nullptr);
    frame({.actions = {{WidgetAction::Click, reply->id}}});
    frame();
    const WidgetTree shown = frame();
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Comments);
    EXPECT_FALSE(view().tab.tools.comments.composer);
    EXPECT_FALSE(view().tab.reply_request);
    ASSERT_TRUE(shown.focus);
    const WidgetNode& focused = shown.nodes.at(*shown.focus);
    EXPECT_EQ(focused.label, "Add a reply");
    EXPECT_EQ(focused.role, "TextInput");
}

// The menu is chosen every frame from the document as it is: a comment gone while its menu is
// open leaves only the note and panel rows; it once kept offering "Delete" for it.
TEST_F(CommentColourMenu, ACommentGoneWhileItsMenuIsOpenLeavesTheReducedMenu) {
    open_square();
    ASSERT_NE(item(right_click(200, 625), "Delete"), nullptr);
    const engine::EditOp gone{engine::EditOp::DeleteComment{engine::CommentRef{0, 0}}};
    ASSERT_TRUE(app.engine.apply_change(app.tabs[0].document_id, gone));
    const WidgetTree menu = frame({.pointer = on_screen(200, 625)});
    std::vector<std::string> rows;
    for (const auto& [id, node] : menu.nodes)
        if (node.role == "MenuItem" && node.label) rows.push_back(*node.label);
    std::ranges::sort(rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"Add a sticky note here", "Comments panel"}));
}

// "Set status" lists None, Accepted, Cancelled, Completed, Rejected: each row records its own
// state although the list is not in code order.
TEST_F(CommentColourMenu, EachStatusRowRecordsItsState) {
    open_square();
    for (const std::string_view state : {"Rejected", "Cancelled", "Completed"}) {
        const WidgetTree menu = right_click(200, 625);
        const WidgetNode* status = labelled(menu, "Set status");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(status->bounds);
        const ImVec2 over = centre(*status);
        frame({.pointer = over});
        frame({.pointer = over});
        const WidgetTree open = frame({.pointer = over});
        const WidgetNode* row = item(open, state);
        ASSERT_NE(row, nullptr) << state;
        frame({.actions = {{WidgetAction::Click, row->id}}, .pointer = over});
        frame();
        const std::vector<annot::Comment> comments = annot::list_comments(*doc().document);
        ASSERT_FALSE(comments.empty());
        EXPECT_EQ(comments.back().state, std::optional<std::string>(state)) << state;
        // The status reply lies over the comment: taken back, the next click finds the comment.
        app.run_command(app, "edit.undo");
        frame();
    }
}

// A file-attachment comment holding a one-page PDF: "Open in a new tab" asks, and the page view
// opens the file after the frame; the row once opened it inside the menu, under the canvas.
TEST_F(CommentColourMenu, OpenAttachmentActsAfterTheFrame) {
    const std::string inner = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
    });
    const std::string file = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /FileAttachment /Rect [100 600 300 650] /FS 5 0 R /NM (fa1) >>",
        "<< /Type /Filespec /F (Inner.PDF) /UF (Inner.PDF) /EF << /F 6 0 R >> >>",
        fmt::format("<< /Type /EmbeddedFile /Length {} >>\nstream\n{}\nendstream", inner.size(),
                    inner),
    });
    open_document("attached.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
    static std::size_t tabs_after_menu = 0;
    app.view_menus.context_menu = [](App& a, std::size_t index, DocumentTab& tab) {
        menus::canvas_context_menu(a, index, tab);
        tabs_after_menu = a.tabs.size();
    };
    const WidgetTree menu = right_click(200, 625);
    ASSERT_NE(item(menu, "Save attachment…"), nullptr);
    const WidgetNode* open = item(menu, "Open in a new tab");
    ASSERT_NE(open, nullptr) << "an upper-case extension still opens as a PDF";
    frame({.actions = {{WidgetAction::Click, open->id}}});
    EXPECT_EQ(tabs_after_menu, 1u) << "nothing opens while the menu is drawn";
    EXPECT_FALSE(view().tab.attachment_request) << "the page view carried the request out";
    for (int i = 0; i < 3 && app.tabs.size() < 2; ++i) frame();
    EXPECT_EQ(app.tabs.size(), 2u);
}

// The side-by-side comparison of the tab's document with `other`, its active tab the new file
// on the right; the left half shows the first tab's document.
void compare_with(App& app, const std::string& other, const std::function<void()>& frame) {
    app.opening.new_documents->push({"new.pdf", std::vector<std::uint8_t>(other.begin(), other.end())});
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(app.tabs.size(), 2u);
    compare::start_comparison(app.compare, app.tabs[0].document_id, app.tabs[1].document_id, 1400);
    app.active_tab = 1;
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(compare::side_by_side_tabs(app, app.compare));
}

// In the side-by-side comparison both halves have their menu: "Delete" chosen on the old file's
// half removes that file's comment; it once went to the active tab, the new file.
TEST_F(CommentColourMenu, AnEditChosenInTheOtherHalfGoesToItsDocument) {
    open_square();
    ASSERT_NO_FATAL_FAILURE(compare_with(app, square_pdf(), [this] { frame(); }));
    const WidgetTree menu = right_click(200, 625);  // on the left half: the old file
    const WidgetNode* del = item(menu, "Delete");
    ASSERT_NE(del, nullptr);
    frame({.actions = {{WidgetAction::Click, del->id}}});
    frame();
    const auto count = [&](std::size_t tab) {
        return annot::list_comments(*app.engine.find(app.tabs[tab].document_id)->document).size();
    };
    EXPECT_EQ(count(0), 0u);
    EXPECT_EQ(count(1), 1u);
}

// On the old file's half, "Make Current Properties Default" takes the look of that file's
// comment, and "Properties…" opens on it and its OK edits that file; both once went to the
// active tab, the new file, whose square at the same place is red.
TEST_F(CommentColourMenu, PropertiesAndDefaultChosenInTheOtherHalfUseItsDocument) {
    open_square();
    std::string red = square_pdf();
    const std::string blue = "/C [0 0.47 0.84]";
    red.replace(red.find(blue), blue.size(), "/C [1 0 0]      ");  // the same length
    compare_with(app, red, [this] { frame(); });
    const auto choose = [&](std::string_view row) {
        const WidgetTree menu = right_click(200, 625);  // on the left half: the old file
        const WidgetNode* found = item(menu, row);
        ASSERT_NE(found, nullptr) << row;
        frame({.actions = {{WidgetAction::Click, found->id}}});
        frame();
    };

    choose("Make Current Properties Default");
    const auto square = std::ranges::find(app.settings.comment_styles, settings::CommentToolKind::Square,
                                          &settings::CommentStyle::tool);
    ASSERT_NE(square, app.settings.comment_styles.end());
    EXPECT_NEAR(square->color[0], 0, 0.01) << "the red square's look was taken";
    EXPECT_NEAR(square->color[1], 0.47, 0.01);

    choose("Properties…");
    ASSERT_TRUE(app.dialog.is_open()) << app.status_text.value_or("");
    ASSERT_TRUE(app.mark_dialogs.comment_props);
    app.mark_dialogs.comment_props->author = "Bea";
    const WidgetTree dialog = frame();
    const WidgetNode* ok = nullptr;
    for (const auto& [id, node] : dialog.nodes)
        if (node.label == "OK" && node.role == "Button") ok = &node;
    ASSERT_NE(ok, nullptr);
    frame({.actions = {{WidgetAction::Click, ok->id}}});
    frame();
    EXPECT_FALSE(app.dialog.is_open());
    const auto author = [&](std::size_t tab) {
        const auto comments = annot::list_comments(*app.engine.find(app.tabs[tab].document_id)->document);
        return comments.empty() ? std::string() : comments[0].author.value_or("");
    };
    EXPECT_EQ(author(0), "Bea");
    EXPECT_EQ(author(1), "Ann");
    EXPECT_EQ(app.active_tab, std::optional<std::size_t>(1)) << "the comparison stays as it was";
}

// "Copy" on the old file's half copies the text selected there; it once ran the copy of the
// active tab, the new file, which has nothing selected.
TEST_F(CommentColourMenu, CopyChosenInTheOtherHalfCopiesItsSelection) {
    open_square();
    compare_with(app, square_pdf(), [this] { frame(); });
    select_word();
    ImGui::SetClipboardText("");
    const WidgetTree menu = right_click(450, 720);  // the page menu, off the comment
    const WidgetNode* copy = item(menu, "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->disabled);
    frame({.actions = {{WidgetAction::Click, copy->id}}});
    frame();
    EXPECT_EQ(std::string(ImGui::GetClipboardText() ? ImGui::GetClipboardText() : ""), "abc");
}

// With the link tool, "Properties…" on the old file's half opens the link dialog on that file's
// link, not on the new file's link at the same place.
TEST_F(LinkMenu, PropertiesChosenInTheOtherHalfOpenItsDocumentsLink) {
    open_links();
    const std::string other = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [100 600 300 650] "
        "/A << /S /URI /URI (https://example.com/new) >> >>",
    });
    compare_with(app, other, [this] { frame(); });
    // The link tool, chosen with the comparison shown.
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Link};
    frame();
    const WidgetTree menu = right_click(200, 625);
    const WidgetNode* properties = item(menu, "Properties…");
    ASSERT_NE(properties, nullptr);
    frame({.actions = {{WidgetAction::Click, properties->id}}});
    frame();
    ASSERT_TRUE(app.dialog.is_open());
    ASSERT_TRUE(app.mark_dialogs.link);
    EXPECT_EQ(app.mark_dialogs.link->web_address, "https://example.com/a");
    EXPECT_EQ(app.mark_dialogs.document, app.tabs[0].document_id);
}

}  // namespace
}  // namespace folionix::ui
