/*
 * Checks decisions made while the program starts: which renderer to use, whether to try a second
 * one, and where the data lives. The renderer tests run against a scripted window that records the
 * backends it was asked for. The folder tests build small folder trees in a temporary place and
 * check the move from the old data folder to the new one, and the detection of portable mode by a
 * marker file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/data_folders.hpp"
#include "app/renderer_choice.hpp"
#include "platform/portable.hpp"

namespace folionix::app {
namespace {

namespace fs = std::filesystem;

// Spaces and letter case do not matter. An unknown word such as "vulkan", or bytes that are not
// valid text, fall back to automatic just like an unset variable, so a typing mistake cannot stop
// the start.
TEST(RendererChoiceTest, TrimsAndFoldsTheVariable) {
    const std::pair<std::optional<std::string_view>, RendererChoice> cases[] = {
        {std::nullopt, RendererChoice::Automatic},
        {" GL ", RendererChoice::OpenGlOnly},
        {"OpenGL", RendererChoice::OpenGlOnly},
        {"gpu", RendererChoice::GpuOnly},
        {"vulkan", RendererChoice::Automatic},
        {"\xFF", RendererChoice::Automatic},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(parse_renderer_choice(value), expected) << value.value_or("(unset)");
    }
}

// Plays the window: run number n returns outcome number n, and the backend asked for is noted.
struct FakeWindow {
    std::vector<Backend> runs;
    std::vector<std::expected<void, WindowError>> outcomes;

    WindowRun runner() {
        // The callback keeps a pointer to this object, so the object has to outlive the callback
        // and must not be moved meanwhile.
        return [this](Backend b) {
            runs.push_back(b);
            // at() throws when there are more runs than scripted outcomes, so an unwanted retry
            // fails the test instead of reading past the end.
            return outcomes.at(runs.size() - 1);
        };
    }
};

TEST(RunWindow, RetriesOnceWithOpenGlOnlyWhenGpuFailsUnforced) {
    // The flag in the error separates a GPU failure, which may be retried, from any other failure,
    // which may not.
    const auto gpu_failed = std::unexpected(WindowError{true, "no adapter"});
    const auto other = std::unexpected(WindowError{false, "toolkit"});
    bool not_created = false;
    bool created = true;
    struct Case {
        RendererChoice choice;
        const bool* app_created;
        std::vector<std::expected<void, WindowError>> outcomes;
        std::vector<Backend> expected_runs;
        bool ok;
    };
    // A second run needs three things together: the automatic choice, a GPU failure, and an
    // application not yet created. The third, fourth and fifth cases each break one of them and
    // stop after a single run. The second case shows that a failed OpenGL run is not followed by a
    // third.
    const std::vector<Case> cases = {
        {RendererChoice::Automatic, &not_created, {gpu_failed, {}}, {Backend::Gpu, Backend::OpenGl}, true},
        {RendererChoice::Automatic, &not_created, {gpu_failed, gpu_failed}, {Backend::Gpu, Backend::OpenGl}, false},
        {RendererChoice::Automatic, &created, {gpu_failed}, {Backend::Gpu}, false},
        {RendererChoice::Automatic, &not_created, {other}, {Backend::Gpu}, false},
        {RendererChoice::GpuOnly, &not_created, {gpu_failed}, {Backend::Gpu}, false},
        {RendererChoice::OpenGlOnly, &not_created, {{}}, {Backend::OpenGl}, true},
    };
    for (const auto& c : cases) {
        FakeWindow window{{}, c.outcomes};
        const auto result = run_window(c.choice, *c.app_created, window.runner());
        EXPECT_EQ(window.runs, c.expected_runs);
        EXPECT_EQ(result.has_value(), c.ok);
    }
}

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/folionix-folders-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The parent of the new folder is not created here, so the move has to make it.
TEST_F(FolderTest, OldDataFolderMovesOnceAndOnlyWhenNewIsAbsent) {
    const fs::path old_folder = dir_ / "Folionix" / "data";
    const fs::path new_folder = dir_ / "Quib" / "data";
    fs::create_directories(old_folder);
    std::ofstream(old_folder / "app.ron") << "kept";
    const std::vector<FolderMove> moves = {{old_folder, new_folder}};

    move_old_data_folders(moves);
    EXPECT_TRUE(fs::exists(new_folder / "app.ron"));
    EXPECT_FALSE(fs::exists(old_folder));

    // A second start, with an old folder made again, leaves both alone.
    fs::create_directories(old_folder);
    // The new folder now exists, so the same move list does nothing: no merging, no overwriting
    // and no removal of the old folder.
    move_old_data_folders(moves);
    EXPECT_TRUE(fs::exists(old_folder));
    EXPECT_TRUE(fs::exists(new_folder / "app.ron"));
}

TEST_F(FolderTest, PortableMarkerRules) {
    namespace portable = platform::portable;
    // Without a known program folder there is nowhere to look for a marker, which counts as not
    // portable rather than as an error.
    EXPECT_TRUE(std::holds_alternative<portable::NotPortable>(portable::detect(std::nullopt)));
    EXPECT_TRUE(std::holds_alternative<portable::NotPortable>(portable::detect(dir_)));

    fs::create_directory(dir_ / "portable.txt");  // a folder of that name does not count
    EXPECT_EQ(portable::find_marker(dir_), std::nullopt);
    // An empty file is enough, since the marker's content does not matter. This one is found
    // although the folder named portable.txt comes earlier in the order.
    std::ofstream(dir_ / "Folionix.portable") << "";
    EXPECT_EQ(portable::find_marker(dir_), dir_ / "Folionix.portable");
    fs::remove(dir_ / "portable.txt");
    std::ofstream(dir_ / "portable.txt") << "";
    EXPECT_EQ(portable::find_marker(dir_), dir_ / "portable.txt");  // first of both
}

TEST_F(FolderTest, PortableDataFolderIsProbedAndKept) {
    namespace portable = platform::portable;
    std::ofstream(dir_ / "portable.txt") << "";
    fs::create_directory(dir_ / "FolionixData");
    std::ofstream(dir_ / "FolionixData" / "app.ron") << "settings";
    // A leftover from an interrupted probe: detection must get past it and leave no such file
    // behind, without touching the settings next to it.
    std::ofstream(dir_ / "FolionixData" / ".write-test") << "stale";

    const auto state = portable::detect(dir_);
    ASSERT_TRUE(std::holds_alternative<portable::Portable>(state));
    EXPECT_EQ(std::get<portable::Portable>(state).data_folder, dir_ / "FolionixData");
    EXPECT_TRUE(fs::exists(dir_ / "FolionixData" / "app.ron"));
    EXPECT_FALSE(fs::exists(dir_ / "FolionixData" / ".write-test"));
}

// A marker without a usable data folder is a state of its own, not the same as having no marker,
// so that the user can be told why the settings are kept elsewhere.
TEST_F(FolderTest, DataFolderThatIsAFileMakesPortableUnwritable) {
    namespace portable = platform::portable;
    std::ofstream(dir_ / "portable.txt") << "";
    std::ofstream(dir_ / "FolionixData") << "not a folder";
    const auto state = portable::detect(dir_);
    ASSERT_TRUE(std::holds_alternative<portable::Unwritable>(state));
    const auto& off = std::get<portable::Unwritable>(state);
    // The notice puts this text in brackets, so an empty one would leave the user without a
    // reason.
    EXPECT_FALSE(off.error.empty());
    EXPECT_EQ(portable::fallback_notice(off),
              "portable mode is off: " + (dir_ / "portable.txt").string() + " was found, but " +
                  (dir_ / "FolionixData").string() + " can't be written (" + off.error +
                  "); settings are kept in the user folder instead");
}

}  // namespace
}  // namespace folionix::app
