// Signing from the window: the signed file is made and written off the window thread under the
// saving card, and a cancel before the write leaves no file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <unistd.h>

#include "jobs/scripted_picker.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty vector rather than an error, so a missing file shows
// up at whatever uses the bytes.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kIdPassword = "pass-1234";

// ASSERT_TRUE makes the enclosing function return, so on a failed open the test is marked as
// failed but its caller carries on with no document installed.
void open_in(App& app, std::vector<std::uint8_t> bytes) {
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(std::move(bytes)), std::nullopt);
    ASSERT_TRUE(opened);
    app.install_document(std::move(*opened));
}

// A self-signed digital ID of Ann Lee's in a file in `dir`, listed in the settings.
void add_digital_id(App& app, const fs::path& dir) {
    sign_ui::SignForm form;
    form.name = "Ann Lee";
    // Both password fields get the same value, and write_digital_id then protects the file with
    // it; start_signing_with_id has to type this same password to unlock the ID.
    form.password = form.confirm_password = kIdPassword;
    auto id = sign_ui::make_self_signed_id(form, app.engine.now_seconds());
    ASSERT_TRUE(id);
    auto p12 = sign::pkcs12::write_digital_id(*id, form.password);
    ASSERT_TRUE(p12);
    const fs::path id_file = dir / "ann.p12";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before its path goes into the settings.
    std::ofstream(id_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(p12->data()), static_cast<std::streamsize>(p12->size()));
    app.settings.digital_ids.push_back({id_file.string(), "Ann Lee", "Ann Lee", "", "2030.01.01", {}});
}

// Signs the shown document with the listed ID (warned about a self-signed ID once).
void start_signing_with_id(App& app) {
    sign_ui::open_invisible_sign_dialog(app, std::nullopt);
    ASSERT_TRUE(app.sign_dialog);
    // The tests call add_digital_id once per App, so index 0 is the ID it listed.
    app.sign_dialog->selection = 0;
    app.sign_dialog->password = kIdPassword;
    bool started = sign_ui::start_signing(app);
    // The first call may stop at the self-signed warning and return false; repeating it goes
    // ahead. Once the warning has been given, the first call can succeed, which is why the repeat
    // is conditional.
    if (!started) started = sign_ui::start_signing(app);
    ASSERT_TRUE(started) << app.sign_dialog->error.value_or("");
}

TEST(SignSave, TheSignedFileIsMadeOffTheWindowThreadAndACancelWritesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    // The process ID keeps test processes running at the same time out of each other's directory.
    // Clearing it first matters because the test checks whether files exist, and a leftover
    // cancelled.pdf would look like a write.
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-sign-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path cancelled = dir / "cancelled.pdf", saved = dir / "saved.pdf";
    const fs::path answers = dir / "answers.txt";
    // The scripted answers are listed in the order of the cases below: the cancelled run is given
    // the first path, the saving run the second. Reordering one means reordering the other.
    std::ofstream(answers) << cancelled.string() << "\n" << saved.string() << "\n";

    App app;
    open_in(app, read_bytes(folionix::testing::kCorpus / "structure/minimal.pdf"));
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(answers);
    add_digital_id(app, dir);

    struct Case {
        bool cancel;
        fs::path file;
        std::string status;
    };
    // Both cases share one App, with the cancel first, so the second also shows that the document
    // can still be signed after a cancelled save.
    for (const Case& c : {Case{true, cancelled, "Saving was cancelled; nothing was written."},
                          Case{false, saved, "Signed and saved to " + saved.string()}}) {
        std::optional<std::thread::id> worked_on;
        std::string shown;
        app.run_waiting = [&](const WaitCard& card, std::function<void(WaitProgress&)> work) {
            shown = card.title;
            WaitProgress progress;
            // The stop is set before the work begins, so the cancel does not depend on how fast
            // the signing runs.
            progress.stop = c.cancel;
            std::thread([&] {
                worked_on = std::this_thread::get_id();
                // Joining at once keeps progress alive for as long as the work uses it, and lets
                // the test read worked_on afterwards without a lock.
                work(progress);
            }).join();
        };
        // Clears the text of the signing before, so the loop below ends on this case's own status.
        app.status_text.reset();
        start_signing_with_id(app);
        // The result reaches the status line through later frames. The sleeps alone allow 2000 × 5
        // ms = 10 s; running out is not a failure here but is caught by the status check that
        // follows.
        for (int i = 0; i < 2000 && app.status_text != c.status; ++i) {
            testing::step(app, 1 + i * 0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(app.status_text, c.status);
        EXPECT_EQ(shown, "Saving " + c.file.filename().string());
        // An empty worked_on also compares unequal to the thread ID, so it is the card title
        // checked above that shows the work was really handed to run_waiting.
        EXPECT_NE(worked_on, std::this_thread::get_id());
        EXPECT_EQ(fs::exists(c.file), !c.cancel);
    }
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(read_bytes(saved)));
    fs::remove_all(dir);
}

// A picker that asks the user: its answer comes only from the dialog it shows.
class AskingPicker final : public jobs::FilePicker {
  public:
    explicit AskingPicker(fs::path answer) : answer_(std::move(answer)) {}
    // Answers at once with the one stored path, whatever the request.
    jobs::DialogAnswer show(const jobs::DialogRequest&, jobs::DialogControl&) override {
        return std::vector<fs::path>{answer_};
    }

  private:
    fs::path answer_;
};

// A file whose permissions forbid filling in its form is not signed, and the signer's refusal
// is shown as it is: on the Sign page, which stays open, when the file to sign into was given
// in advance; on the status line once the dialog has closed when the file was asked for.
TEST(SignSave, ASigningTheFileForbidsIsRefusedWithTheSignersText) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-sign-refused-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path restricted = dir / "restricted.pdf", target = dir / "signed.pdf";
    // The source is the same minimal.pdf that the first test signs successfully, so the
    // permissions set here are what makes the difference.
    folionix::testing::command_output(
        "qpdf --encrypt '' Own3r 256 --modify=none --annotate=n --form=n -- '" +
        (folionix::testing::kCorpus / "structure/minimal.pdf").string() + "' '" +
        restricted.string() + "' 2>&1");
    const fs::path answers = dir / "answers.txt";
    std::ofstream(answers) << target.string() << "\n";
    const std::string refusal =
        "the document's security settings don't allow adding new signature fields; open it with "
        "the permissions password, or sign an existing signature field";

    for (const bool preset : {true, false}) {
        SCOPED_TRACE(preset ? "given in advance" : "asked for");
        // A new App for each pass keeps the status text, dialog and picker of one from reaching
        // the other.
        App app;
        open_in(app, read_bytes(restricted));
        app.dialogs.picker = preset ? jobs::SharedFilePicker(std::make_shared<jobs::ScriptedPicker>(answers))
                                    : jobs::SharedFilePicker(std::make_shared<AskingPicker>(target));
        add_digital_id(app, dir);
        // Runs the work on the calling thread and leaves the stop flag alone; which thread does
        // the work is not under test here.
        app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)> work) {
            WaitProgress progress;
            work(progress);
        };
        sign_ui::open_invisible_sign_dialog(app, std::nullopt);
        ASSERT_TRUE(app.sign_dialog);
        app.sign_dialog->selection = 0;
        app.sign_dialog->password = kIdPassword;
        app.sign_dialog->reason = "Approved";
        const bool closed = sign_ui::start_signing(app);
        // With a preset file the refusal keeps the dialog open and start_signing returns false;
        // with an asking picker it returns true, and the refusal follows through the frames
        // stepped below.
        EXPECT_EQ(closed, !preset);
        if (preset) {
            ASSERT_TRUE(app.sign_dialog);
            EXPECT_EQ(app.sign_dialog->error, refusal);
            // The typed reason must survive the refusal, so the user does not have to fill in the
            // page again.
            EXPECT_EQ(app.sign_dialog->reason, "Approved");
            EXPECT_NE(app.status_text, refusal);
        } else {
            for (int i = 0; i < 2000 && app.status_text != refusal; ++i) {
                testing::step(app, 1 + i * 0.01);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(app.status_text, refusal);
        }
        EXPECT_FALSE(fs::exists(target));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace folionix::ui
