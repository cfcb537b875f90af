/*
 * Runs window commands by name against an App built in the test and checks what they leave behind:
 * the status text, the engine's documents and the side panel state. Documents are mostly built in
 * memory, and the id given at installation is used to look them up again after a command. Bookmark
 * adds finish in two parts, the commit and then a count that names the new row, so the helpers
 * settle that count before a test goes on. Actions queued on a tab run by stepping frames, and the
 * fixture at the end draws whole frames in an ImGui context to check keyboard focus.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "annot/links/list_links.hpp"
#include "jobs/scripted_picker.hpp"
#include "organize/outline_reader.hpp"
#include "ui/panels/bookmark_tree.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "support/temp_path.hpp"
#include "engine/output/text_pdf.hpp"
#include "ui/window/commands/bookmark_requests.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/menus/view_toolbar.hpp"

namespace folionix::ui {
namespace {

// The document is moved into the app, so from here on it is reached only through the returned id
// and app.engine.find. Installing also makes it the active tab, which the tests rely on when they
// run a command straight after opening.
std::uint64_t open_document_bytes(App& app, const cos::SharedBuffer& bytes, const std::string& name) {
    auto doc = engine::Engine::open(app.engine.open_options(), name, std::nullopt, bytes,
                                    std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// One page is made for each width, so {100, 200, 300} gives three pages that can be told apart by
// width alone.
std::uint64_t open_widths(App& app, const std::vector<int>& widths, const std::string& name) {
    engine::testing::FixtureSpec spec;
    spec.pages = static_cast<int>(widths.size());
    spec.page_widths = widths;
    return open_document_bytes(app, engine::testing::build_fixture(spec), name);
}

// Lists the pages in document order by width, which makes an insertion visible: a 300 wide page
// put between 100 and 200 reads back as {100, 300, 200}. The cast drops any fraction, so it suits
// fixtures with whole-number widths.
std::vector<int> page_widths(const App& app, std::uint64_t id) {
    std::vector<int> widths;
    for (const engine::PageInfo& page : app.engine.find(id)->pages)
        widths.push_back(static_cast<int>(page.x1 - page.x0));
    return widths;
}

// Reads the links from the document as it stands at the call, so it can be compared before and
// after undo and redo.
std::size_t link_count(const App& app, std::uint64_t id) {
    return annot::list_links(*app.engine.find(id)->document).size();
}

TEST(LinkCommands, WebAddressesBecomeLinksOnceAndAllLinksGoAway) {
    App app;
    const auto text = engine::text_pages_pdf(
        "See https://example.com/guide for details.\nMail www.folionix.test or nobody.", "links");
    const std::uint64_t id = open_document_bytes(app, cos::make_buffer(text), "links.pdf");
    // Removing from a document without links is a case of its own: it reports that instead of
    // "Removed 0 links".
    run_window_command(app, "edit.remove_links");
    EXPECT_EQ(app.status_text, "No links to remove");

    run_window_command(app, "edit.links_from_urls");
    EXPECT_EQ(app.status_text, "Created 2 links");
    EXPECT_EQ(link_count(app, id), 2u);
    // One revision for all of them.
    run_window_command(app, "edit.undo");
    EXPECT_EQ(app.status_text, "Undid Create links");
    EXPECT_EQ(link_count(app, id), 0u);
    run_window_command(app, "edit.redo");
    EXPECT_EQ(link_count(app, id), 2u);
    // The addresses are links now: a second run finds nothing to add.
    run_window_command(app, "edit.links_from_urls");
    EXPECT_EQ(app.status_text, "No unlinked web addresses were found in the text");
    EXPECT_EQ(link_count(app, id), 2u);

    // The redo above brought both links back, so there are 2 to remove here, and the run after it
    // meets the empty case again.
    run_window_command(app, "edit.remove_links");
    EXPECT_EQ(app.status_text, "Removed 2 links");
    EXPECT_EQ(link_count(app, id), 0u);
    run_window_command(app, "edit.remove_links");
    EXPECT_EQ(app.status_text, "No links to remove");
}

TEST(AutoTagCommand, TagsTheDocumentInOneStep) {
    App app;
    std::string lines;
    // 120 lines are enough to run past one page, which the assertion below confirms, so the
    // tagging has to cope with several pages.
    for (int i = 0; i < 120; ++i) lines += fmt::format("Line {} of the text.\n", i);
    const auto text = engine::text_pages_pdf(lines, "tagging");
    const std::uint64_t id = open_document_bytes(app, cos::make_buffer(text), "tagging.pdf");
    ASSERT_GT(app.engine.find(id)->page_count(), 1u);
    // A tagged PDF has its structure tree under StructTreeRoot in the catalog, which the trailer's
    // Root leads to. The document is looked up again at each call, so the same check serves before
    // and after the command. A missing Root or one that does not resolve to a dictionary counts as
    // untagged.
    const auto tagged = [&] {
        const cos::Document& document = *app.engine.find(id)->document;
        const cos::Object* root = document.trailer.get("Root");
        const auto catalog = root ? document.resolve_dict(*root) : std::nullopt;
        return catalog && catalog->contains_key("StructTreeRoot");
    };
    ASSERT_FALSE(tagged());

    // Tagging asks nothing of the window: the document is tagged in one undoable step.
    bool waited = false;
    app.run_waiting = [&](const WaitCard&, std::function<void(WaitProgress&)>) { waited = true; };
    run_window_command(app, "a11y.autotag");
    EXPECT_FALSE(waited);
    EXPECT_TRUE(tagged());
    // The document was just opened, so a single undo entry means the whole tagging was committed
    // as one step.
    EXPECT_EQ(app.engine.find(id)->undo.size(), 1u);
}

TEST(LinkCommands, TextWithoutAddressesChangesNothing) {
    App app;
    const std::uint64_t id = open_document_bytes(
        app, cos::make_buffer(engine::text_pages_pdf("no address here, only words.", "t")), "t.pdf");
    run_window_command(app, "edit.links_from_urls");
    EXPECT_EQ(app.status_text, "No unlinked web addresses were found in the text");
    // Finding nothing must not count as an edit, or the document would ask to be saved for no
    // reason.
    EXPECT_FALSE(app.engine.find(id)->modified);
}

// The frames after an add, until the count naming the new bookmark's row has arrived.
void settle_new_row(App& app) {
    // The loop ends at once when no count is pending. Otherwise it tries up to 2000 times with a
    // pause of 1 ms between tries, so a count that never arrives cannot hang the run; the row is
    // then left unnamed and the caller's own checks fail.
    for (int frame = 0; frame < 2000 && app.side_panels.counted_bookmark_row; ++frame) {
        editing::settle_counted_bookmark_row(app, app.side_panels);
        if (app.side_panels.counted_bookmark_row)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The command takes its target from the tab's current page, counted from 0, so that is set first.
// Settling before returning keeps a pending count from one add from running into the next.
void add_bookmark_on(App& app, std::uint64_t page) {
    app.tabs[*app.active_tab].current_page = page;
    run_window_command(app, "bookmark.add");
    settle_new_row(app);
}

TEST(BookmarkCommands, NewBookmarksGoAfterTheLastOneToTheCurrentPage) {
    App app;
    const std::uint64_t id = open_widths(app, {100, 200, 300}, "b.pdf");
    // The pages are added out of page order on purpose: an outline sorted by page would read 0, 2,
    // while appending gives 2, 0.
    for (const std::uint64_t page : {2u, 0u}) add_bookmark_on(app, page);
    const auto outline = organize::outline::read_outline(*app.engine.find(id)->document);
    ASSERT_EQ(outline.items.size(), 2u) << app.status_text.value_or("");
    EXPECT_EQ(outline.items[0].page, 2u);
    EXPECT_EQ(outline.items[1].page, 0u);
    EXPECT_EQ(outline.items[1].title, "Untitled");
    // A path holds positions counted from 0, so {1} is the second bookmark at the top level.
    EXPECT_EQ(outline.items[1].path, (organize::outline::Path{1}));
    // The new bookmark's row is the one whose title is ready to be typed over.
    ASSERT_TRUE(app.side_panels.bookmark_rename);
    EXPECT_EQ(app.side_panels.bookmark_rename->path, (panels::BookmarkPath{1}));
}

// Adding relinks the whole outline: the commit is made on another thread while the window
// waits behind a card, which has no stop to offer.
TEST(BookmarkCommands, ANewBookmarkIsCommittedWhileTheWindowWaits) {
    App app;
    const std::uint64_t id = open_widths(app, {100, 200}, "b.pdf");
    std::vector<std::string> waits;
    bool committed_meanwhile = false;
    // Takes the place of the window's wait: the work runs on a second thread, which is joined
    // before returning, so the locals captured by reference outlive it. Comparing the revision on
    // either side of the join shows that the commit happened inside the work and not after the
    // wait.
    app.run_waiting = [&](const WaitCard& card, std::function<void(WaitProgress&)> work) {
        waits.push_back(card.job);
        EXPECT_TRUE(card.stop_label.empty() && card.stop_command.empty());
        const std::uint64_t before = app.engine.find(id)->revision();
        WaitProgress progress;
        std::thread([&] { work(progress); }).join();
        committed_meanwhile = app.engine.find(id)->revision() != before;
    };
    run_window_command(app, "bookmark.add");
    settle_new_row(app);
    EXPECT_EQ(waits, (std::vector<std::string>{"bookmark"}));
    EXPECT_TRUE(committed_meanwhile);
    EXPECT_EQ(organize::outline::read_outline(*app.engine.find(id)->document).items.size(), 1u);
    EXPECT_EQ(app.side_panels.bookmark_rename->path, (panels::BookmarkPath{0}));
}

TEST(BookmarkCommands, ANewBookmarkCountsTheBookmarksOfTheDocumentAsItStands) {
    App app;
    const std::uint64_t id = open_widths(app, {100, 200, 300}, "b.pdf");
    const auto add_to = [&](std::uint64_t page) { add_bookmark_on(app, page); };
    const auto pages_in_order = [&] {
        std::vector<std::optional<std::uint64_t>> pages;
        for (const auto& item : organize::outline::read_outline(*app.engine.find(id)->document).items)
            pages.push_back(item.page);
        return pages;
    };
    add_to(2);
    // The panel's reading of an earlier revision, when the document had no bookmark: the next
    // bookmark still goes after the one there is.
    widgets::BookmarksPanelTab& panel = app.side_panels.bookmarks[id];
    // An empty tree marked one revision behind imitates a panel that has not caught up. If its
    // count were trusted, the new row would be {0}; counting the document's one bookmark gives
    // {1}.
    panel.tree.clear();
    panel.read_at = app.engine.find(id)->revision() - 1;
    add_to(1);
    EXPECT_EQ(pages_in_order(), (std::vector<std::optional<std::uint64_t>>{2, 1}));
    EXPECT_EQ(app.side_panels.bookmark_rename->path, (panels::BookmarkPath{1}));
    // A reading of the document as it stands is taken as it is.
    panel.tree = panels::bookmark_tree(*app.engine.find(id)->document);
    // The reading passes for current only when its revision equals the document's, so the tree and
    // read_at are set together. The tree holds two bookmarks, which puts the third at {2}.
    panel.read_at = app.engine.find(id)->revision();
    add_to(0);
    EXPECT_EQ(pages_in_order(), (std::vector<std::optional<std::uint64_t>>{2, 1, 0}));
    EXPECT_EQ(app.side_panels.bookmark_rename->path, (panels::BookmarkPath{2}));
}

// The frame never waits for the count that names a new bookmark's row: it takes it once it is
// there, and forgets it when the document changed again meanwhile.
TEST(BookmarkCommands, TheNewRowWaitsForItsCountWithoutHoldingTheFrame) {
    App app;
    const std::uint64_t id = open_widths(app, {100, 200}, "b.pdf");
    // Gives the second pass below an edit to undo.
    add_bookmark_on(app, 0);
    for (const bool changed_meanwhile : {false, true}) {
        SCOPED_TRACE(changed_meanwhile ? "changed meanwhile" : "unchanged");
        app.side_panels.bookmark_rename.reset();
        // With a promise the test decides when the count arrives, so the frame before it and the
        // frame after it can be checked separately.
        std::promise<std::uint64_t> count;
        app.side_panels.counted_bookmark_row = widgets::CountedBookmarkRow{
            id, app.engine.find(id)->revision(), count.get_future().share()};
        // The count is not there yet, so this call has to return without blocking, keep the
        // pending row and name nothing.
        editing::settle_counted_bookmark_row(app, app.side_panels);
        EXPECT_FALSE(app.side_panels.bookmark_rename);
        ASSERT_TRUE(app.side_panels.counted_bookmark_row);
        // Undo moves the document off the revision stored with the pending row, which makes the
        // count that arrives next out of date.
        if (changed_meanwhile) { ASSERT_TRUE(app.engine.undo(id)); }
        // The document has nowhere near 7 bookmarks, so a path of {7} can only come from this
        // count and not from a fresh look at the outline.
        count.set_value(7);
        editing::settle_counted_bookmark_row(app, app.side_panels);
        EXPECT_FALSE(app.side_panels.counted_bookmark_row);
        if (changed_meanwhile)
            EXPECT_FALSE(app.side_panels.bookmark_rename);
        else
            EXPECT_EQ(app.side_panels.bookmark_rename->path, (panels::BookmarkPath{7}));
    }
}

// Follows active_tab at each call, so after a tab switch it gives a different tab. It needs an
// active tab to exist.
DocumentTab& shown_view(App& app) { return canvas::tab_view_for(app, *app.active_tab).tab; }

TEST(QueuedTabActions, RunAtTheNextFrameOnceAndOnlyInTheActiveTab) {
    App app;
    const std::uint64_t first = open_widths(app, {100, 200}, "first.pdf");
    // Nothing has been copied, so paste only reports that, and the message is the proof that the
    // queued action ran.
    shown_view(app).pending_action = PendingAction{PendingAction::paste, 0, {}};
    testing::step(app, 1);
    EXPECT_EQ(app.status_text, "Copy or cut pages first");
    EXPECT_FALSE(shown_view(app).pending_action);

    // A rotate queued in a tab that is not shown waits for it.
    shown_view(app).pending_action = PendingAction{PendingAction::run_command, 0, "page.rotate"};
    const std::size_t first_tab = *app.active_tab;
    // Opening a second document takes over the active tab, which leaves the rotate queued in a tab
    // that is not shown.
    open_widths(app, {300}, "second.pdf");
    testing::step(app, 2);
    EXPECT_EQ(app.engine.find(first)->pages[0].rotation, 0);
    app.active_tab = first_tab;
    testing::step(app, 3);
    // A second frame with the tab shown would turn the page to 180 if the action were still
    // queued.
    testing::step(app, 4);
    EXPECT_EQ(app.engine.find(first)->pages[0].rotation, 90);  // once, not once per frame
}

TEST(QueuedTabActions, LeavingTheCameraToolKeepsAnyOtherTool) {
    App app;
    open_widths(app, {100}, "a.pdf");
    for (const auto& [tool, after] :
         {std::pair{settings::QuickTool::Kind::EnhanceCamera, settings::QuickTool::Kind::Select},
          std::pair{settings::QuickTool::Kind::Crop, settings::QuickTool::Kind::Crop}}) {
        app.quick_tool = settings::QuickTool{tool, 0, 0};
        // Set by hand in both cases, so that the return to NotSetUp can be seen whichever tool was
        // active. Only the camera tool itself gives way to Select; Crop stays.
        shown_view(app).tools.camera.state = canvas::CameraFrame::State::Idle;
        shown_view(app).pending_action = PendingAction{PendingAction::leave_tool, 0, {}};
        testing::step(app, 1);
        EXPECT_EQ(app.quick_tool.kind, after);
        EXPECT_EQ(shown_view(app).tools.camera.state, canvas::CameraFrame::State::NotSetUp);
    }
}

TEST(QueuedTabActions, InsertAtAPositionAsksForFilesAndInsertsThere) {
    const auto dir = folionix::testing::unique_temp_path("folionix-queued-insert");
    std::filesystem::create_directories(dir);
    engine::testing::FixtureSpec spec;
    spec.page_widths = {300};
    const cos::SharedBuffer source = engine::testing::build_fixture(spec);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything tries to read it.
    std::ofstream(dir / "source.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(source->bytes().data()),
               static_cast<std::streamsize>(source->bytes().size()));
    // The scripted picker answers from this file in place of a file dialog; here it holds one
    // line, the path of the source document.
    std::ofstream(dir / "answers") << (dir / "source.pdf").string() << "\n";
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
    const std::uint64_t id = open_widths(app, {100, 200}, "target.pdf");
    PendingAction insert{PendingAction::insert_pages_at, 0, {}};
    // Position 1 puts the new page before the page at index 1, between the 100 and 200 wide ones.
    insert.position = 1;
    shown_view(app).pending_action = insert;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The insertion may take several frames, so frames are stepped with rising times until the
    // third page appears. The real-time limit of 10 seconds ends the loop if it never does, and
    // the width check then fails with the status text.
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        if (app.engine.find(id)->page_count() == 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(page_widths(app, id), (std::vector<int>{100, 300, 200}))
        << app.status_text.value_or("");
    std::filesystem::remove_all(dir);
}

// Each test gets its own ImGui context, made before the body and destroyed after it. An App
// declared in the body is therefore gone before the context is.
class CommandsHeadless : public ::testing::Test {
protected:
    CommandsHeadless() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~CommandsHeadless() override { ImGui::DestroyContext(); }

    void frame(App& app) { folionix::testing::app_frame(app, time_, {.step = 0.1}); }

    double time_ = 0;
};

TEST_F(CommandsHeadless, GoToPageFocusesThePageFieldForTyping) {
    App app;
    app.opening.new_documents->push({"report.pdf", testing::one_page_pdf()});
    // The document was only pushed to a queue, so frames have to run before it has a tab.
    for (int i = 0; i < 3; ++i) frame(app);
    ASSERT_TRUE(app.active_tab);
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
    run_window_command(app, "view.focus_page_input");
    // The request is made while drawing, taken up at the next frame, and reported after it.
    for (int i = 0; i < 3; ++i) frame(app);
    EXPECT_TRUE(ImGui::GetIO().WantTextInput);
    // The field's id is derived from the document's id, so it can be worked out only once the tab
    // exists.
    const ImGuiID field = menus::page_field_id(app.tabs[0].document_id);
    EXPECT_EQ(ImGui::GetActiveID(), field);
    // ImGui returns a state only when the given field is the one its text input state belongs to,
    // hence the null check before the selection is read.
    const ImGuiInputTextState* typing = ImGui::GetInputTextState(field);
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(typing->HasSelection()) << "the page shown is selected, ready to be typed over";

    // Asked once, not every frame: a field that let the keyboard go keeps it let go.
    ImGui::ClearActiveID();
    for (int i = 0; i < 3; ++i) frame(app);
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
}

}  // namespace
}  // namespace folionix::ui
