/*
 * Takes the signature editor through whole imports, from a chosen or dropped file to a picture, a
 * scan or a message in the status line. A test queues a path with `answer`, starts the pick, then
 * calls `settle`, which runs frames until the picker is no longer busy; only then are the editor
 * and the status text checked. The editor's `photo` flag decides whether a file becomes a scan or
 * a picture. Dropped files skip the picker and arrive with the input of a single frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "jobs/scripted_picker.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/bars/signature_import_view.hpp"
#include "ui/window/frame/frame_steps.hpp"

namespace folionix::ui::fill_sign {
namespace {

namespace fs = std::filesystem;

// The signature editor open in the Signature dialog, with a picker answering from a script.
class SignatureImportFlow : public ::testing::Test {
  protected:
    SignatureImportFlow() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory; a leftover directory of the same name is removed before use.
        dir = fs::temp_directory_path() /
              ("folionix-signature-import-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "answers.txt";
        // Opening the stream creates the script, still empty, before the picker is given its path.
        std::ofstream(script).flush();
        app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(script);
        app.dialog.open(settings::Dialog::Signature);
        app.signature_editor = SignatureEditor{};
        frame();  // the window sees the dialog open
    }
    ~SignatureImportFlow() override { fs::remove_all(dir); }

    // Appends one path per line. The temporary stream closes at the end of the statement, so the
    // answer is on disk before the test starts the pick.
    void answer(const fs::path& path) { std::ofstream(script, std::ios::app) << path.string() << "\n"; }

    void frame() {
        FrameInput input;
        // The clock moves on by a hundredth of a second per frame, so the app never sees the same
        // time twice.
        input.time = time += 0.01;
        WindowCommands commands;
        app.update(input, commands);
    }

    // Steps the window until the picker's answer has been taken.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The frame comes before the look at the flag, so at least one update follows the pick
            // even if the picker has already answered.
            frame();
            if (!app.dialogs.busy->load()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Reached only after ten seconds, so a stuck picker fails the test instead of hanging it.
        // FAIL leaves just this function; the calling test carries on with its own checks.
        FAIL() << "the picker never answered";
    }

    fs::path dir;
    fs::path script;
    App app;
    double time = 1;
};

TEST_F(SignatureImportFlow, APictureFileBecomesTheMarkWithItsPaperCleared) {
    // The data file is looked up from the working directory, so the tests must be started in the
    // directory that holds `tests/data`.
    answer(fs::current_path() / "tests/data/signature-ink.png");
    pick_signature_file(app);
    settle();
    ASSERT_TRUE(app.signature_editor->picture) << app.status_text.value_or("");
    const signature_image::Picture& picture = *app.signature_editor->picture;
    EXPECT_EQ(picture.width, 240u);
    EXPECT_EQ((*picture.rgba)[3], 0) << "the paper corner is transparent";
    // The stroke crosses x = 120 near y = 40 + 18 sin(120 / 14).
    bool ink = false;
    // Searches the whole of column 120 for one fully opaque pixel, so the check does not depend on
    // the exact row of the stroke, which the formula puts at about 53.6.
    for (std::uint32_t y = 0; y < picture.height; ++y)
        ink = ink || (*picture.rgba)[(y * picture.width + 120) * 4 + 3] == 255;
    EXPECT_TRUE(ink) << "the stroke keeps its opacity";
    EXPECT_FALSE(app.status_text);
}

TEST_F(SignatureImportFlow, AMisnamedFileIsRefusedInTheStatusLine) {
    const fs::path fake = dir / "fake.png";
    // The name promises a PNG but the bytes begin as a GIF: the content decides, not the
    // extension.
    std::ofstream(fake, std::ios::binary) << "GIF89a\x01\x00\x01\x00";
    answer(fake);
    pick_signature_file(app);
    settle();
    EXPECT_FALSE(app.signature_editor->picture);
    EXPECT_EQ(app.status_text.value_or(""),
              "Couldn't import the signature image: Choose a PNG or JPEG image.");
}

// A file gone before it was read: the status line carries the system's reason.
TEST_F(SignatureImportFlow, AFileThatCannotBeReadIsRefusedWithTheSystemsReason) {
    answer(dir / "gone.png");
    pick_signature_file(app);
    settle();
    EXPECT_FALSE(app.signature_editor->picture);
    EXPECT_EQ(app.status_text.value_or(""),
              "Couldn't import the signature image: Couldn't read the signature image: No such "
              "file or directory");

    // The same failure by the photo route, where a success would have left a scan and not a
    // picture.
    app.signature_editor->photo = true;
    answer(dir / "gone.jpg");
    pick_signature_file(app);
    settle();
    EXPECT_FALSE(app.signature_editor->scan);
    EXPECT_NE(app.status_text.value_or("").find("No such file or directory"), std::string::npos)
        << app.status_text.value_or("");
}

TEST_F(SignatureImportFlow, AFileForAnotherSourceOrOpeningIsDropped) {
    answer(fs::current_path() / "tests/data/signature-ink.png");
    pick_signature_file(app);
    // No frame runs between the pick and this switch, so the answer arrives when the editor
    // already expects another kind of file. It is dropped without a message, since nothing went
    // wrong with the file itself.
    app.signature_editor->photo = true;  // switched to a photo while the picker was open
    settle();
    EXPECT_FALSE(app.signature_editor->picture);
    EXPECT_FALSE(app.signature_editor->scan);
    EXPECT_FALSE(app.status_text);

    answer(fs::current_path() / "tests/data/signature-ink.png");
    pick_signature_file(app);
    app.dialog.close();
    // This frame lets the app see the dialog closed. Without it, closing and opening would both
    // fall between two updates. `photo` is still on from above, so an answer wrongly accepted
    // would appear as a scan.
    frame();
    app.dialog.open(settings::Dialog::Signature);  // closed and opened again: a new opening
    settle();
    EXPECT_FALSE(app.signature_editor->scan);
}

TEST_F(SignatureImportFlow, APhotoStartsAScanOnItsInk) {
    app.signature_editor->photo = true;
    answer(fs::current_path() / "tests/data/signature-ink.png");
    pick_signature_file(app);
    settle();
    ASSERT_TRUE(app.signature_editor->scan) << app.status_text.value_or("");
    const canvas::ScanFrame frame = app.signature_editor->scan->frame;
    // Bounds rather than exact numbers, as the frame depends on the ink found in the file.
    EXPECT_GT(frame.width, 150u) << "the frame is the stroke, not the fallback band";
    EXPECT_LT(frame.height, 60u);
    EXPECT_EQ(app.signature_editor->scan->sensitivity, 50);
}

TEST_F(SignatureImportFlow, AnUnreadablePhotoIsSaidNotDropped) {
    app.signature_editor->photo = true;
    answer(dir / "missing.jpg");
    pick_signature_file(app);
    settle();
    EXPECT_FALSE(app.signature_editor->scan);
    // Only the start of the message is compared, because the reason after it comes from the failed
    // read.
    EXPECT_TRUE(app.status_text && app.status_text->starts_with("Couldn't use the photo: "))
        << app.status_text.value_or("");
}

// Files dropped on the window while the editor shows its Image or Scan tab are its picture or
// photo, never documents to open; the first one counts.
TEST_F(SignatureImportFlow, FilesDroppedOnThePictureTabsAreTheMarkNotDocuments) {
    const std::string ink = (fs::current_path() / "tests/data/signature-ink.png").string();
    // Like `frame`, but with dropped items in the input. An item carries either a path or its
    // bytes. The checks follow after this one update with no `settle`, so a dropped file has to be
    // handled within the frame that brings it.
    const auto drop = [&](std::vector<DroppedItem> items) {
        FrameInput input;
        input.time = time += 0.01;
        input.dropped = std::move(items);
        WindowCommands commands;
        app.update(input, commands);
    };
    app.signature_editor->image = true;
    drop({{ink, std::nullopt}, {(dir / "second.pdf").string(), std::nullopt}});
    EXPECT_TRUE(app.signature_editor->picture) << app.status_text.value_or("");
    EXPECT_TRUE(app.opening.pending_opens.empty()) << "nothing is opened as a document";

    // Bytes without a path, and a misnamed file, are refused in the status line.
    app.signature_editor->picture.reset();
    // The earlier picture was cleared first, so a picture found now could only come from these
    // bytes.
    drop({{std::nullopt, std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}}});
    EXPECT_FALSE(app.signature_editor->picture);
    EXPECT_EQ(app.status_text.value_or(""),
              "Couldn't import the signature image: Choose a PNG or JPEG image.");

    // `image` is still on as well; with both flags set the file is treated as a photo.
    app.signature_editor->photo = true;
    drop({{ink, std::nullopt}});
    EXPECT_TRUE(app.signature_editor->scan) << app.status_text.value_or("");
    EXPECT_TRUE(app.opening.pending_opens.empty());

    // On the Type tab the drop goes where it would without the editor.
    app.signature_editor->image = app.signature_editor->photo = false;
    drop({{ink, std::nullopt}});
    // Any one trace is enough: a pending open, a tab or a status text.
    EXPECT_FALSE(app.opening.pending_opens.empty() && app.tabs.empty() && !app.status_text)
        << "the file went to the open path";
}

}  // namespace
}  // namespace folionix::ui::fill_sign
