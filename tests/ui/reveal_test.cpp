#include "ui/files/reveal.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace folionix::ui::files {
namespace {

TEST(RevealFile, TheUriCarriesEveryPathSafelyWithoutQuoting) {
    EXPECT_EQ(file_uri("/home/ana/a.pdf"), "file:///home/ana/a.pdf");
    // Quotes, spaces and brackets would end the file manager's argument text early.
    EXPECT_EQ(file_uri("/tmp/say \"hi\" ['x'].pdf"),
              "file:///tmp/say%20%22hi%22%20%5B%27x%27%5D.pdf");
    EXPECT_EQ(file_uri("/tmp/é.pdf"), "file:///tmp/%C3%A9.pdf");
}

TEST(RevealFile, TriesTheFileManagerThenOpensTheFolderAndReportsOnlyAFailureToStart) {
    std::vector<std::vector<std::string>> seen;
    const auto started = reveal_in_file_manager("/tmp/docs/a b.pdf", [&](auto commands) {
        seen = commands;
        return true;
    });
    EXPECT_TRUE(started.has_value());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].front(), "gdbus");
    EXPECT_EQ(seen[0][9], "['file:///tmp/docs/a%20b.pdf']");
    EXPECT_EQ(seen[1], (std::vector<std::string>{"xdg-open", "/tmp/docs"}));

    const auto failed = reveal_in_file_manager("/tmp/a.pdf", [](auto) { return false; });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Could not reveal the file in the system file manager");
}

}  // namespace
}  // namespace folionix::ui::files
