// Commands that write out or hand on a document while the retyped paragraph's commit is made on a
// worker: they go on once the commit is in, with the edit in what they write; and the commit's
// card gives the paragraph back when it is cancelled.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include <unistd.h>

#include "probed_state.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "jobs/scripted_picker.hpp"
#include "settings/recovery_store.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "support/command_output.hpp"
#include "support/document_frames.hpp"
#include "support/qpdf_check.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/canvas/page_tool_lists.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/window/app.hpp"
#include "ui/window/automation/automation_app_host.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/dialogs/tools/compare_run.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/commands/page_clipboard.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/data_exchange.hpp"
#include "ui/window/files/recognition_runs.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_support.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string pdf_text(const fs::path& path) {
    return folionix::testing::command_output("pdftotext '" + path.string() + "' - 2>/dev/null");
}

// A page of one ragged paragraph of `rows` lines of 6-point Helvetica: long enough that its
// retyping takes a while and its card can be watched.
std::vector<std::uint8_t> long_paragraph_pdf(int rows) {
    const char* const words[] = {"the", "harbour", "records", "were", "bound", "in", "leather",
                                 "and", "kept", "in", "the", "office", "until", "it", "closed"};
    const double height = 72.0 + rows * 7;
    std::string content = "BT /F1 6 Tf 7 TL 36 " + std::to_string(height - 45) + " Td\n";
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int i = 0; i < 14; ++i) line += std::string(i ? " " : "") + words[(row * 7 + i) % 15];
        content += "(" + line + ") Tj T*\n";
    }
    content += "ET\n";
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 " + std::to_string(height) +
            "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t n = 0; n < objects.size(); ++n) {
        offsets.push_back(out.size());
        out += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

constexpr const char* kIdPassword = "pass-1234";
const std::string kParagraph = "The quick brown fox jumps over the lazy dog.";

// The form with the paragraph above in the window, whose commits are held on a worker until the
// test lets them run; long work the window waits for (writing a file) runs at once. The pickers
// take the paths the test appends to their answers.
class ParagraphCommitWaits : public folionix::testing::DocumentFrames {
public:
    ParagraphCommitWaits() : DocumentFrames(ImVec2(1200, 1000)) {
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnter;
        dir_ = fs::temp_directory_path() / ("folionix-commit-waits-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream{answers()};
        app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(answers());
        app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)> work) {
            WaitProgress progress;
            work(progress);
        };
        app.edit_work.launch = [this](jobs::Job job) -> std::expected<void, platform::Error> {
            held_.push_back(std::move(job));
            return {};
        };
    }
    // A snapshot the last frames started may still be writing into the folder: its removal must
    // not throw out of the destructor (that ends the test program), whatever it finds.
    ~ParagraphCommitWaits() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static constexpr int kEnter = 257;

    fs::path answers() const { return dir_ / "answers.txt"; }
    // The next picker is answered with this file of the test's folder.
    fs::path answer_with(const std::string& name) {
        const fs::path file = dir_ / name;
        std::ofstream(answers(), std::ios::app) << file.string() << "\n";
        return file;
    }
    // The next folder picker is answered with this new folder of the test's folder.
    fs::path answer_folder(const std::string& name) {
        const fs::path folder = answer_with(name);
        fs::create_directories(folder);
        return folder;
    }

    std::optional<std::uint64_t> block_of(std::string_view starts) {
        auto blocks = edit::page_text_blocks(*doc().document, 0);
        if (!blocks) return std::nullopt;
        for (std::size_t i = 0; i < blocks->size(); ++i)
            if ((*blocks)[i].text.starts_with(starts)) return i;
        return std::nullopt;
    }
    // Opens the paragraph with the Edit text tool and types `typed` at its end.
    void retype(const std::string& typed) {
        const std::optional<std::uint64_t> block = block_of("The quick brown fox");
        ASSERT_TRUE(block);
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, *block};
        frame();
        frame();
        ASSERT_TRUE(view().text_edit);
        frame();
        ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
        frame();
    }
    void press_enter() {
        ImGui::GetIO().KeyCtrl = true;
        ImGui::GetIO().KeysDown[kEnter] = true;
        frame();
        ImGui::GetIO().KeysDown[kEnter] = false;
        ImGui::GetIO().KeyCtrl = false;
        frame();
    }
    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(app, time_, {.actions = std::move(actions)});
    }
    // Frames until `done` holds (pickers answer and jobs report on threads of their own); the
    // wait is in time, not frames, since a signing under a sanitizer on a loaded machine takes
    // seconds.
    bool frames_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // The held commit runs, and its outcome is taken.
    void let_commit_run() {
        ASSERT_EQ(held_.size(), 1u) << "one commit held on its worker";
        std::exchange(held_, {}).front()();
        frame();
    }

    // The Export dialog's Export, as the dialog does: the export starts and the dialog closes.
    void export_from_dialog(ExportKind kind) {
        app.dialog.open(kind);
        tool_jobs::export_from_dialog(app);
        app.dialog = OpenDialog{};
    }

    // A self-signed digital ID of Ann Lee's in the test's folder, listed in the settings.
    void add_digital_id() {
        sign_ui::SignForm form;
        form.name = "Ann Lee";
        form.password = form.confirm_password = kIdPassword;
        auto id = sign_ui::make_self_signed_id(form, app.engine.now_seconds());
        ASSERT_TRUE(id);
        auto p12 = sign::pkcs12::write_digital_id(*id, form.password);
        ASSERT_TRUE(p12);
        const fs::path id_file = dir_ / "ann.p12";
        std::ofstream(id_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(p12->data()),
                   static_cast<std::streamsize>(p12->size()));
        app.settings.digital_ids.push_back(
            {id_file.string(), "Ann Lee", "Ann Lee", "", "2030.01.01", {}});
    }
    // The Sign dialog's Sign, with the listed ID (a self-signed ID is warned about once).
    bool sign_with_id() {
        sign_ui::open_invisible_sign_dialog(app, std::nullopt);
        app.sign_dialog->selection = 0;
        app.sign_dialog->password = kIdPassword;
        const bool started = sign_ui::start_signing(app) || sign_ui::start_signing(app);
        // As the dialog does once its Sign started.
        app.sign_dialog.reset();
        app.dialog = OpenDialog{};
        return started;
    }

    fs::path dir_;
    std::vector<jobs::Job> held_;
};

// Each command is asked for with the paragraph still open (its commit then starts on the worker)
// or just after Enter started the commit; either way it writes nothing until the commit is in,
// and then what it writes holds the typed words.
TEST_F(ParagraphCommitWaits, CommandsAskedForMeanwhileGoOnWithTheEditOnceItIsIn) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    add_digital_id();
    struct Caller {
        const char* name;
        bool while_open;  // asked for with the paragraph open, else after Enter
        // Asks for the command, the answer of its picker made ready; the file it writes.
        std::function<fs::path(ParagraphCommitWaits&, App&)> ask;
        bool pdf;           // what it writes is a PDF (else text)
        bool holds_page_text;  // the page's words are in it (form data holds the fields alone)
    };
    const std::vector<Caller> callers{
        {"print to a PDF", true,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.answer_with("printed.pdf");
             app.printing.dialog.printer.clear();
             EXPECT_TRUE(print_ui::start_print(app)) << "the dialog closes";
             return out;
         },
         true, true},
        {"export form data", false,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.answer_with("fields.xfdf");
             EXPECT_TRUE(files::run_data_exchange_command(app, "form.export_data"));
             return out;
         },
         false, false},
        {"export form data once its file is chosen", true,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.dir_ / "chosen.xfdf";
             files::write_exported_data(app, app.tabs[0].document_id, false, true, out);
             return out;
         },
         false, false},
        {"export as a web page", false,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.answer_with("page.html");
             EXPECT_TRUE(files::run_data_exchange_command(app, "export.html"));
             return out;
         },
         false, true},
        // The Export dialog's choices are taken as it closes; the export goes on without it.
        {"export the text from its dialog", true,
         [](ParagraphCommitWaits& t, App&) {
             const fs::path out = t.answer_folder("exported") / "push-buttons.txt";
             t.export_from_dialog(ExportKind::Text);
             return out;
         },
         false, true},
        {"export the text from its dialog once Enter was pressed", false,
         [](ParagraphCommitWaits& t, App&) {
             const fs::path out = t.answer_folder("after-enter") / "push-buttons.txt";
             t.export_from_dialog(ExportKind::Text);
             return out;
         },
         false, true},
        {"optimize", true,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.answer_with("reduced.pdf");
             optimize_ui::start_advanced(app);
             return out;
         },
         true, true},
        {"save from the page grid", true,
         [](ParagraphCommitWaits& t, App& app) {
             const fs::path out = t.answer_with("saved.pdf");
             // The window installs the renderer's read-back; qpdf and pdftotext read it here.
             app.engine.readable_check = [](const cos::SharedBuffer&,
                                            std::optional<std::string_view>, std::uint64_t)
                 -> std::expected<void, engine::ReadableFailure> { return {}; };
             app.tab_views.at(app.tabs[0].document_id)->tab.pending_action =
                 PendingAction{PendingAction::save};
             return out;
         },
         true, true},
        // Last: the signed file becomes the document's.
        {"sign", false,
         [](ParagraphCommitWaits& t, App&) {
             const fs::path out = t.answer_with("signed.pdf");
             EXPECT_TRUE(t.sign_with_id()) << "the dialog closes";
             return out;
         },
         true, true},
    };
    int round = 0;
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.name);
        const std::string word = " Round" + std::to_string(++round) + ".";
        retype(word);
        if (!caller.while_open) press_enter();
        const fs::path out = caller.ask(*this, app);
        // A commit still measuring whether the text runs on starts a frame later.
        for (int i = 0; i < 20; ++i) frame();
        ASSERT_EQ(held_.size(), 1u) << "the commit waits on its worker";
        EXPECT_FALSE(fs::exists(out)) << "nothing is written before the commit is in";
        let_commit_run();
        // The commit's outcome may come back through another thread a few frames later.
        ASSERT_TRUE(frames_until([&] { return !doc().undo.empty(); }));
        EXPECT_EQ(doc().undo.back().label, "Edit text");
        // A folder export claims its file's name with an empty file before it writes it.
        EXPECT_TRUE(frames_until([&] { return fs::exists(out) && fs::file_size(out) > 0; }))
            << app.status_text.value_or("");
        const std::string written = caller.pdf ? pdf_text(out) : read_text(out);
        if (caller.pdf) { EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(read_bytes(out))); }
        if (caller.holds_page_text) EXPECT_NE(written.find(word.substr(1)), std::string::npos) << written;
        else EXPECT_NE(written.find("Ann"), std::string::npos) << written;
    }
}

// Copying or extracting pages with the paragraph open: nothing is taken until the commit is in,
// and then the pages taken hold the typed words.
TEST_F(ParagraphCommitWaits, PagesTakenMeanwhileHoldTheTypedText) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    struct Taker {
        const char* name;
        std::string word;  // typed before the pages are taken
        std::function<void(App&)> ask;
        // The bytes of the pages taken; none while nothing was taken.
        std::function<cos::SharedBuffer(App&)> taken;
    };
    const std::vector<Taker> takers{
        {"copy pages", "Copied.", [](App& app) { pages::cut_or_copy(app, false); },
         [](App& app) {
             return app.command_state.page_clipboard ? app.command_state.page_clipboard->bytes
                                                     : cos::SharedBuffer{};
         }},
        {"extract pages into a tab", "Extracted.",
         [](App& app) { files::extract_pages(app, files::ExtractChoice{{0}, false, false, "x"}); },
         [](App& app) {
             const engine::OpenDocument* extract =
                 app.tabs.size() > 1 ? app.engine.find(app.tabs[1].document_id) : nullptr;
             if (extract == nullptr) return cos::SharedBuffer{};
             auto bytes = extract->current_bytes();
             return bytes ? *bytes : cos::SharedBuffer{};
         }},
        // Last: Combine's workspace takes the window's place.
        {"add the open document to Combine", "Combined.",
         [](App& app) { files::add_open_documents(app, {0}); },
         [](App& app) {
             for (const combine::CombineEntry& entry : app.combine.files)
                 if (entry.source.document_id == app.tabs[0].document_id) return entry.bytes;
             return cos::SharedBuffer{};
         }},
    };
    for (const Taker& taker : takers) {
        SCOPED_TRACE(taker.name);
        app.active_tab = 0;  // an extract opened a tab of its own
        retype(" " + taker.word);
        taker.ask(app);
        for (int i = 0; i < 20; ++i) frame();
        ASSERT_EQ(held_.size(), 1u) << "the commit waits on its worker";
        EXPECT_FALSE(taker.taken(app)) << "nothing is taken before the commit is in";
        let_commit_run();
        const cos::SharedBuffer taken = taker.taken(app);
        ASSERT_TRUE(taken);
        const fs::path file = dir_ / "taken.pdf";
        const auto bytes = taken->bytes();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        EXPECT_NE(pdf_text(file).find(taker.word), std::string::npos) << pdf_text(file);
    }
}

// Compare asked for while the paragraph of the new file is open: the comparison starts once the
// commit is in, and finds the typed word as the one difference.
TEST_F(ParagraphCommitWaits, CompareTakesTheNewFileWithTheTypedText) {
    const std::vector<std::uint8_t> bytes = read_bytes("tests/data/forms/push-buttons.pdf");
    open_document("push-buttons.pdf", bytes);
    app.opening.new_documents->push({"older.pdf", bytes});
    ASSERT_TRUE(frames_until([&] { return app.tabs.size() == 2; }));
    const std::uint64_t older = app.tabs[1].document_id;
    app.active_tab = 0;
    for (int i = 0; i < 5; ++i) frame();
    retype(" Compared");
    compare::run_compare(app, older, 1200);
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_EQ(held_.size(), 1u) << "the commit waits on its worker";
    EXPECT_FALSE(app.tool_records.compare_job) << "nothing is compared before the commit is in";
    let_commit_run();
    ASSERT_TRUE(frames_until([&] { return app.compare.has_value() && !app.tool_records.compare_job; }));
    ASSERT_EQ(app.compare->changes.size(), 1u);
    EXPECT_EQ(app.compare->changes[0].new_side.text, "Compared");
}

// Recognize Text asked for with the paragraph open: it starts once the commit is in, on the
// document holding the typed word, so its words are not refused as read from an older one.
TEST_F(ParagraphCommitWaits, RecognitionStartsOnTheDocumentWithTheTypedText) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    retype(" Recognised");
    ocr_ui::recognize_current_document(app);
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_EQ(held_.size(), 1u) << "the commit waits on its worker";
    EXPECT_FALSE(app.tool_records.page_ocr_job) << "nothing is recognised before the commit is in";
    let_commit_run();
    ASSERT_TRUE(app.tool_records.page_ocr_job);
    const std::optional<engine::OcrPlan> now =
        engine::page_images_for_ocr(app.engine, app.tabs[0].document_id, {}, {});
    ASSERT_TRUE(now);
    EXPECT_EQ(app.tool_records.page_ocr_job->revision, now->revision);
    EXPECT_TRUE(frames_until([&] { return !app.tool_records.page_ocr_job; }));
}

// The autosave while Enter's commit is still being made: the document holds none of the typing
// yet and the page shows no open paragraph, but a crash must not lose what was typed.
TEST_F(ParagraphCommitWaits, AutosaveWhileTheCommitRunsKeepsTheTypedText) {
    const fs::path recovery = dir_ / "recovery";
    fs::create_directories(recovery);
    app.recovery.emplace(RecoveryState{settings::recovery::RecoveryStore(recovery), {}});
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    const auto snapshot_text = [&] {
        const std::vector<settings::recovery::RecoveryMeta> kept =
            settings::recovery::RecoveryStore(recovery).list_snapshots();
        if (kept.size() != 1) return "snapshots: " + std::to_string(kept.size());
        auto bytes = settings::recovery::read_snapshot(recovery, kept[0].key);
        if (!bytes) return bytes.error().to_string();
        const fs::path file = dir_ / "snapshot.pdf";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        return pdf_text(file);
    };
    retype(" Snapshotted.");
    press_enter();
    ASSERT_EQ(held_.size(), 1u);
    // The snapshot is made and written on a worker; the frames go on meanwhile.
    const auto snapshotted = [&] { return snapshot_text().find("Snapshotted.") != std::string::npos; };
    time_ = 61;
    frame();
    EXPECT_TRUE(frames_until(snapshotted)) << snapshot_text();
    // Once the commit is in, the document's own bytes hold it.
    let_commit_run();
    time_ = 122;
    frame();
    EXPECT_TRUE(frames_until(snapshotted)) << snapshot_text();
}

// Cancel on the commit's card: the document keeps its text and may be changed again, the worker's
// outcome is dropped when it comes, the command that waited does not run, and the paragraph is
// open again with what was typed, so a second Enter commits it.
TEST_F(ParagraphCommitWaits, CancelKeepsTheDocumentAndGivesTheTypedTextBack) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    struct Round {
        const char* name;
        bool while_open;  // the commit a print started, else the one Enter started
        bool by_command;  // cancelled by the automation's command, else by the card's button
    };
    WindowCommands commands;
    control::AppHost host(app, commands);
    for (const Round& round : {Round{"the commit Enter started", false, false},
                               Round{"the commit a print started", true, false},
                               Round{"cancelled over the automation socket", false, true}}) {
        SCOPED_TRACE(round.name);
        const bool while_open = round.while_open;
        const std::size_t changes = doc().undo.size();
        retype(" Kept.");
        if (!while_open) press_enter();
        const fs::path out = answer_with(while_open ? "second.pdf" : "first.pdf");
        app.printing.dialog.printer.clear();
        EXPECT_TRUE(print_ui::start_print(app));
        frame();
        ASSERT_EQ(held_.size(), 1u);
        EXPECT_FALSE(view().text_edit);
        const WidgetTree shown = frame();
        std::optional<std::uint64_t> cancel;
        for (const auto& [id, node] : shown.nodes)
            if (node.label == "Cancel" && node.role == "Button") cancel = id;
        ASSERT_TRUE(cancel) << "the card offers Cancel";
        // The automation's state lists the card as the window draws it, with its command.
        EXPECT_EQ(probed_state(app)["progress"],
                  control::Json::parse(R"({"cancel":"edit.cancel","cancellable":true,)"
                                       R"("fraction":0.0,"label":"Edit text"})"));
        if (round.by_command) {
            EXPECT_TRUE(host.run_command("edit.cancel"));
            frame();
            const control::Reply again = host.run_command("edit.cancel");
            ASSERT_FALSE(again);
            EXPECT_EQ(again.error(), "no edit runs");
        } else {
            frame({{WidgetAction::Click, *cancel}});
        }
        EXPECT_TRUE(probed_state(app)["progress"].is_null());
        EXPECT_FALSE(doc().being_changed);
        EXPECT_FALSE(editing::running_edit_title(app));
        EXPECT_EQ(app.status_text, "Edit text was cancelled; the document is unchanged.");
        std::exchange(held_, {}).front()();
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(doc().undo.size(), changes) << "the worker's outcome is dropped";
        EXPECT_TRUE(block_of(kParagraph));
        EXPECT_FALSE(block_of(kParagraph + " Kept."));
        EXPECT_FALSE(fs::exists(out)) << "the print that waited does not run";
        ASSERT_TRUE(view().text_edit) << "the paragraph is open again";
        EXPECT_EQ(view().text_edit->text, kParagraph + " Kept.");
        EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::EditText);

        press_enter();
        let_commit_run();
        EXPECT_EQ(doc().undo.size(), changes + 1);
        EXPECT_TRUE(block_of(kParagraph + " Kept."));
        // Back to the paragraph as the page has it for the second round.
        editing::undo_redo(app, true);
        frame();
        ASSERT_TRUE(block_of(kParagraph));
        EXPECT_FALSE(block_of(kParagraph + " Kept."));
    }
}

// A commit the worker refuses (no face draws a typed letter) leaves the document as it was and
// opens the paragraph again with the typing and the reason, so that the user can mend it.
TEST_F(ParagraphCommitWaits, ARefusedCommitGivesTheTypedTextBackWithTheReason) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    const std::size_t changes = doc().undo.size();
    // U+20054, an ideograph no installed face draws, typed as the window's keyboard hands it on.
    const std::string typed = " \U00020054";
    retype("");
    canvas::queue_typed_text(ImGui::GetIO(), typed);
    frame();
    press_enter();
    EXPECT_FALSE(view().text_edit);
    let_commit_run();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(doc().undo.size(), changes);
    EXPECT_TRUE(block_of(kParagraph));
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Edit text failed")) << *app.status_text;
    ASSERT_TRUE(view().text_edit) << "the paragraph is open again";
    EXPECT_EQ(view().text_edit->text, kParagraph + typed);
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::EditText);
}

// The most quads the last frame drew from one texture other than the interface's letters: the
// preview's glyphs while a paragraph is drawn as typed, else one, a page's image.
std::size_t most_quads_of_one_texture() {
    std::map<ImTextureID, std::size_t> indices;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (cmd.TextureId != ImGui::GetIO().Fonts->TexID) indices[cmd.TextureId] += cmd.ElemCount;
    std::size_t most = 0;
    for (const auto& [texture, count] : indices) most = std::max(most, count / 6);
    return most;
}

// From Enter until the page is drawn with the edit, the paragraph is drawn as it was typed: the
// page's image of the state before, shown until the new one comes, holds the old words.
TEST_F(ParagraphCommitWaits, TheTypedParagraphIsShownUntilThePageIsDrawnWithIt) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    const auto page_drawn = [this] {
        const auto image = view().tab.page_renders.find(0);
        return view().rendered_revision == doc().revision() && image != view().tab.page_renders.end() &&
               image->second.texture && image->second.key != canvas::stale_render_key;
    };
    ASSERT_TRUE(frames_until(page_drawn));
    retype(" Kept.");
    // The paragraph's window takes the typed text's size in the frame after it: until then the
    // glyphs past its edge are clipped, and those a frame's clip hides are not drawn.
    frame();
    frame();
    const std::size_t typed = most_quads_of_one_texture();
    ASSERT_GT(typed, kParagraph.size() / 2) << "the open paragraph's glyphs";
    press_enter();
    ASSERT_EQ(held_.size(), 1u);
    ASSERT_FALSE(view().text_edit);
    // The edited area's snapshot stands for the paragraph on its page; it waits for an image
    // only once the commit is in.
    ASSERT_TRUE(view().tab.edit_snapshot);
    EXPECT_EQ(view().tab.edit_snapshot->page, 0u);
    EXPECT_FALSE(view().tab.edit_snapshot->awaits_image);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(most_quads_of_one_texture(), typed) << "while the commit is made, frame " << i;
    }
    let_commit_run();
    ASSERT_TRUE(block_of(kParagraph + " Kept."));
    // The snapshot now waits for the page's image drawn with the edit; on a busy machine that
    // image may already have come in the frame that took the commit, which ends it.
    if (view().tab.edit_snapshot)
        EXPECT_TRUE(view().tab.edit_snapshot->awaits_image);
    else
        EXPECT_EQ(view().tab.renderer_revision, doc().revision()) << "ended by an image of the edit";
    // Once the page's image of the new state is on screen the page's own glyphs show.
    ASSERT_TRUE(frames_until([&] {
        return page_drawn() && most_quads_of_one_texture() < typed;
    }));
    EXPECT_FALSE(view().landing_paragraph);
    EXPECT_FALSE(view().tab.edit_snapshot);
}

// The edit-text tool stays chosen after the commit and reads the retyped page's paragraphs and
// its text it cannot open, which grows with the page: they come with the change, read on the
// worker from the changed copy, and the frames after it take them as read.
TEST_F(ParagraphCommitWaits, TheRetypedPagesToolListsComeWithTheCommit) {
    open_document("push-buttons.pdf", read_bytes("tests/data/forms/push-buttons.pdf"));
    retype(" Kept.");
    press_enter();
    ASSERT_EQ(held_.size(), 1u);
    std::exchange(held_, {}).front()();
    editing::poll_edit(app);
    ASSERT_TRUE(block_of(kParagraph + " Kept."));
    const canvas::CanvasTools& tools = view().tab.tools;
    EXPECT_EQ(tools.items_revision, doc().revision());
    EXPECT_EQ(tools.unreadable_revision, doc().revision());
    ASSERT_TRUE(tools.objects.cache.contains(0));
    ASSERT_TRUE(tools.unreadable_text.contains(0));
    const canvas::PageObjectList& taken = tools.objects.cache.at(0);
    const canvas::PageObjectList read_now = canvas::every_page_object(doc(), 0);
    ASSERT_TRUE(taken && read_now);
    EXPECT_EQ(*taken, *read_now);
    EXPECT_TRUE(std::ranges::any_of(*taken, [](const canvas::SelectedObject& o) {
        return o.label && o.label->starts_with(kParagraph + " Kept.");
    }));
    // A mark only the list taken in holds: the frames after it read the page no more.
    view().tab.tools.objects.cache.at(0)->push_back({"mark", 999, canvas::ObjectKind::Paragraph, {}, {}});
    frame();
    frame();
    ASSERT_TRUE(tools.objects.cache.contains(0));
    EXPECT_EQ(tools.objects.cache.at(0)->back().index, 999u);
}

// The card of a long paragraph's commit moves with the worker, line by line, and stands at its
// end once the worker is done; the window then takes the edit, and the saved file holds it.
TEST_F(ParagraphCommitWaits, TheCardOfALongParagraphMovesToItsEnd) {
    open_document("long.pdf", long_paragraph_pdf(600));
    const auto blocks = edit::page_text_blocks(*doc().document, 0);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 1u);
    // A word on the first line pushes words down the whole paragraph.
    std::string text = (*blocks)[0].text;
    text.insert(text.find(' '), " Zebrafish");
    const engine::EditOp op{engine::EditOp::EditParagraph{{}, text, 0, 0}};
    ASSERT_EQ(editing::apply_edit_off_frame(app, op), editing::EditStart::Started);
    ASSERT_EQ(held_.size(), 1u);
    const auto card = [this] { return probed_state(app)["progress"]; };
    EXPECT_EQ(card(), control::Json::parse(R"({"cancel":"edit.cancel","cancellable":true,)"
                                           R"("fraction":0.0,"label":"Edit text"})"));

    // The window's thread reads the card while the worker runs.
    std::atomic<bool> done{false};
    std::thread worker([this, &done] {
        std::exchange(held_, {}).front()();
        done = true;
    });
    std::vector<float> seen;
    while (!done) {
        seen.push_back(editing::running_edit_fraction(app));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_TRUE(std::ranges::is_sorted(seen)) << "the bar never goes back";
    const auto midway = std::ranges::count_if(seen, [](float f) { return f > 0.1f && f < 0.9f; });
    EXPECT_GE(midway, 3) << seen.size() << " readings";
    EXPECT_EQ(card()["fraction"], 1.0) << "the worker is done: the card is at its end";

    frame();
    EXPECT_TRUE(card().is_null());
    ASSERT_FALSE(doc().undo.empty());
    EXPECT_EQ(doc().undo.back().label, "Edit text");
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    const fs::path out = dir_ / "long.pdf";
    ASSERT_TRUE(files::save_to_path(app, app.tabs[0].document_id, out, false));
    ASSERT_TRUE(frames_until([&] { return !doc().modified; })) << app.status_text.value_or("");
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(read_bytes(out)));
    const std::string saved = pdf_text(out);
    EXPECT_NE(saved.find("the Zebrafish harbour"), std::string::npos) << saved.substr(0, 300);
}

// Each tab keeps its tool: a tab switch leaves the paragraph open on the tab behind, nothing
// committed. A command on that document from the front tab commits it first (on a worker, the
// front tab staying in front), as the active tab's paragraph is, and takes the typed word.
TEST_F(ParagraphCommitWaits, AParagraphOpenOnATabBehindGoesInBeforeACommandOnIt) {
    const std::vector<std::uint8_t> bytes = read_bytes("tests/data/forms/push-buttons.pdf");
    open_document("push-buttons.pdf", bytes);
    app.opening.new_documents->push({"front.pdf", bytes});
    ASSERT_TRUE(frames_until([&] { return app.tabs.size() == 2; }));
    struct Command {
        const char* name;
        std::string word;
        std::function<void(App&, std::uint64_t)> ask;  // asked for on the document behind
        // The document behind's text as the command took it; empty while it took none.
        std::function<std::string(ParagraphCommitWaits&, App&, std::uint64_t)> taken;
    };
    const std::vector<Command> commands{
        {"compare with it", "Behind",
         [](App& app, std::uint64_t behind) { compare::run_compare(app, behind, 1200); },
         [](ParagraphCommitWaits& t, App& app, std::uint64_t) -> std::string {
             if (app.tool_records.compare_job)
                 t.frames_until([&] { return !app.tool_records.compare_job; });
             if (!app.compare) return {};
             return app.compare->changes.size() == 1 ? app.compare->changes[0].old_side.text
                                                     : std::string();
         }},
        // Last: Combine's workspace takes the window's place.
        {"add it to Combine", "Combined",
         [](App& app, std::uint64_t) { files::add_open_documents(app, {0}); },
         [](ParagraphCommitWaits& t, App& app, std::uint64_t behind) -> std::string {
             for (const combine::CombineEntry& entry : app.combine.files) {
                 if (entry.source.document_id != behind || !entry.bytes) continue;
                 const fs::path file = t.dir_ / "combined.pdf";
                 const auto bytes = entry.bytes->bytes();
                 std::ofstream(file, std::ios::binary)
                     .write(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<std::streamsize>(bytes.size()));
                 return pdf_text(file).find("Combined") != std::string::npos ? "Combined" : "";
             }
             return {};
         }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::uint64_t behind = app.tabs[0].document_id;
        const std::size_t changes = doc().undo.size();
        app.active_tab = 0;
        for (int i = 0; i < 5; ++i) frame();
        retype(" " + command.word);
        // The typed text's measure is taken while its tab is in front.
        for (int i = 0; i < 20; ++i) frame();
        app.active_tab = 1;
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_TRUE(held_.empty()) << "a tab switch commits nothing";
        EXPECT_EQ(doc().undo.size(), changes);
        ASSERT_TRUE(view().text_edit) << "the paragraph stays open on its tab";
        EXPECT_EQ(view().text_edit->text, kParagraph + " " + command.word);

        command.ask(app, behind);
        for (int i = 0; i < 20; ++i) frame();
        ASSERT_EQ(held_.size(), 1u) << "the paragraph behind is committed first";
        EXPECT_EQ(app.active_tab, std::optional<std::size_t>(1)) << "the front tab stays in front";
        EXPECT_EQ(command.taken(*this, app, behind), "")
            << "nothing is taken before the commit is in";
        let_commit_run();
        EXPECT_EQ(doc().undo.size(), changes + 1);
        EXPECT_FALSE(view().text_edit);
        EXPECT_EQ(command.taken(*this, app, behind), command.word);
        // Back to the paragraph as the page had it.
        app.active_tab = 0;
        frame();
        editing::undo_redo(app, true);
        app.compare.reset();
        frame();
    }
}

// Closing the tab behind with its paragraph typed in: it counts as unsaved, so the close asks
// about it (the tab shown stays in front until Save brings it there), and Save commits the
// paragraph before the file is written.
TEST_F(ParagraphCommitWaits, ClosingATabBehindAsksAndItsSaveHoldsTheTypedText) {
    const std::vector<std::uint8_t> bytes = read_bytes("tests/data/forms/push-buttons.pdf");
    open_document("push-buttons.pdf", bytes);
    app.opening.new_documents->push({"front.pdf", bytes});
    ASSERT_TRUE(frames_until([&] { return app.tabs.size() == 2; }));
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    app.active_tab = 0;
    for (int i = 0; i < 5; ++i) frame();
    retype(" Closing.");
    for (int i = 0; i < 20; ++i) frame();
    app.active_tab = 1;
    for (int i = 0; i < 5; ++i) frame();
    const std::uint64_t behind = app.tabs[0].document_id;

    commands::close_tab_with_prompt(app, 0);
    ASSERT_TRUE(app.command_state.pending_close) << "the typed paragraph is unsaved work";
    EXPECT_EQ(app.active_tab, std::optional<std::size_t>(1)) << "the prompt names the tab behind";
    const fs::path out = answer_with("closed.pdf");
    files::save_with_prompt(app, SaveChoice::Save);
    EXPECT_EQ(app.active_tab, std::optional<std::size_t>(0)) << "Save brings its tab to the front";
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_EQ(held_.size(), 1u) << "the paragraph's commit comes first";
    EXPECT_FALSE(fs::exists(out));
    let_commit_run();
    ASSERT_TRUE(frames_until([&] { return app.engine.find(behind) == nullptr; }))
        << app.status_text.value_or("");
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(read_bytes(out)));
    EXPECT_NE(pdf_text(out).find("Closing."), std::string::npos) << pdf_text(out);
}

}  // namespace
}  // namespace folionix::ui
