#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string_view>
#include <thread>

#include "annot/comment_list.hpp"
#include "render/page_text.hpp"
#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/document_frames.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// The page view's scroll area: a window whose own name (after its parents') is "page-view-" and
// the document id.
bool is_page_scroll_area(const ImGuiWindow* window) {
    const std::string_view name(window->Name);
    const std::string_view own = name.substr(name.rfind('/') + 1);
    return own.starts_with("page-view-") && !own.starts_with("page-view-scope-");
}

// The page view of a corpus page under a pointer the test moves: press, drag, release, one
// frame each, as the toolkit sees a person's hand.
class CanvasFrames : public folionix::testing::DocumentFrames {
protected:
    void frame(std::optional<ImVec2> pointer = std::nullopt, bool down = false) {
        folionix::testing::app_frame(app, time_, {.pointer = pointer, .buttons = {down}});
    }
    // A point of the first page, as fractions of its rectangle on the screen.
    ImVec2 on_page(float fx, float fy) {
        const canvas::ScreenRect r = view().tab.page_rects.front().second;
        return {r.min.x + fx * r.width(), r.min.y + fy * r.height()};
    }
    void drag(ImVec2 from, ImVec2 to) {
        frame(from);
        frame(from, true);
        for (int i = 1; i <= 4; ++i) {
            frame(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
        }
        frame(to, false);
        frame(to);
    }
    void click(ImVec2 at) {
        frame(at);
        frame(at, true);
        frame(at, false);
        frame(at);
    }
    void key(int key, std::uint8_t mods) {
        folionix::testing::app_frame(app, time_, {.keys = {KeyEvent{key, mods, true, false}}});
        frame();
    }
    std::size_t vertices() {
        const auto& drawing = view().tab.tools.comments.drawing;
        return drawing ? drawing->points.size() : 0;
    }
    std::vector<annot::Comment> comments() { return annot::list_comments(*doc().document); }
    // The page view's scroll area inside its scroll bars, as the toolkit laid it out.
    static ImRect scroll_area() {
        for (ImGuiWindow* window : GImGui->Windows) {
            if (is_page_scroll_area(window)) return window->InnerRect;
        }
        ADD_FAILURE() << "no page view";
        return {};
    }
    // The page's text comes from a worker; the selection needs it.
    void wait_for_text() {
        for (int i = 0; i < 400 && !view().tab.page_texts.contains(0); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(view().tab.page_texts.contains(0));
    }
};

// The page view's scroll bars as the toolkit shows them (horizontal, vertical).
std::pair<bool, bool> page_view_scroll_bars() {
    for (ImGuiWindow* window : GImGui->Windows) {
        if (is_page_scroll_area(window)) return {window->ScrollbarX, window->ScrollbarY};
    }
    ADD_FAILURE() << "no page view";
    return {};
}

// The bars show when the pages need them; the Hand tool keeps both in sight, and a
// middle-button pan hides them.
TEST_F(CanvasFrames, ScrollBarsShowWhenNeededStayWithTheHandAndHideWhilePanning) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    frame();
    ASSERT_TRUE(page_view_scroll_bars().second);  // the page is taller than the view
    view().middle_pan.active = true;
    frame();
    EXPECT_EQ(page_view_scroll_bars(), std::make_pair(false, false));
    view().middle_pan.active = false;
    view().tab.fit_mode = FitMode::FitPage;
    frame();
    frame();
    EXPECT_EQ(page_view_scroll_bars(), std::make_pair(false, false));
    app.tool = 1;
    frame();
    frame();
    EXPECT_EQ(page_view_scroll_bars(), std::make_pair(true, true));
}

// The pages scroll inside an area of the document's own, the document id in its name.
TEST_F(CanvasFrames, ThePagesScrollInTheDocumentsOwnArea) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    frame();
    const ImGuiWindow* pages = nullptr;
    for (ImGuiWindow* window : GImGui->Windows)
        if (is_page_scroll_area(window)) pages = window;
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages->ParentWindow, nullptr);
    const std::string_view parent(pages->ParentWindow->Name);
    const std::string scope = "page-view-scope-" + std::to_string(view().tab.document_id) + "_";
    EXPECT_TRUE(parent.substr(parent.rfind('/') + 1).starts_with(scope)) << parent;
    EXPECT_EQ(pages->ParentWindow->Size.x, pages->Size.x);
    EXPECT_EQ(pages->ParentWindow->Pos.y, pages->Pos.y);
}

// The page-size tip's quarter is that of the view inside the scroll bars: just right of its
// middle there is no tip, just left of it there is.
TEST_F(CanvasFrames, ThePageSizeTipsQuarterLeavesTheScrollBarOut) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    frame();
    ASSERT_TRUE(page_view_scroll_bars().second);
    const ImRect v = scroll_area();
    const float middle = (v.Min.x + v.Max.x) / 2;
    for (const auto& [dx, shown] : {std::pair{-3.0f, true}, std::pair{3.0f, false}}) {
        const ImVec2 at(middle + dx, v.Min.y + 0.8f * v.GetHeight());
        frame(at);
        frame(at);
        const ImGuiWindow* tip = ImGui::FindWindowByName("##page-size-chip");
        EXPECT_EQ(tip != nullptr && tip->Active, shown) << dx;
    }
}

// The fills of the bars over the pages: the colours of untextured vertices spanning the view's
// width at the top of the page area.
std::set<ImU32> bar_fills(float left, float right) {
    std::set<ImU32> fills;
    const ImDrawData* data = ImGui::GetDrawData();
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& v = data->CmdLists[l]->VtxBuffer;
        for (int i = 0; i + 3 < v.Size; ++i) {
            const bool flat = v[i].uv.x == white.x && v[i].uv.y == white.y;
            if (flat && v[i].pos.x == left && v[i + 1].pos.x == right && v[i].col == v[i + 1].col)
                fills.insert(v[i].col);
        }
    }
    return fills;
}

// Every bar over the pages is filled with the accent tint.
TEST_F(CanvasFrames, InformationBarsAreFilledWithTheAccentTint) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const ImU32 tint = theme::packed(theme::palette().selection_bg);
    const ImU32 soft = theme::packed(theme::palette().accent_soft);
    view().tab.snapshot = SnapshotSource{"report.pdf", 2, true};
    frame();
    frame();
    // The bars span the page area, the scroll area's outer width.
    const ImGuiWindow* pages = nullptr;
    for (ImGuiWindow* window : GImGui->Windows)
        if (is_page_scroll_area(window)) pages = window;
    ASSERT_NE(pages, nullptr);
    const float left = pages->Pos.x;
    const float right = pages->Pos.x + pages->Size.x;
    std::set<ImU32> fills = bar_fills(left, right);
    EXPECT_TRUE(fills.contains(tint) && !fills.contains(soft)) << "snapshot";
    view().tab.snapshot.reset();
    view().tab.file_changed_on_disk = true;
    frame();
    frame();
    fills = bar_fills(left, right);
    EXPECT_TRUE(fills.contains(tint) && !fills.contains(soft)) << "file changed";
}

// One page at a time, each fitting the view: a wheel notch turns the page, but not while the
// middle button pans the pages.
TEST_F(CanvasFrames, TheWheelTurnsNoPageDuringAMiddleButtonPan) {
    const cos::SharedBuffer file = engine::testing::build_fixture({.pages = 3});
    const cos::ByteView bytes = file->bytes();
    open_document("pages.pdf", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    view().tab.set_two_page(false, false);
    view().tab.fit_mode = FitMode::FitPage;
    const ImVec2 middle((view().tab.view_rect.min.x + view().tab.view_rect.max.x) / 2,
                        (view().tab.view_rect.min.y + view().tab.view_rect.max.y) / 2);
    frame(middle);
    frame(middle);
    const auto notch = [&] {
        folionix::testing::FrameOptions options{.pointer = middle, .step = 1.0};
        options.input.wheel = {{0, -1}};
        folionix::testing::app_frame(app, time_, std::move(options));
        frame(middle);
    };
    view().middle_pan.active = true;
    notch();
    EXPECT_EQ(view().tab.current_page, 0u);
    view().middle_pan = {};
    notch();
    EXPECT_EQ(view().tab.current_page, 1u);
}

// The page-size tip follows the pointer over the lower-left quarter of the view: its
// bottom-left corner 14 points right of and above the pointer.
TEST_F(CanvasFrames, ThePageSizeTipFollowsThePointer) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const canvas::ScreenRect v = view().tab.view_rect;
    for (const float fx : {0.1f, 0.3f}) {
        const ImVec2 at(v.min.x + fx * v.width(), v.min.y + 0.8f * v.height());
        frame(at);
        frame(at);
        const ImGuiWindow* tip = ImGui::FindWindowByName("##page-size-chip");
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->Active) << fx;
        EXPECT_NEAR(tip->Pos.x, at.x + 14, 1) << fx;  // the toolkit places windows on whole pixels
        EXPECT_NEAR(tip->Pos.y + tip->Size.y, at.y - 14, 1) << fx;
    }
}

// After the frame the tab's view rectangle is what the pages are seen through, inside the
// scroll bars.
TEST_F(CanvasFrames, TheViewRectangleLeavesTheScrollBarsOut) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    frame();
    ASSERT_TRUE(page_view_scroll_bars().second);
    const ImRect inner = scroll_area();
    const canvas::ScreenRect v = view().tab.view_rect;
    EXPECT_EQ(v.min.x, inner.Min.x);
    EXPECT_EQ(v.min.y, inner.Min.y);
    EXPECT_EQ(v.max.x, inner.Max.x);
    EXPECT_EQ(v.max.y, inner.Max.y);
}

// Ctrl with the wheel zooms about the pointer only where the pages are seen: over the vertical
// scroll bar it leaves the zoom alone.
TEST_F(CanvasFrames, CtrlWheelZoomsOverThePagesButNotOverTheScrollBar) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    frame();
    ASSERT_TRUE(page_view_scroll_bars().second);
    const ImRect inner = scroll_area();
    const float middle_y = (inner.Min.y + inner.Max.y) / 2;
    struct Case {
        const char* where;
        ImVec2 pointer;
        bool zooms;
    };
    const Case cases[] = {
        {"scroll bar", ImVec2(inner.Max.x + 4, middle_y), false},
        {"pages", ImVec2((inner.Min.x + inner.Max.x) / 2, middle_y), true},
    };
    for (const Case& c : cases) {
        frame(c.pointer);
        frame(c.pointer);
        const double before = view().tab.zoom;
        folionix::testing::FrameOptions options{.pointer = c.pointer};
        options.input.held_mods = ModCtrl;
        options.input.wheel = {{0, 1}};
        // The zoom is the toolkit pass's own, as the window stamps it after starting the pass.
        options.input.toolkit_pass = static_cast<std::uint64_t>(ImGui::GetFrameCount()) + 1;
        folionix::testing::app_frame(app, time_, std::move(options));
        frame(c.pointer);
        EXPECT_EQ(view().tab.zoom != before, c.zooms) << c.where;
    }
}

// A document without pages shows its one line of text, and no middle-button pan lives on in
// its view. A file with no pages at all is refused on opening; this one's pages are direct
// objects in its tree, which the page parser lists and the session does not.
TEST_F(CanvasFrames, ADocumentWithoutPagesEndsAMiddleButtonPan) {
    auto doc = engine::Engine::open(
        app.engine.open_options(), "direct-pages.pdf", std::nullopt,
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                            "damaged/direct-pages.pdf")),
        std::nullopt);
    ASSERT_TRUE(doc) << doc.error().to_string();
    app.install_document(std::move(*doc));
    frame();
    ASSERT_TRUE(app.engine.find(app.tabs[0].document_id)->pages.empty());
    canvas::TabView& shown = canvas::tab_view_for(app, 0);
    shown.middle_pan.active = true;
    frame();
    EXPECT_FALSE(shown.middle_pan.active);
}

TEST_F(CanvasFrames, DrawingARectangleAddsOneSquareCommentThatTheSelectToolPicks) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    app.quick_tool = {settings::QuickTool::Kind::Comment, 9};  // square
    drag(on_page(0.2f, 0.2f), on_page(0.5f, 0.35f));
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    const annot::Comment& square = after.back();
    EXPECT_EQ(square.subtype, "Square");
    EXPECT_EQ(square.author, "Tester");
    const engine::PageInfo& page = doc().pages[0];
    // The rectangle lies where it was drawn: 0.2..0.5 across, 0.65..0.8 up from the bottom.
    EXPECT_NEAR(square.rect[0], page.x0 + 0.2 * (page.x1 - page.x0), 3);
    EXPECT_NEAR(square.rect[2], page.x0 + 0.5 * (page.x1 - page.x0), 3);
    EXPECT_NEAR(square.rect[1], page.y0 + 0.65 * (page.y1 - page.y0), 3);
    EXPECT_NEAR(square.rect[3], page.y0 + 0.8 * (page.y1 - page.y0), 3);
    EXPECT_FALSE(view().tab.pending_operation);

    // A drag shorter than the tool's minimum makes nothing.
    drag(on_page(0.7f, 0.3f), ImVec2(on_page(0.7f, 0.3f).x + 1, on_page(0.7f, 0.3f).y + 1));
    EXPECT_EQ(comments().size(), before + 1);

    app.quick_tool = {};
    click(on_page(0.35f, 0.28f));
    ASSERT_TRUE(app.tabs[0].selected_comment);
    EXPECT_EQ(app.tabs[0].selected_comment->second, square.index);
    click(on_page(0.9f, 0.1f));
    EXPECT_FALSE(app.tabs[0].selected_comment);
}

// The page's requests of one frame are carried out in a fixed order, the later one having the
// last word over the open dialog or the status line.
TEST_F(CanvasFrames, TheLaterOfTwoRequestsInAFrameHasTheLastWord) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    app.quick_tool = {settings::QuickTool::Kind::Comment, 9};  // square
    drag(on_page(0.2f, 0.2f), on_page(0.5f, 0.35f));
    app.quick_tool = {};
    frame();
    const annot::Comment square = comments().back();
    struct Case {
        const char* what;
        std::function<void(DocumentTab&)> ask;
        std::string dialog, status;
    };
    const auto duplicate = [](DocumentTab& tab) {
        tab.field_request.value = canvas::FieldRequest::Duplicate{"name"};
    };
    const auto make_default = [&](DocumentTab& tab) {
        tab.make_style_default_request = std::pair{square.page, square.index};
    };
    const std::vector<Case> cases{
        {"a crop double click's page boxes over a menu's field dialog",
         [&](DocumentTab& tab) {
             duplicate(tab);
             tab.tools.rectangle_request = canvas::CropDialogRequest{0};
         },
         "PageBoxes", ""},
        {"the Fill & Sign signature editor over a menu's field dialog",
         [&](DocumentTab& tab) {
             duplicate(tab);
             tab.tools.create_signature = true;
         },
         "Signature", ""},
        {"a crop double click's page boxes over the link tool's dialog",
         [&](DocumentTab& tab) {
             tab.tools.links.new_link = canvas::NewLinkRequest{0, {100, 100}, {200, 150}};
             tab.tools.rectangle_request = canvas::CropDialogRequest{0};
         },
         "PageBoxes", ""},
        {"a tool's message after a menu's default look",
         [&](DocumentTab& tab) {
             make_default(tab);
             tab.tools.comments.message = "A tool's message";
         },
         "", "A tool's message"},
        {"a field's notice after a tool's message",
         [&](DocumentTab& tab) {
             make_default(tab);
             tab.tools.comments.message = "A tool's message";
             tab.tools.field_notice = canvas::FillNotice{1, "Name"};
         },
         "", "Name is read-only"},
    };
    for (const Case& c : cases) {
        app.dialog.close();
        app.status_text.reset();
        c.ask(view().tab);
        frame();
        EXPECT_EQ(settings::print_dialog(app.dialog), c.dialog) << c.what;
        if (!c.status.empty()) {
            EXPECT_EQ(app.status_text.value_or(""), c.status) << c.what;
        }
    }
}

TEST_F(CanvasFrames, UndoTakesBackAPolygonsVerticesBeforeTheLastChange) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    // Nothing to undo yet: Ctrl+Z still takes back the vertex just placed.
    app.quick_tool = {settings::QuickTool::Kind::Comment, 12};  // connected lines
    click(on_page(0.2f, 0.4f));
    click(on_page(0.4f, 0.4f));
    ASSERT_EQ(vertices(), 2u);
    key(GLFW_KEY_Z, ModCtrl);
    EXPECT_EQ(vertices(), 1u);
    key(GLFW_KEY_ESCAPE, 0);
    EXPECT_EQ(vertices(), 0u);

    app.quick_tool = {settings::QuickTool::Kind::Comment, 9};  // square: the change to undo
    drag(on_page(0.2f, 0.2f), on_page(0.5f, 0.35f));
    ASSERT_EQ(comments().size(), before + 1);
    app.quick_tool = {settings::QuickTool::Kind::Comment, 11};  // polygon
    click(on_page(0.6f, 0.2f));
    click(on_page(0.8f, 0.2f));
    click(on_page(0.7f, 0.35f));
    ASSERT_EQ(vertices(), 3u);
    key(GLFW_KEY_Z, ModCtrl);
    EXPECT_EQ(vertices(), 2u);
    run_window_command(app, "edit.undo");  // the Edit menu's and the toolbar's road
    frame();
    EXPECT_EQ(vertices(), 1u);
    key(GLFW_KEY_Z, ModCtrl);
    EXPECT_FALSE(view().tab.tools.comments.drawing);
    EXPECT_EQ(comments().size(), before + 1) << "no change was undone while the shape was placed";
    key(GLFW_KEY_Z, ModCtrl);
    EXPECT_EQ(comments().size(), before);
}

TEST_F(CanvasFrames, MeasuringADistanceAddsOneMeasurement) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const std::size_t before = comments().size();
    app.quick_tool = {settings::QuickTool::Kind::Measure, 0};
    view().tab.tools.measure.snap.to_drawing = false;
    click(on_page(0.1f, 0.4f));
    EXPECT_EQ(view().tab.tools.measure.points.size(), 1u);
    click(on_page(0.6f, 0.4f));
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().subtype, "Line");
    EXPECT_TRUE(view().tab.tools.measure.points.empty());
}

TEST_F(CanvasFrames, TextDraggedIntoTheViewsEdgeBandsScrollsByTheDepthAtOnce) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    wait_for_text();
    const ImRect area = scroll_area();
    const ImVec2 start = on_page(0.3f, 0.2f);
    frame(start);
    frame(start, true);
    // The scroll of each frame, 50 ms long, with the pointer held at `y`.
    const auto scrolled_at = [&](float y) {
        const float before = view().scroll.y;
        frame(ImVec2(start.x, y), true);
        return view().scroll.y - before;
    };
    const float lower = area.Max.y - 20;  // 10 points into the lower band
    scrolled_at(lower);
    ASSERT_TRUE(view().tab.text_select.drag_selecting);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scrolled_at(lower), 10, 1) << i;
    EXPECT_NEAR(scrolled_at(area.Max.y - 31), 0, 0.5);
    EXPECT_NEAR(scrolled_at(area.Min.y + 10), -20, 1);  // 20 points into the upper band
    frame(start, false);
    frame(start);
    EXPECT_FALSE(view().tab.text_select.drag_selecting);
}

TEST_F(CanvasFrames, WhileTheMiddleButtonPansNoToolReactsToThePointer) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    wait_for_text();
    // The column tool shows its crosshair anywhere over a page with text.
    app.quick_tool = {settings::QuickTool::Kind::ColumnSelect, 0};
    const ImVec2 at = on_page(0.3f, 0.2f);
    const auto middle = [&](ImVec2 p, bool down) {
        folionix::testing::app_frame(app, time_, {.pointer = p, .buttons = {false, false, down}});
    };
    frame(at);
    frame(at);
    ASSERT_TRUE(view().tab.tools.cursor) << "the column tool shapes the pointer over the page";
    middle(at, true);
    for (int i = 1; i <= 3; ++i) {
        middle(ImVec2(at.x, at.y + 10.0f * static_cast<float>(i)), true);
        ASSERT_TRUE(view().middle_pan.active);
        EXPECT_FALSE(view().tab.tools.cursor) << "frame " << i << " of the pan";
        EXPECT_FALSE(view().tab.text_selection) << "frame " << i << " of the pan";
    }
    middle(ImVec2(at.x, at.y + 30), false);
    frame(ImVec2(at.x, at.y + 30));
    frame(ImVec2(at.x, at.y + 30));
    EXPECT_TRUE(view().tab.tools.cursor) << "the tool takes the pointer back after the pan";
}

TEST_F(CanvasFrames, TheRedactionToolMarksTheTextADragOnTextSelects) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    wait_for_text();
    // A copy: the edit drops the page's text, which is read again.
    const render::PageText text = *view().tab.page_texts.at(0);
    ASSERT_GE(text.chars.size(), 12u);
    const engine::PageInfo& page = doc().pages[0];
    // From the middle of the first character to the middle of the eighth, along the line.
    const auto at = [&](const render::PageChar& c) {
        return on_page(static_cast<float>((c.rect.x0 + c.rect.x1) / 2 / page.width),
                       static_cast<float>((c.rect.y0 + c.rect.y1) / 2 / page.height));
    };
    const std::size_t before = comments().size();
    app.quick_tool = {settings::QuickTool::Kind::Redact, 0};
    drag(at(text.chars[0]), at(text.chars[7]));
    const auto after = comments();
    ASSERT_EQ(after.size(), before + 1);
    const annot::Comment& mark = after.back();
    EXPECT_EQ(mark.subtype, "Redact");
    // The mark covers the selected characters' line, not the rectangle the pointer spanned.
    const double line_top = page.y1 - text.chars[0].rect.y0;
    EXPECT_NEAR(mark.rect[3], line_top, 2);
    EXPECT_GT(mark.rect[3] - mark.rect[1], 2);
    EXPECT_FALSE(view().tab.text_selection);
}

// Redaction marks a drag over text makes are queued after the context menu's edit of the same
// frame: the marks are made, the menu's edit is not.
TEST_F(CanvasFrames, RedactionMarksOverTextFollowTheMenusEditOfTheFrame) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    wait_for_text();
    const render::PageText text = *view().tab.page_texts.at(0);
    ASSERT_GE(text.chars.size(), 12u);
    const engine::PageInfo& page = doc().pages[0];
    const auto at = [&](const render::PageChar& c) {
        return on_page(static_cast<float>((c.rect.x0 + c.rect.x1) / 2 / page.width),
                       static_cast<float>((c.rect.y0 + c.rect.y1) / 2 / page.height));
    };
    const std::size_t before = comments().size();
    app.quick_tool = {settings::QuickTool::Kind::Redact, 0};
    const ImVec2 from = at(text.chars[0]), to = at(text.chars[7]);
    frame(from);
    frame(from, true);
    for (int i = 1; i <= 4; ++i)
        frame(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
    view().tab.menu_command.value =
        canvas::MenuCommand::QueueEdit{engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}};
    frame(to, false);
    frame(to);
    EXPECT_EQ(doc().pages[0].rotation, 0) << "the menu's edit was applied, not the marks";
    ASSERT_EQ(comments().size(), before + 1);
    EXPECT_EQ(comments().back().subtype, "Redact");
}

TEST_F(CanvasFrames, ACropDraggedOutReplacesAnEditStillWaitingInTheSlot) {
    FOLIONIX_REQUIRE_CORPUS();
    open("fonts/type1-embedded-latex.pdf");
    const float width = doc().pages[0].x1 - doc().pages[0].x0;
    app.quick_tool = {settings::QuickTool::Kind::Crop, 0};
    const ImVec2 from = on_page(0.2f, 0.2f), to = on_page(0.6f, 0.6f);
    frame(from);
    frame(from, true);
    for (int i = 1; i <= 4; ++i)
        frame(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
    // An edit queued earlier in the release's frame waits in the slot.
    view().tab.pending_operation = engine::EditOp{engine::EditOp::RotatePages{{0}, 90}};
    frame(to, false);
    frame(to);
    EXPECT_EQ(doc().pages[0].rotation, 0) << "the edit left waiting was applied, not the crop";
    EXPECT_NEAR(doc().pages[0].x1 - doc().pages[0].x0, 0.4f * width, 3);
}

TEST_F(CanvasFrames, APageDroppedOnTheGridReplacesAnEditStillWaitingInTheSlot) {
    FOLIONIX_REQUIRE_CORPUS();
    open("pages/page-labels-11.pdf");
    view().tab.organize_view = true;
    // The cards as they read out, top to bottom, left to right.
    const auto cards = [&] {
        const WidgetTree tree = folionix::testing::app_frame(app, time_, {});
        std::vector<WidgetRect> found;
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "CheckBox" && node.label && node.label->starts_with("Page ") && node.bounds)
                found.push_back(*node.bounds);
        }
        std::ranges::sort(found, [](const WidgetRect& a, const WidgetRect& b) {
            return std::pair(a.y0, a.x0) < std::pair(b.y0, b.x0);
        });
        return found;
    };
    frame();
    const std::vector<WidgetRect> shown = cards();
    ASSERT_GE(shown.size(), 3u);
    const auto middle = [](const WidgetRect& r, double fx) {
        return ImVec2(static_cast<float>(r.x0 + fx * (r.x1 - r.x0)), static_cast<float>((r.y0 + r.y1) / 2));
    };
    // The first page dragged to the right half of the third card: it goes after page 3.
    const ImVec2 from = middle(shown[0], 0.5), to = middle(shown[2], 0.9);
    frame(from);
    frame(from, true);
    for (int i = 1; i <= 4; ++i)
        frame(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
    view().tab.pending_operation = engine::EditOp{engine::EditOp::RotatePages{{5}, 90}};
    frame(to, false);
    frame(to);
    EXPECT_EQ(doc().pages[5].rotation, 0) << "the edit left waiting was applied, not the drop";
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().undo.back().label, "Move page");
}

// A release with no pointer position (the button let go outside the window) ends the drag
// without moving anything.
TEST_F(CanvasFrames, APageDragReleasedWithoutAPointerMovesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    open("pages/page-labels-11.pdf");
    view().tab.organize_view = true;
    frame();
    const WidgetTree tree = folionix::testing::app_frame(app, time_, {});
    std::vector<WidgetRect> cards;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role == "CheckBox" && node.label && node.label->starts_with("Page ") && node.bounds)
            cards.push_back(*node.bounds);
    }
    std::ranges::sort(cards, [](const WidgetRect& a, const WidgetRect& b) {
        return std::pair(a.y0, a.x0) < std::pair(b.y0, b.x0);
    });
    ASSERT_GE(cards.size(), 2u);
    // The second page: without a position the nearest card would be the first one's left half.
    const ImVec2 from(static_cast<float>((cards[1].x0 + cards[1].x1) / 2),
                      static_cast<float>((cards[1].y0 + cards[1].y1) / 2));
    frame(from);
    frame(from, true);
    for (int i = 1; i <= 4; ++i) frame(ImVec2(from.x + 60.0f * i, from.y), true);
    ASSERT_TRUE(view().tab.tools.grid_drag);
    frame();  // released, the pointer gone
    frame();
    EXPECT_FALSE(view().tab.tools.grid_drag);
    EXPECT_TRUE(doc().undo.empty()) << doc().undo.back().label;
}

}  // namespace
}  // namespace folionix::ui
