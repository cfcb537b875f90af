/*
 * Checks how summary entries are ordered by author, page, date and type. A plain struct with the
 * fields the ordering reads takes the place of a real comment, so no PDF is opened. Each test
 * fills a vector of these, has order() number and sort the entries, and compares the resulting
 * input positions; the test of ties compares the numbers too.
 */
#include "engine/commands/comment_summary_order.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace folionix::engine {
namespace {

// The fields of a listed comment that the order reads.
struct Comment {
    std::string subtype = "Text";
    std::optional<std::string> author{};
    std::optional<std::string> modified{};
    std::optional<std::string> intent{};
    std::uint64_t page = 0;
};

using Entry = SummaryEntryOf<Comment>;

// Entries numbered per page as the summary numbers them, then ordered; gives the comments'
// positions in the input, with their numbers.
std::vector<std::pair<std::size_t, std::uint64_t>> order(const std::vector<Comment>& comments,
                                                         CommentSummaryOrder by) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < comments.size(); ++i) {
        // Looks at the previous comment alone, so a page's comments must stand together in the
        // input: pages 0, 0, 2, 2 are numbered 1, 2, 1, 2.
        const bool same_page = i > 0 && comments[i].page == comments[i - 1].page;
        // The entry points into the input vector, which must therefore not be resized until the
        // positions have been taken from those pointers.
        entries.push_back({same_page ? entries.back().number + 1 : 1, &comments[i]});
    }
    order_summary_entries(std::span<Entry>(entries), by);
    std::vector<std::pair<std::size_t, std::uint64_t>> out;
    for (const Entry& e : entries)
        out.emplace_back(e.comment - comments.data(), e.number);
    return out;
}

std::vector<std::size_t> positions(const std::vector<Comment>& comments, CommentSummaryOrder by) {
    std::vector<std::size_t> out;
    for (const auto& [at, number] : order(comments, by))
        out.push_back(at);
    return out;
}

using V = std::vector<std::size_t>;

// A missing author sorts before an empty one, and a prefix before the longer name ("Ann", "Anna").
// Capitals come before small letters, so "Zoe" precedes "adam", and the first UTF-8 byte of
// "Émile" is above any ASCII letter.
TEST(CommentSummaryOrder, AuthorsInByteOrderAbsentFirst) {
    std::vector<Comment> comments(7);
    comments[0].author = "adam";
    comments[1].author = "Zoe";
    comments[2].author = "Anna";
    comments[3].author = "";
    comments[4].author = "Ann";
    comments[5].author = "Émile";
    // comments[6] has no author
    EXPECT_EQ(positions(comments, CommentSummaryOrder::Author), (V{6, 3, 4, 2, 1, 0, 5}));
    EXPECT_EQ(positions(comments, CommentSummaryOrder::Page), (V{0, 1, 2, 3, 4, 5, 6}));

    std::vector<Comment> anonymous(3);
    EXPECT_EQ(positions(anonymous, CommentSummaryOrder::Author), (V{0, 1, 2}));
}

TEST(CommentSummaryOrder, TiesKeepPageOrderAndNumbers) {
    std::vector<Comment> comments(4);
    comments[0] = {.author = "Bea", .page = 0};
    comments[1] = {.author = "Al", .page = 0};
    comments[2] = {.author = "Bea", .page = 2};
    comments[3] = {.author = "Al", .page = 2};
    // The two pages are numbered 1, 2 and 1, 2 before sorting. Both comments by Al are second on
    // their page, so they lead as {1, 2} and {3, 2}, still in page order.
    const auto ordered = order(comments, CommentSummaryOrder::Author);
    EXPECT_EQ(ordered,
              (std::vector<std::pair<std::size_t, std::uint64_t>>{{1, 2}, {3, 2}, {0, 1}, {2, 1}}));
}

// No date is parsed: "2020-01-01" comes before the others because '2' is a smaller byte than 'D',
// and the date with a zone follows the same date without one because the shorter text is its
// prefix.
TEST(CommentSummaryOrder, DatesCompareAsStoredText) {
    std::vector<Comment> comments(5);
    comments[0].modified = "D:20240102120000+01'00'";
    comments[1].modified = "D:20240102120000";
    comments[2].modified = "D:20231231235959";
    comments[3].modified = "2020-01-01";
    EXPECT_EQ(positions(comments, CommentSummaryOrder::Date), (V{4, 3, 2, 1, 0}));
}

TEST(CommentSummaryOrder, TypesByKindLabel) {
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"Underline", nullptr},
        {"FreeText", "FreeTextTypeWriter"},
        {"FreeText", nullptr},
        {"StrikeOut", nullptr},
        {"Text", nullptr},
        {"Stamp", nullptr},
        {"Squiggly", nullptr},
        {"Sound", nullptr},
        {"Redact", nullptr},
        {"Square", nullptr},
        {"PolyLine", nullptr},
        {"Polygon", nullptr},
        {"Ink", nullptr},
        {"Circle", nullptr},
        {"Line", nullptr},
        {"Caret", nullptr},
        {"Highlight", nullptr},
        {"FileAttachment", nullptr},
        {"Polygon", "PolygonCloud"},
        {"FreeText", "FreeTextCallout"},
    };
    std::vector<Comment> comments;
    for (const auto& [subtype, intent] : kinds) {
        Comment c;
        c.subtype = subtype;
        // A null intent leaves the field absent; building a std::string from a null pointer is
        // undefined.
        if (intent)
            c.intent = intent;
        comments.push_back(c);
    }
    std::vector<std::string_view> labels;
    for (std::size_t at : positions(comments, CommentSummaryOrder::Type)) {
        labels.push_back(kind_label_of(comments[at]));
    }
    EXPECT_EQ(labels,
              (std::vector<std::string_view>{
                  "Callout",     "Cloud",         "File Attachment", "Highlight",  "Inserted Text",
                  "Line",        "Oval",          "Pencil",          "Polygon",    "Polygonal Line",
                  "Rectangle",   "Redaction",     "Sound",           "Squiggly",   "Stamp",
                  "Sticky Note", "Strikethrough", "Text Box",        "Typewriter", "Underline"}));

    std::vector<Comment> notes(3);
    notes[0] = {.subtype = "Text", .page = 1};
    notes[1] = {.subtype = "Text", .page = 1};
    notes[2] = {.subtype = "Highlight", .page = 0};
    // "Highlight" sorts before "Sticky Note", so the last input comes first, and the two equal
    // labels keep their input order.
    EXPECT_EQ(positions(notes, CommentSummaryOrder::Type), (V{2, 0, 1}));
}

}  // namespace
}  // namespace folionix::engine
