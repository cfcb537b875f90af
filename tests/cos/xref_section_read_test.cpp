/*
 * Feeds the same bytes to two cross-reference readers, XrefSection::read and parse_xref_section,
 * and checks that they agree. The first keeps a section as evenly spaced rows and answers lookups
 * from them; it returns an empty optional for input it leaves to the other, which reads entry by
 * entry into an XrefMapBuilder and lists doubtful object numbers as anomalies. The helpers
 * read_fast and parse_full wrap the two, over small sections built in memory as strings. The
 * corpus tests at the end start from the last startxref of real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cos/xref_full_parser.hpp"
#include "cos/xref_index.hpp"
#include "cos/xref_section.hpp"
#include "cos/xref_stream_fields.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {
namespace {

constexpr std::uint64_t kGiB = 1ull << 30;

using Ids = std::vector<std::uint32_t>;

// What one run of the full parser leaves behind. The map and the two lists are filled beside the
// result, so a section can succeed and still carry anomalies or warnings.
struct Full {
    Result<XrefTrailer> result;
    XrefMap map;
    Ids anomalies;
    std::vector<std::string> warnings;
};

Full parse_full(std::string_view file, std::uint64_t offset = 0) {
    XrefMapBuilder builder;
    Full out{XrefTrailer{}, {}, {}, {}};
    out.result =
        parse_xref_section(as_bytes(file), kGiB, offset, builder, out.anomalies, out.warnings);
    // The builder gives up its entries after the parse, on an error too, so a map alone doesn't
    // show that the section was accepted.
    out.map = std::move(builder).finish();
    return out;
}

// Three outcomes: an error, an empty optional when the reader declines the section, or the section
// read. Callers have to check both levels before using it.
Result<std::optional<XrefSectionRead>> read_fast(std::string_view file, std::uint64_t offset = 0) {
    return XrefSection::read(as_bytes(file), kGiB, offset);
}

// Ten digits, a space, five digits, a space and the type make 18 bytes; the default two-byte break
// makes the usual 20. The widths are minimums, so a larger number would lengthen the line and
// change the stride.
std::string line(std::uint64_t offset, std::uint32_t generation, char type,
                 std::string_view end = "\r\n") {
    return fmt::format("{:010} {:05} {}{}", offset, generation, type, end);
}

// The size stays 3 also in tables of 16 or 40 objects: the count in the subsection header, not
// /Size, decides how many entries a table has.
const std::string kTrailer = "trailer\n<< /Size 3 >>\n";

TEST(XrefTableRead, UsualTableIsKeptAsOneSubsection) {
    const std::string file =
        "xref\n0 3\n" + line(0, 65535, 'f') + line(17, 0, 'n') + line(81, 0, 'n') + kTrailer;
    auto read = read_fast(file);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    ASSERT_TRUE(read->has_value());
    const XrefSectionRead& r = **read;
    EXPECT_FALSE(r.is_stream);
    EXPECT_EQ(r.trailer.get_integer("Size"), 3);
    // The fields are the offset of the first row, the stride, the first object number and the
    // count. The two header lines take 5 + 4 bytes, so the rows start at 9.
    EXPECT_EQ(r.section.subsections, (std::vector<XrefSubsection>{{9, 20, 0, 3}}));
    EXPECT_EQ(r.section.entry_count, 3u);
    EXPECT_EQ(r.section.max_number, 2u);
    EXPECT_TRUE(r.section.has_entries);
    EXPECT_FALSE(r.section.renumbered);
    // Row 2 starts at 9 + 2 × 20 = 49. A table section records where its rows lie, so lookup needs
    // the same file bytes again.
    EXPECT_EQ(r.section.lookup(2, as_bytes(file)), XrefEntry::in_use(81, 0));
}

TEST(XrefTableRead, StrideFollowsTheLineWidthAndUnevenLinesAreParsedInFull) {
    // With a one-byte break each line is 18 + 1 = 19 bytes, still one width for the whole table.
    const std::string lf = "xref\n0 3\n" + line(0, 65535, 'f', "\n") + line(17, 0, 'n', "\n") +
                           line(81, 0, 'n', "\n") + kTrailer;
    auto read = read_fast(lf);
    ASSERT_TRUE(read.has_value() && read->has_value());
    EXPECT_EQ((*read)->section.subsections[0].stride, 19u);

    // The middle line is one byte shorter: the rows start at 9, 29 and 48, and no single stride
    // reaches all three.
    const std::string mixed =
        "xref\n0 3\n" + line(0, 65535, 'f') + line(17, 0, 'n', "\n") + line(81, 2, 'n') + kTrailer;
    auto declined = read_fast(mixed);
    ASSERT_TRUE(declined.has_value());
    EXPECT_FALSE(declined->has_value());

    Full full = parse_full(mixed);
    ASSERT_TRUE(full.result.has_value());
    EXPECT_FALSE(full.result->is_stream);
    const std::vector<XrefMapItem> expected = {
        {0, XrefEntry::free(65535)}, {1, XrefEntry::in_use(17, 0)}, {2, XrefEntry::in_use(81, 2)}};
    EXPECT_TRUE(std::ranges::equal(full.map.items(), expected));
    EXPECT_TRUE(full.anomalies.empty());
}

// Entry lines read the same whether written the usual way or not; the usual ones are read at
// once, the others token by token.
TEST(XrefTableRead, EntriesWrittenEveryWayReadAlike) {
    // An entry's place in the array is its object number, so a line cut short would shift those
    // after it. Some variants keep the usual width with the digits elsewhere: 00000000031 0000 n
    // has eleven offset digits and four generation digits, and must still give 31 and 0.
    const std::string lines[] = {
        "0000000000 65535 f\r\n",
        "0000000017 00000 n\n",
        "0000000018 00001 n \n",
        "19 0 n\r\n",
        "0000000020  00000 n\r\n",
        "+0000000021 00000 n\r\n",
        "0000000022 00000 n%c\n",
        "0000000023\t00000 n\r\n",
        "0000000024 00002 f\r\n",
        "0000000025 99999 n\r\n",
        // Line breaks the usual reading must not cut short, and bytes next to the digits.
        "0000000026 00000 n\r",
        "0000000027 00000 n\r\r\n",
        "0000000028 00000 n \r\n%c\n",
        "0000000029 0000: n\r\n",
        "0000000030 0000@ n\r\n",
        "00000000031 0000 n\r\n",
    };
    std::string file = fmt::format("xref\n0 {}\n", std::size(lines));
    for (const std::string& text : lines)
        file += text;
    file += kTrailer;
    Full full = parse_full(file);
    ASSERT_TRUE(full.result.has_value()) << full.result.error().to_string();
    // Generation 99999 doesn't fit 16 bits and is read as 65535. The generation fields 0000: and
    // 0000@ aren't plain numbers; their entries stay in use with generation 0.
    const std::vector<XrefMapItem> expected = {
        {0, XrefEntry::free(65535)},    {1, XrefEntry::in_use(17, 0)},
        {2, XrefEntry::in_use(18, 1)},  {3, XrefEntry::in_use(19, 0)},
        {4, XrefEntry::in_use(20, 0)},  {5, XrefEntry::in_use(21, 0)},
        {6, XrefEntry::in_use(22, 0)},  {7, XrefEntry::in_use(23, 0)},
        {8, XrefEntry::free(2)},        {9, XrefEntry::in_use(25, 65535)},
        {10, XrefEntry::in_use(26, 0)}, {11, XrefEntry::in_use(27, 0)},
        {12, XrefEntry::in_use(28, 0)}, {13, XrefEntry::in_use(29, 0)},
        {14, XrefEntry::in_use(30, 0)}, {15, XrefEntry::in_use(31, 0)},
    };
    EXPECT_TRUE(std::ranges::equal(full.map.items(), expected));
}

// Long runs of usual lines are read at once by the on-demand reader: where a line breaks the
// run (a comment, an odd break, a doubtful entry, the end of the bytes), both readers still give
// what the full parser reads line by line.
TEST(XrefTableRead, RunsOfUsualLinesAgreeWithTheFullParser) {
    struct Case {
        std::string name;
        std::string text;  // 40 lines after the header
        bool kept;         // whether the on-demand reader keeps the table
        Ids anomalies;
    };
    // Builds the lines of the objects from `from` up to, but not including, `to`, so ranges can be
    // joined around an odd line. Object n above 0 lies at 100 + n with generation n % 3 and is
    // free when n % 7 is 6: object 10 gives 110, 1, n.
    const auto lines = [](std::size_t from, std::size_t to, std::string_view end = "\r\n") {
        std::string text;
        for (std::size_t n = from; n < to; ++n)
            text += line(n == 0 ? 0 : 100 + n, n == 0 ? 65535 : n % 3,
                         n == 0 || n % 7 == 6 ? 'f' : 'n', end);
        return text;
    };
    // Rows are found by stride, so it matters what moves a later row: a 7-byte note after ten
    // lines, or one line of 21 bytes, puts the rest out of step and the table is declined. A
    // comment after the last line moves no row.
    const Case cases[] = {
        {"usual", lines(0, 40), true, {}},
        {"one in use at offset 0", lines(0, 20) + line(0, 0, 'n') + lines(21, 40), false, {20}},
        {"comment between lines", lines(0, 10) + "% note\n" + lines(10, 40), false, {}},
        {"three bytes of break", lines(0, 10) + line(110, 1, 'n', " \r\n") + lines(11, 40), false, {}},
        {"one-byte breaks", lines(0, 40, "\n"), true, {}},
        {"comment after the break", lines(0, 39) + line(139, 1, 'n') + "%c\n", true, {}},
    };
    for (const Case& c : cases) {
        const std::string file = "xref\n0 40\n" + c.text + kTrailer;
        auto fast = read_fast(file);
        Full full = parse_full(file);
        ASSERT_TRUE(fast.has_value()) << c.name << ": " << fast.error().to_string();
        ASSERT_TRUE(full.result.has_value()) << c.name;
        EXPECT_EQ(full.anomalies, c.anomalies) << c.name;
        ASSERT_EQ(fast->has_value(), c.kept) << c.name;
        if (!c.kept) continue;
        const XrefSection& section = (*fast)->section;
        EXPECT_EQ(section.max_number, 39u) << c.name;
        // Asks the section for each entry of the full parser; the size check after the loop makes
        // sure that all 40 numbers were asked.
        for (const XrefMapItem& entry : full.map.items())
            EXPECT_EQ(section.lookup(entry.number, as_bytes(file)), entry.entry)
                << c.name << " object " << entry.number;
        EXPECT_EQ(full.map.size(), 40u) << c.name;
    }
    // The last usual line within a line break and a byte of the end is read token by token.
    const std::string at_end = "xref\n0 2\n" + line(0, 65535, 'f') + "0000000017 00000 n\r\n";
    const auto short_fast = read_fast(at_end);
    const Full short_full = parse_full(at_end);
    ASSERT_FALSE(short_fast.has_value());
    ASSERT_FALSE(short_full.result.has_value());
    EXPECT_EQ(short_fast.error(), short_full.result.error());
}

TEST(XrefTableRead, TableNumberedFromOneIsReadFromZero) {
    // Junk before the section: the warning names the offset the reader was asked for.
    const std::string head = "%junk\n1 0 obj\n<< >>\nendobj\n";
    // The header claims objects 1 to 3, but the first line is the free entry with generation 65535
    // that belongs to object 0, so the lines are numbered 0 to 2. The in-use lines point at 6,
    // where 1 0 obj starts after the 6 bytes of junk.
    const std::string file =
        head + "xref\n1 3\n" + line(0, 65535, 'f') + line(6, 0, 'n') + line(6, 0, 'n') + kTrailer;
    auto read = read_fast(file, head.size());
    ASSERT_TRUE(read.has_value() && read->has_value());
    EXPECT_TRUE((*read)->section.renumbered);
    EXPECT_EQ((*read)->section.subsections[0].first, 0u);
    EXPECT_EQ((*read)->section.max_number, 2u);

    Full full = parse_full(file, head.size());
    ASSERT_TRUE(full.result.has_value());
    ASSERT_EQ(full.map.size(), 3u);
    EXPECT_EQ(*full.map.find(0), XrefEntry::free(65535));
    // The warning gives the section's start, 27, not the place of the subsection header five bytes
    // further on.
    EXPECT_EQ(full.warnings,
              std::vector<std::string>{fmt::format("xref subsection at {} is numbered from 1 but "
                                                   "begins with object 0's entry; read from 0",
                                                   head.size())});
}

TEST(XrefTableRead, SyntaxErrorsOfBothReaders) {
    struct Case {
        std::string file;
        std::string message;  // empty: both readers accept the table
        std::uint64_t offset;
    };
    // One line of 20 bytes. After a 9-byte head it spans bytes 9 to 28, so what follows starts at
    // 29.
    const std::string one = line(17, 0, 'n');
    // The offset is the place reached in reading. The count 10000001 ends at 5 + 10 = 15; an
    // entry's type ends at 9 + 18 = 27, or at 28 for nn. In 00000000/7 the slash ends the token
    // after 8 digits, at 17. Object 4294967295 is the largest 32-bit number, so a count of 1 fits
    // there and 2 doesn't. A free entry may have abc as its offset, an in-use one may not.
    const Case cases[] = {
        {"xref\n0 10000001\n" + one + kTrailer, "invalid xref object range", 15},
        {"xref\n4294967295 1\n" + one + kTrailer, "", 0},
        {"xref\n4294967295 2\n" + one + one + kTrailer, "invalid xref object range", 17},
        {"xref\n-1 1\n" + one + kTrailer, "invalid xref object range", 9},
        {"xref\n0 1\n" + one + "trailer 5\n", "trailer is not a dictionary", 38},
        {"xref\n0 1\n" + one, "bad xref subsection header", 29},
        {"xref\n0 /A\n" + one + kTrailer, "bad xref subsection header", 9},
        {"xref\n0 1\n0000000017 00000 x\r\n" + kTrailer, "bad xref entry", 27},
        {"xref\n0 1\nabc 0 n\n" + kTrailer, "bad xref entry", 16},
        {"xref\n0 1\nabc 0 f\n" + kTrailer, "", 0},
        {"xref\n0 1\n0000000017 00000 nn\r\n" + kTrailer, "bad xref entry", 28},
        {"xref\n0 1\n000000001: 00000 n\r\n" + kTrailer, "bad xref entry", 27},
        {"xref\n0 1\n00000000/7 00000 n\r\n" + kTrailer, "bad xref entry", 17},
    };
    for (const Case& c : cases) {
        auto fast = read_fast(c.file);
        Full full = parse_full(c.file);
        // An accepted table must also be kept by the fast reader; an empty optional fails here.
        if (c.message.empty()) {
            EXPECT_TRUE(fast.has_value() && fast->has_value()) << c.file;
            EXPECT_TRUE(full.result.has_value()) << c.file;
            continue;
        }
        const Error expected = Error::syntax(c.message, c.offset);
        ASSERT_FALSE(fast.has_value()) << c.file;
        EXPECT_EQ(fast.error(), expected) << fast.error().to_string();
        ASSERT_FALSE(full.result.has_value()) << c.file;
        EXPECT_EQ(full.result.error(), expected) << full.result.error().to_string();
    }
}

TEST(XrefTableRead, DoubtfulEntriesDeclineFastAndBecomeAnomalies) {
    // In use at offset 0: ignored for object 0, doubtful for any other number.
    const std::string zero = "xref\n0 4\n" + line(0, 0, 'n') + line(17, 0, 'n') +
                             line(0, 65535, 'f') + line(0, 0, 'n') + kTrailer;
    // Object 3 is what makes the fast reader decline. The same entry for object 0 alone doesn't,
    // as the one-line table further down shows.
    auto fast = read_fast(zero);
    ASSERT_TRUE(fast.has_value());
    EXPECT_FALSE(fast->has_value());
    Full full = parse_full(zero);
    ASSERT_TRUE(full.result.has_value());
    EXPECT_EQ(full.anomalies, Ids{3});
    // An ignored entry leaves no trace: object 0 isn't in the map, not even as free.
    EXPECT_EQ(full.map.find(0), nullptr);
    EXPECT_EQ(*full.map.find(2), XrefEntry::free(65535));

    // Only object 0 in use at offset 0: the fast reader keeps it, listing nothing usable there.
    const std::string head_only = "xref\n0 1\n" + line(0, 0, 'n') + kTrailer;
    auto kept = read_fast(head_only);
    ASSERT_TRUE(kept.has_value() && kept->has_value());
    EXPECT_FALSE((*kept)->section.has_entries);
    EXPECT_TRUE(parse_full(head_only).anomalies.empty());

    // Subsections 5 2 and 3 4 overlap on 5 and 6: the first entries stay.
    const std::string overlap = "xref\n5 2\n" + line(50, 0, 'n') + line(60, 0, 'n') + "3 4\n" +
                                line(30, 0, 'n') + line(40, 0, 'n') + line(50, 0, 'n') +
                                line(61, 0, 'n') + kTrailer;
    fast = read_fast(overlap);
    ASSERT_TRUE(fast.has_value());
    EXPECT_FALSE(fast->has_value());
    full = parse_full(overlap);
    ASSERT_TRUE(full.result.has_value());
    // Number 5 is listed twice with the same entry, which isn't doubtful. Number 6 has 60 first
    // and 61 later, so only 6 is reported.
    EXPECT_EQ(full.anomalies, Ids{6});
    EXPECT_EQ(*full.map.find(6), XrefEntry::in_use(60, 0));
    EXPECT_EQ(full.map.size(), 4u);
}

// A cross-reference stream object 9 0 without filters.
std::string xref_stream(std::string_view entries, const Bytes& rows) {
    // The given entries go into the dictionary as they are and must bring /W and what else a case
    // needs. /Length is taken from the rows, so the stream's extent is right even where widths or
    // index don't match the data.
    return fmt::format("9 0 obj\n<< /Type /XRef {} /Length {} >>\nstream\n", entries, rows.size()) +
           std::string(rows.begin(), rows.end()) + "\nendstream\nendobj\n";
}

TEST(XrefStreamRead, StreamErrors) {
    const Bytes row = {1, 0, 10, 0};
    struct Case {
        std::string file;
        std::string message;
    };
    // /W must be an array, two widths are too few, and a row of no bytes is refused as well. The
    // index pair 4294967295 2 would reach past the largest 32-bit number, as in a table.
    const Case cases[] = {
        {xref_stream("/W [1 2] /Size 1", row), "xref stream /W invalid"},
        {xref_stream("/W 3 /Size 1", row), "xref stream /W invalid"},
        {xref_stream("/W [0 0 0] /Size 1", row), "xref stream row width 0"},
        {xref_stream("/W [1 2 1] /Index [4294967295 2]", row), "invalid xref object range"},
        {xref_stream("/W [1 2 1] /Index [-1 1]", row), "invalid xref object range"},
        {"9 0 obj\n<< /Type /ObjStm /Length 1 >>\nstream\nx\nendstream\nendobj\n",
         "stream at startxref is not /Type /XRef"},
        {"9 0 obj\n<< /Type /XRef /W [1 2 1] >>\nendobj\n", "expected xref table or stream"},
    };
    for (const Case& c : cases) {
        // The two leading breaks put the object at 2. Errors of a stream section are reported at
        // its start, unlike those of a table, which point into it.
        const std::string file = "\n\n" + c.file;
        const Error expected = Error::syntax(c.message, 2);
        auto fast = read_fast(file, 2);
        ASSERT_FALSE(fast.has_value()) << c.file;
        EXPECT_EQ(fast.error(), expected) << fast.error().to_string();
        Full full = parse_full(file, 2);
        ASSERT_FALSE(full.result.has_value()) << c.file;
        EXPECT_EQ(full.result.error(), expected) << full.result.error().to_string();
    }
    // Nothing readable at the offset: the indirect-object reader's own error.
    EXPECT_FALSE(read_fast("garbage").has_value());
}

TEST(XrefStreamRead, FieldWidthsAndIndexValues) {
    EXPECT_EQ(read_xref_widths(Array{1, 9, 1}), (std::vector<std::uint8_t>{1, 8, 1}));
    // What isn't a whole, non-negative number becomes 0 and keeps its place, since a width's
    // position says which field it belongs to; 2.0 counts as 2.
    EXPECT_EQ(read_xref_widths(Array{1, 2.5, 1, -3, Object::name("x"), 2.0}),
              (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 2}));
    // An index value that can't be used is left out instead, and the later ones move up: the name
    // and 2.5 vanish, 5.0 becomes 5, and 1e300 is held at the largest 64-bit value.
    EXPECT_EQ(read_xref_index(Array{0, Object::name("x"), 5.0, 7, 2.5, 1e300}),
              (std::vector<std::int64_t>{0, 5, 7, INT64_MAX}));
}

TEST(XrefStreamRead, RowsAreAssignedToIndexPairs) {
    // Seven rows: 10 free, 11..13 in use, 20..22 compressed in object 9.
    const Bytes rows = {0, 0, 0, 1, 11, 0, 1, 12, 0, 1, 13, 0, 2, 9, 0, 2, 9, 1, 2, 9, 2};
    // The first pair takes 4 of the 7 rows. The pair 20 6 asks for six and gets the three that are
    // left; 30 has no count and names nothing.
    const std::string file = xref_stream("/W [1 1 1] /Index [10 4 20 6 30] /Size 99", rows);
    auto fast = read_fast(file);
    ASSERT_TRUE(fast.has_value()) << fast.error().to_string();
    ASSERT_TRUE(fast->has_value());
    const XrefSectionRead& r = **fast;
    EXPECT_TRUE(r.is_stream);
    EXPECT_EQ(r.trailer.get_integer("Size"), 99);
    // For a stream the first field counts from the start of the decoded rows: the second pair
    // begins after 4 rows of 3 bytes, at 12.
    EXPECT_EQ(r.section.subsections, (std::vector<XrefSubsection>{{0, 3, 10, 4}, {12, 3, 20, 3}}));
    EXPECT_EQ(r.section.entry_count, 7u);
    EXPECT_EQ(r.section.max_number, 22u);
    EXPECT_TRUE(r.section.has_entries);
    // No file bytes are passed: a stream section answers from rows it holds itself.
    EXPECT_EQ(r.section.lookup(22, {}), XrefEntry::compressed(9, 2));
    // 23 lies within the pair as written, 20 to 25, but has no row.
    EXPECT_EQ(r.section.lookup(23, {}), std::nullopt);

    Full full = parse_full(file);
    ASSERT_TRUE(full.result.has_value());
    EXPECT_TRUE(full.result->is_stream);
    ASSERT_EQ(full.map.size(), 7u);
    for (const XrefMapItem& item : full.map.items()) {
        EXPECT_EQ(r.section.lookup(item.number, {}), item.entry) << item.number;
    }
}

TEST(XrefStreamRead, WithoutIndexTheSizeDecides) {
    const Bytes rows = {1, 10, 0};
    // A size of 0, a missing one and a negative one all mean no objects, although a row is
    // present. The section is still kept, not declined.
    for (std::string_view entries : {"/W [1 1 1] /Size 0", "/W [1 1 1]", "/W [1 1 1] /Size -4"}) {
        auto fast = read_fast(xref_stream(entries, rows));
        ASSERT_TRUE(fast.has_value() && fast->has_value()) << entries;
        EXPECT_TRUE((*fast)->section.subsections.empty());
        EXPECT_FALSE((*fast)->section.has_entries);
        EXPECT_EQ(parse_full(xref_stream(entries, rows)).map.size(), 0u);
    }
    auto sized = read_fast(xref_stream("/W [1 1 1] /Size 1", rows));
    ASSERT_TRUE(sized.has_value() && sized->has_value());
    // /Size 1 stands for the index pair 0 1, which gives the row to object 0.
    EXPECT_EQ((*sized)->section.lookup(0, {}), XrefEntry::in_use(10, 0));
}

TEST(XrefStreamRead, DoubtfulRowsDeclineFastAndBecomeAnomalies) {
    struct Case {
        std::string entries;
        Bytes rows;
        Ids anomalies;  // of the full parser
    };
    // The three-byte rows of the first case belong to objects 0, 1 and 2. The last case shows that
    // a declined section needn't be doubtful: pairs out of order are enough for the fast reader to
    // give up.
    const Case cases[] = {
        // Type 3 at 1; type 1 at offset 0 for object 0 is ignored, for object 2 doubtful.
        {"/W [1 1 1] /Size 3", {1, 0, 0, 3, 5, 0, 1, 0, 0}, {1, 2}},
        // Overlapping pairs; the second entry of 5 differs from the first.
        {"/W [1 1 1] /Index [5 1 5 1]", {1, 50, 0, 1, 51, 0}, {5}},
        // Pairs that do not ascend but list different entries for no number twice.
        {"/W [1 1 1] /Index [6 1 5 1]", {1, 60, 0, 1, 50, 0}, {}},
    };
    for (const Case& c : cases) {
        const std::string file = xref_stream(c.entries, c.rows);
        auto fast = read_fast(file);
        ASSERT_TRUE(fast.has_value()) << c.entries;
        EXPECT_FALSE(fast->has_value()) << c.entries;
        Full full = parse_full(file);
        ASSERT_TRUE(full.result.has_value()) << c.entries;
        EXPECT_EQ(full.anomalies, c.anomalies) << c.entries;
    }
}

TEST(XrefStreamRead, CostIsCheckedBeforeDecoding) {
    // Two million and one entries are declined without decoding anything; the data is absent.
    // (The 64 MiB bound on counts times row width cannot be reached below that count.)
    const std::string file = xref_stream("/W [1 1 1] /Index [0 2000001]", {});
    auto fast = read_fast(file);
    ASSERT_TRUE(fast.has_value());
    EXPECT_FALSE(fast->has_value());
}

// --- Files of the corpus -------------------------------------------------------------------

std::string read_file(const std::filesystem::path& path) {
    // A file that can't be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes the last startxref, as later updates are appended to a file, and gives 0 when there is
// none. The 9 skips the keyword; std::stoull passes over the line break and stops at the first
// byte that isn't a digit. It throws if no number follows.
std::uint64_t last_startxref(const std::string& file) {
    const std::size_t at = file.rfind("startxref");
    return at == std::string::npos ? 0 : std::stoull(file.substr(at + 9, 24));
}

TEST(XrefSectionCorpus, OnDemandSectionsAgreeWithTheFullParser) {
    const std::filesystem::path folder = "../shared/corpus/structure";
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << "corpus not available";
    }
    // Both kinds are counted so that the test can't pass on a folder that lacks one of them.
    int streams = 0;
    int tables = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string file = read_file(item.path());
        const std::uint64_t offset = last_startxref(file);
        if (item.path().filename() == "pdf20-offset-start.pdf") {
            continue;  // its offsets count from the header
        }
        auto fast = XrefSection::read(as_bytes(file), kGiB, offset);
        ASSERT_TRUE(fast.has_value()) << item.path() << ": " << fast.error().to_string();
        ASSERT_TRUE(fast->has_value()) << item.path();
        Full full = parse_full(file, offset);
        ASSERT_TRUE(full.result.has_value()) << item.path();
        EXPECT_TRUE(full.anomalies.empty()) << item.path();
        EXPECT_EQ(full.result->trailer, (*fast)->trailer) << item.path();
        EXPECT_EQ(full.result->is_stream, (*fast)->is_stream) << item.path();
        ((*fast)->is_stream ? streams : tables)++;

        const XrefSection& section = (*fast)->section;
        Ids listed;
        section.numbers(listed);
        // The loop below asks only for numbers the map has; equal counts rule out further ones
        // that the section alone would list.
        EXPECT_EQ(listed.size(), full.map.size()) << item.path();
        for (const XrefMapItem& entry : full.map.items()) {
            EXPECT_EQ(section.lookup(entry.number, as_bytes(file)), entry.entry)
                << item.path() << " object " << entry.number;
        }
    }
    EXPECT_GT(streams, 3);
    EXPECT_GT(tables, 10);
}

TEST(XrefSectionCorpus, ZeroOffsetEntryIsAnAnomaly) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string file = read_file("../shared/corpus/damaged/zero-offset.pdf");
    ASSERT_FALSE(file.empty());
    const std::uint64_t offset = last_startxref(file);
    auto fast = XrefSection::read(as_bytes(file), kGiB, offset);
    ASSERT_TRUE(fast.has_value()) << fast.error().to_string();
    EXPECT_FALSE(fast->has_value());
    Full full = parse_full(file, offset);
    ASSERT_TRUE(full.result.has_value()) << full.result.error().to_string();
    EXPECT_FALSE(full.anomalies.empty());
}

TEST(XrefSectionCorpus, HybridStreamFillsWhatTheTableLeavesFree) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* name : {"hybrid-xref.pdf", "hybrid-xref-weirdgen.pdf"}) {
        const std::string file = read_file(std::string("../shared/corpus/structure/") + name);
        ASSERT_FALSE(file.empty()) << name;
        auto main = XrefSection::read(as_bytes(file), kGiB, last_startxref(file));
        ASSERT_TRUE(main.has_value() && main->has_value()) << name;
        // The table's trailer names a second section, a stream, which the same reader then reads
        // at its own offset.
        const auto stream_offset = (*main)->trailer.get_integer("XRefStm");
        ASSERT_TRUE(stream_offset) << name;
        auto hybrid = XrefSection::read(as_bytes(file), kGiB, *stream_offset);
        ASSERT_TRUE(hybrid.has_value() && hybrid->has_value()) << name;
        ASSERT_TRUE((*hybrid)->is_stream);

        const XrefIndex index =
            XrefIndex::from_links({XrefLink{(*main)->section, (*hybrid)->section}});
        Full stream_entries = parse_full(file, *stream_offset);
        int filled = 0;
        for (const XrefMapItem& item : stream_entries.map.items()) {
            // Where the table says free or nothing, the stream's entry is the answer.
            const auto from_table = (*main)->section.lookup(item.number, as_bytes(file));
            if (!from_table || from_table->is_free()) {
                EXPECT_EQ(index.lookup(item.number, as_bytes(file)), item.entry) << name;
                ++filled;
            } else {
                // An entry the table has in use wins even though the stream lists the number too.
                EXPECT_EQ(index.lookup(item.number, as_bytes(file)), from_table) << name;
            }
        }
        // At least one answer must have come from the stream, or the test would show nothing about
        // filling.
        EXPECT_GT(filled, 0) << name;
        const auto in_use = index.in_use_numbers(as_bytes(file));
        EXPECT_TRUE(std::ranges::is_sorted(in_use)) << name;
        // In a sorted list duplicates are neighbours, so finding no equal pair proves that each
        // number appears once.
        EXPECT_EQ(std::ranges::adjacent_find(in_use), in_use.end()) << name;
    }
}

TEST(XrefSectionCorpus, DamagedFilesNeverBreakTheReaders) {
    // Whatever the damage, both readers end with an outcome; when the on-demand reader accepts a
    // section, every entry it answers matches the full parser's.
    const std::filesystem::path folder = "../shared/corpus/damaged";
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << "corpus not available";
    }
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string file = read_file(item.path());
        const std::uint64_t offset = last_startxref(file);
        auto fast = XrefSection::read(as_bytes(file), kGiB, offset);
        // Runs before anything is skipped, so the full parser meets every damaged file, also those
        // the on-demand reader refuses or declines.
        Full full = parse_full(file, offset);
        if (!fast.has_value() || !fast->has_value()) {
            continue;
        }
        ASSERT_TRUE(full.result.has_value()) << item.path();
        for (const XrefMapItem& entry : full.map.items()) {
            EXPECT_EQ((*fast)->section.lookup(entry.number, as_bytes(file)), entry.entry)
                << item.path() << " object " << entry.number;
        }
    }
}

}  // namespace
}  // namespace folionix::cos
