// The custom entries of the document information dictionary: which entries count, how names and
// values are read, and the limit on pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/text_string.hpp"
#include "organize/custom_properties.hpp"
#include "outline_fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::name;
using testing::OutlineDoc;
using Pairs = std::vector<CustomProperty>;

// Takes the bytes as they stand, so a case can hold any encoding, including invalid ones.
cos::Object raw(std::string bytes) { return cos::String{std::move(bytes)}; }

TEST(CustomProperties, OnlyCustomStringEntriesWithTextCount) {
    struct Case {
        const char* what;
        std::vector<cos::DictEntry> entries;
        Pairs expected;
    };
    // The UTF-16BE value ends in the bytes 20 28, which is U+2028, a line separator; it is trimmed
    // as white space and leaves "XY". The explicit length of 8 is needed because the value
    // contains zero bytes. Keys are compared exactly and not trimmed, so "Title " is custom
    // although "Title" is not.
    const std::vector<Case> cases = {
        {"standard keys only",
         {{"Title", raw("T")}, {"Author", raw("A")}, {"Subject", raw("S")},
          {"Creator", raw("C")}, {"ModDate", raw("D:2020")}, {"Trapped", raw("True")},
          {"Keywords", raw("K")}, {"Producer", raw("P")}, {"CreationDate", raw("D:2020")}},
         {}},
        {"blank value skipped, UTF-16BE decoded",
         {{"Company", raw("  \t ")}, {"Dept", raw(std::string("\xFE\xFF\x00X\x00Y\x20\x28", 8))}},
         {{"Dept", "XY"}}},
        {"trimmed at both ends, every White_Space",
         {{"Company", cos::text_string("\u3000 ACME\u00a0\n")}},
         {{"Company", "ACME"}}},
        {"numbers and names skipped",
         {{"Count", cos::Object(std::int64_t{3})}, {"Kind", name("Report")}, {"Note", raw("n")}},
         {{"Note", "n"}}},
        {"Title with a space is no standard key", {{"Title ", raw("x")}}, {{"Title ", "x"}}},
        {"a key that is not UTF-8", {{"K\xFF", raw("v")}}, {{"K\uFFFD", "v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutlineDoc doc;
        doc.b.doc.trailer.set("Info", doc.b.add(cos::Dictionary{c.entries}));
        EXPECT_EQ(custom_properties(doc.b.doc), c.expected);
    }
}

// No /Info, and one that is not a dictionary, both give an empty list and no error. In between,
// /Info is a direct dictionary whose value is a reference that has to be followed.
TEST(CustomProperties, ReferencesAreReadAndTheInfoMayBeDirectOrMissing) {
    OutlineDoc doc;
    EXPECT_EQ(custom_properties(doc.b.doc), Pairs{});
    const cos::ObjectId value = doc.b.add(raw("Referenced"));
    doc.b.doc.trailer.set("Info", cos::Dictionary{{"Source", cos::Object(value)}});
    EXPECT_EQ(custom_properties(doc.b.doc), (Pairs{{"Source", "Referenced"}}));
    doc.b.doc.trailer.set("Info", raw("not a dictionary"));
    EXPECT_EQ(custom_properties(doc.b.doc), Pairs{});
}

// The first 300 entries are blank and yield nothing. A limit on entries seen would be used up by
// them; counting yielded pairs gives K0 to K255, which is 256.
TEST(CustomProperties, TheLimitCountsPairsYieldedNotEntriesSeen) {
    std::vector<cos::DictEntry> entries;
    for (int i = 0; i < 300; ++i) entries.push_back({"Skip" + std::to_string(i), raw(" ")});
    for (int i = 0; i < 300; ++i) entries.push_back({"K" + std::to_string(i), raw("v")});
    OutlineDoc doc;
    doc.b.doc.trailer.set("Info", doc.b.add(cos::Dictionary{entries}));
    const Pairs pairs = custom_properties(doc.b.doc);
    ASSERT_EQ(pairs.size(), MAX_CUSTOM_PROPERTIES);
    EXPECT_EQ(pairs.front().first, "K0");
    EXPECT_EQ(pairs.back().first, "K255");

    const cos::Dictionary info{entries};
    CustomProperties walk(doc.b.doc, info);
    // The walk itself stops at the limit, although 44 usable entries, K256 to K299, are still
    // ahead.
    for (std::size_t i = 0; i < MAX_CUSTOM_PROPERTIES; ++i) ASSERT_TRUE(walk.next()) << i;
    EXPECT_FALSE(walk.next());
}

}  // namespace
}  // namespace folionix::organize
