#include <gtest/gtest.h>

#include "ui/canvas/linked_pdf.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(LinkedPdf, OnlyRelativeLinksInsideTheDocumentsFolderOpenWithoutAsking) {
    const std::optional<std::filesystem::path> doc{"/home/u/papers/main.pdf"};
    struct Case {
        const char* spec;
        const char* path;
        bool confirm;
    };
    const Case cases[] = {
        {"other.pdf", "/home/u/papers/other.pdf", false},
        {"annex/a.pdf", "/home/u/papers/annex/a.pdf", false},
        {"annex\\b.pdf", "/home/u/papers/annex/b.pdf", false},
        {"./annex/../c.pdf", "/home/u/papers/c.pdf", false},
        // A relative path that climbs out of the folder names any file: ask.
        {"../secret.pdf", "/home/u/secret.pdf", true},
        {"annex/../../x.pdf", "/home/u/x.pdf", true},
        // Rooted and home-folder forms do not depend on where the document lies.
        {"/home/u/papers/other.pdf", "/home/u/papers/other.pdf", true},
        {"/tmp/x.pdf", "/tmp/x.pdf", true},
    };
    for (const Case& c : cases) {
        const auto decided = decide_linked_pdf(doc, c.spec);
        ASSERT_TRUE(decided) << c.spec << ": " << decided.error().to_string();
        EXPECT_EQ(decided->path, std::filesystem::path(c.path)) << c.spec;
        EXPECT_EQ(decided->confirm, c.confirm) << c.spec;
    }
    const auto home = decide_linked_pdf(doc, "~/x.pdf");
    if (home) EXPECT_TRUE(home->confirm);
}

TEST(LinkedPdf, FailuresCarryTheirReason) {
    const auto unsaved = decide_linked_pdf(std::nullopt, "other.pdf");
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error().to_string(), "a relative link needs a source document path");
    const auto empty = decide_linked_pdf(std::filesystem::path("/d/a.pdf"), "  ");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().to_string(), "the file specification is empty");
    // Windows drive forms name nothing here and are refused, never opened.
    EXPECT_FALSE(decide_linked_pdf(std::filesystem::path("/d/a.pdf"), "C:\\docs\\x.pdf"));
    EXPECT_FALSE(decide_linked_pdf(std::filesystem::path("/d/a.pdf"), "\\\\server\\share\\x.pdf"));
}

}  // namespace
}  // namespace folionix::ui::canvas
