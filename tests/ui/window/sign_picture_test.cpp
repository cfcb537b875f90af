// The Sign dialog's picture button: the picked file read within the picture limit, its paper made
// transparent, and a file it can't use named on the status line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "jobs/scripted_picker.hpp"
#include "signature_image/codec.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A white 8 by 8 scan with a black stroke across its middle row.
std::vector<std::uint8_t> scan_png() {
    signature_image::Rgba image;
    image.width = image.height = 8;
    image.pixels.assign(8 * 8 * 4, 255);
    for (std::uint32_t x = 0; x < 8; ++x)
        for (int c = 0; c < 3; ++c) image.pixels[(4 * 8 + x) * 4 + c] = 0;
    auto png = signature_image::encode_png(image);
    EXPECT_TRUE(png);
    return png.value_or(std::vector<std::uint8_t>{});
}

TEST(SignPicture, APickedScanLosesItsPaperAndAnUnusableFileIsNamedOnTheStatusLine) {
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-sign-picture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path answers = dir / "answers.txt";
    std::ofstream(answers).flush();
    write_file(dir / "scan.png", scan_png());
    std::vector<std::uint8_t> big = scan_png();
    big.resize((5u << 20), 0);  // a PNG's signature, then 5 MiB in all
    write_file(dir / "big.png", big);
    write_file(dir / "note.png", {'h', 'e', 'l', 'l', 'o'});

    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(answers);
    sign_ui::open_invisible_sign_dialog(app, std::nullopt);
    ASSERT_TRUE(app.sign_dialog);
    testing::step(app, 0.5);  // the dialog is shown before its button can be clicked

    const auto pick = [&](const std::string& name) {
        app.status_text.reset();
        app.sign_dialog->picture.reset();
        const std::optional<std::string> note = app.sign_dialog->error;
        std::ofstream(answers, std::ios::app) << (dir / name).string() << "\n";
        sign_ui::pick_signature_picture(app);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
            testing::step(app, t);
            if (app.status_text || app.sign_dialog->picture || app.sign_dialog->error != note) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the picked " << name << " never arrived";
    };

    const struct {
        const char* file;
        const char* status;
    } refused[] = {
        {"big.png",
         "Couldn't import the signature image: Choose an image smaller than 4 MiB and 32 "
         "megapixels (at most 8192 pixels per side)."},
        {"note.png", "Couldn't import the signature image: Choose a PNG or JPEG image."},
        {"missing.png",
         "Couldn't import the signature image: Couldn't read the signature image: No such file or "
         "directory"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        pick(c.file);
        EXPECT_EQ(app.status_text, std::optional<std::string>(c.status));
        EXPECT_FALSE(app.sign_dialog->picture);
        EXPECT_FALSE(app.sign_dialog->error);  // the dialog keeps its note and its appearance
    }

    app.sign_dialog->error = "an older note";
    pick("scan.png");
    ASSERT_TRUE(app.sign_dialog->picture);
    EXPECT_FALSE(app.sign_dialog->error);
    const std::vector<std::uint8_t>& rgba = *app.sign_dialog->picture->rgba;
    ASSERT_EQ(rgba.size(), 8u * 8 * 4);
    EXPECT_EQ(rgba[3], 0);                  // the white paper is clear
    EXPECT_EQ(rgba[(4 * 8 + 3) * 4 + 3], 255);  // the stroke keeps its opacity
    fs::remove_all(dir);
}

}  // namespace
}  // namespace folionix::ui
