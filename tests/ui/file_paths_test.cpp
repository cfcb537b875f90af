/*
 * Compares one PDF with a list of other paths through same_path, using real files in a temporary
 * folder. Links and detours through . or .. must count as the same file, while a neighbour, a
 * missing file and an empty path must not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_files.hpp"
#include "ui/files/same_path.hpp"

namespace folionix::ui::files {
namespace {

namespace fs = std::filesystem;

TEST(SamePath, SpellingsOfOneFileAreEqualAndNeighboursAreNot) {
    const testing::TempFolder folder("folionix-paths");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "sub");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // any path is compared.
    std::ofstream(dir / "a.pdf") << "a";
    std::ofstream(dir / "b.pdf") << "b";
    fs::create_symlink(dir / "a.pdf", dir / "link.pdf");
    // A hard link is a second name for the same data, so resolving links in the path text would
    // not reveal the match.
    fs::create_hard_link(dir / "a.pdf", dir / "hard.pdf");
    const fs::path a = dir / "a.pdf";
    struct Case {
        fs::path other;
        bool same;
    };
    const Case cases[] = {
        {a, true},
        {dir / "." / "a.pdf", true},
        {dir / "sub" / ".." / "a.pdf", true},
        {dir / "link.pdf", true},
        {dir / "hard.pdf", true},
        {dir / "b.pdf", false},
        {dir / "A.pdf", false},             // names differ in case on this system
        {dir / "missing.pdf", false},
        {fs::path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_path(a, c.other), c.same) << c.other;
    // Files that don't exist compare by their normalised spelling.
    EXPECT_TRUE(same_path(dir / "x" / ".." / "gone.pdf", dir / "gone.pdf"));
}

}  // namespace
}  // namespace folionix::ui::files
