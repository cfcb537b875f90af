// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include "engine/session/comment_summary.hpp"

#include <gtest/gtest.h>

#include "engine/session/engine.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

// Author and contents are set even when the text passed is empty, whereas name, dates and reply
// target are left for the test to fill in.
annot::Comment summary_comment(std::size_t page, std::string subtype, std::string author,
                               std::string contents) {
    annot::Comment c;
    c.page = page;
    c.subtype = std::move(subtype);
    c.author = std::move(author);
    c.contents = std::move(contents);
    return c;
}

// Page order heads each page and numbers comments on their own page; replies and review marks
// sit under the comment they answer instead of being entries; other orders name the page.
TEST(CommentSummary, ListsTopLevelCommentsWithTheirRepliesInTheChosenOrder) {
    std::vector<annot::Comment> comments = {
        summary_comment(0, "Text", "zoe", "first\r\nsecond"),
        summary_comment(0, "Highlight", "adam", ""),
        summary_comment(2, "Square", "Bea", "box"),
    };
    comments[0].name = "n1";
    comments[0].modified = "D:20240131094500+01'00'";
    annot::Comment reply = summary_comment(0, "Text", "adam", "agreed");
    // The reply is tied to its comment by the name "n1", not by its place in the list.
    reply.in_reply_to = "n1";
    reply.modified = "D:202402011200";
    annot::Comment mark = reply;
    // The mark is a copy of the reply with a state added, yet the page-order text expected below
    // has "agreed" just once.
    mark.state = "Accepted";
    comments.push_back(reply);
    comments.push_back(mark);

    // Stored pages count from 0, so page 2 is headed "Page 3", and the page without comments gets
    // no heading. A full date is shown to the minute with its zone dropped, while the one without
    // seconds appears as stored. The CR LF in the contents becomes one indented line break.
    EXPECT_EQ(comment_summary_text("report.pdf", comments, CommentSummaryOrder::Page),
              "Summary of Comments on report.pdf\n"
              "\nPage 1\n"
              "Number: 1  Author: zoe  Subject: Sticky Note  Date: 2024-01-31 09:45\n"
              "    first\n    second\n"
              "    Author: adam  Subject: Reply  Date: D:202402011200\n    agreed\n"
              "Number: 2  Author: adam  Subject: Highlight  Date: \n"
              "\nPage 3\n"
              "Number: 1  Author: Bea  Subject: Rectangle  Date: \n    box\n");

    const std::string by_author =
        comment_summary_text("report.pdf", comments, CommentSummaryOrder::Author);
    // The search text includes the subject because adam also wrote the reply, which must not be
    // taken for his own entry. Capital "B" sorts before small "a".
    EXPECT_LT(by_author.find("Author: Bea"), by_author.find("Author: adam  Subject: Highlight"));
    EXPECT_NE(by_author.find("Page 3, number 1  Author: Bea"), std::string::npos);

    EXPECT_EQ(comment_summary_text("empty.pdf", {}, CommentSummaryOrder::Page),
              "Summary of Comments on empty.pdf\n\nThis document has no comments.\n");
}

TEST(CommentSummary, SessionMakesAReadablePdfOrSaysTheDocumentIsGone) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    auto id = engine.open_bytes("commented.pdf", std::nullopt,
                                cos::make_buffer(testing::read_file_bytes(testing::kCorpus / "annots/commented.pdf")));
    ASSERT_TRUE(id);
    auto bytes = engine.summarize_comments(*id, CommentSummaryOrder::Type);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    // Opening the returned bytes as a document is what shows that they form a readable PDF.
    auto summary = Engine::open({}, "summary.pdf", std::nullopt, *bytes, std::nullopt);
    ASSERT_TRUE(summary);
    EXPECT_GE(summary->page_count(), 1u);
    // One document is open, so this id belongs to none and the call must fail.
    EXPECT_FALSE(engine.summarize_comments(*id + 100, CommentSummaryOrder::Page));
}

}  // namespace
}  // namespace folionix::engine
