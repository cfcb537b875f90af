// Form data through the window's commands: exported from one tab, imported into another, the
// import refused when its document changed while the picker was open, and merged files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/exchange/field_data.hpp"
#include "jobs/scripted_picker.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/data_exchange.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

// Gives a test its own directory, named from the process id and the test's name so that tests
// running at once don't share files. It also holds answers.txt, the script the ScriptedPicker
// takes its answers from. The tests declare it before the App, so it's destroyed after the App and
// the directory outlasts the window's state.
struct ExchangeFolder {
    fs::path dir;
    fs::path script;
    ExchangeFolder() {
        dir = fs::temp_directory_path() /
              ("folionix-exchange-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a path that doesn't
        // exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "answers.txt";
        // Opening the stream creates the script empty, so the file is there before a test queues
        // its first answer.
        std::ofstream(script).flush();
    }
    ~ExchangeFolder() { fs::remove_all(dir); }
    // Answers are appended one per line, in the order the pickers will ask. The temporary stream
    // closes at the end of the statement, so the line is on disk when this returns and a command
    // may be run straight after it.
    void answer(const std::string& line) const { std::ofstream(script, std::ios::app) << line << "\n"; }
    // Copies the shared form so that edits never touch the corpus. copy_file throws when the
    // target exists, so a name can be used once per folder.
    fs::path copy_form(const std::string& name) const {
        const fs::path target = dir / name;
        fs::copy_file(folionix::testing::kCorpus / "forms" / "field-types.pdf", target);
        return target;
    }
};

// Opens a file and steps frames until its tab is there, then returns the new document's id. It
// relies on new tabs being added at the back. The check is an EXPECT because gtest's fatal
// assertions can't be used in a function that returns a value.
std::uint64_t exchange_open(App& app, const fs::path& path) {
    // Counted before the request, so the wait holds whether the tab appears at once or some frames
    // later.
    const std::size_t before = app.tabs.size();
    files::open_file(app, path);
    EXPECT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == before + 1; }));
    return app.tabs.back().document_id;
}

// Reads a field from the document itself, not from what the window shows. The id must belong to an
// open document, since the result of find is dereferenced unchecked.
std::vector<std::string> exchange_value(const App& app, std::uint64_t id, const std::string& name) {
    for (const auto& field : engine::exchange::collect_field_data(*app.engine.find(id)->document))
        if (field.name == name) return field.values;
    // Keeps a field that doesn't exist apart from one that is there without a value, which gives
    // an empty list.
    return {"<missing>"};
}

TEST(DataExchangeCommands, ExportedDataFillsAFreshCopy) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    const std::uint64_t source = exchange_open(app, folder.copy_form("Invoice.pdf"));
    ASSERT_TRUE(editing::apply_edit(
        app, engine::EditOp{engine::EditOp::FillField{"text", {engine::FieldValue::Text{"Paid"}}}}));
    ASSERT_TRUE(editing::apply_edit(
        app, engine::EditOp{engine::EditOp::FillField{"r1", {engine::FieldValue::Radio{"2"}}}}));

    // The name typed decides the format, whichever filter was shown.
    for (const std::string file : {"data.fdf", "data.xfdf", "data.csv"}) {
        SCOPED_TRACE(file);
        const fs::path written = folder.dir / file;
        // The answer has to be queued before the command runs, since the picker reads it from the
        // script.
        folder.answer(written.string());
        run_window_command(app, "form.export_data");
        ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(written); }));
        EXPECT_EQ(app.status_text, "Exported to " + written.string());
    }
    std::ifstream fdf(folder.dir / "data.fdf", std::ios::binary);
    // Prefilled with zero bytes, so a file shorter than eight bytes fails the comparison below.
    std::string head(8, '\0');
    fdf.read(head.data(), 8);
    EXPECT_EQ(head, "%FDF-1.2");

    for (const std::string file : {"data.fdf", "data.xfdf", "data.csv"}) {
        SCOPED_TRACE(file);
        const std::uint64_t fresh = exchange_open(app, folder.copy_form("fresh-" + file + ".pdf"));
        // The wait below ends as soon as the field has a value, which only proves an import if it
        // starts out empty. This also rules out "<missing>", which isn't empty either.
        ASSERT_TRUE(exchange_value(app, fresh, "text").empty());
        folder.answer((folder.dir / file).string());
        run_window_command(app, "form.import_data");
        ASSERT_TRUE(testing::frames_until(
            app, [&] { return !exchange_value(app, fresh, "text").empty(); }))
            << app.status_text.value_or("");
        EXPECT_EQ(exchange_value(app, fresh, "text"), std::vector<std::string>{"Paid"});
        // Compared with the source document, so the test doesn't depend on how the choice "2"
        // reads back from a radio field.
        EXPECT_EQ(exchange_value(app, fresh, "r1"), exchange_value(app, source, "r1"));
        EXPECT_EQ(app.status_text, "Imported form data from " + file);
    }
}

// The status line of an import names the entries the form has no field for, after the import's
// own words, rather than letting them pass as imported.
TEST(DataExchangeCommands, AnImportSaysWhichEntriesFoundNoField) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    const std::uint64_t id = exchange_open(app, folder.copy_form("form.pdf"));
    const fs::path data = folder.dir / "data.txt";
    // Tab-separated, with the names in the first row and the values in the second: "text" gets
    // "Paid", while "No such" carries "x" and matches no field.
    std::ofstream(data) << "text\tNo such\nPaid\tx\n";
    folder.answer(data.string());
    run_window_command(app, "form.import_data");
    ASSERT_TRUE(testing::frames_until(app, [&] {
        return exchange_value(app, id, "text") == std::vector<std::string>{"Paid"};
    })) << app.status_text.value_or("");
    EXPECT_EQ(app.status_text,
              "Imported form data from data.txt; No field of this form is named "
              "\u201CNo such\u201D: its value was not imported");
}

TEST(DataExchangeCommands, AnImportForADocumentThatChangedMeanwhileIsRefused) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    const std::uint64_t id = exchange_open(app, folder.copy_form("form.pdf"));
    const fs::path data = folder.dir / "data.xfdf";
    std::ofstream(data) << "<xfdf><fields><field name=\"text\"><value>late</value></field>"
                           "</fields></xfdf>";
    folder.answer(data.string());
    // No frame is stepped between this command and the edit below, so the edit lands while the
    // picker's answer is still waiting to be taken.
    run_window_command(app, "form.import_data");
    // Typed before the frame that takes the picker's answer: the answer is stale by then.
    ASSERT_TRUE(editing::apply_edit(
        app, engine::EditOp{engine::EditOp::FillField{"text", {engine::FieldValue::Text{"typed"}}}}));
    ASSERT_TRUE(testing::frames_until(app, [&] {
        return app.status_text == "The document changed while you were choosing a file, so nothing was changed.";
    })) << app.status_text.value_or("");
    // The refusal must leave the typed value alone: "late" from the file may not replace it.
    EXPECT_EQ(exchange_value(app, id, "text"), std::vector<std::string>{"typed"});
}

TEST(DataExchangeCommands, MergingReportsTheFilesAndRefusesUnreadableOnes) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    const fs::path one = folder.dir / "one.xfdf";
    std::ofstream(one) << "<xfdf><fields><field name=\"a\"><value>1</value></field></fields></xfdf>";
    const fs::path form = folder.copy_form("form.pdf");
    const fs::path report = folder.dir / "report.csv";
    // One answer with several paths, parted by tabs, stands for a multiple selection. The form is
    // merged next to the data file, and one.xfdf is named twice and counted twice, which makes the
    // 3 files of the status line.
    folder.answer(one.string() + "\t" + form.string() + "\t" + one.string());
    // The command asks twice: first for the files to merge, then for the place of the report, so
    // the answers must be queued in that order.
    folder.answer(report.string());
    run_window_command(app, "form.merge_data");
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(report); }))
        << app.status_text.value_or("");
    EXPECT_EQ(app.status_text, "Merged 3 files into " + report.string());

    // A file that can't be read is named by its file name.
    const fs::path gone = folder.dir / "gone.fdf";
    folder.answer(one.string() + "\t" + gone.string());
    run_window_command(app, "form.merge_data");
    // The status line still holds the first merge's success, so the wait looks for the new
    // message's beginning. The reason after the colon is left open.
    ASSERT_TRUE(testing::frames_until(app, [&] {
        return app.status_text.value_or("").starts_with("Couldn't read gone.fdf: ");
    })) << app.status_text.value_or("");
}


TEST(DataExchangeCommands, CommentsAndOfficeFilesAreWrittenWhereThePickerSays) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    const fs::path commented = folder.dir / "Notes.pdf";
    fs::copy_file(folionix::testing::kCorpus / "annots" / "highlight-square-popup.pdf", commented);
    exchange_open(app, commented);
    const std::vector<std::pair<std::string, std::string>> exports{
        {"comment.export", "notes.xfdf"}, {"export.docx", "Notes.docx"}, {"export.rtf", "Notes.rtf"}};
    for (const auto& [command, file] : exports) {
        SCOPED_TRACE(command);
        const fs::path written = folder.dir / file;
        folder.answer(written.string());
        run_window_command(app, command);
        ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(written); }))
            << app.status_text.value_or("");
        EXPECT_EQ(app.status_text, "Exported to " + written.string());
    }
    std::ifstream xfdf(folder.dir / "notes.xfdf");
    const std::string text((std::istreambuf_iterator<char>(xfdf)), std::istreambuf_iterator<char>());
    // XFDF counts pages from zero, so this highlight is on the first page.
    EXPECT_NE(text.find("<highlight page=\"0\""), std::string::npos) << text;

    // Copying forbidden: refused before any picker opens, so the queued answer stays unused.
    const fs::path locked = folder.dir / "locked.pdf";
    fs::copy_file(folionix::testing::kCorpus / "encrypted" / "R3-owner-master-empty-user.pdf", locked);
    exchange_open(app, locked);
    folder.answer((folder.dir / "locked.html").string());
    run_window_command(app, "export.html");
    // Checked without stepping a frame: the refusal is set while the command itself runs.
    EXPECT_EQ(app.status_text, "The document's security settings don't allow copying text and images");
    // Gives a picker opened in spite of the refusal twenty frames to take the queued answer and
    // write the file.
    for (int frame = 0; frame < 20; ++frame) testing::step(app, 100 + frame);
    EXPECT_FALSE(fs::exists(folder.dir / "locked.html"));
}

// A PDF made before its dialog: the picked path receives exactly its bytes; a cancel writes
// nothing; a place that can't be written is named whole.
TEST(DataExchangeCommands, APreparedPdfGoesToThePathPickedInTheExportDialog) {
    FOLIONIX_REQUIRE_CORPUS();
    ExchangeFolder folder;
    App app;
    // Kept under its own type as well, because the test asks it how many answers have been used.
    auto picker = std::make_shared<jobs::ScriptedPicker>(folder.script);
    app.dialogs.picker = picker;
    const std::vector<std::uint8_t> pdf =
        testing::corpus_bytes("forms/field-types.pdf");
    const fs::path target = folder.dir / "Invoice.pdf";
    // The "missing" directory is never created, so writing there has to fail.
    const fs::path nowhere = folder.dir / "missing" / "Invoice.pdf";
    // The three answers serve the three exports below in turn: cancelled, written, failed.
    folder.answer("cancel");
    folder.answer(target.string());
    folder.answer(nowhere.string());

    pickers::export_prepared_pdf(app, pdf, "Invoice");
    // A cancel leaves no trace in the application to wait for, so the picker's own count shows
    // when it has been taken.
    ASSERT_TRUE(testing::frames_until(app, [&] { return picker->used() == 1; }));
    // Steps about twenty more frames with real pauses between them, so that a write wrongly
    // started in the background would have time to show.
    for (double t = 20; t < 20.2; t += 0.01) {
        testing::step(app, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(app.status_text);
    EXPECT_FALSE(fs::exists(target));

    pickers::export_prepared_pdf(app, pdf, "Invoice");
    // Any status text ends this wait, which works because the cancelled export left none.
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(*app.status_text, "Exported to " + target.string());
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), pdf);
    // The shell throws away qpdf's own output and prints its exit status alone, so "0" means the
    // check passed.
    EXPECT_EQ(folionix::testing::command_output("qpdf --check '" + target.string() +
                                                "' >/dev/null 2>&1; echo $?"),
              "0\n");

    pickers::export_prepared_pdf(app, pdf, "Invoice");
    // The previous export's success is still in the status line, so waiting for just any text
    // would end at once.
    ASSERT_TRUE(testing::frames_until(
        app, [&] { return app.status_text && app.status_text->starts_with("Couldn't"); }));
    EXPECT_TRUE(app.status_text->starts_with("Couldn't write " + nowhere.string() + ": "))
        << *app.status_text;
    // The failed export must not have created the missing directory to make room for the file.
    EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
}  // namespace folionix::ui
