/*
 * Offers font files to PreviewFamilies with hand-written frame numbers and checks which names
 * become families, which are refused and when an offer has to wait. The frame number passed to
 * offer separates one load from the next, so no toolkit frame has to be drawn. The font files live
 * in a temporary directory that the fixture makes before each test and deletes after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/widgets/preview_families.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui::widgets {
namespace {

namespace fs = std::filesystem;

// The built-in interface face written to a file, padded with zeros to `size` bytes when given:
// a real font that draws the Latin names below.
class PreviewFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("folionix-preview-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path font_file(const std::string& name, std::uint64_t size = 0) {
        const fonts::FontSet set = fonts::base_font_definitions();
        const auto regular = set.fonts.find(set.families.at(std::string(fonts::proportional))[0]);
        const std::span<const std::uint8_t> bytes = regular->second.bytes;
        std::vector<char> contents(bytes.begin(), bytes.end());
        // resize also shortens: the 100 bytes asked for junk.ttf are just the start of the face,
        // not a padded whole one.
        if (size != 0) contents.resize(size, 0);
        const fs::path path = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is handed out.
        std::ofstream(path, std::ios::binary).write(contents.data(),
                                                   static_cast<std::streamsize>(contents.size()));
        return path;
    }

    fs::path dir_;
};

TEST_F(PreviewFamiliesTest, ThirtyFontsGiveTheFirstTwentyFourOnePerFrame) {
    const fs::path path = font_file("face.ttf");
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) names.push_back("Face " + std::to_string(i));
    PreviewFamilies families;
    int wakes = 0;
    families.set_wake([&] { ++wakes; });
    for (std::uint64_t frame = 1; frame <= 40; ++frame) {
        // Names that already have a family are offered again in each frame and must not use up its
        // one load: after frame 3 there are 3 families, after frame 30 there are 24.
        for (const std::string& name : names) families.offer(path, 0, name, frame);
        EXPECT_EQ(families.size(), std::min<std::size_t>(frame, max_preview_families)) << frame;
    }
    // One wake for each family gained, not one for each of the 40 frames or 1,200 offers.
    EXPECT_EQ(wakes, 24);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(families.holds("quib-preview-" + names[i]), i < 24) << names[i];
    EXPECT_EQ(families.offer(path, 0, names[29], 41), PreviewFamilies::Offer::Full);

    fonts::FontSet set;
    families.add_to(set);
    // Reading the flag clears it, so the second call answers false until another family is added.
    EXPECT_TRUE(families.take_added());
    EXPECT_FALSE(families.take_added());
    ASSERT_EQ(set.families.size(), 24u);
    // Only the characters of the name are asked of the face.
    const fonts::FontData& one = set.fonts.at("quib-preview-Face 1");
    // The characters come back in code order, not in the order of the name, with a range of one
    // character each.
    EXPECT_EQ(one.only, (std::vector<fonts::CodeRange>{{' ', ' '}, {'1', '1'}, {'F', 'F'},
                                                       {'a', 'a'}, {'c', 'c'}, {'e', 'e'}}));
    EXPECT_EQ(set.families.at("quib-preview-Face 1"),
              std::vector<std::string>{"quib-preview-Face 1"});
}

TEST_F(PreviewFamiliesTest, FilesPastTwoMebibytesOrUnreadableNeverLoadAndTakeNoFrames) {
    struct Case {
        const char* display;
        fs::path path;
        PreviewFamilies::Offer first;
    };
    // The limit is 2 · 1024 · 1024 = 2,097,152 bytes and is itself allowed; one byte more is
    // refused.
    const std::vector<Case> cases = {
        {"Big", font_file("big.ttf", 2'097'153), PreviewFamilies::Offer::Refused},
        {"Gone", dir_ / "missing.ttf", PreviewFamilies::Offer::Refused},
        {"Edge", font_file("edge.ttf", 2'097'152), PreviewFamilies::Offer::Added},
    };
    for (const Case& c : cases) {
        PreviewFamilies families;
        const fs::path next = font_file("next.ttf");
        EXPECT_EQ(families.offer(c.path, 0, c.display, 1), c.first) << c.display;
        // A refused file is not tried again, so the entry after it loads in the next frame.
        EXPECT_EQ(families.offer(next, 0, "Next", 1), PreviewFamilies::Offer::NotThisFrame);
        // Offered before "Next" on purpose: neither Known nor Refused may spend frame 2, or "Next"
        // would get NotThisFrame below.
        const auto again = families.offer(c.path, 0, c.display, 2);
        EXPECT_EQ(families.offer(next, 0, "Next", 2), PreviewFamilies::Offer::Added);
        const bool added = c.first == PreviewFamilies::Offer::Added;
        EXPECT_EQ(again, added ? PreviewFamilies::Offer::Known : PreviewFamilies::Offer::Refused);
        EXPECT_EQ(families.holds(std::string("quib-preview-") + c.display), added);
    }
}

TEST_F(PreviewFamiliesTest, AFaceThatCannotDrawItsNameGetsNoFamily) {
    PreviewFamilies families;
    EXPECT_EQ(families.offer(font_file("latin.ttf"), 0, "宋体", 1),
              PreviewFamilies::Offer::Refused);
    // A new frame number, so that the limit of one load per frame can't answer NotThisFrame here.
    EXPECT_EQ(families.offer(font_file("junk.ttf", 100), 7, "Junk", 2),
              PreviewFamilies::Offer::Refused);
    EXPECT_EQ(families.size(), 0u);
}

}  // namespace
}  // namespace folionix::ui::widgets
