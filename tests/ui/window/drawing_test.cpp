#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "frame_support.hpp"
#include "settings/settings_json.hpp"
#include "support/app_frame.hpp"
#include "ui/docking/inspector_area.hpp"
#include "ui/window/frame/window_layout.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/page_view/find_bar.hpp"
#include "ui/canvas/page_layout.hpp"

#include <chrono>
#include <set>
#include <thread>
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
namespace {

// The toolkit without a window: a context with a built font atlas draws into nothing.
class Headless : public ::testing::Test {
protected:
    Headless() {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
    }
    ~Headless() override { ImGui::DestroyContext(); }

    WindowCommands frame(App& app) {
        FrameInput input;
        return frame_with(app, input);
    }
    WindowCommands frame_with(App& app, const FrameInput& input) {
        WindowCommands commands;
        tree_ = folionix::testing::app_frame(
            app, time_, {.keys = input.keys, .step = 0.1, .input = input, .commands = &commands});
        return commands;
    }

    WidgetTree tree_;  // the widgets of the last frame
    double time_ = 0;
};

TEST_F(Headless, FirstFrameDrawsNothingAndTheTitleIsSentOnlyWhenItChanges) {
    App app;
    WindowCommands first = frame(app);
    EXPECT_TRUE(first.repaint);
    EXPECT_FALSE(first.title);
    EXPECT_EQ(frame(app).title, "Quib Pro");
    EXPECT_FALSE(frame(app).title);

    app.opening.new_documents->push({"report.pdf", testing::one_page_pdf()});
    EXPECT_EQ(frame(app).title, "report.pdf — Quib Pro");
    // Another tab with the same file name: switching sends nothing.
    app.opening.new_documents->push({"report.pdf", testing::one_page_pdf()});
    frame(app);
    app.active_tab = 0;
    EXPECT_FALSE(frame(app).title);
    app.close_tab(1);
    app.close_tab(0);
    EXPECT_EQ(frame(app).title, "Quib Pro");
}

// The inspector counts the pages of the shown document in the plural the number asks for.
TEST_F(Headless, InspectorCountsPagesInTheRightNumber) {
    App app;
    // Open without a side-panel page, the inspector shows the document's page count.
    app.settings.docking_right.reset();
    app.settings.right_panel_closed = false;
    frame(app);
    app.opening.new_documents->push({"one.pdf", testing::one_page_pdf()});
    frame(app);
    app.settings.docking_right.reset();
    frame(app);
    bool counted = false;
    for (const auto& [id, node] : tree_.nodes) {
        counted = counted || node.label == "1 page";
        EXPECT_NE(node.label, "1 pages");
    }
    EXPECT_TRUE(counted);
}

// Without docking (reading) the side panel at the right edge starts 330 points wide, and its
// left edge drags it wider or narrower within 260 to 520 points.
TEST_F(Headless, RightPanelEdgeDragsItsWidthWithinItsRange) {
    App app;
    frame(app);
    app.opening.new_documents->push({"one.pdf", testing::one_page_pdf()});
    frame(app);
    app.mode = settings::WorkspaceMode::Read;
    app.settings.docking_right = settings::SidePanel::Comments;
    frame(app);
    ASSERT_FLOAT_EQ(app.right_panel_width, 330);
    const auto drag = [&](float from, float to) {
        const float y = 400;
        for (const auto& [x, down] : {std::pair{from, false}, std::pair{from, true},
                                      std::pair{to, true}, std::pair{to, false}})
            folionix::testing::app_frame(app, time_,
                                         {.pointer = ImVec2(x, y), .buttons = {down, false, false},
                                          .step = 0.1});
    };
    const float edge = 1200 - panel_rail_width - 330;
    drag(edge + 2, edge - 98);
    EXPECT_NEAR(app.right_panel_width, 430, 0.5);
    const float wider = 1200 - panel_rail_width - app.right_panel_width;
    drag(wider + 2, wider - 400);
    EXPECT_FLOAT_EQ(app.right_panel_width, 520);
    const float widest = 1200 - panel_rail_width - 520;
    drag(widest + 2, widest + 600);
    EXPECT_FLOAT_EQ(app.right_panel_width, 260);
}

// Whether the last frame drew a window whose name holds `name` (child windows carry their
// parent's name in front).
bool window_drawn(std::string_view name) {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && std::string_view(window->Name).find(name) != std::string_view::npos)
            return true;
    return false;
}

// Reading has no docked panels, on the Home screen as on a document: the tools panel left open
// in the other modes is not drawn beside the Home screen.
TEST_F(Headless, ReadingShowsTheHomeScreenWithoutDockedPanels) {
    for (const auto mode : {settings::WorkspaceMode::All, settings::WorkspaceMode::Read}) {
        App app;
        app.settings.docking_left_open = true;
        app.set_workspace_mode(mode, false);
        frame(app);
        frame(app);
        const bool docked = mode != settings::WorkspaceMode::Read;
        EXPECT_EQ(window_drawn("##dock_area"), docked) << int(mode);
        EXPECT_EQ(window_drawn("##tools-panel"), docked) << int(mode);
    }
}

// The active window whose name holds `name`, or none.
const ImGuiWindow* window_named(std::string_view name) {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && std::string_view(window->Name).find(name) != std::string_view::npos)
            return window;
    return nullptr;
}

// The tools panel's content sits inside its dock panel by 14 points left, 10 right, 12 above
// and 10 below.
TEST_F(Headless, TheToolsPanelIsInsetInItsDockPanel) {
    App app;
    app.settings.docking_left_open = true;
    frame(app);
    frame(app);
    const ImGuiWindow* panel = window_named("##dock-panel-1");
    const ImGuiWindow* tools = window_named("##tools-panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(tools, nullptr);
    EXPECT_FLOAT_EQ(tools->Pos.x - panel->Pos.x, 14);
    EXPECT_FLOAT_EQ(tools->Pos.y - panel->Pos.y, 12);
    EXPECT_FLOAT_EQ(panel->Size.x - tools->Size.x, 24);
    EXPECT_FLOAT_EQ(panel->Size.y - tools->Size.y, 22);
}

// The inspector's area is kept with the toolkit context each frame it is drawn: its dock panel.
TEST_F(Headless, TheInspectorsAreaIsKeptWhileItIsDrawn) {
    App app;
    app.settings.right_panel_closed = false;
    frame(app);
    app.opening.new_documents->push({"one.pdf", testing::one_page_pdf()});
    frame(app);
    frame(app);
    const ImGuiWindow* panel = window_named("##dock-panel-2");
    ASSERT_NE(panel, nullptr);
    const auto area = docking::stored_inspector_area();
    ASSERT_TRUE(area);
    EXPECT_FLOAT_EQ(area->min_x, panel->Pos.x);
    EXPECT_FLOAT_EQ(area->min_y, panel->Pos.y);
    EXPECT_FLOAT_EQ(area->width(), panel->Size.x);
    EXPECT_FLOAT_EQ(area->height(), panel->Size.y);
}

TEST_F(Headless, DecorationsFollowTheSystemTitleBarOnlyWithACustomFrame) {
    App plain;
    plain.settings.system_title_bar = true;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame(plain).decorations);

    App app;
    app.custom_frame = std::pair<std::string, std::string>{"", ""};
    frame(app);
    EXPECT_FALSE(frame(app).decorations);  // unknown and no system title bar: nothing sent
    EXPECT_EQ(app.decorations_applied, 1);
    app.settings.system_title_bar = true;
    EXPECT_EQ(frame(app).decorations, true);
    EXPECT_EQ(app.decorations_applied, 0);
    EXPECT_FALSE(frame(app).decorations);
}

TEST_F(Headless, PaletteDrawsWhileOpenAndKeepsItsQuery) {
    App app;
    frame(app);
    app.palette_open = true;
    app.palette_query = "close";
    frame(app);
    EXPECT_TRUE(app.palette_area);
    EXPECT_TRUE(app.palette_open);
    EXPECT_EQ(app.palette_query, "close");
    app.palette_open = false;
    frame(app);
    EXPECT_FALSE(app.palette_area);
}

TEST(SaveHook, KeepsTheLastNormalPlacementWhileMinimised) {
    App app;
    app.settings.theme = settings::ThemePreference::Dark;
    settings::AppStorage storage;
    app.save(storage, /*minimised=*/true);
    EXPECT_FALSE(storage.get(settings::kWindowKey));  // never seen a normal placement
    EXPECT_EQ(storage.get(settings::kSettingsKey), settings::settings_json(app));

    storage.set(settings::kWindowKey, "10 20 1440 920");
    app.save(storage, false);
    storage.set(settings::kWindowKey, "0 0 1 1");  // what a minimised window reports
    app.save(storage, true);
    EXPECT_EQ(storage.get(settings::kWindowKey), "10 20 1440 920");
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

std::vector<std::uintptr_t> released;
engine::testing::FixtureSpec fixture_pages(int pages) {
    engine::testing::FixtureSpec spec;
    spec.pages = pages;
    return spec;
}
std::uintptr_t next_texture = 100;
std::uintptr_t fake_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) { return next_texture++; }
void fake_release(std::uintptr_t id) { released.push_back(id); }

// The page view with a real renderer and textures that are only numbered.
class PageViewFrames : public Headless {
protected:
    PageViewFrames() {
        canvas::set_texture_hooks({fake_upload, fake_release, 4096});
        released.clear();
        app.settings.docking_left_open = false;
        app.mode = settings::WorkspaceMode::Read;
    }
    ~PageViewFrames() override {
        app.tab_views.clear();
        canvas::set_texture_hooks({});
    }

    void open(int pages) {
        const cos::SharedBuffer built = engine::testing::build_fixture(fixture_pages(pages));
        app.opening.new_documents->push(
            {"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
        frame(app);
        frame(app);
        ASSERT_EQ(app.tabs.size(), 1u);
    }
    canvas::TabView& view() { return *app.tab_views.at(app.tabs[0].document_id); }

    // Frames until the view's renders are in, as a user waiting for the page would see.
    void settle() {
        for (int i = 0; i < 400; ++i) {
            frame(app);
            if (view().tab.sent_requests.empty() && !view().tab.page_renders.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the page images never arrived";
    }

    App app;
};

TEST_F(PageViewFrames, VisiblePagesAreRenderedAtTheViewScaleAndFreedWithTheTab) {
    open(3);
    settle();
    canvas::TabView& v = view();
    ASSERT_TRUE(v.tab.page_renders.contains(0));
    const canvas::Texture& image = *v.tab.page_renders.at(0).texture;
    // Fit width: the page fills the view less its margins, at the view's scale.
    const float scale = v.tab.zoom * canvas::points_to_screen;
    EXPECT_NEAR(image.width, 612 * scale, 1.0);
    EXPECT_NEAR(image.height, 792 * scale, 1.0);
    EXPECT_EQ(v.tab.fit_mode, FitMode::FitWidth);
    ASSERT_FALSE(v.tab.page_rects.empty());
    EXPECT_EQ(v.tab.page_rects.front().first, 0u);

    const std::size_t images = v.tab.page_renders.size();
    app.close_tab(0);
    EXPECT_GE(released.size(), images);
}

TEST_F(PageViewFrames, KeysAndStoredOptionsMoveTheView) {
    open(5);
    frame(app);
    // End goes to the last page; the stored record follows for the settings and automation.
    FrameInput input;
    input.keys = {testing::press(GLFW_KEY_END)};
    frame_with(app, input);
    frame(app);
    EXPECT_EQ(view().tab.current_page, 4u);
    EXPECT_EQ(app.tabs[0].current_page, 4u);

    // An option sets a zoom on the stored record: the view takes it over and stops fitting.
    app.tabs[0].zoom_about_centre(1.5f);
    frame(app);
    EXPECT_FLOAT_EQ(view().tab.zoom, 1.5f);
    EXPECT_EQ(view().tab.fit_mode, FitMode::Manual);

    input.keys = {testing::press(GLFW_KEY_EQUAL, ModCtrl)};
    frame_with(app, input);
    EXPECT_FLOAT_EQ(view().tab.zoom, 2.0f);

    app.tabs[0].go_to_page(1);
    frame(app);
    frame(app);
    EXPECT_EQ(view().tab.current_page, 1u);
}

TEST(FindBar, CounterSaysHowFarTheSearchHasCome) {
    FindState find;
    EXPECT_EQ(canvas::find_count_label(find, 0, 3, 0), "");
    find.query = "  ";
    EXPECT_EQ(canvas::find_count_label(find, 0, 3, 0), "");
    find.query = "word";
    EXPECT_EQ(canvas::find_count_label(find, 1, 3, 0), "Searching… 1/3");
    EXPECT_EQ(canvas::find_count_label(find, 3, 3, 0), "No matches");
    find.hits = {{0, 1, 5}, {2, 0, 4}};
    EXPECT_EQ(canvas::find_count_label(find, 2, 3, 0), "0 of 2+");
    find.current = 1;
    EXPECT_EQ(canvas::find_count_label(find, 3, 3, 0), "2 of 2");
    // Every page answered, but one with no text: the count is not the whole one.
    EXPECT_EQ(canvas::find_count_label(find, 3, 3, 1), "2 of 2+");
}

// The bar opens with the caret in its empty field: the hint "Find text" shows there too.
TEST_F(Headless, FindFieldShowsItsHintWhileItHasTheCaret) {
    FindState find;
    find.focus_request = true;
    const canvas::ScreenRect view{{0, 0}, {1200, 800}};
    for (int i = 0; i < 3; ++i) {
        ImGui::NewFrame();
        canvas::find_bar(find, view, 0, 1, {});
        ImGui::Render();
    }
    EXPECT_NE(ImGui::GetActiveID(), 0u) << "the field has the caret";
    // The bar's only text while the field is empty is the hint: its capital F is drawn.
    const ImFontGlyph* f = ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback('F');
    ASSERT_NE(f, nullptr);
    bool drawn = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            drawn = drawn || (v.uv.x == f->U0 && v.uv.y == f->V0);
    EXPECT_TRUE(drawn) << "the hint is hidden while the field has the caret";
}

// Ticking an option asks for a new search with the same words: the searched query is emptied.
// The find bar's options popup and the options row of the search page alike.
TEST_F(Headless, FindOptionEmptiesTheSearchedQuery) {
    for (const bool row : {false, true}) {
        FindState find;
        find.searched = "word";
        const auto options = [&](std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
            widgets::registry().begin_frame(std::move(actions));
            ImGui::NewFrame();
            ImGui::Begin("options");
            if (row) {
                panels::search_options(find);
            } else {
                canvas::find_options_menu(find.searched, find.match_case, find.whole_words);
            }
            ImGui::End();
            ImGui::Render();
            return widgets::registry().end_frame();
        };
        options({});
        std::optional<std::uint64_t> box;
        for (const auto& [id, node] : options({}).nodes)
            if (node.label == "Case-sensitive") box = id;
        ASSERT_TRUE(box) << row;
        options({{WidgetAction::Click, *box}});
        EXPECT_TRUE(find.match_case) << row;
        EXPECT_FALSE(find.whole_words) << row;
        EXPECT_EQ(find.searched, "") << row;
        find.searched = "word";
        options({});
        EXPECT_EQ(find.searched, "word") << "no change, no new search";
    }
}

// "Find options" opens its popup and a second click closes it, by pointer (whose press closes
// the popup as a click outside before the click arrives) and by the driver's click alike.
TEST_F(Headless, FindOptionsButtonClosesItsOpenPopup) {
    FindState find;
    const canvas::ScreenRect view{{0, 0}, {1200, 800}};
    ImGuiIO& io = ImGui::GetIO();
    std::optional<std::uint64_t> button;
    ImVec2 at(-FLT_MAX, -FLT_MAX);
    const auto draw = [&](bool down,
                          std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        io.MousePos = at;
        io.MouseDown[0] = down;
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        canvas::find_bar(find, view, 1, 1, {});
        ImGui::Render();
        tree_ = widgets::registry().end_frame();
        bool open = false;
        for (const auto& [id, node] : tree_.nodes) {
            if (node.label == "Find options") {
                button = id;
                at = ImVec2(static_cast<float>((node.bounds->x0 + node.bounds->x1) / 2),
                            static_cast<float>((node.bounds->y0 + node.bounds->y1) / 2));
            }
            open = open || node.label == "Whole words only";
        }
        return open;
    };
    draw(false);
    draw(false);
    ASSERT_TRUE(button);
    const auto click = [&] {
        draw(true);
        draw(false);
        return draw(false);
    };
    EXPECT_TRUE(click()) << "the first click opens the popup";
    EXPECT_FALSE(click()) << "the second click closes it";
    EXPECT_TRUE(click()) << "and a third opens it again";
    at = ImVec2(-FLT_MAX, -FLT_MAX);
    draw(false, {{WidgetAction::Click, *button}});
    EXPECT_FALSE(draw(false)) << "the driver's click closes the open popup";
    draw(false, {{WidgetAction::Click, *button}});
    EXPECT_TRUE(draw(false)) << "and opens the closed one";
}

// Pages whose text could not be read are named in the bar: one by its number, more by count.
TEST(FindBar, PagesLeftOutAreNamed) {
    FindState find;
    find.query = "word";
    const std::vector<std::pair<std::set<std::uint64_t>, std::string>> cases = {
        {{}, ""},
        {{12}, "page 13 could not be searched"},
        {{0, 4, 9}, "3 pages could not be searched"},
    };
    for (const auto& [pages, note] : cases) EXPECT_EQ(canvas::unsearched_pages_note(find, pages), note);
    find.query = " ";
    EXPECT_EQ(canvas::unsearched_pages_note(find, {12}), "");
}

// Copying a selection: the page's text goes to the clipboard unless the document forbids it.
class CopyFrames : public PageViewFrames {
protected:
    void open_corpus(const std::string& file) {
        app.opening.new_documents->push({file, testing::corpus_bytes(file)});
        frame(app);
        frame(app);
        ASSERT_EQ(app.tabs.size(), 1u);
        for (int i = 0; i < 400 && !view().tab.page_texts.contains(0); ++i) {
            frame(app);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(view().tab.page_texts.contains(0));
    }
    void select_first_chars(std::uint64_t count) {
        TextSelection selection;
        selection.active = count - 1;
        view().tab.text_selection = selection;
    }
    void press_copy() {
        FrameInput input;
        input.keys = {testing::press(GLFW_KEY_C, ModCtrl)};
        frame_with(app, input);
    }
};

TEST_F(CopyFrames, CtrlCCopiesTheSelectedText) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("fonts/type1-embedded-latex.pdf");
    select_first_chars(11);
    ImGui::SetClipboardText("before");
    press_copy();
    const std::string expected = view().tab.page_texts.at(0)->text_range(0, 11);
    EXPECT_EQ(expected.substr(0, 5), "Lorem");
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), expected);
}

TEST_F(CopyFrames, AProtectedDocumentRefusesAndLeavesTheClipboard) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("encrypted/R2-owner-master-empty-user.pdf");
    select_first_chars(3);
    ImGui::SetClipboardText("before");
    press_copy();
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "before");
    ASSERT_TRUE(app.status_text);
    EXPECT_EQ(*app.status_text, "The document's security settings don't allow copying text and images");
}

}  // namespace
}  // namespace folionix::ui
