/*
 * Drives window commands by their string ids on an App built inside the test and checks what they
 * leave behind: page order and rotation, the status line, dialogs, prompts, tabs and settings.
 * Most tests open a fixture document, set the selection or current page of the shown tab, run a
 * command, then read the result back through app.engine and app.status_text. Commands that ask for
 * a file answer later, so those tests step frames until a picker fed from a script file has been
 * shown. Tests that need files on disk work in their own folder under the temporary directory and
 * remove it at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/commands/command_registry.hpp"
#include "i18n/language.hpp"
#include "jobs/scripted_picker.hpp"

#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/page_view/text_format_commit.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

// A document of `widths.size()` pages whose widths tell the pages apart after they move.
std::uint64_t open_pages(App& app, const std::vector<int>& widths, const std::string& name) {
    // Page count and widths come from the same vector, so every page has a width of its own
    // choosing: {612, 500} makes two pages.
    engine::testing::FixtureSpec spec;
    spec.pages = static_cast<int>(widths.size());
    spec.page_widths = widths;
    // The nullopt after the name is the path: these documents live in memory only. Tests that save
    // to disk pass path.string() there instead.
    auto doc = engine::Engine::open(app.engine.open_options(), name, std::nullopt,
                                    engine::testing::build_fixture(spec), std::nullopt);
    // ASSERT_TRUE can't stand here: on failure it returns without a value, which a function that
    // returns an id doesn't allow.
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// Reads the page order back as widths, the fraction cut off, so one comparison shows which pages
// are left and where: {100, 200, 300} without its middle page reads {100, 300}. The id must belong
// to an open document.
std::vector<int> widths_of(const App& app, std::uint64_t id) {
    std::vector<int> widths;
    for (const engine::PageInfo& page : app.engine.find(id)->pages)
        widths.push_back(static_cast<int>(page.x1 - page.x0));
    return widths;
}

// Gives the tab itself, not a copy, so a test can set selection or current_page through it. A tab
// must be active: on Home and in the Combine workspace active_tab is empty.
settings::DocumentTab& shown(App& app) { return app.tabs[*app.active_tab]; }

// A refused command returns false and puts the reason of its own unmet condition in the status
// line, which differs between commands even when the app is in the same state.
TEST(CommandExecution, RefusalsGiveTheReasonOfTheConditionAndChangeNothing) {
    App app;
    struct Case {
        const char* id;
        const char* status;
    };
    // On Home, without any document.
    for (const Case& c : {Case{"file.close", "Open a document first"},
                          Case{"page.rotate", "Open a document first"},
                          Case{"edit.undo", "Nothing to undo"},
                          Case{"edit.redo", "Nothing to redo"}}) {
        // Cleared before each case, as two neighbouring cases expect the same text and a message
        // left from the first would let the second pass.
        app.status_text.reset();
        EXPECT_FALSE(commands::execute(app, c.id)) << c.id;
        EXPECT_EQ(app.status_text, c.status) << c.id;
    }
    // A plain two-page document: no marks, comments, watermark or restrictions, and no view
    // history. The commands below therefore get past the need for a document and fail on their
    // second condition.
    open_pages(app, {612, 500}, "a.pdf");
    for (const Case& c : {Case{"view.layout.cover", "Switch to two-page view first to show the cover page"},
                          Case{"redact.apply", "There are no redaction marks (mark text, areas or pages first)"},
                          Case{"comment.flatten", "This document has no comments to flatten"},
                          Case{"edit.watermark.remove", "This document has no watermark to change"},
                          Case{"protect.unlock", "This document has no restrictions to lift"},
                          Case{"view.previous_view", "There is no earlier view to go back to"},
                          Case{"view.next_view", "There is no later view to go forward to"}}) {
        app.status_text.reset();
        EXPECT_FALSE(commands::execute(app, c.id)) << c.id;
        EXPECT_EQ(app.status_text, c.status) << c.id;
    }
    // Checked once after the whole loop: a single refusal that had edited the document would still
    // show here.
    EXPECT_FALSE(app.engine.find(shown(app).document_id)->modified);
    // An id the registry doesn't know is not run and says nothing.
    app.status_text.reset();
    EXPECT_FALSE(commands::execute(app, "file.nonsense"));
    EXPECT_FALSE(app.status_text);
}

// A failed edit's error is its document's and its command's: another document shown, or the
// next command run, and it is gone, so a later success never shows under an earlier failure.
TEST(CommandExecution, AnErrorBelongsToItsDocumentAndItsCommand) {
    App app;
    open_pages(app, {612}, "a.pdf");
    open_pages(app, {500}, "b.pdf");
    // Shows the given tab and makes an edit fail there. The ASSERT lines return from the lambda
    // only, so they end this helper and not the test.
    const auto fail_on = [&](std::size_t tab) {
        app.active_tab = tab;
        // The fixture pages have no links to remove, so this edit is refused and leaves an error
        // in the status line.
        ASSERT_FALSE(editing::apply_edit(app, engine::EditOp{engine::EditOp::RemoveAllLinks{}}));
        ASSERT_EQ(app.status_kind, widgets::StatusKind::Error);
        ASSERT_TRUE(app.status_text.value_or("").find("failed") != std::string::npos)
            << app.status_text.value_or("");
    };
    fail_on(0);
    // The second argument is the frame time, which grows from call to call. The error must outlast
    // a frame as long as its document stays shown.
    testing::step(app, 1);
    EXPECT_TRUE(app.status_text) << "the error of the shown document stays";
    // Only the shown tab changes here; the status is read after the next frame has had the chance
    // to notice the switch.
    app.active_tab = 1;
    testing::step(app, 1.1);
    EXPECT_FALSE(app.status_text) << *app.status_text;

    fail_on(1);
    testing::step(app, 1.2);
    EXPECT_TRUE(commands::execute(app, "page.rotate"));
    // What a successful rotation says is left open; the point is only that the earlier failure's
    // text is gone.
    EXPECT_EQ(app.status_text.value_or("").find("failed"), std::string::npos)
        << *app.status_text;
    EXPECT_TRUE(app.engine.find(shown(app).document_id)->modified);
    // A refusal is the new command's own answer.
    fail_on(1);
    // The refusal must replace the failure's text with its own reason rather than leave the older
    // message standing.
    EXPECT_FALSE(commands::execute(app, "redact.apply"));
    EXPECT_EQ(app.status_text, "There are no redaction marks (mark text, areas or pages first)");
}

// Three kinds of answer for an id that can't run: a milestone it is planned for, a requirement it
// has, or a plain "not available yet". The id is quoted just as it was passed in.
TEST(CommandExecution, UnknownIdsAreAnsweredFromTheToolsCatalogue) {
    App app;
    run_window_command(app, "export.xlsx");
    EXPECT_EQ(app.status_text, "`export.xlsx` ships in milestone M10");
    run_window_command(app, "ai.summary");
    EXPECT_EQ(app.status_text, "`ai.summary` needs an AI provider (off by default)");
    // Ids are matched with their case: "export.docx" is a registered command, but this spelling is
    // not found and gets the general answer.
    run_window_command(app, "Export.Docx");
    EXPECT_EQ(app.status_text, "`Export.Docx` is not available yet");
}

TEST(CommandExecution, TheGuardTurnsAFailureIntoAStatusMessage) {
    App app;
    struct Case {
        std::function<bool()> action;
        std::string status;
    };
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and would not fit std::function<bool()>. The int stands for exceptions not derived from
    // std::exception: they have no what(), so the text says "unknown error".
    const Case cases[] = {
        {[]() -> bool { throw std::runtime_error("boom"); },
         "That didn't work: an internal error stopped it (boom). Your documents are unchanged."},
        {[]() -> bool { throw 42; },
         "That didn't work: an internal error stopped it (unknown error). Your documents are "
         "unchanged."},
    };
    for (const Case& c : cases) {
        // guarded answers true although the action threw, so its result alone doesn't tell success
        // from failure; the status line does. The exception must not reach the caller.
        EXPECT_TRUE(commands::guarded(app, "page.rotate", c.action));
        EXPECT_EQ(app.status_text, c.status);
    }
    // Without a failure the action's own answer comes back and nothing is shown.
    app.status_text.reset();
    EXPECT_FALSE(commands::guarded(app, "page.rotate", [] { return false; }));
    EXPECT_FALSE(app.status_text);
}

// A selection wins over the current page; without one the current page is the target. Page indices
// count from 0 throughout.
TEST(CommandExecution, PageCommandsActOnTheSelectionOrTheCurrentPage) {
    App app;
    const std::uint64_t id = open_pages(app, {100, 200, 300, 400, 500}, "five.pdf");
    // Index 1 is the page 200 wide. The selection is still empty, so the rotation must land there
    // and leave page 0 alone.
    shown(app).current_page = 1;
    run_window_command(app, "page.rotate");
    EXPECT_EQ(app.engine.find(id)->pages[1].rotation, 90);
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 0);

    // Indices 3 and 1 are the pages 400 and 200 wide. The selection is a set, so the order they
    // are written in has no effect, and both must be looked up before either is removed: taking
    // out 1 first would move 400 to index 2.
    shown(app).selection = {3, 1};
    run_window_command(app, "page.delete");
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 300, 500}));
    EXPECT_TRUE(shown(app).selection.empty());  // deleted pages leave no selection

    // Both pages come back with one undo, as deleting a selection is a single step.
    run_window_command(app, "edit.undo");
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 200, 300, 400, 500}));
    EXPECT_EQ(app.status_text, "Undid Delete pages");
    run_window_command(app, "edit.redo");
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 300, 500}));
    EXPECT_EQ(app.status_text, "Redid Delete pages");

    // One selected page reverses the whole document.
    shown(app).selection = {0};
    // Reversing starts from the pages as the redo left them, {100, 300, 500}, and ignores the
    // one-page selection, which would otherwise give nothing to reverse.
    run_window_command(app, "page.reverse");
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{500, 300, 100}));
}

// The new page goes behind the highest selected index, not behind each selected page, and it
// becomes the selection.
TEST(CommandExecution, InsertBlankPageGoesAfterTheLastTargetWithItsSize) {
    App app;
    const std::uint64_t id = open_pages(app, {100, 200, 300, 400, 500}, "five.pdf");
    shown(app).selection = {1, 4};
    run_window_command(app, "page.insert_blank");
    // The last target is index 4, 500 wide, so the blank page lands at index 5 and is 500 wide
    // too. Had the size come from the first target, the last width would be 200.
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 200, 300, 400, 500, 500}));
    EXPECT_EQ(shown(app).selection, (std::set<std::uint64_t>{5}));
}

TEST(CommandExecution, RevertGoesBackToTheSavedBytesAcrossSeveralEdits) {
    App app;
    const std::uint64_t id = open_pages(app, {100, 200, 300}, "three.pdf");
    // Nothing is selected yet, so this rotates the current page, the first one. Together with the
    // deletion below it makes two steps that revert has to take back at once.
    run_window_command(app, "page.rotate");
    shown(app).selection = {2};
    run_window_command(app, "page.delete");
    ASSERT_EQ(widths_of(app, id).size(), 2u);
    run_window_command(app, "file.revert");  // asks first
    // The command only opens the confirmation. The lambda, called on the spot, builds the expected
    // dialog state, since open() changes an existing object. The revert itself is called directly
    // further down.
    EXPECT_EQ(app.dialog, [] { OpenDialog d; d.open(Dialog::Revert); return d; }());
    // A queued edit and a half-typed field value belong to the version left behind.
    canvas::TabView& view = canvas::tab_view_for(app, 0);
    // Both pieces of state sit in the tab's view and not in the document, so restoring the bytes
    // alone would leave them to be applied to the reverted version.
    view.tab.pending_operation = engine::EditOp{engine::EditOp::RemoveAllLinks{}};
    view.field_editor.editor = canvas::FieldEditorText{"name", 0, "typed", ""};
    editing::revert_to_saved(app);
    EXPECT_FALSE(view.tab.pending_operation);
    EXPECT_FALSE(view.field_editor.editor);
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 0);
    EXPECT_FALSE(app.engine.find(id)->modified);
    EXPECT_EQ(app.status_text, "Reverted to the last saved version");
}

// Undo and redo step over a save: the document counts as unchanged exactly at the saved state,
// and revert goes back to what was saved, not to what was first opened.
TEST(CommandExecution, UndoRedoAndRevertFollowTheLastSave) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-undo-across-save";
    std::filesystem::create_directories(dir);
    const auto path = dir / "three.pdf";
    App app;
    // Saving asks this check about the bytes it wrote. It accepts them all here, so the save
    // doesn't depend on a renderer; it has to be installed before file.save runs.
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    spec.page_widths = {100, 200, 300};
    const cos::SharedBuffer bytes = engine::testing::build_fixture(spec);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the document is opened with the same bytes in memory.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->bytes().data()),
               static_cast<std::streamsize>(bytes->size()));
    // Unlike open_pages, this gives the document a path, so file.save has a file to write to.
    auto doc = engine::Engine::open(app.engine.open_options(), "three.pdf", path.string(), bytes,
                                    std::nullopt);
    ASSERT_TRUE(doc);
    const std::uint64_t id = app.install_document(std::move(*doc));
    // Looks the document up on each call, so it reads the flag as it is after the latest command.
    const auto modified = [&] { return app.engine.find(id)->modified; };

    // The history becomes: rotate, save, delete. The saved state is three pages with the first
    // turned by 90, and the steps below walk from it in both directions.
    run_window_command(app, "page.rotate");
    run_window_command(app, "file.save");
    ASSERT_FALSE(modified()) << app.status_text.value_or("");
    shown(app).selection = {2};
    run_window_command(app, "page.delete");
    ASSERT_EQ(widths_of(app, id).size(), 2u);
    EXPECT_TRUE(modified());

    run_window_command(app, "edit.undo");  // back at the saved state
    EXPECT_FALSE(modified());
    EXPECT_EQ(widths_of(app, id).size(), 3u);
    run_window_command(app, "edit.undo");  // before the save: the rotation is gone
    // The document now has one step less than the file on disk. It counts as modified although it
    // equals what was first opened, because the measure is the last save.
    EXPECT_TRUE(modified());
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 0);
    EXPECT_TRUE(app.status_text.value_or("").starts_with("Undid ")) << app.status_text.value_or("");
    // Redoing the rotation reaches the saved state from the other side, and the flag must clear
    // again without another save.
    run_window_command(app, "edit.redo");
    EXPECT_FALSE(modified());
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 90);

    // Which page goes doesn't matter here: the deletion only gives revert something to undo after
    // the walk through the history.
    run_window_command(app, "page.delete");
    editing::revert_to_saved(app);
    EXPECT_EQ(widths_of(app, id), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 90);  // the saved rotation stays
    EXPECT_FALSE(modified());
    std::filesystem::remove_all(dir);
}

// The clipboard holds the pages themselves and not a reference to their tab. Paste puts them after
// the current page as one undo step and selects them.
TEST(CommandExecution, PageClipboardCopiesCutsAndPastesBetweenDocuments) {
    App app;
    const std::uint64_t source = open_pages(app, {100, 200, 300, 400, 500}, "source.pdf");
    run_window_command(app, "page.paste");
    EXPECT_EQ(app.status_text, "Copy or cut pages first");

    // With all five pages selected the cut would leave none. It is refused as a whole, and the
    // clipboard must stay empty rather than take the pages anyway.
    shown(app).selection = {0, 1, 2, 3, 4};
    run_window_command(app, "page.cut");
    EXPECT_EQ(app.status_text, "A document needs at least one page: copy instead");
    EXPECT_FALSE(app.command_state.page_clipboard);

    // Indices 2 and 1 are the pages 300 and 200 wide. They are kept in document order, so the
    // paste below gives 200 before 300.
    shown(app).selection = {2, 1};
    run_window_command(app, "page.cut");
    EXPECT_EQ(app.status_text, "Cut 2 pages");
    EXPECT_EQ(widths_of(app, source), (std::vector<int>{100, 400, 500}));

    // The source tab goes away; the clipboard still has the pages.
    app.close_tab(*app.active_tab);
    const std::uint64_t target = open_pages(app, {600, 700}, "target.pdf");
    shown(app).current_page = 0;
    run_window_command(app, "page.paste");
    // The current page is index 0, so the two pages go in at indices 1 and 2, between 600 and 700,
    // and those indices are the new selection.
    EXPECT_EQ(widths_of(app, target), (std::vector<int>{600, 200, 300, 700}));
    EXPECT_EQ(shown(app).selection, (std::set<std::uint64_t>{1, 2}));
    run_window_command(app, "edit.undo");
    EXPECT_EQ(widths_of(app, target), (std::vector<int>{600, 700}));

    // The paste left a selection behind, which would win over the current page. It is cleared so
    // that the copy takes just the page at index 1.
    shown(app).selection.clear();
    shown(app).current_page = 1;
    run_window_command(app, "page.copy");
    EXPECT_EQ(app.status_text, "Copied 1 page");
    run_window_command(app, "page.paste");
    run_window_command(app, "page.paste");  // the clipboard stays: pasting twice inserts twice
    // Two pages after the undo, plus one for each paste, makes four.
    EXPECT_EQ(widths_of(app, target).size(), 4u);
}

TEST(CommandExecution, ClosingAsksOnlyForTabsWithUnsavedChanges) {
    App app;
    const std::uint64_t a = open_pages(app, {100, 200}, "a.pdf");
    run_window_command(app, "page.rotate");  // a is changed
    open_pages(app, {100}, "b.pdf");
    open_pages(app, {100}, "c.pdf");
    // Closing all goes through the unchanged tabs b and c without a question and stops at a, whose
    // rotation is unsaved.
    run_window_command(app, "file.close_all");
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.tabs[0].document_id, a);
    ASSERT_TRUE(app.prompts.save_prompt);
    // pending_close remembers both that the whole set is being closed and which document the
    // prompt is about, so the answer can carry on from there.
    EXPECT_EQ(app.command_state.pending_close,
              (commands::PendingClose{commands::PendingClose::Mode::CloseAll, a}));

    // Collects what a command asks of the window itself. Its close flag has to stay false in both
    // answers below: closing tabs, even the last one, is not closing the window.
    WindowCommands window;
    app.resolve_save_prompt(SaveChoice::Cancel, window);  // Cancel keeps the tab
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_FALSE(app.prompts.save_prompt);
    EXPECT_FALSE(window.close);

    // Cancel dropped the earlier prompt, so the command has to raise a new one before the second
    // answer can be given.
    run_window_command(app, "file.close");
    ASSERT_TRUE(app.prompts.save_prompt);
    app.resolve_save_prompt(SaveChoice::DontSave, window);  // Don't Save closes it, the window stays
    EXPECT_TRUE(app.tabs.empty());
    EXPECT_FALSE(window.close);
    EXPECT_FALSE(app.quitting);
}

TEST(CommandExecution, SaveFromTheClosePromptWritesThenCloses) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-close-save";
    std::filesystem::create_directories(dir);
    const auto path = dir / "doc.pdf";
    App app;
    // The window installs the renderer's read-back check; here the written file is read back
    // by the test.
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    {
        // The same bytes go to disk and into the engine, so the save starts from a file that
        // matches the open document.
        auto bytes = testing::one_page_pdf();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto doc = engine::Engine::open(app.engine.open_options(), "doc.pdf", path.string(),
                                        cos::make_buffer(bytes), std::nullopt);
        ASSERT_TRUE(doc);
        app.install_document(std::move(*doc));
    }
    run_window_command(app, "page.rotate");
    // Without an unsaved change file.close would close the tab at once and there would be no
    // prompt to answer.
    ASSERT_TRUE(app.tab_has_unsaved_changes(0)) << app.status_text.value_or("");
    run_window_command(app, "file.close");
    ASSERT_TRUE(app.prompts.save_prompt);
    WindowCommands window;
    // A save that failed would have to keep the tab, so the empty tab list shows that writing
    // succeeded first; the status text is printed in case it didn't.
    app.resolve_save_prompt(SaveChoice::Save, window);
    EXPECT_TRUE(app.tabs.empty()) << app.status_text.value_or("");
    // The rotation was written: the file now ends with an update after the original bytes.
    std::ifstream in(path, std::ios::binary);
    // The tab is gone, so the result can only be seen by opening the file afresh. No path is
    // passed, as this copy is only read.
    auto written = engine::Engine::open(
        app.engine.open_options(), "doc.pdf", std::nullopt,
        cos::make_buffer({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}),
        std::nullopt);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pages[0].rotation, 90);
    std::filesystem::remove_all(dir);
}

TEST(CommandExecution, DialogAndToolCommandsOpenTheirDialogOrChooseTheirTool) {
    App app;
    open_pages(app, {612}, "a.pdf");
    struct Case {
        const char* id;
        OpenDialog dialog;
    };
    // The parameter is auto because OpenDialog::open takes several enum types: a properties tab,
    // an export kind, a marks kind or a plain dialog. Cases that open the same dialog on another
    // tab, such as the two for properties, must still compare unequal.
    auto d = [](auto value) {
        OpenDialog dialog;
        dialog.open(value);
        return dialog;
    };
    for (const Case& c : {Case{"file.properties", d(PropertiesTab::Description)},
                          Case{"protect.properties", d(PropertiesTab::Security)},
                          Case{"export.text", d(ExportKind::Text)},
                          Case{"edit.watermark", d(MarksKind::Watermark)},
                          Case{"file.word_count", d(Dialog::WordCount)},
                          Case{"page.extract", d(Dialog::Extract)},
                          Case{"help.about", d(Dialog::About)}}) {
        // Starts each case without a dialog, so the comparison sees only what this command opened.
        app.dialog = OpenDialog{};
        run_window_command(app, c.id);
        EXPECT_EQ(app.dialog, c.dialog) << c.id;
    }
    // Opening Extract also fills in its name field from the document: "a.pdf" without the
    // extension gives "a".
    EXPECT_EQ(app.page_dialogs.extract.name, "a");

    app.dialog.close();
    run_window_command(app, "comment.cloud");
    // Tool commands open no dialog. They set quick_tool, and a comment tool is also remembered in
    // last_comment_tool, so it can be picked again.
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Comment);
    EXPECT_EQ(app.last_comment_tool[2], settings::CommentToolKind::Cloud);
    run_window_command(app, "form.add.image");
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::AddField);
    EXPECT_EQ(app.status_text, "Click on the page to add an image field, or drag to set its size");
    run_window_command(app, "form.add.date");
    EXPECT_EQ(app.status_text, "Click on the page to add a date field, or drag to set its size");
    EXPECT_EQ(app.tool_group, "form");
}

// A comment tool brings the hidden side panel forward on its Comments tab unless the user
// closed the panel while it showed Comments; closing it from another tab does not count.
TEST(CommandExecution, ACommentToolShowsCommentsUnlessTheyWereClosed) {
    struct Case {
        const char* what;
        bool panel_closed, comments_closed;
        bool shown;
    };
    for (const Case& c : {Case{"never closed", false, false, true},
                          Case{"closed from Bookmarks", true, false, true},
                          Case{"closed from Comments", true, true, false}}) {
        // A new App for each case, as the command itself changes the panel settings.
        App app;
        open_pages(app, {612}, "a.pdf");
        // An empty docking_right means the side panel is hidden, which is the state the command
        // has to decide about.
        app.settings.docking_right.reset();
        app.settings.right_panel_closed = c.panel_closed;
        app.settings.comments_panel_closed = c.comments_closed;
        run_window_command(app, "comment.note");
        // Compares two truth values, so the last case also proves that the panel does not come
        // forward when it was closed from Comments.
        EXPECT_EQ(app.settings.docking_right == settings::SidePanel::Comments, c.shown) << c.what;
    }
}

// Set Alternate Text opens only over an open document, and each time with a fresh record of
// its figures: texts as the figures have them, the first figure shown.
TEST(CommandExecution, AltTextOpensOverTheCurrentDocumentWithAFreshRecord) {
    App app;
    run_window_command(app, "a11y.alt_text");
    EXPECT_FALSE(app.dialog.is_open());

    auto doc = engine::Engine::open(app.engine.open_options(), "alt.pdf", std::nullopt,
                                    cos::make_buffer(testing::corpus_bytes("tagged/tagged-alt-text.pdf")),
                                    std::nullopt);
    ASSERT_TRUE(doc);
    const std::uint64_t id = app.install_document(std::move(*doc));
    // A leftover record that doesn't fit: two texts and index 1, while this document has a single
    // figure. Kept as it is, it would show another document's words and point past the last
    // figure.
    app.tool_records.alt_text.texts = {"typed before", "and left"};
    app.tool_records.alt_text.index = 1;
    run_window_command(app, "a11y.alt_text");
    OpenDialog alt;
    alt.open(Dialog::AltText);
    EXPECT_EQ(app.dialog, alt);
    const auto& state = app.tool_records.alt_text;
    EXPECT_EQ(state.document, id);
    ASSERT_EQ(state.figures.size(), 1u);
    // A figure without alternate text gets an empty string, so texts always has one entry per
    // figure and the two can share an index.
    EXPECT_EQ(state.texts, std::vector<std::string>{state.figures[0].alt.value_or("")});
    EXPECT_EQ(state.decorative, std::vector<bool>{false});
    EXPECT_EQ(state.index, 0u);

    // A tab left over a document that is no longer open opens nothing either.
    app.dialog.close();
    // Closes the document in the engine but leaves its tab, so a tab is still active while its
    // document_id finds nothing. The command must check the document and not just the tab.
    ASSERT_TRUE(app.engine.close(id));
    run_window_command(app, "a11y.alt_text");
    EXPECT_FALSE(app.dialog.is_open());
}

// Signature and initials are separate settings. Each command clears its own, and neither says
// anything in the status line.
TEST(CommandExecution, RemovingASavedMarkKeepsTheOther) {
    App app;
    open_pages(app, {612}, "a.pdf");
    app.settings.signature = settings::Typed{"Ann Lee"};
    app.settings.initials = settings::Typed{"AL"};
    run_window_command(app, "sign.fill.signature.remove");
    EXPECT_FALSE(app.settings.signature);
    EXPECT_TRUE(app.settings.initials);
    run_window_command(app, "sign.fill.initials.remove");
    EXPECT_FALSE(app.settings.initials);
    EXPECT_FALSE(app.status_text);
}

TEST(CommandExecution, NewBlankDocumentOpensUnsavedWithoutAPath) {
    App app;
    run_window_command(app, "create.blank");
    ASSERT_TRUE(app.active_tab);
    const engine::OpenDocument* doc = app.engine.find(shown(app).document_id);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->name, "Untitled.pdf");
    EXPECT_FALSE(doc->path);
    EXPECT_EQ(doc->page_count(), 1u);
    EXPECT_EQ(static_cast<int>(doc->pages[0].x1 - doc->pages[0].x0), 612);
    // Counts as unsaved from the start although nothing was edited, since the document exists
    // nowhere on disk.
    EXPECT_TRUE(app.tab_has_unsaved_changes(*app.active_tab));
}

// With Combine open the cycle is tab 0, tab 1, Combine and round again. From tab 1, next gives
// Combine, then tab 0; previous from tab 0 wraps back to Combine.
TEST(CommandExecution, TabsCycleThroughTheCombineWorkspace) {
    App app;
    open_pages(app, {612}, "a.pdf");
    open_pages(app, {612}, "b.pdf");
    app.combine.open = true;
    app.active_tab = 1;
    run_window_command(app, "view.next_tab");
    // Combine is no document tab: while it is shown active_tab is empty and combine.active is set,
    // so code using active_tab has to check it first.
    EXPECT_FALSE(app.active_tab);
    EXPECT_TRUE(app.combine.active);
    run_window_command(app, "view.next_tab");
    EXPECT_EQ(app.active_tab, 0u);
    run_window_command(app, "view.previous_tab");
    EXPECT_FALSE(app.active_tab);
}

// A scripted picker that keeps the last request it was shown.
struct RecordingPicker final : jobs::FilePicker {
    // The path names a text file of answers that the inner picker works through; this class adds
    // only the recording.
    explicit RecordingPicker(std::filesystem::path script) : inner(std::move(script)) {}
    jobs::DialogAnswer show(const jobs::DialogRequest& request,
                            jobs::DialogControl& control) override {
        {
            // The mutex lets show run on another thread than the test that calls last. It is
            // released before the inner picker runs, so asking for the request never waits for the
            // answer.
            std::lock_guard lock(mutex);
            seen = request;
        }
        return inner.show(request, control);
    }
    // Returns a copy made under the lock, empty until a picker has been shown. Tests use that
    // emptiness to tell whether the request has arrived.
    std::optional<jobs::DialogRequest> last() {
        std::lock_guard lock(mutex);
        return seen;
    }
    jobs::ScriptedPicker inner;
    std::mutex mutex;
    std::optional<jobs::DialogRequest> seen;
};

// A document tool used on Home asks for a document first and runs on the first one picked.
TEST(CommandExecution, ADocumentToolOnHomeOpensTheFirstPickedFileAndThenRuns) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-open-first";
    std::filesystem::create_directories(dir);
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    for (const char* name : {"first.pdf", "second.pdf"}) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(built->bytes().data()),
                   static_cast<std::streamsize>(built->bytes().size()));
    }
    // One line is one answer, and a tab separates the files picked in it. Two files are offered
    // here to show that only the first is used.
    std::ofstream(dir / "answers") << (dir / "first.pdf").string() << "\t"
                                   << (dir / "second.pdf").string() << "\n";
    App app;
    const auto picker = std::make_shared<RecordingPicker>(dir / "answers");
    app.dialogs.picker = picker;
    // There is no document to rotate yet, so this only starts the request. Opening the file and
    // running the command happen in the frames stepped below.
    commands::invoke(app, "page.rotate");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Can be asked at any moment: with no tab yet, or a tab whose document isn't there, it is
    // false rather than reading a missing page.
    auto rotated = [&] {
        if (app.tabs.empty()) return false;
        const engine::OpenDocument* doc = app.engine.find(app.tabs[0].document_id);
        return doc != nullptr && doc->pages[0].rotation == 90;
    };
    // Two clocks: t is the frame time handed to the app, while the deadline runs on real time and
    // ends the wait after ten seconds if nothing comes. The sleep gives other threads a chance to
    // work.
    for (double t = 1; !rotated() && std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(rotated()) << app.status_text.value_or("");
    EXPECT_EQ(app.tabs.size(), 1u);  // the second file is not opened
    EXPECT_TRUE(app.opening.pending_opens.empty());
    const auto seen = picker->last();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, jobs::DialogKind::OpenOne);  // the command runs on one document
    std::filesystem::remove_all(dir);
}

// The picker is titled by the command's label without the ellipsis that says a dialog follows;
// cancelling it leaves Home as it was.
TEST(CommandExecution, ADocumentToolOnHomeAsksUnderItsLabelWithoutTheEllipsis) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-open-first-title";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "answers") << "cancel\n";
    App app;
    const auto picker = std::make_shared<RecordingPicker>(dir / "answers");
    app.dialogs.picker = picker;
    // Makes sure the label really ends with an ellipsis; otherwise the title check below would
    // pass without anything having been removed.
    ASSERT_TRUE(engine::find_command("export.docx")->label.ends_with("\u2026"));
    commands::invoke(app, "export.docx");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 1; !picker->inner.used() && std::chrono::steady_clock::now() < deadline;
         t += 0.01) {
        testing::step(app, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Steps about ten more frames after the answer, so a tab or pending open that wrongly followed
    // the cancel would have time to appear before the checks.
    for (double t = 20; t < 20.1; t += 0.01) testing::step(app, t);
    const auto seen = picker->last();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->title, "Export to Word");
    EXPECT_EQ(seen->kind, jobs::DialogKind::OpenOne);
    EXPECT_TRUE(app.tabs.empty());
    EXPECT_TRUE(app.opening.pending_opens.empty());
    std::filesystem::remove_all(dir);
}

// The format bar's change of selected characters goes in as one "Edit text" edit and leaves the
// paragraph open, measured from its new format; a refused one (here a block the page lacks)
// leaves it open too, its format set back.
TEST(CommandExecution, AFormatChangeOfSelectedCharactersKeepsTheParagraphOpen) {
    engine::testing::FixtureSpec spec;
    spec.helvetica = true;
    spec.content = "BT /F1 12 Tf 72 700 Td (The quick brown fox) Tj ET";
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "a.pdf", std::nullopt,
                                       engine::testing::build_fixture(spec), std::nullopt);
    ASSERT_TRUE(opened);
    const std::uint64_t id = app.install_document(std::move(*opened));
    ASSERT_TRUE(app.active_tab);
    const std::size_t tab = *app.active_tab;
    struct Case {
        std::uint64_t block;
        bool applied;
    };
    // The refused case comes first: block 99 doesn't exist, so it must leave the page and the undo
    // list as they were for the case that succeeds.
    for (const Case c : {Case{99, false}, Case{0, true}}) {
        SCOPED_TRACE(c.block);
        const std::size_t undo_before = app.engine.find(id)->undo.size();
        canvas::EditState editing;
        // Initial and current text are equal, so the only change to apply is the format. The text
        // and the size 12 match what spec.content draws.
        editing.initial = editing.text = "The quick brown fox";
        editing.style = editing.initial_style = {0, false, false, 12, {0, 0, 0}};
        editing.block = c.block;
        editing.applying = true;
        // The range is half open: "The quick brown " takes 16 characters, so 16 up to but not
        // including 19 covers the three letters of "fox".
        editing.selection = std::pair<std::size_t, std::size_t>{16, 19};  // "fox"
        // Only style changes; initial_style stays not bold. The difference between the two is what
        // gets applied.
        editing.style.bold = true;
        EXPECT_EQ(panels::apply_text_format(app, tab, editing), c.applied)
            << app.status_text.value_or("");
        // The edit state passed in has to end up in the tab's view in both cases, with applying
        // cleared so that the next change can go through.
        const auto& kept = canvas::tab_view_for(app, tab).text_edit;
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->applying);
        EXPECT_EQ(kept->style.bold, c.applied);
        // Applied, the starting format moves to bold and a later change is measured from there.
        // Refused, style falls back to not bold, so both fields agree again either way.
        EXPECT_EQ(kept->initial_style.bold, c.applied);
        EXPECT_EQ(kept->reread, c.applied);  // read from the page where it is drawn next
        const engine::OpenDocument* doc = app.engine.find(id);
        // Exactly one step for the applied change and none for the refused one.
        ASSERT_EQ(doc->undo.size(), undo_before + (c.applied ? 1 : 0));
        if (c.applied) {
            EXPECT_EQ(doc->undo.back().label, "Edit text");
        }
    }
}

// The pickers of documents for a purpose are untitled and offer that purpose's files: pages
// from PDFs, pictures and text; only what converts; any file for recognition.
TEST(CommandExecution, DocumentPickersOfferTheFilesOfTheirPurpose) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-document-pickers";
    std::filesystem::create_directories(dir);
    // Every answer is a cancel: only the request matters, and no file should open.
    std::ofstream(dir / "answers") << "cancel\ncancel\ncancel\ncancel\ncancel\n";
    struct Case {
        const char* what;
        std::function<void(App&)> start;
        std::vector<std::string> filters;  // each filter's name and extensions, joined
        jobs::DialogKind kind = jobs::DialogKind::OpenMany;
    };
    // Filters are compared as "name:ext ext", the form the loop below builds, which keeps the
    // order of the extensions part of the check.
    const std::string pages = "PDF, images and text:pdf png jpg jpeg tif tiff gif bmp jp2 j2k jpx txt text";
    const std::vector<Case> cases{
        {"create.multiple", [](App& a) { commands::run_guarded(a, "create.multiple"); },
         {pages, "PDF:pdf"}},
        {"combine", [](App& a) { files::pick_combine_files(a); }, {pages, "PDF:pdf"}},
        {"create.multiple_separate",
         [](App& a) { commands::run_guarded(a, "create.multiple_separate"); },
         {pages, "PDF:pdf"}},
        {"word list",
         [](App& a) { files::pick_documents(a, files::PickPurpose::WordList, false); },
         {"Text:txt"},
         jobs::DialogKind::OpenOne},
        {"ocr.recognize_batch", [](App& a) { commands::run_guarded(a, "ocr.recognize_batch"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        const auto picker = std::make_shared<RecordingPicker>(dir / "answers");
        app.dialogs.picker = picker;
        c.start(app);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the request and not for the answer, since the request is all that is checked.
        for (double t = 1; !picker->last() && std::chrono::steady_clock::now() < deadline; t += 0.01) {
            testing::step(app, t);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto seen = picker->last();
        ASSERT_TRUE(seen) << app.status_text.value_or("");
        EXPECT_EQ(seen->title, "");
        EXPECT_EQ(seen->kind, c.kind);
        std::vector<std::string> filters;
        for (const jobs::FileFilter& f : seen->filters) {
            // A space goes before each extension but the first: the name "PDF" with the one
            // extension "pdf" gives "PDF:pdf".
            std::string joined = f.name + ":";
            for (std::size_t i = 0; i < f.extensions.size(); ++i)
                joined += (i ? " " : "") + f.extensions[i];
            filters.push_back(joined);
        }
        EXPECT_EQ(filters, c.filters);
        // A few more frames let the cancelled picker finish before its App goes away.
        for (double t = 20; t < 20.05; t += 0.01) testing::step(app, t);
    }
    std::filesystem::remove_all(dir);
}

// The status line names an undone or redone step from its template and value, both translated
// where the language has them: a name put together at run time is never looked up whole.
TEST(CommandExecution, UndoAndRedoNameTheStepInTheInterfaceLanguage) {
    // Each line of the table is an empty field, the English template and its translation, split by
    // tabs. It is static, so the object outlives the test body.
    static const i18n::Language language(
        "xx", "Test",
        "\tSave as {level}\tSichern als {level}\n"
        "\tUndid {label}\tZur\u00fcck: {label}\n"
        "\tRedid {label}\tWieder: {label}\n",
        i18n::plural_one_other, false);
    App app;
    const std::uint64_t id = open_pages(app, {100}, "a.pdf");
    // The step changes nothing in the document; only its name counts. Template and value are
    // stored apart, so the name can still be translated when it is shown.
    ASSERT_TRUE(app.engine.commit_named(id, [](cos::Document&) -> engine::Result<engine::StepRecord> {
        return engine::StepRecord{engine::ActionName::with_value("Save as {level}", "PDF/A-2b")};
    }));
    i18n::set_current_language(language);
    run_window_command(app, "edit.undo");
    // Both texts are copied while the test language is set, and English is put back before the
    // checks, so later tests in the same process don't run in it.
    const std::optional<std::string> undone = app.status_text;
    run_window_command(app, "edit.redo");
    const std::optional<std::string> redone = app.status_text;
    i18n::set_current_language(i18n::english());
    // Built in two stages: "Save as {level}" is translated and filled to "Sichern als PDF/A-2b",
    // which then fills {label} in the translated "Undid {label}". The table has no entry for "Save
    // as PDF/A-2b", so looking up the finished name would have left it in English.
    EXPECT_EQ(undone, "Zur\u00fcck: Sichern als PDF/A-2b");
    EXPECT_EQ(redone, "Wieder: Sichern als PDF/A-2b");
}

}  // namespace
}  // namespace folionix::ui
