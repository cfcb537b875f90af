#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ui/files/same_path.hpp"

namespace folionix::ui::files {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir = fs::temp_directory_path() /
                   ("folionix-paths-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    ~TempDir() { fs::remove_all(dir); }
};

TEST(SamePath, SpellingsOfOneFileAreEqualAndNeighboursAreNot) {
    TempDir t;
    std::ofstream(t.dir / "a.pdf") << "a";
    std::ofstream(t.dir / "b.pdf") << "b";
    fs::create_symlink(t.dir / "a.pdf", t.dir / "link.pdf");
    fs::create_hard_link(t.dir / "a.pdf", t.dir / "hard.pdf");
    const fs::path a = t.dir / "a.pdf";
    struct Case {
        fs::path other;
        bool same;
    };
    const Case cases[] = {
        {a, true},
        {t.dir / "." / "a.pdf", true},
        {t.dir / "sub" / ".." / "a.pdf", true},
        {t.dir / "link.pdf", true},
        {t.dir / "hard.pdf", true},
        {t.dir / "b.pdf", false},
        {t.dir / "A.pdf", false},             // names differ in case on this system
        {t.dir / "missing.pdf", false},
        {fs::path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_path(a, c.other), c.same) << c.other;
    // Files that don't exist compare by their normalised spelling.
    EXPECT_TRUE(same_path(t.dir / "x" / ".." / "gone.pdf", t.dir / "gone.pdf"));
}

}  // namespace
}  // namespace folionix::ui::files
