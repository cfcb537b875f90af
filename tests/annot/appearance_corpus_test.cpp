// Appearances built for the comments of the shared corpus files that carry none.
#include <gtest/gtest.h>

#include "annot/appearance/build_appearance.hpp"
#include "appearance_support.hpp"
#include "cos/document.hpp"
#include "support/corpus.hpp"

namespace folionix::annot {
namespace {

// A failed open is reported here with the file name and returned as none, so the caller has to
// check the result before using it.
std::optional<cos::Document> open_corpus_file(const std::string& name) {
    auto bytes = cos::make_buffer(
        folionix::testing::read_file_bytes(folionix::testing::kCorpus / "annots" / name));
    auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
    EXPECT_TRUE(document) << name;
    return document ? std::optional<cos::Document>(std::move(*document)) : std::nullopt;
}

// None is kept apart from empty content, so a row can tell a refused annotation from one that
// draws nothing.
std::optional<std::string> content_of(const cos::Dictionary& annotation) {
    const auto form = build_appearance(annotation);
    return form ? std::optional(testing::content_text(*form)) : std::nullopt;
}

TEST(AppearanceCorpus, CommentsWithoutAppearances) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::uint32_t object;
        std::optional<std::string> content;  // none: no stream
        // Set for rows with long content, where content holds just the expected beginning.
        bool only_the_start = false;
    };
    const std::vector<Case> cases = {
        // Border [.25 .5 2] gives the width 2.
        {"line.pdf", 4,
         "1 0.902 0 RG\n1 0.902 0 rg\n2 w 1 J 1 j\n159 296 m 472 243.42 l S\n[] 0 d\n"},
        {"line.pdf", 5, std::nullopt},  // L of three numbers
        {"polygon.pdf", 4, "1 0.902 0 RG\n1 w 1 J 1 j\n159 296 m\n350 411 l\n472 243.42 l\nh\nS\n"},
        {"polygon.pdf", 5, std::nullopt},  // an odd count of vertex numbers
        {"redact.pdf", 5, "1 0.902 0 RG\n1 w\n293 542 m 349 542 l 349 530 l 293 530 l h S\n"},
        {"annots-mixed.pdf", 26, "1 0 0 RG\n2 w\n51 101 8 18 re\nS\n"},
        // Three lines of text marked each.
        {"markup-no-ap.pdf", 4,
         "/GS0 gs\n1 1 0 rg\n107.79 639.949 m 505.894 639.949 l 505.894 629.163 l 107.79 "
         "629.163 l h f\n1 1 0 rg\n107.79 626.287 m",
         true},
        {"markup-no-ap.pdf", 6, "0 0 0 RG\n0.539 w 1 j\n107.79 530.663 m\n110.479 529.163 l\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} object {}", c.file, c.object));
        auto document = open_corpus_file(c.file);
        ASSERT_TRUE(document);
        const cos::SharedObject object = document->get_object(c.object);
        ASSERT_TRUE(object->as_dict());
        const auto content = content_of(*object->as_dict());
        // A prefix row whose form is missing takes the other branch, where the comparison of the
        // two optionals fails and prints them, instead of reading a value that is not there.
        if (c.only_the_start && content && c.content)
            EXPECT_TRUE(content->starts_with(*c.content)) << *content;
        else
            EXPECT_EQ(content, c.content);
    }

    // Translucent ink keeps its strokes' widths and colour.
    auto ink = open_corpus_file("ink-multiple.pdf");
    ASSERT_TRUE(ink);
    const auto strokes = content_of(*ink->get_object(10)->as_dict());
    ASSERT_TRUE(strokes);
    EXPECT_TRUE(strokes->starts_with("/GS0 gs\n")) << strokes->substr(0, 80);
    // The search begins at the operator, so any stroke colour matches; what is checked is the
    // width 3 right behind it.
    EXPECT_NE(strokes->find(" RG\n3 w 1 J 1 j\n"), std::string::npos);

    // A text box written inline in the page's Annots, without DA: black Helvetica 12.
    auto free_text = open_corpus_file("freetext-no-da.pdf");
    ASSERT_TRUE(free_text);
    const cos::Object* annots = free_text->get_object(4)->as_dict()->get("Annots");
    // The array must be there and hold an entry before front() may be called on it.
    ASSERT_TRUE(annots && annots->as_array() && !annots->as_array()->empty());
    // The box 100 50 50 25 is filled first, then clips the text. The text starts 2 in from the
    // left, at 102, and its baseline lies 12.8 below the top, at 75 - 12.8 = 62.2.
    EXPECT_EQ(content_of(*annots->as_array()->front().as_dict()),
              "1 0 0 rg\n100 50 50 25 re f\n100 50 50 25 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n"
              "1 0 0 1 102 62.2 Tm (Hello!) Tj\nET\n");
}

}  // namespace
}  // namespace folionix::annot
