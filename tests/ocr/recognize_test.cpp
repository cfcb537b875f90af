/*
 * Checks how the language data for text recognition is found, how failures are worded and what is
 * read from pictures. The model tests steer the search with environment variables and temporary
 * folders, while the recognition tests share one engine, built on first use from the installed
 * English data. Pages come from PDF files: mutool draws one to a PNG, which is decoded to RGBA and
 * handed to recognize_image. The words are then compared with those the tesseract command reads in
 * the same PNG, or searched for known ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codec/decode.hpp"
#include "ocr/engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::ocr {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; string
    // literals do. The old value is copied, because the pointer from getenv may not survive the
    // setenv that follows.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again rather than left as an empty string,
        // which a reader of the environment could tell apart.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

const fs::path kDebianModel = "/usr/share/tesseract-ocr/5/tessdata/eng.traineddata";

// Built once, at the first call. If that fails, the failure is recorded in the test that called
// first and each later call returns the same null, so callers assert on the result before they
// dereference it.
SharedEngine shared() {
    static const SharedEngine engine = [] {
        auto built = OcrEngine::build({kDebianModel.parent_path(), kDebianModel});
        EXPECT_TRUE(built) << built.error().to_string();
        return built ? *built : nullptr;
    }();
    return engine;
}

TEST(OcrModels, TakesTheFirstFolderHoldingTheModelFileAndLooksAgainEachTime) {
    const fs::path root = testing::unique_temp_path("ocr-models");
    fs::remove_all(root);
    // The decoy is listed first among the candidates, since listing does not check what a folder
    // holds, but model_files_in refuses it because the name belongs to a folder and not to a file.
    fs::create_directories(root / "decoy" / kModelFileName);  // a folder bearing the file's name
    ScopedEnv models("FOLIONIX_MODELS", (root / "decoy").string());
    ScopedEnv prefix("TESSDATA_PREFIX", (root / "later").string());
    const std::vector<fs::path> candidates = model_dir_candidates();
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], root / "decoy");
    EXPECT_FALSE(model_files_in(root / "decoy"));

    // The data appears while the program runs: the next search finds it.
    const auto before = find_models_dir();
    fs::create_directories(root / "later");
    // The temporary stream is closed at the end of the statement, so the file is there for the
    // next search. One byte is enough: the search does not load the data.
    std::ofstream(root / "later" / kModelFileName) << "x";
    const auto after = find_models_dir();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->folder, root / "later");
    // On a machine with the data installed the first search succeeds elsewhere, without it the
    // search fails; both are accepted. The second search must give the new folder either way, so
    // TESSDATA_PREFIX comes before the installed places.
    if (before) {
        EXPECT_NE(before->folder, root / "later");
    }
    fs::remove_all(root);
}

TEST(OcrModels, ReportsMissingAndDamagedModelsInTheirOwnWords) {
    EXPECT_EQ(Error::models_missing().to_string(),
              "the text recognition models are not installed (install tesseract-ocr-eng, or set "
              "FOLIONIX_MODELS to the folder that holds eng.traineddata)");
    const fs::path folder = testing::unique_temp_path("ocr-damaged");
    fs::create_directories(folder);
    std::ofstream(folder / kModelFileName) << "not a language model";
    const auto built = OcrEngine::build({folder, folder / kModelFileName});
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().kind(), Error::Kind::Load);
    // Only the start is compared, with the path of the file; the reason that follows is left open.
    EXPECT_TRUE(built.error().to_string().starts_with(
        "loading " + (folder / kModelFileName).string() + ": "))
        << built.error().to_string();
    fs::remove_all(folder);
}

TEST(OcrRecognize, ChecksThePictureBeforeRecognising) {
    ASSERT_TRUE(shared());
    struct Case {
        std::size_t bytes;
        std::uint32_t width, height;
        std::string message;
    };
    // Channels are the byte count divided by the pixel count: 200 bytes for 10 x 10 make 2, which
    // is refused, and 301 do not divide by 100. A zero width counts as empty even when there are
    // bytes.
    const std::vector<Case> cases = {
        {0, 0, 0, "the image is empty"},
        {0, 10, 10, "the image is empty"},
        {100, 0, 10, "the image is empty"},
        {200, 10, 10, "text recognition failed: channel count is not 1, 3 or 4"},
        {301, 10, 10, "text recognition failed: data length is not a multiple of `width * height`"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> pixels(c.bytes, 255);
        const auto lines = recognize_image(*shared(), pixels, c.width, c.height);
        ASSERT_FALSE(lines) << c.bytes;
        EXPECT_EQ(lines.error().to_string(), c.message) << c.bytes;
    }
    const std::vector<std::uint8_t> white(10 * 10 * 4, 255);
    const auto blank = recognize_image(*shared(), white, 10, 10);
    ASSERT_TRUE(blank);
    // A blank picture is a success without lines, not an error.
    EXPECT_TRUE(blank->empty());
}

// The same page in two shapes: pixels for the engine under test and the PNG for the command. The
// test that asked for it removes the file.
struct Picture {
    codec::Rgba rgba;
    fs::path png;
};

Picture draw_page(const std::string& pdf, int page, int dpi) {
    Picture picture;
    picture.png = testing::unique_temp_path("ocr-page-" + std::to_string(page) + ".png");
    testing::command_output("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o " +
                            picture.png.string() + " " + pdf + " " + std::to_string(page));
    const cos::Bytes bytes = testing::read_file_bytes(picture.png);
    auto decoded = codec::decode_png(bytes);
    EXPECT_TRUE(decoded) << pdf;
    if (decoded) picture.rgba = std::move(*decoded);
    return picture;
}

std::vector<std::string> all_words(const OcrLines& lines) {
    std::vector<std::string> words;
    for (const auto& line : lines)
        for (const OcrWord& word : line) words.push_back(word.text);
    return words;
}

TEST(OcrRecognize, ReadsWhatTheTesseractCommandReadsInTheSamePicture) {
    FOLIONIX_REQUIRE_CORPUS();
    ASSERT_TRUE(shared());
    const Picture picture = draw_page("../shared/corpus/big/geotopo-117-pages.pdf", 2, 300);
    const auto lines = recognize_image(*shared(), picture.rgba.pixels, picture.rgba.width,
                                       picture.rgba.height, 300);
    ASSERT_TRUE(lines) << lines.error().to_string();
    const std::vector<std::string> ours = all_words(*lines);
    std::istringstream cli(testing::command_output(
        "tesseract " + picture.png.string() + " - -l eng --oem 1 --psm 3 --dpi 300 2>/dev/null"));
    // Counts how often the command read each word, so that each reading is matched once at most: a
    // word it read twice and we read three times adds 2 to `same`.
    std::map<std::string, int> theirs;
    std::size_t their_count = 0;
    for (std::string word; cli >> word; ++their_count) ++theirs[word];
    // The command's error output is discarded, so a command that fails would otherwise pass as a
    // page without words.
    ASSERT_GT(their_count, 200u);
    std::size_t same = 0;
    for (const std::string& word : ours)
        if (theirs[word]-- > 0) ++same;
    // A difference points to a wrong hand-over of the picture (channels, row step, resolution).
    EXPECT_GE(same * 100, std::max(ours.size(), their_count) * 99)
        << same << " of " << ours.size() << " / " << their_count;
    // Boxes are in the picture's pixels and hold whole numbers.
    for (const auto& line : *lines)
        for (const OcrWord& word : line) {
            EXPECT_LE(word.bbox[2], static_cast<float>(picture.rgba.width));
            EXPECT_LE(word.bbox[3], static_cast<float>(picture.rgba.height));
            EXPECT_EQ(word.bbox[0], std::floor(word.bbox[0]));
        }
    fs::remove(picture.png);
}

TEST(OcrRecognize, NeverLetsAlphaReachTheEngine) {
    FOLIONIX_REQUIRE_CORPUS();
    ASSERT_TRUE(shared());
    Picture picture = draw_page("../shared/corpus/structure/page-labels-and-outlines.pdf", 4, 150);
    // Alpha is every fourth byte, from index 3. All pixels become fully transparent with their
    // colours unchanged, so the words can be found only if alpha is ignored.
    for (std::size_t i = 3; i < picture.rgba.pixels.size(); i += 4) picture.rgba.pixels[i] = 0;
    const auto lines = recognize_image(*shared(), picture.rgba.pixels, picture.rgba.width,
                                       picture.rgba.height, 150);
    ASSERT_TRUE(lines) << lines.error().to_string();
    const std::vector<std::string> words = all_words(*lines);
    EXPECT_NE(std::ranges::find(words, "Potato"), words.end());
    EXPECT_NE(std::ranges::find(words, "3"), words.end());
    fs::remove(picture.png);
}

}  // namespace
}  // namespace folionix::ocr
