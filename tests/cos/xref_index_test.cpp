/*
 * Checks how a cross-reference lookup turns an object number into an entry, from a single section
 * through chains of revisions to a ready-made map. Sections are built by hand: classic ones
 * describe where lines lie in file bytes that are handed to each lookup, while stream ones carry
 * their own rows. A chain is given newest link first, and its results are compared with known
 * entries or with a plain walk over the links. The last test covers the builder that collects
 * entries for the map form.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cos/xref_index.hpp"
#include "cos/xref_map.hpp"
#include "cos/xref_records.hpp"

namespace folionix::cos {

// GoogleTest finds this printer by argument-dependent lookup, which does not look into unnamed
// namespaces, so it has to stay outside the one below.
void PrintTo(const XrefEntry& e, std::ostream* os) {
    // Each case reads just the accessors that fit its kind: a compressed entry has a stream and an
    // index, not an offset and a generation.
    switch (e.kind()) {
        case XrefEntry::Kind::Free:
            *os << "Free(gen " << e.generation() << ")";
            break;
        case XrefEntry::Kind::InUse:
            *os << "InUse(offset " << e.offset() << ", gen " << e.generation() << ")";
            break;
        case XrefEntry::Kind::Compressed:
            *os << "Compressed(stream " << e.stream() << ", index " << e.index() << ")";
            break;
    }
}

namespace {

using Entry = std::optional<XrefEntry>;
// Means that nothing usable is listed, which differs from a free entry: in a chain, none lets the
// search go on to older links, while a free entry can end it.
const Entry kNone = std::nullopt;

// A classic section over `file` whose entry lines are `stride` bytes apart from `data_offset`.
XrefSection table(std::vector<XrefSubsection> subsections) {
    // Widths and data stay unset, because a classic section reads its lines from the bytes passed
    // to `lookup`.
    XrefSection section;
    section.subsections = std::move(subsections);
    return section;
}

XrefSection stream(std::array<std::uint8_t, 3> widths, Bytes data,
                   std::vector<XrefSubsection> subsections) {
    // The rows live in the section's own buffer, so tests of a lone stream section can pass {} as
    // the file bytes.
    XrefSection section;
    section.widths = widths;
    section.data = make_buffer(std::move(data));
    section.subsections = std::move(subsections);
    return section;
}

TEST(XrefSection, TableLookupOutsideSubsectionsGivesNone) {
    // 20-byte lines for 0..5 and 10..12; every line lists an object at offset 100 + number.
    std::string file;
    for (int n : {0, 1, 2, 3, 4, 5, 10, 11, 12}) {
        // Each line is 10 + 1 + 5 + 1 + 1 + 2 = 20 bytes, which is the stride the subsections rely
        // on.
        file += fmt::format("{:010} 00000 n\r\n", 100 + n);
    }
    // A subsection gives data offset, stride, first number and count. The second starts at 6 x 20
    // = 120, so object 12 is read at 120 + 2 x 20 = 160.
    const XrefSection section = table({{0, 20, 0, 6}, {120, 20, 10, 3}});
    const ByteView bytes = as_bytes(file);
    // 7 falls in the gap between the subsections and 13 is one past the last. The largest 32-bit
    // number checks that the range test does not wrap around.
    EXPECT_EQ(section.lookup(7, bytes), kNone);
    EXPECT_EQ(section.lookup(13, bytes), kNone);
    EXPECT_EQ(section.lookup(4294967295u, bytes), kNone);
    EXPECT_EQ(section.lookup(0, bytes), XrefEntry::in_use(100, 0));
    EXPECT_EQ(section.lookup(5, bytes), XrefEntry::in_use(105, 0));
    EXPECT_EQ(section.lookup(12, bytes), XrefEntry::in_use(112, 0));

    std::vector<std::uint32_t> numbers;
    section.numbers(numbers);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 10, 11, 12}));
}

TEST(XrefSection, TableEntryLines) {
    struct Case {
        std::string line;
        Entry expected;
    };
    // An in-use entry at offset 0 counts as none, and so does one whose offset is no number or
    // exceeds 64 bits; a free entry ignores its offset, so "abc 3 f" still gives generation 3.
    // Generations above 65535 are capped, as 70000 shows, but one that does not fit 32 bits or is
    // no number reads as 0. The type must be a token of its own: "n%" passes because a comment
    // begins there, "nx" does not.
    const Case cases[] = {
        // Lines of the usual width, and ones that differ from it in a single place.
        {"0000000017 00000 n\r\n", XrefEntry::in_use(17, 0)},
        {"0000000017 00003 f \n", XrefEntry::free(3)},
        {"0000001234 01234 n\r\n", XrefEntry::in_use(1234, 1234)},
        {"0000000000 00000 n \n", kNone},
        {"9999999999 99999 n\r\n", XrefEntry::in_use(9999999999, 65535)},
        {"0000000017 00000 nx\n", kNone},
        {"0000000017 00000 n%\n", XrefEntry::in_use(17, 0)},
        {"0000000017 00000 n", XrefEntry::in_use(17, 0)},
        {"000000001a 00000 n\r\n", kNone},
        {"0000000017  0000 n\r\n", XrefEntry::in_use(17, 0)},
        {"0000000017 00000\nn\r\n", XrefEntry::in_use(17, 0)},
        {"17 0 n", XrefEntry::in_use(17, 0)},
        {"  % note\n17\t0\r\nn", XrefEntry::in_use(17, 0)},
        {"+17 +3 n", XrefEntry::in_use(17, 3)},
        {"0 0 n", kNone},
        {"0 65535 f", XrefEntry::free(65535)},
        {"17 70000 n", XrefEntry::in_use(17, 65535)},
        {"17 4294967296 n", XrefEntry::in_use(17, 0)},
        {"17 x n", XrefEntry::in_use(17, 0)},
        {"17 \xff n", kNone},
        {"abc 3 f", XrefEntry::free(3)},
        {"abc 0 n", kNone},
        {"18446744073709551616 0 n", kNone},
        {"17 0 nx", kNone},
        {"17 0 N", kNone},
        {"17 0", kNone},
        {"17 0 /n", kNone},
    };
    // One subsection with a single entry for object 0; the stride of 1 plays no part, as no second
    // line is looked up.
    const XrefSection section = table({{0, 1, 0, 1}});
    for (const Case& c : cases) {
        EXPECT_EQ(section.lookup(0, as_bytes(c.line)), c.expected) << c.line;
    }
    // A position beyond the file reads from its end.
    EXPECT_EQ(table({{50, 1, 0, 1}}).lookup(0, as_bytes("17 0 n")), kNone);
}

TEST(XrefSection, StreamRows) {
    struct Case {
        std::array<std::uint8_t, 3> widths;
        Bytes row;
        Entry expected;
    };
    // Columns are type, second and third field, each big-endian: 02 0005 07 is object 7 within
    // stream 5. A type column of width 0 means in use, and a missing third column reads as 0.
    // Values too large for their field are capped: generation 0x010000 becomes 65535, and stream
    // number 2^32 becomes 4294967295. An unknown type such as 3 gives none, as does an in-use row
    // at offset 0.
    const Case cases[] = {
        {{1, 2, 1}, {0x02, 0x00, 0x05, 0x07}, XrefEntry::compressed(5, 7)},
        {{0, 3, 1}, {0x00, 0x01, 0x00, 0x02}, XrefEntry::in_use(256, 2)},
        {{1, 1, 1}, {0x01, 0x00, 0x00}, kNone},
        {{1, 1, 1}, {0x03, 0x10, 0x00}, kNone},
        {{1, 1, 1}, {0x00, 0x00, 0x05}, XrefEntry::free(5)},
        {{1, 1, 3}, {0x00, 0x00, 0x01, 0x00, 0x00}, XrefEntry::free(65535)},
        {{1, 0, 0}, {0x00}, XrefEntry::free(0)},
        {{1, 8, 8},
         {0x02, 0, 0, 0, 1, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         XrefEntry::compressed(4294967295u, 4294967295u)},
        // The row would end past the data.
        {{1, 2, 1}, {0x01, 0x00, 0x05}, kNone},
    };
    for (const Case& c : cases) {
        const XrefSection section = stream(c.widths, c.row, {{0, section.row_width(), 0, 1}});
        EXPECT_EQ(section.lookup(0, {}), c.expected);
    }
}

TEST(XrefSection, StreamSubsectionsAndRowsPresent) {
    // Rows: obj 0 free, obj 1 at 10, obj 20 compressed in 5 at 0; the last subsection claims four
    // rows but the data holds only one of them.
    const Bytes data = {0, 0, 0xff, 1, 10, 0, 2, 5, 0};
    // The second subsection starts at byte 6, after two rows of three bytes. Its row for object 21
    // would start at byte 9, exactly where the data ends, so the lookup gives none.
    const XrefSection section = stream({1, 1, 1}, data, {{0, 3, 0, 2}, {6, 3, 20, 4}});
    EXPECT_EQ(section.lookup(1, {}), XrefEntry::in_use(10, 0));
    EXPECT_EQ(section.lookup(20, {}), XrefEntry::compressed(5, 0));
    EXPECT_EQ(section.lookup(21, {}), kNone);
    EXPECT_EQ(section.lookup(2, {}), kNone);

    std::vector<std::uint32_t> numbers;
    section.numbers(numbers);
    // `numbers` lists the rows that are present, so 21 to 23 are left out although the subsection
    // claims them. The free object 0 is listed, since the listing does not look at types.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 1, 20}));
}

// The body of a classic section: each line lists `number` with the given type at 1000 + number.
struct Lines {
    // The lines that `section` describes; they have to be part of the bytes given to `lookup`.
    std::string text;
    XrefSection section;
};

// Each character of `types` makes one line: `classic(4, "ffn")` frees 4 and 5 and puts 6 in use at
// offset 1006.
Lines classic(std::uint32_t first, std::string_view types) {
    Lines out;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The unreadable line is also 20 bytes long, so the lines after it stay at their expected
        // positions.
        const char t = types[i];
        // '?' writes a line that cannot be read, so that the lookup falls through to older links.
        out.text += t == '?' ? std::string("xxxxxxxxxx 00000 ?\r\n")
                             : fmt::format("{:010} 00000 {}\r\n", 1000 + first + i, t);
    }
    // The data offset 0 holds only while this text opens the file. A test that joins several texts
    // has to move it to where the text really starts.
    out.section = table({{0, 20, first, static_cast<std::uint32_t>(types.size())}});
    return out;
}

TEST(XrefIndex, NewestLinkDecidesAndHybridFillsFreeEntries) {
    // Two revisions in one byte string: the older lists 0..5 in use; the newer frees 4 and 9.
    const Lines older = classic(0, "nnnnnn");
    // Two separate one-line sections are needed because 4 and 9 are not adjacent and `classic`
    // numbers its lines consecutively.
    const Lines newer = classic(4, "f");
    const Lines nine = classic(9, "f");
    const std::string text = older.text + newer.text + nine.text;
    XrefLink newest{newer.section, std::nullopt};
    // The older text takes 6 x 20 = 120 bytes, so the line for 4 is at 120 and the one for 9 at
    // 140. One link covers both through two subsections.
    newest.main.subsections = {{older.text.size(), 20, 4, 1}, {older.text.size() + 20, 20, 9, 1}};
    // Its stream holds 9 compressed, and 12, which only the stream lists.
    newest.hybrid = stream({1, 1, 1}, {2, 7, 0, 2, 7, 1}, {{0, 3, 9, 1}, {3, 3, 12, 1}});

    // Order decides the outcome: the newest link has to come first.
    const XrefIndex index = XrefIndex::from_links({newest, XrefLink{older.section, {}}});
    const ByteView bytes = as_bytes(text);
    // The newer link frees 4 and its stream does not mention it, so the search ends there and the
    // older in-use entry for 4 stays hidden.
    EXPECT_EQ(index.lookup(4, bytes), XrefEntry::free(0));
    EXPECT_EQ(index.lookup(3, bytes), XrefEntry::in_use(1003, 0));
    // The main section frees 9, but the stream of the same link lists it, and that entry takes
    // precedence over the free one.
    EXPECT_EQ(index.lookup(9, bytes), XrefEntry::compressed(7, 0));
    EXPECT_EQ(index.lookup(12, bytes), XrefEntry::compressed(7, 1));
    EXPECT_EQ(index.lookup(13, bytes), kNone);
    EXPECT_EQ(index.in_use_numbers(bytes), (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 9, 12}));
    ASSERT_NE(index.links(), nullptr);
    EXPECT_EQ(index.links()->max_number, 0u);  // the hand-made sections record none
}

TEST(XrefIndex, InUseNumbersMatchLookupAcrossManyLinks) {
    // Overlapping revisions with free entries and unreadable lines: the listing must agree with
    // asking `lookup` for every number that any section lists.
    const std::vector<std::pair<std::uint32_t, std::string_view>> revisions = {
        {2, "n?fn"}, {0, "fnnn?nn"}, {4, "ffn"}, {1, "nnnnnnnnn"}};
    std::string file;
    std::vector<XrefLink> links;
    for (const auto& [first, types] : revisions) {
        Lines lines = classic(first, types);
        // Moves the section to its place in the joined file. This must happen before the text is
        // appended, while `file.size()` is still the start of these lines.
        lines.section.subsections[0].data_offset = file.size();
        lines.section.max_number = first + static_cast<std::uint32_t>(types.size()) - 1;
        lines.section.has_entries = true;
        file += lines.text;
        links.push_back({lines.section, std::nullopt});
    }
    const XrefIndex index = XrefIndex::from_links(links);
    const ByteView bytes = as_bytes(file);

    std::vector<std::uint32_t> expected;
    // Going up to 11 also covers numbers past 9, the highest that a section lists.
    for (std::uint32_t n = 0; n < 12; ++n) {
        auto entry = index.lookup(n, bytes);
        if (entry && !entry->is_free()) {
            expected.push_back(n);
        }
    }
    // Object 3 is unreadable in the newest revision and is found in the next one. Object 4 is
    // freed by the newest, so the in-use line in the oldest does not count. Objects 7 to 9 come
    // from the oldest alone.
    EXPECT_EQ(expected, (std::vector<std::uint32_t>{1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(index.in_use_numbers(bytes), expected);
    // The highest number belongs to the last link, 1 + 9 - 1 = 9, which shows that the maximum is
    // taken over the chain and not from the newest link.
    EXPECT_EQ(index.links()->max_number, 9u);
    EXPECT_TRUE(index.links()->has_entries);

    // A single link takes the short path and gives the same answer as asking lookup.
    const XrefIndex single = XrefIndex::from_links({links[1]});
    // Taken alone, this link has an unreadable line for 4 and nothing older to fall back on, so 4
    // is missing.
    EXPECT_EQ(single.in_use_numbers(bytes), (std::vector<std::uint32_t>{1, 2, 3, 5, 6}));
}

TEST(XrefIndex, LongChainsAnswerLikeWalkingEveryLink) {
    // 40 revisions, each relisting a window of numbers with free, in-use and unreadable lines,
    // so that the resolved table of long chains must keep every rule of the walk.
    const std::string_view patterns[] = {"nf?n", "fnn", "n?", "ffn", "nnnnf"};
    std::string file;
    std::vector<XrefLink> links;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // 7 and 23 share no factor, so the windows start at 23 different numbers before one
        // repeats. That makes them overlap in varied orders, with the five patterns cycling
        // alongside.
        Lines lines = classic((i * 7) % 23, patterns[i % 5]);
        lines.section.subsections[0].data_offset = file.size();
        file += lines.text;
        links.push_back({lines.section, std::nullopt});
    }
    // Puts 2 in stream 9 at index 4, and 30 at offset 77. The main sections end at 26 at the
    // latest, so 30 can come only from here. Object 2 is unreadable in the first link and absent
    // from the next two, so it resolves to this stream entry.
    links[3].hybrid = stream({1, 1, 1}, {2, 9, 4, 1, 77, 0}, {{0, 3, 2, 1}, {3, 3, 30, 1}});
    // Without enough links, the resolved table would not come into play and the comparison below
    // would prove nothing about it.
    ASSERT_GT(links.size(), XrefIndex::kFlatLookupLinks);
    const XrefIndex index = XrefIndex::from_links(links);
    const ByteView bytes = as_bytes(file);

    std::vector<std::uint32_t> in_use;
    for (std::uint32_t n = 0; n < 40; ++n) {
        // The reference answer, worked out link by link. A stream entry replaces a missing or free
        // main entry, but a stream that does not list the number leaves a free entry standing. The
        // first link with an answer ends the walk, even if that answer is free.
        Entry walked;
        for (const XrefLink& link : links) {
            walked = link.main.lookup(n, bytes);
            if ((!walked || walked->is_free()) && link.hybrid) {
                if (Entry from_stream = link.hybrid->lookup(n, bytes)) {
                    walked = from_stream;
                }
            }
            if (walked) {
                break;
            }
        }
        EXPECT_EQ(index.lookup(n, bytes), walked) << n;
        if (walked && !walked->is_free()) {
            in_use.push_back(n);
        }
    }
    EXPECT_EQ(index.in_use_numbers(bytes), in_use);
    EXPECT_EQ(index.lookup(30, bytes), XrefEntry::in_use(77, 0));
}

TEST(XrefIndex, MapForm) {
    // A default index takes the map form with no entries, so lookups on it work and find nothing.
    const XrefIndex empty;
    ASSERT_NE(empty.map(), nullptr);
    EXPECT_EQ(empty.lookup(1, {}), kNone);
    EXPECT_TRUE(empty.in_use_numbers({}).empty());

    // The numbers are given in ascending order, as `from_sorted` expects. The map holds finished
    // entries, so the lookups below need no file bytes.
    const XrefIndex index = XrefIndex::from_map(XrefMap::from_sorted({
        {0, XrefEntry::free(65535)},
        {3, XrefEntry::in_use(15, 1)},
        {4, XrefEntry::compressed(3, 0)},
        {8, XrefEntry::free(2)},
    }));
    EXPECT_EQ(index.links(), nullptr);
    EXPECT_EQ(index.lookup(3, {}), XrefEntry::in_use(15, 1));
    EXPECT_EQ(index.lookup(8, {}), XrefEntry::free(2));
    EXPECT_EQ(index.lookup(5, {}), kNone);
    // Free entries are found by `lookup`, yet they are left out here: 0 and 8 are missing.
    EXPECT_EQ(index.in_use_numbers({}), (std::vector<std::uint32_t>{3, 4}));
}

TEST(XrefMapBuilder, FirstWinsReportsDifferencesAndSortsOutOfOrderNumbers) {
    using Insert = XrefMapBuilder::Insert;
    XrefMapBuilder builder;
    // 5 and 6 go in before 3 and 4, so the builder receives numbers out of order and has to sort
    // them by the end.
    EXPECT_EQ(builder.insert_first_wins(5, XrefEntry::in_use(50, 0)), Insert::Added);
    EXPECT_EQ(builder.insert_first_wins(6, XrefEntry::in_use(60, 0)), Insert::Added);
    EXPECT_EQ(builder.insert_first_wins(3, XrefEntry::free(1)), Insert::Added);
    EXPECT_EQ(builder.insert_first_wins(4, XrefEntry::compressed(9, 1)), Insert::Added);
    EXPECT_EQ(builder.insert_first_wins(5, XrefEntry::in_use(50, 0)), Insert::Same);
    // `Different` only reports the conflict. The first entry stays, so 6 still has offset 60 in
    // the finished map, and 3 still has generation 1.
    EXPECT_EQ(builder.insert_first_wins(6, XrefEntry::in_use(61, 0)), Insert::Different);
    EXPECT_EQ(builder.insert_first_wins(3, XrefEntry::free(2)), Insert::Different);
    EXPECT_EQ(builder.insert_first_wins(4, XrefEntry::compressed(9, 1)), Insert::Same);
    // Unlike the calls above, this one overwrites: 4 changes from compressed to in use at 40. For
    // 1, which is not there yet, it simply adds the entry.
    builder.insert_last_wins(4, XrefEntry::in_use(40, 0));
    builder.insert_last_wins(1, XrefEntry::free(0));

    // `finish` is called on an rvalue, so the builder is given up here and must not be used
    // afterwards.
    const XrefMap map = std::move(builder).finish();
    const std::vector<XrefMapItem> expected = {
        {1, XrefEntry::free(0)},       {3, XrefEntry::free(1)},       {4, XrefEntry::in_use(40, 0)},
        {5, XrefEntry::in_use(50, 0)}, {6, XrefEntry::in_use(60, 0)},
    };
    EXPECT_TRUE(std::ranges::equal(map.items(), expected));
    // 2 lies between the stored numbers 1 and 3; a search that stopped at the nearest neighbour
    // would wrongly return an entry.
    EXPECT_EQ(map.find(2), nullptr);
}

}  // namespace
}  // namespace folionix::cos
