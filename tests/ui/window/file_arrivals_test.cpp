#include <gtest/gtest.h>
#include <mutex>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "jobs/scripted_picker.hpp"
#include "support/command_output.hpp"
#include "settings/settings_json.hpp"
#include "ui/files/attachments.hpp"
#include "ui/files/insert_as_pages.hpp"
#include "ui/window/files/convert_files.hpp"
#include "ui/window/files/insert_support.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/view_requests.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/dialogs/dialog_commands.hpp"
#include "ui/window/dialogs/view_requests.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;
using testing::step;

// A fresh folder per test, with a picker that answers from a script file in it.
struct ArrivalFolder {
    fs::path dir;
    fs::path script;

    ArrivalFolder() {
        dir = fs::temp_directory_path() /
              ("folionix-arrivals-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "answers.txt";
        std::ofstream(script).flush();
    }
    ~ArrivalFolder() { fs::remove_all(dir); }

    void answer(const std::string& line) const { std::ofstream(script, std::ios::app) << line << "\n"; }
    void install(App& app) const {
        app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(script);
    }
    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const fs::path target = dir / name;
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return target;
    }
    fs::path write_pdf(const std::string& name, int pages = 1) const {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        const cos::SharedBuffer bytes = engine::testing::build_fixture(spec);
        return write(name, {bytes->bytes().begin(), bytes->bytes().end()});
    }
};

std::vector<std::uint8_t> read_back(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileArrivals, OpeningAFileAddsItToTheRecentFiles) {
    ArrivalFolder folder;
    App app;
    const fs::path first = folder.write_pdf("first.pdf", 2);
    app.settings.recent.push_back({"first.pdf", first.string(), 9, 9});
    files::open_file(app, first);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    ASSERT_EQ(app.settings.recent.size(), 1u);  // the older entry of the same path is replaced
    EXPECT_EQ(app.settings.recent.front().path, first.string());
    EXPECT_EQ(app.settings.recent.front().pages, 2u);
    EXPECT_EQ(app.settings.recent.front().size, fs::file_size(first));
}

TEST(FileArrivals, RecentFilesKeepTwelveNewestFirstByExactPath) {
    App app;
    for (int i = 0; i < 13; ++i)
        files::remember_recent_file(app, "f.pdf", "/d/" + std::to_string(i) + ".pdf", 1, 1);
    ASSERT_EQ(app.settings.recent.size(), files::kMaxRecentFiles);
    EXPECT_EQ(app.settings.recent.front().path, "/d/12.pdf");
    EXPECT_EQ(app.settings.recent.back().path, "/d/1.pdf");
    // Another spelling of one file is another entry: only identical bytes replace.
    files::remember_recent_file(app, "f.pdf", "/d/./12.pdf", 1, 1);
    EXPECT_EQ(app.settings.recent[1].path, "/d/12.pdf");
}

TEST(FileArrivals, OpenPasswordPromptRetriesKeepsTheCommandAndCancelsQuietly) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    std::vector<std::string> ran;
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    const fs::path file = folionix::testing::kCorpus / "encrypted/R2-user-view-owner-master.pdf";
    files::open_file(app, file, "view.next_page");
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return app.prompts.open_password_prompt.has_value(); }));
    EXPECT_FALSE(app.prompts.open_password_prompt->message);

    files::answer_open_password(app, std::string("wrong"));
    ASSERT_TRUE(app.prompts.open_password_prompt);
    EXPECT_EQ(app.prompts.open_password_prompt->message, std::string(wrong_password_message));
    EXPECT_TRUE(ran.empty());

    files::answer_open_password(app, std::string("view"));
    EXPECT_FALSE(app.prompts.open_password_prompt);
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"view.next_page"});  // once, after the password
    ASSERT_FALSE(app.settings.recent.empty());
    EXPECT_EQ(app.settings.recent.front().name, "R2-user-view-owner-master.pdf");

    files::answer_open_password(app, std::nullopt);  // nothing waiting: no effect
    EXPECT_EQ(app.tabs.size(), 1u);
}

// With a window the password's retry goes to the open worker: the frame stays free while the
// kept bytes are parsed, and a wrong password asks again with everything the prompt carried.
TEST(FileArrivals, WithAWindowThePasswordIsTriedByTheOpenWorker) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    app.wake = [] {};
    std::vector<std::string> ran;
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    const fs::path file = folionix::testing::kCorpus / "encrypted/R2-user-view-owner-master.pdf";
    files::open_file(app, file, "view.next_page");
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return app.prompts.open_password_prompt.has_value(); }));

    files::answer_open_password(app, std::string("wrong"));
    EXPECT_FALSE(app.prompts.open_password_prompt);
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return app.prompts.open_password_prompt.has_value(); }));
    EXPECT_EQ(app.prompts.open_password_prompt->message, std::string(wrong_password_message));
    EXPECT_EQ(app.prompts.open_password_prompt->then_command, std::string("view.next_page"));

    files::answer_open_password(app, std::string("view"));
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    EXPECT_FALSE(app.prompts.open_password_prompt);
    EXPECT_EQ(ran, std::vector<std::string>{"view.next_page"});
}

// A file that can't be read is named by its whole path, as the same name may be in any folder;
// a name that is not UTF-8 is attached mended.
TEST(FileArrivals, AnAttachmentNamesAnUnreadableFileByItsPathAndMendsABrokenName) {
    ArrivalFolder folder;
    App app;
    folder.install(app);
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    const fs::path gone = folder.dir / "gone.bin";
    EXPECT_FALSE(files::attach_file(app, 0, 40, 700, gone));
    EXPECT_TRUE(app.status_text.value_or("").starts_with("Couldn't read " + gone.string() + ": "))
        << app.status_text.value_or("");

    ASSERT_TRUE(files::attach_file(app, 0, 40, 700, folder.write("n\xfft.bin", {1, 2, 3})));
    const auto report = app.current_document()->report();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->attachments.size(), 1u);
    EXPECT_EQ(report->attachments[0].name, "n\xEF\xBF\xBDt.bin");
}

TEST(FileArrivals, AttachedFileIsListedAndSavedOutByteForByte) {
    ArrivalFolder folder;
    App app;
    folder.install(app);
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    const fs::path note = folder.write("notes.bin", {0, 1, 2, 0xff, 'x'});
    ASSERT_TRUE(files::attach_file(app, 0, 40, 700, note));

    const engine::OpenDocument* doc = app.current_document();
    ASSERT_NE(doc, nullptr);
    const auto report = doc->report();
    ASSERT_NE(report, nullptr);
    const auto& list = report->attachments;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "notes.bin");
    const auto& at = std::get<render::inspect::AttachmentOrigin::Annotation>(list[0].origin.from);
    EXPECT_EQ(files::comment_attachment_name(app, at.page, at.annotation), "notes.bin");

    const fs::path out = folder.dir / "saved.bin";
    folder.answer(out.string());
    files::open_attachment(app, doc->id, 0, false);
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(out); }));
    EXPECT_EQ(read_back(out), read_back(note));
    EXPECT_EQ(app.status_text, "Saved " + out.string());

    // A missing index does nothing at all.
    app.status_text.reset();
    files::open_attachment(app, doc->id, 5, false);
    EXPECT_FALSE(app.status_text);
}

// Answers with one path and keeps the title the dialog was shown with.
struct TitledPicker final : jobs::FilePicker {
    explicit TitledPicker(fs::path answer) : answer(std::move(answer)) {}
    jobs::DialogAnswer show(const jobs::DialogRequest& request, jobs::DialogControl&) override {
        std::lock_guard lock(mutex);
        title = request.title;
        return std::vector<fs::path>{answer};
    }
    fs::path answer;
    std::mutex mutex;
    std::string title;
};

// The Comment menu's "Attach a file" takes the tool in hand and asks for nothing yet: the click
// on the page chooses where the pin goes, and only then is the file asked for, under the
// command's own name.
TEST(FileArrivals, TheAttachCommandTakesTheToolAndAsksOnlyAfterTheClick) {
    ArrivalFolder folder;
    App app;
    const fs::path note = folder.write("notes.txt", {'h', 'i'});
    auto picker = std::make_shared<TitledPicker>(note);
    app.dialogs.picker = picker;
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    run_window_command(app, "comment.attach");
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Comment);
    EXPECT_EQ(app.quick_tool.sub, static_cast<std::uint8_t>(settings::CommentToolKind::Attach));
    for (double t = 0; t < 3; ++t) step(app, t);
    EXPECT_TRUE(app.current_document()->report()->attachments.empty());
    {
        std::lock_guard lock(picker->mutex);
        EXPECT_TRUE(picker->title.empty());
    }
    DocumentTab& tab = canvas::tab_view_for(app, *app.active_tab).tab;
    tab.tools.comments.attach = canvas::AttachRequest{0, {150, 400}};
    // What the click asked for is carried out with the page view's requests.
    files::attach_point_request(app, tab);
    ASSERT_TRUE(testing::frames_until(app, [&] {
        const auto report = app.current_document()->report();
        return report && !report->attachments.empty();
    }));
    EXPECT_EQ(app.current_document()->report()->attachments[0].name, "notes.txt");
    std::lock_guard lock(picker->mutex);
    EXPECT_EQ(picker->title, "Attach a file");
}

// "Import list…" of the redaction search: a list that can't be read says why; a readable one
// replaces the words and switches the search to its word-list mode.
TEST(FileArrivals, TheRedactionSearchsImportedListSaysWhyItCantBeRead) {
    ArrivalFolder folder;
    App app;
    auto picker = std::make_shared<TitledPicker>(folder.dir / "missing.txt");
    app.dialogs.picker = picker;
    dialogs::DialogOutcome outcome;
    outcome.import_word_list = true;
    dialogs::act_on_scripts_outcome(app, outcome, false);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(app.status_text, "Couldn't read missing.txt: No such file or directory");

    const std::string text = "alpha\nbeta\nalpha\n";
    {
        std::lock_guard lock(picker->mutex);
        picker->answer = folder.write("list.txt", {text.begin(), text.end()});
    }
    dialogs::act_on_scripts_outcome(app, outcome, false);
    ASSERT_TRUE(testing::frames_until(
        app, [&] { return app.tool_dialogs.redact.search.word_list == "alpha\nbeta"; }));
    EXPECT_EQ(app.tool_dialogs.redact.search.mode, dialogs::RedactSearchMode::WordList);
}

// With "Replace document colours" set, a document opened later, and a result made from it,
// are drawn in those colours too, not only the documents open when the setting was changed.
TEST(FileArrivals, DocumentsOpenedLaterTakeTheReadingColours) {
    App app;
    app.settings.reading_colors = settings::ReadingParams{{255, 255, 0}, {0, 0, 0}, false, true};
    const render::ReadingColors wanted{{255, 255, 0}, {0, 0, 0}, false, true};
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    EXPECT_EQ(app.current_document()->reading_colors, wanted);
    ASSERT_TRUE(files::open_result(app, "result.pdf", cos::make_buffer(testing::one_page_pdf()),
                                   "Created"));
    EXPECT_EQ(app.current_document()->name, "result.pdf");
    EXPECT_EQ(app.current_document()->reading_colors, wanted);
}

// With a window, an attachment is read out on a worker and handed on by a later frame: the
// frame that asked does not wait for its decoding.
TEST(FileArrivals, AnAttachmentIsReadOffTheWindowsThread) {
    ArrivalFolder folder;
    App app;
    folder.install(app);
    // The window runs long work behind its card (attaching reads and embeds the file so).
    app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)> work) {
        WaitProgress progress;
        work(progress);
    };
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    const fs::path note = folder.write("notes.bin", std::vector<std::uint8_t>(300000, 'n'));
    ASSERT_TRUE(files::attach_file(app, 0, 40, 700, note));
    const fs::path out = folder.dir / "saved.bin";
    folder.answer(out.string());
    files::open_attachment(app, app.current_document()->id, 0, false);
    EXPECT_EQ(app.file_state.attachment_reads.size(), 1u);
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(out); }));
    EXPECT_EQ(read_back(out), read_back(note));
    EXPECT_TRUE(app.file_state.attachment_reads.empty());
}

TEST(FileArrivals, AttachedPdfOpensInItsOwnUnsavedTab) {
    ArrivalFolder folder;
    App app;
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    ASSERT_TRUE(files::attach_file(app, 0, 40, 700, folder.write_pdf("inner.pdf", 3)));
    files::open_attachment(app, app.current_document()->id, 0, true);
    ASSERT_EQ(app.tabs.size(), 2u);
    const engine::OpenDocument* inner = app.current_document();
    EXPECT_EQ(inner->name, "inner.pdf");
    EXPECT_EQ(inner->page_count(), 3u);
    EXPECT_FALSE(inner->path);

    // The tab's name is the attachment's whole name made safe: separators and the characters a
    // file name cannot hold become "_", none of the name is cut away.
    app.active_tab = 0;
    ASSERT_TRUE(files::attach_file(app, 0, 80, 700, folder.write_pdf("old\\in:n?er.pdf", 1)));
    files::open_attachment(app, app.tabs[0].document_id, 1, true);
    ASSERT_EQ(app.tabs.size(), 3u);
    EXPECT_EQ(app.current_document()->name, "old_in_n_er.pdf");
}

// A link into another file opens it on the link's page in the link's view (here a zoom of 2).
TEST(FileArrivals, ALinkedFileOpensAtItsDestinationsView) {
    ArrivalFolder folder;
    App app;
    files::open_file(app, folder.write_pdf("host.pdf", 1));
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    folder.write_pdf("target.pdf", 3);
    const annot::RemoteFile link{"target.pdf", 1, std::nullopt,
                                 annot::DestinationFit{"XYZ", {std::nullopt, std::nullopt, 2}}};
    files::follow_file_link(app, app.tabs[0].document_id, link.spec, files::remote_destination(link));
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 2; }));
    EXPECT_EQ(app.tabs[1].current_page, 1u);
    const canvas::TabView* view = canvas::find_tab_view(app, app.tabs[1].document_id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tab.current_page, 1u);
    EXPECT_EQ(view->tab.zoom, 2.0f);
    EXPECT_EQ(view->tab.fit_mode, FitMode::Manual);
}

TEST(FileArrivals, PinnedFoldersSurviveTheSettingsAndListTheirPdfs) {
    ArrivalFolder folder;
    folder.write_pdf("b.PDF");
    folder.write_pdf("a.pdf");
    folder.write("notes.txt", {'x'});
    fs::create_directory(folder.dir / "sub.pdf");
    App app;
    EXPECT_TRUE(files::pin_folder(app, folder.dir.string() + "/"));
    EXPECT_TRUE(files::pin_folder(app, folder.dir.string()));
    EXPECT_EQ(app.settings.pinned_folders, std::vector<std::string>{folder.dir.string()});
    EXPECT_FALSE(files::pin_folder(app, "relative/folder"));

    App reloaded;
    settings::apply_settings_json(reloaded, app.settings_json());
    ASSERT_EQ(reloaded.settings.pinned_folders, app.settings.pinned_folders);
    ASSERT_TRUE(testing::frames_until(reloaded, [&] {
        files::refresh_pinned_folders(reloaded, 1);
        return !reloaded.file_state.pinned.listings.empty();
    }));
    const auto& listing = reloaded.file_state.pinned.listings.front();
    EXPECT_EQ(listing.files.size(), 2u);  // not the text file, not the folder named sub.pdf

    files::unpin_folder(reloaded, folder.dir.string());
    EXPECT_TRUE(reloaded.settings.pinned_folders.empty());
    EXPECT_TRUE(reloaded.file_state.pinned.listings.empty());
}

TEST(FileArrivals, CreatePdfFromPickedFilesNamesWhatWasLeftOut) {
    ArrivalFolder folder;
    App app;
    const fs::path one = folder.write_pdf("one.pdf", 2);
    const fs::path odd = folder.write("odd.xyz", {'?', '?'});
    const fs::path two = folder.write_pdf("two.pdf", 1);
    const std::string words = "A text file\fbecomes two pages";
    const fs::path notes = folder.write("notes.txt", {words.begin(), words.end()});
    files::apply_picked_files(app, files::PickPurpose::CreatePdf, 0, {one, odd, two, notes});
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.current_document()->name, "Combined.pdf");
    EXPECT_EQ(app.current_document()->page_count(), 5u);
    EXPECT_TRUE(app.tabs.front().organize);
    EXPECT_EQ(app.status_text, "Created a PDF from 3 files; left out: odd.xyz");

    files::apply_picked_files(app, files::PickPurpose::CreatePdf, 0, {odd});
    EXPECT_EQ(app.status_text,
              "None of those files can be made into a PDF; use PDFs, images or .txt files");
    // One unreadable file stops the whole pick.
    files::apply_picked_files(app, files::PickPurpose::CreatePdf, 0, {one, folder.dir / "gone.pdf"});
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't read gone.pdf: "));
}

// A pick for the combine list is read whole before anything is added: one file that can't be
// read leaves the list as it was. Names are the paths' last parts as UTF-8, "file.pdf" without one.
TEST(FileArrivals, CombinePickIsAllOrNothingInPathOrder) {
    ArrivalFolder folder;
    const fs::path a = folder.write_pdf("a.pdf");
    const fs::path b = folder.write_pdf("b.pdf");
    const fs::path odd = folder.write_pdf("odd\xff.pdf");
    fs::create_directories(folder.dir / "sub");
    struct Case {
        const char* what;
        std::vector<fs::path> paths;
        std::vector<std::string> names;  // the list afterwards
        std::string status_start;        // empty: no read message
    };
    const std::vector<Case> cases = {
        {"path order kept", {b, a}, {"b.pdf", "a.pdf"}, ""},
        {"one unreadable stops all", {a, folder.dir / "gone.pdf", b}, {}, "Couldn't read gone.pdf: "},
        {"no last part", {a, fs::path((folder.dir / "sub").string() + "/")}, {},
         "Couldn't read file.pdf: "},
        {"ill-formed name bytes", {odd}, {"odd\xEF\xBF\xBD.pdf"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        files::apply_picked_files(app, files::PickPurpose::Combine, 0, c.paths);
        std::vector<std::string> names;
        for (const combine::CombineEntry& entry : app.combine.files) {
            names.push_back(entry.name);
            EXPECT_TRUE(entry.modified.has_value());
        }
        EXPECT_EQ(names, c.names);
        if (!c.status_start.empty()) {
            ASSERT_TRUE(app.status_text);
            EXPECT_TRUE(app.status_text->starts_with(c.status_start)) << *app.status_text;
        }
    }
}

// Replace Pages asks for its file through the generic picker: a file that can't be read gets
// the read message every pick gets, a PDF opens the dialog under the picked name.
TEST(FileArrivals, ReplacePagesReadsItsFileAsEveryPick) {
    struct Case {
        const char* answer;        // in the test's folder
        std::string status_start;  // empty: the dialog opens
    };
    for (const Case& c : {Case{"gone.pdf", "Couldn't read gone.pdf: "}, Case{"source.pdf", ""}}) {
        SCOPED_TRACE(c.answer);
        ArrivalFolder folder;  // a fresh script of answers for each case
        folder.write_pdf("source.pdf", 3);
        App app;
        folder.install(app);
        ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
        folder.answer((folder.dir / c.answer).string());
        ASSERT_TRUE(commands::run_dialog_command(app, "page.replace"));
        if (c.status_start.empty()) {
            ASSERT_TRUE(testing::frames_until(app, [&] { return app.page_tools.picked_replacement.has_value(); }));
            // The drawing pass hands the picked file to the dialog.
            dialogs::carry_out_requests(app, app.page_tools);
            ASSERT_TRUE(app.page_tools.replace_request);
            EXPECT_EQ(app.page_tools.replace_request->source_name, "source.pdf");
            EXPECT_EQ(app.page_tools.replace_request->source_pages, 3u);
        } else {
            ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
            EXPECT_TRUE(app.status_text->starts_with(c.status_start)) << *app.status_text;
            EXPECT_FALSE(app.page_tools.replace_request);
        }
    }
}

// Files picked for insertion are read whole first: one that can't be read inserts none of them.
TEST(FileArrivals, InsertPickIsAllOrNothing) {
    ArrivalFolder folder;
    const fs::path two = folder.write_pdf("two.pdf", 2);
    const fs::path three = folder.write_pdf("three.pdf", 3);
    struct Case {
        std::vector<fs::path> paths;
        std::uint64_t pages;       // the document's afterwards
        std::string status_start;  // empty: no read message
    };
    for (const Case& c : {Case{{two, folder.dir / "gone.pdf", three}, 1, "Couldn't read gone.pdf: "},
                          Case{{two, three}, 6, ""}}) {
        SCOPED_TRACE(c.pages);
        App app;
        ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
        files::apply_picked_files(app, files::PickPurpose::InsertPages, 0, c.paths);
        EXPECT_EQ(app.current_document()->page_count(), c.pages);
        if (!c.status_start.empty()) {
            ASSERT_TRUE(app.status_text);
            EXPECT_TRUE(app.status_text->starts_with(c.status_start)) << *app.status_text;
        }
    }
}

TEST(FileArrivals, TextFilesDroppedOnADocumentBecomePagesAndOtherFilesAreNamed) {
    App app;
    ASSERT_TRUE(app.finish_open("host.pdf", cos::make_buffer(testing::one_page_pdf()), true));
    const std::string words = "first dropped page\fsecond dropped page";
    std::vector<files::FileToInsert> dropped;
    dropped.push_back({"notes.txt", cos::Bytes(words.begin(), words.end())});
    insert_files_as_pages(app, std::move(dropped), std::nullopt);
    EXPECT_EQ(app.current_document()->page_count(), 3u);

    std::vector<files::FileToInsert> odd;
    odd.push_back({"odd.xyz", cos::Bytes{'?', '?'}});
    insert_files_as_pages(app, std::move(odd), std::nullopt);
    EXPECT_EQ(app.current_document()->page_count(), 3u);
    ASSERT_TRUE(app.status_text);
    EXPECT_NE(app.status_text->find("odd.xyz: this file type can't be converted"),
              std::string::npos)
        << *app.status_text;
}

TEST(FileArrivals, SeparatePdfsAreWrittenBesideWhatTheFolderHoldsAndTheRestIsNamed) {
    ArrivalFolder folder;
    App app;
    const std::string words = "notes for later";
    const fs::path notes = folder.write("notes.txt", {words.begin(), words.end()});
    const fs::path again = folder.write("Notes.text", {words.begin(), words.end()});
    const fs::path pdf = folder.write_pdf("already.pdf");
    const fs::path odd = folder.write("odd.xyz", {'?'});
    const fs::path out = folder.dir / "out";
    fs::create_directories(out);
    folder.write("out/notes.pdf", {'x'});

    files::convert_files_to_pdf(app, {notes, again}, out);
    EXPECT_EQ(app.status_text, "Wrote 2 files to " + out.string());
    EXPECT_TRUE(fs::exists(out / "notes (2).pdf"));
    // Letter case sets apart names of the batch only; the folder answers for itself.
    EXPECT_TRUE(fs::exists(out / "Notes.pdf"));
    EXPECT_EQ(fs::file_size(out / "notes.pdf"), 1u);  // never replaced
    EXPECT_TRUE(folionix::testing::command_output("pdftotext '" + (out / "notes (2).pdf").string() + "' -")
                    .starts_with("notes for later"));

    files::convert_files_to_pdf(app, {pdf, odd, folder.dir / "gone.txt"}, out);
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with(
        "Left out: already.pdf (already a PDF), odd.xyz (odd.xyz: this file type can't be "
        "converted; use a PDF, an image or a .txt file), gone.txt ("))
        << *app.status_text;
}

TEST(FileArrivals, WordListIsCheckedBeforeItIsRead) {
    ArrivalFolder folder;
    App app;
    const fs::path big = folder.write("big.txt", std::vector<std::uint8_t>(files::kMaxWordListBytes + 1, 'a'));
    files::apply_picked_files(app, files::PickPurpose::WordList, 0, {big});
    EXPECT_EQ(app.status_text, "big.txt is too large for a word list (at most 1 MB).");
    const std::string text = "alpha\n\nbeta\nalpha\n  gamma  \n";
    const fs::path list = folder.write("list.txt", {text.begin(), text.end()});
    files::apply_picked_files(app, files::PickPurpose::WordList, 0, {list});
    EXPECT_EQ(app.tool_dialogs.redact.search.word_list, "alpha\nbeta\ngamma");
    EXPECT_EQ(app.tool_dialogs.redact.search.mode, dialogs::RedactSearchMode::WordList);
}

TEST(FileArrivals, LinkedPdfOutsideTheFolderAsksFirstAndBesideItOpensAtOnce) {
    ArrivalFolder folder;
    fs::create_directories(folder.dir / "docs");
    const fs::path holder = folder.write_pdf("docs/holder.pdf");
    folder.write_pdf("docs/beside.pdf", 3);
    const fs::path outside = folder.write_pdf("outside.pdf", 2);
    App app;
    files::open_file(app, holder);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    const std::uint64_t id = app.tabs.front().document_id;

    // "../" reaches as far as an absolute path: the decision is made on where the link leads.
    files::follow_file_link(app, id, "../outside.pdf", {9, 1, "", std::nullopt});
    ASSERT_TRUE(app.prompts.linked_pdf_prompt);
    EXPECT_EQ(app.prompts.linked_pdf_prompt->path, outside);
    EXPECT_TRUE(app.opening.pending_opens.empty());
    files::answer_linked_pdf_prompt(app, false);
    EXPECT_FALSE(app.prompts.linked_pdf_prompt);
    EXPECT_TRUE(app.opening.pending_opens.empty());

    files::follow_file_link(app, id, "beside.pdf", {9, 2, "", std::nullopt});
    EXPECT_FALSE(app.prompts.linked_pdf_prompt);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 2; }));
    EXPECT_EQ(app.tabs.back().current_page, 2u);  // the link's destination

    files::follow_file_link(app, id, (folder.dir / "outside.pdf").string(), {9, 7, "", std::nullopt});
    ASSERT_TRUE(app.prompts.linked_pdf_prompt);
    files::answer_linked_pdf_prompt(app, true);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 3; }));
    EXPECT_EQ(app.status_text, "The linked PDF opened, but its page destination was out of range.");

    files::follow_file_link(app, id, "C:\\x.pdf", {8, 0, "", std::nullopt});
    EXPECT_TRUE(app.status_text->starts_with("Couldn't follow linked PDF: "));
}

}  // namespace
}  // namespace folionix::ui
