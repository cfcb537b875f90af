/*
 * Checks which files of a saved session are opened again, on which page, and whether they may come
 * to the front. The fixture builds a real folder with files, a directory and a symbolic link,
 * because the plan depends on what exists on disk. The test then passes the session together with
 * the skipped and already shown paths and compares the whole plan in order. Turning a path into
 * its absolute form is tested separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/files/session_reopen.hpp"

namespace folionix::ui::files {
namespace {

namespace fs = std::filesystem;

struct SessionFolder : ::testing::Test {
    // The process id and the test name make the folder unique, so tests running in parallel do not
    // delete each other's files.
    fs::path dir = fs::temp_directory_path() / fmt_dir();
    static std::string fmt_dir() {
        return "folionix-session-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void SetUp() override {
        // Clears leftovers of an earlier run first, since creating a link that already exists
        // would throw.
        fs::remove_all(dir);
        // Makes the test folder along with a directory whose name looks like a document, so the
        // file name alone cannot decide.
        fs::create_directories(dir / "folder.pdf");
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"}) std::ofstream(dir / name) << "%PDF";
        fs::create_symlink(dir / "a.pdf", dir / "link.pdf");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
};

TEST_F(SessionFolder, OpensOnlyRegularFilesNotOpenedElsewhereAndKeepsTheActiveFileInFront) {
    settings::Workspace session;
    // Going down the list: a opens on page 3; the missing file, the directory and the link are
    // dropped; b opens on page 7; c is skipped, d is already shown, and the second a is a repeat.
    session.files = {{at("a.pdf"), 3},     {at("missing.pdf"), 1}, {at("folder.pdf"), 0},
                     {at("link.pdf"), 2},  {at("b.pdf"), 7},       {at("c.pdf"), 4},
                     {at("d.pdf"), 9},     {at("a.pdf"), 5}};
    session.active = at("b.pdf");
    const std::vector<std::string> skipped = {at("c.pdf")};  // on the command line, say
    const std::vector<std::string> shown = {at("d.pdf")};
    const std::vector<SessionReopen> expected = {{at("a.pdf"), {3, true}},
                                                 {at("b.pdf"), {7, true}}};
    EXPECT_EQ(session_reopen_plan(session, skipped, shown), expected);

    // Files after the active one open behind it; a file listed twice opens once, on its first
    // entry's page.
    session.files.push_back({at("d.pdf"), 1});
    // With nothing shown, d now qualifies. It is listed with page 9 and later with page 1, so it
    // opens on 9, and it stays behind because it follows the active b.
    const std::vector<SessionReopen> behind = {
        {at("a.pdf"), {3, true}}, {at("b.pdf"), {7, true}}, {at("d.pdf"), {9, false}}};
    EXPECT_EQ(session_reopen_plan(session, skipped, {}), behind);

    // An active file that is gone leaves every opening free to come to the front.
    session.active = at("missing.pdf");
    for (const SessionReopen& entry : session_reopen_plan(session, skipped, {}))
        EXPECT_TRUE(entry.place.activate) << entry.path;
}

TEST(SessionReopenPaths, AbsoluteFormAgainstTheCurrentFolder) {
    EXPECT_FALSE(absolute_path_text(""));
    // Relative paths resolve against the process's current folder, so the expected value is
    // computed at run time.
    EXPECT_EQ(absolute_path_text("x/y.pdf"), (fs::current_path() / "x/y.pdf").string());
    EXPECT_EQ(absolute_path_text("/abs/z.pdf"), "/abs/z.pdf");
}

}  // namespace
}  // namespace folionix::ui::files
