/*
 * Tests the search for an installed font that covers a script the interface needs. find_fallback
 * asks a callback for candidate paths, unless the environment variable turns the search off, and
 * takes the first file that covers the script; load_font judges one file by size, readability and
 * coverage and returns its bytes with a face index. The tests use small fixture fonts, links and
 * damaged copies in a temporary folder. The environment variable and the logger are process-wide,
 * so the tests that touch them must restore or clear what they use.
 */
#include "ui_services/system_fonts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "log/log.hpp"
#include "temp_folder.hpp"

namespace folionix::ui::system_fonts {
namespace {

namespace fs = std::filesystem;

// A relative path, so the tests have to run from the directory that holds tests/data.
const fs::path fonts = "tests/data/fonts";

// Reads the file unchanged, for comparison with the bytes a loaded font carries.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets FOLIONIX_SYSTEM_FONTS for one scope (unset with none) and puts back what was there.
class SystemFontsVariable {
  public:
    explicit SystemFontsVariable(std::optional<std::string> value) {
        // The old value is copied before setenv or unsetenv runs, because either may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~SystemFontsVariable() {
        if (old_)
            ::setenv(name, old_->c_str(), 1);
        else
            ::unsetenv(name);
    }

  private:
    static constexpr const char* name = "FOLIONIX_SYSTEM_FONTS";
    // No value means the variable was not set at all. That is kept apart from an empty value,
    // because the destructor must unset it in the first case and set it to empty text in the
    // second.
    std::optional<std::string> old_;
};

class FallbackFonts : public testing_support::TempFolderTest {};

TEST_F(FallbackFonts, OnlyExactlyZeroTurnsThemOffAndThenNoFileIsLookedFor) {
    const struct {
        std::optional<std::string> value;
        bool searched;
    } cases[] = {{"0", false}, {"00", true}, {"off", true}, {"", true}, {std::nullopt, true}};
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each case starts from the original environment.
        SystemFontsVariable variable(c.value);
        // Shows whether the callback ran. With "0" it must not even be asked for paths, which a
        // null font alone would not prove.
        bool asked = false;
        const auto font = find_fallback(script_row(Script::Arabic), [&](const ScriptRow&) {
            asked = true;
            return std::vector<fs::path>{fonts / "arabic-alef.ttf"};
        });
        EXPECT_EQ(asked, c.searched) << c.value.value_or("unset");
        EXPECT_EQ(font != nullptr, c.searched) << c.value.value_or("unset");
    }
}

// Candidates are tried in order: missing, folder and non-covering files (also behind a link)
// are passed over, a collection gives its covering face, and nothing after the winner is opened.
TEST_F(FallbackFonts, TheFirstCandidateThatCoversTheScriptWins) {
    SystemFontsVariable variable(std::nullopt);
    // A relative link target is resolved from the link's own folder, not the working directory, so
    // the fixture path is made absolute first.
    fs::create_symlink(fs::absolute(fonts / "latin-a.ttf"), dir_ / "link.ttf");
    fs::create_directory(dir_ / "folder.ttf");
    std::vector<fs::path> tried;
    const auto font = find_fallback(script_row(Script::Tamil), [&](const ScriptRow&) {
        return std::vector<fs::path>{dir_ / "missing.ttf",
                                     dir_ / "link.ttf",
                                     dir_ / "folder.ttf",
                                     fonts / "latin-a.ttf",
                                     fonts / "latin-then-tamil.ttc",
                                     fonts / "tamil-ka.ttf"};
    });
    ASSERT_NE(font, nullptr);
    // Face 1 is the Tamil face behind the Latin one. The bytes are those of the whole collection,
    // so the face index is needed to pick the right font out of them.
    EXPECT_EQ(font->face, 1u);
    EXPECT_EQ(*font->bytes, file_bytes(fonts / "latin-then-tamil.ttc"));

    // Both files open, but neither covers Devanagari, so running out of candidates gives null and
    // not the last font tried.
    EXPECT_EQ(find_fallback(
                  script_row(Script::Devanagari),
                  [&](const ScriptRow&) {
                      return std::vector<fs::path>{fonts / "latin-a.ttf", fonts / "tamil-ka.ttf"};
                  }),
              nullptr);
}

TEST_F(FallbackFonts, AFileOverTheLimitIsSkippedWhole) {
    const auto ttc = fonts / "latin-then-tamil.ttc", ttf = fonts / "tamil-ka.ttf";
    ASSERT_GT(fs::file_size(ttc), fs::file_size(ttf));
    // The limit is inclusive: one byte less than the file's size refuses it, and exactly its size
    // accepts it. The letter asked for is Tamil KA.
    EXPECT_EQ(load_font(ttc, U'\u0B95', fs::file_size(ttc) - 1), nullptr);
    EXPECT_NE(load_font(ttc, U'\u0B95', fs::file_size(ttc)), nullptr);
    const auto font = load_font(ttf, U'\u0B95', fs::file_size(ttf));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, 0u);
}

// A collection whose first face can't be read still gives a later face that covers the script.
TEST_F(FallbackFonts, ADamagedFirstFaceOfACollectionIsPassedOver) {
    std::vector<std::uint8_t> bytes = file_bytes(fonts / "latin-then-tamil.ttc");
    // Guards the writes below, which touch bytes 12 to 15 and so need at least 16 bytes.
    ASSERT_GE(bytes.size(), 16u);
    // The first face's offset (bytes 12-15 of the collection header) points past the file.
    for (std::size_t i = 12; i < 16; ++i) bytes[i] = 0xFF;
    const fs::path damaged = dir_ / "damaged.ttc";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before load_font opens it.
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto font = load_font(damaged, U'\u0B95', bytes.size());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, 1u);
}

// Installed fonts are often links; the checks apply to the file a link names.
TEST_F(FallbackFonts, ALinkIsJudgedByTheFileItNames) {
    const auto target = fs::absolute(fonts / "tamil-ka.ttf");
    const auto size = fs::file_size(target);
    fs::create_symlink(target, dir_ / "link.ttf");
    fs::create_symlink(dir_ / "link.ttf", dir_ / "link-to-link.ttf");
    fs::create_symlink(dir_ / "gone.ttf", dir_ / "dangling.ttf");
    fs::create_symlink(dir_, dir_ / "folder-link.ttf");
    const struct {
        const char* name;
        std::uint64_t limit;
        bool found;
    } cases[] = {
        {"link.ttf", size, true},      {"link-to-link.ttf", size, true},
        {"link.ttf", size - 1, false},  // the target's size counts, not the link's
        {"dangling.ttf", size, false}, {"folder-link.ttf", size, false},
    };
    // A link to a link is followed to the end, while a dangling link and a link to a folder give
    // null.
    for (const auto& c : cases) {
        const auto font = load_font(dir_ / c.name, U'\u0B95', c.limit);
        ASSERT_EQ(font != nullptr, c.found) << c.name << " " << c.limit;
        if (font) {
            EXPECT_EQ(*font->bytes, file_bytes(target)) << c.name;
        }
    }
}

// Keeps the records of one target; installed once for the whole process.
class TargetRecords : public log::Logger {
  public:
    // Accepts every record here and leaves the filtering to the global maximum level and to the
    // target check in log.
    bool enabled(log::Level, std::string_view) const override { return true; }
    void log(const log::Record& record) override {
        if (record.target == "folionix::ui::system_fonts")
            lines.emplace_back(record.message);
    }
    std::vector<std::string> lines;
};

// The font that was found is the one trace a fallback leaves.
TEST(FallbackFontLog, TheFontFoundIsLoggedWithItsFace) {
    // Static because the logger stays installed after this test returns, so the object must live
    // as long as the process.
    static TargetRecords records;
    if (!log::set_logger(&records))
        GTEST_SKIP() << "another logger is installed";
    log::set_max_level(log::LevelFilter::Info);
    // Drops whatever earlier loads recorded, so the comparison covers just the two calls below.
    records.lines.clear();
    ASSERT_NE(load_font(fonts / "latin-then-tamil.ttc", U'\u0B95', 1 << 20), nullptr);
    // This font opens but lacks the letter, and a candidate that is passed over must leave no
    // record.
    EXPECT_EQ(load_font(fonts / "latin-a.ttf", U'\u0B95', 1 << 20), nullptr);
    EXPECT_EQ(records.lines,
              std::vector<std::string>{"interface font fallback: " +
                                       (fonts / "latin-then-tamil.ttc").string() + " (face 1)"});
}

// Tags are matched exactly, including case: "zh-Hans" and plain "zh" both get the general choice.
TEST(FallbackChoiceOf, OnlyTheTwoChineseTagsHaveTheirOwn) {
    EXPECT_EQ(fallback_choice("zh-hans"), FallbackChoice::SimplifiedChinese);
    EXPECT_EQ(fallback_choice("zh-hant"), FallbackChoice::TraditionalChinese);
    for (const char* tag : {"en", "ar", "ja", "zh", "zh-Hans", ""}) {
        EXPECT_EQ(fallback_choice(tag), FallbackChoice::General) << tag;
    }
}

}  // namespace
}  // namespace folionix::ui::system_fonts
