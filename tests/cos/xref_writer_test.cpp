// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <string>

#include "cos/indirect_object.hpp"
#include "cos/stream_data.hpp"
#include "cos/xref_writer.hpp"

namespace folionix::cos {
namespace {

std::string text_of(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(XrefTable, LinesRunsAndHead) {
    struct Case {
        XrefEntries entries;
        bool head;
        std::string expected;
    };
    const auto in_use = [](std::uint64_t offset, std::uint16_t generation) {
        return XrefEntry::in_use(offset, generation);
    };
    // Consecutive numbers share a run and a gap starts another, as between 5 and 9. A line is 18
    // bytes and a two-byte break, but an eleven-digit offset is written whole and makes its line
    // longer. With the head, object 0 comes first and joins the run 1 to 3, giving 0 4.
    const Case cases[] = {
        {{}, false, "xref\n0 0\n"},
        {{{7, XrefEntry::free(1)}, {12, in_use(1234, 0)}},
         false,
         "xref\n7 1\n0000000000 00001 f \n12 1\n0000001234 00000 n \n"},
        {{{3, in_use(10, 0)}, {4, in_use(20, 0)}, {5, in_use(30, 2)}, {9, in_use(40, 0)}},
         false,
         "xref\n3 3\n0000000010 00000 n \n0000000020 00000 n \n0000000030 00002 n \n"
         "9 1\n0000000040 00000 n \n"},
        // A free entry names object 0 as the next free one.
        {{{1, in_use(15, 0)}, {2, XrefEntry::free(3)}, {3, in_use(12345678901, 0)}},
         true,
         "xref\n0 4\n0000000000 65535 f \n0000000015 00000 n \n0000000000 00003 f \n"
         "12345678901 00000 n \n"},
        {{}, true, "xref\n0 1\n0000000000 65535 f \n"},
    };
    for (const Case& c : cases) {
        // The byte already in the buffer must survive, because the writer appends to it.
        Bytes out = {'x'};
        write_xref_table(out, c.entries, c.head);
        EXPECT_EQ(text_of(out), "x" + c.expected);
    }
}

struct WrittenStream {
    std::string text;
    Stream stream;
};

// The call changes `entries`: the writer adds the stream's own entry and, where there is no /Prev,
// a head for object 0.
WrittenStream write_stream(const Dictionary& trailer, XrefEntries& entries,
                           std::uint64_t base_offset, std::uint32_t number) {
    Bytes out;
    write_xref_stream(out, base_offset, trailer, entries, number);
    // The buffer holds only the new part of the file, so the object is parsed at 0 even when
    // base_offset is 70000.
    auto parsed = parser::parse_indirect_object(out, nullptr, 0, {});
    EXPECT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->id, (ObjectId{number, 0}));
    return {text_of(out), *parsed->object.as_stream()};
}

TEST(XrefStream, RowsWidthsIndexAndDictionary) {
    XrefEntries entries = {
        {1, XrefEntry::in_use(15, 0)}, {2, XrefEntry::free(1)}, {4, XrefEntry::compressed(3, 2)}};
    const Dictionary trailer{{"Root", ObjectId{1, 0}}, {"Prev", 100}, {"Size", 3}};
    // The stream sits at 70000 = 0x011170, so the offsets need three bytes.
    const WrittenStream written = write_stream(trailer, entries, 70000, 5);

    const Dictionary& dict = written.stream.dict;
    EXPECT_EQ(*dict.get("Root"), Object(ObjectId{1, 0}));
    EXPECT_EQ(*dict.get("Prev"), Object(100));
    // The trailer's 3 is replaced by the highest number plus one, 5 + 1, while the key keeps its
    // place in the order checked below.
    EXPECT_EQ(*dict.get("Size"), Object(6));
    EXPECT_EQ(*dict.get("Type"), Object::name("XRef"));
    EXPECT_EQ(*dict.get("W"), Object(Array{1, 3, 1}));
    // Two runs of two: 1 and 2, then 4 and 5, where 5 is the stream itself.
    EXPECT_EQ(*dict.get("Index"), Object(Array{1, 2, 4, 2}));
    EXPECT_EQ(*dict.get("Filter"), Object::name("FlateDecode"));
    // A row is 1 + 3 + 1 = 5 bytes, and the predictor has to know that width to find the row
    // above.
    EXPECT_EQ(*dict.get("DecodeParms"), Object(Dictionary{{"Predictor", 12}, {"Columns", 5}}));
    std::vector<std::string> keys;
    for (const DictEntry& e : dict) {
        keys.push_back(e.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Root", "Prev", "Size", "Type", "W", "Index",
                                              "Filter", "DecodeParms", "Length"}));

    // Each row is stored as its difference from the row above, behind the Up tag 2.
    Stream inflated_only = written.stream;
    // Without its parameters the filter only inflates, which leaves the predicted rows visible.
    inflated_only.dict.remove("DecodeParms");
    const Bytes predicted = *inflated_only.decode(1 << 20);
    // In the second row the type goes from 1 to 0, stored as 0xFF, and the last offset byte from
    // 0x0F to 0, stored as 0xF1: differences are taken modulo 256.
    EXPECT_EQ(predicted, (Bytes{2, 0x01, 0x00, 0x00, 0x0F, 0x00,  //
                                2, 0xFF, 0x00, 0x00, 0xF1, 0x01,  //
                                2, 0x02, 0x00, 0x00, 0x03, 0x01,  //
                                2, 0xFF, 0x01, 0x11, 0x6D, 0xFE}));
    const Bytes rows = *written.stream.decode(1 << 20);
    // In the compressed entry's row the middle field is the object stream, 3, and the last one the
    // index in it, 2.
    EXPECT_EQ(rows, (Bytes{1, 0,    0,    0x0F, 0,  //
                           0, 0,    0,    0,    1,  //
                           2, 0,    0,    3,    2,  //
                           1, 0x01, 0x11, 0x70, 0}));
    EXPECT_TRUE(written.text.ends_with("endobj\n\nstartxref\n70000\n%%EOF\n"));
    EXPECT_EQ(entries.back(),
              (std::pair<std::uint32_t, XrefEntry>{5, XrefEntry::in_use(70000, 0)}));
}

TEST(XrefStream, FreeHeadOnlyWithoutPrev) {
    // /Prev refers to an earlier section, and then no head for object 0 is added; without it the
    // list has to start with one.
    XrefEntries with_prev = {{1, XrefEntry::in_use(9, 0)}};
    write_stream(Dictionary{{"Prev", 5}}, with_prev, 0, 2);
    EXPECT_EQ(with_prev.front().first, 1u);

    XrefEntries fresh = {{1, XrefEntry::in_use(9, 0)}};
    const WrittenStream written = write_stream(Dictionary{}, fresh, 0, 2);
    EXPECT_EQ(fresh.front(), (std::pair<std::uint32_t, XrefEntry>{0, XrefEntry::free(65535)}));
    EXPECT_EQ(*written.stream.dict.get("Index"), Object(Array{0, 3}));
    // 65535 needs two bytes in the third field; the small offsets need one.
    EXPECT_EQ(*written.stream.dict.get("W"), Object(Array{1, 1, 2}));
}

}  // namespace
}  // namespace folionix::cos
