/*
 * Pins down the exact bytes that the writer produces for numbers, strings, names, containers,
 * streams and framed indirect objects, then covers renumbering of references and the trailer /ID.
 * Most tests build an object, send it through `written` and compare the text; `hex_of` makes
 * unprintable bytes readable in comparisons and failure messages. The renumbering tests compare
 * whole objects, and one of them checks that writing while renumbering matches renumbering first
 * and writing afterwards. The random tests use fixed seeds, so a failing value comes up again on
 * the next run. The tests share no state, and each can run alone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/trailer_id.hpp"
#include "cos/writer.hpp"

namespace folionix::cos {
namespace {

// Each call starts from an empty buffer, so the result holds this one object's bytes. Building the
// string from iterators keeps zero bytes, which a C string conversion would stop at.
std::string written(const Object& object) {
    Bytes out;
    object.write_to(out);
    return std::string(out.begin(), out.end());
}

std::string hex_of(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        // The cast matters where `char` is signed: 0xE9 would otherwise be negative and index
        // before the table. With it, 0xE9 gives 14 and 9, written as "E9".
        text += digits[static_cast<std::uint8_t>(c) >> 4];
        text += digits[static_cast<std::uint8_t>(c) & 0xF];
    }
    return text;
}

TEST(WriteReal, PositionalShortestForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::string expected;
    };
    // PDF numbers have no exponent, so 1e-7 and 1e20 are spelled out with zeros. Whole values
    // carry no decimal point, negative zero loses its sign, and NaN and the infinities, which PDF
    // cannot express, become 0. The subnormal 5e-324 needs 323 zeros after the point before its
    // single digit.
    const Case cases[] = {
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {2.0, "2"},
        {-2.0, "-2"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {-0.00125, "-0.00125"},
        {123.456, "123.456"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        // The fixed form would print the exact binary value, 99999999999999991611392.
        {1e23, "100000000000000000000000"},
        {1234567.5e10, "12345675000000000"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {0.30000000000000004, "0.30000000000000004"},
        {nan, "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.value), c.expected) << "value " << c.value;
    }
}

TEST(WriteReal, ReadsBackAsTheSameDoubleWithoutExponent) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread the samples over the whole exponent range, tiny and huge
        // values alike. A uniform distribution over values would hardly ever reach the small ones.
        // Patterns with all exponent bits set are NaN or infinity and are skipped, since they
        // cannot read back.
        const double value = std::bit_cast<double>(rng());
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = written(value);
        // The plus sign is searched for too, so neither an exponent sign nor a leading plus gets
        // through.
        ASSERT_EQ(text.find_first_of("eE+"), std::string::npos) << text;
        double back = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        // Parsing must reach the end of the text; a stray character after a valid number would
        // otherwise go unnoticed.
        ASSERT_EQ(ptr, text.data() + text.size()) << text;
        // -0.0 is written as 0; every other value must come back bit for bit.
        EXPECT_TRUE(back == value && (value == 0 || std::bit_cast<std::uint64_t>(back) ==
                                                       std::bit_cast<std::uint64_t>(value)))
            << text;
    }
}

// Decimals of up to six places below a million, as files hold them, come out as they were
// written (less trailing zeros): below a million no shorter decimal reads back as the same double.
TEST(WriteReal, ShortDecimalsComeOutAsWritten) {
    std::mt19937_64 rng(11);
    std::vector<std::string> decimals = {"999999.999999", "0.000001", "-0.5", "-999999.000001",
                                         "0.1", "0.30000000000000004"};
    for (int i = 0; i < 20000; ++i) {
        const int places = 1 + static_cast<int>(rng() % 6);
        // Odd rounds draw whole parts up to 999999 and even rounds up to 999, so short numbers get
        // half of the samples.
        const std::uint64_t whole = rng() % (i % 2 ? 1000000 : 1000);
        // The digits are cut to `places` and then padded on the left, because `to_string` drops
        // leading zeros. With four places, 42 becomes "0042"; with two places, 123456 becomes
        // "12". The cut also keeps the subtraction in the next statement from going below zero.
        std::string fraction = std::to_string(rng() % 1000000).substr(0, places);
        fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
        decimals.push_back((rng() % 2 ? "-" : "") + std::to_string(whole) + "." + fraction);
    }
    for (const std::string& decimal : decimals) {
        double value = 0;
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
        std::string expected = decimal;
        // The decimal point stops the trimming, so zeros of the whole part survive: "100.00"
        // becomes "100." and then "100", while "12.500" becomes "12.5".
        expected.erase(expected.find_last_not_of('0') + 1);
        if (expected.back() == '.') expected.pop_back();
        // A draw such as "-0.00" has been trimmed to "-0" by now, and the writer gives zero no
        // sign.
        if (expected == "-0") expected = "0";
        EXPECT_EQ(written(value), expected) << decimal;
    }
}

TEST(WriteObject, ScalarsReferencesAndContainers) {
    Dictionary catalog{{"Type", Object::name("Catalog")}, {"Pages", ObjectId{2, 0}}};
    struct Case {
        Object value;
        std::string expected;
    };
    // Array elements are separated by one space, even next to a delimiter, while a dictionary
    // entry runs straight into the next key because its slash already ends the previous token. The
    // smallest 64-bit integer is included because it has no positive counterpart, so printing it
    // by negating first would overflow.
    const Case cases[] = {
        {Null{}, "null"},
        {true, "true"},
        {false, "false"},
        {0, "0"},
        {-17, "-17"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {ObjectId{4294967294u, 65535}, "4294967294 65535 R"},
        {Array{}, "[]"},
        {Dictionary{}, "<<>>"},
        {catalog, "<</Type /Catalog/Pages 2 0 R>>"},
        {Array{1, 2.5, Null{}, Object::name("N"), ObjectId{3, 1}, Array{}, Dictionary{}},
         "[1 2.5 null /N 3 1 R [] <<>>]"},
        {Dictionary{{"A", Array{Dictionary{{"B", Array{true}}}}}}, "<</A [<</B [true]>>]>>"},
        // A dictionary built from a list keeps a repeated key; the writer does not drop it.
        {Dictionary{{"K", 1}, {"K", 2}}, "<</K 1/K 2>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.value), c.expected);
    }
    // The dictionary's own `write_to` must give the same bytes as writing it wrapped in an
    // `Object`.
    Bytes out;
    catalog.write_to(out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "<</Type /Catalog/Pages 2 0 R>>");
}

TEST(WriteObject, AppendsWithoutTouchingEarlierBytes) {
    // The buffer starts non-empty to show that `write_to` appends. The expected "2]5" also shows
    // that no separator is put between two objects, so a caller who needs one must add it.
    Bytes out{'x', 'y'};
    Object(Array{1, 2}).write_to(out);
    Object(ObjectId{5, 0}).write_to(out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xy[1 2]5 0 R");
}

TEST(WriteString, LiteralOrHexAndEscapes) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        bool hex;
        std::string expected;
    };
    // Without the hex flag, a string still goes out as hex when four times its count of non-text
    // bytes exceeds its length. FE FF 00 58 has three such bytes, and 12 > 4 gives hex; "abc\x7F"
    // "defg\xFF" has two in nine, and 8 is not greater than 9, so it stays literal with octal
    // escapes. Parentheses are escaped even when balanced. The `s` suffix keeps the bytes after an
    // embedded zero.
    const Case cases[] = {
        {"AB", true, "<4142>"},
        {"AB", false, "(AB)"},
        {"", false, "()"},
        {"", true, "<>"},
        {"\x01", false, "<01>"},                 // 4 x 1 > 1
        {"ab\x01" "d", false, "(ab\\001d)"},     // 4 x 1 is not greater than 4
        {"\t\n\r", false, "(\\t\\n\\r)"},        // these three count as text
        {"\f", false, "<0C>"},
        {"\b\x0B", false, "<080B>"},
        {"a(b)c\\", false, "(a\\(b\\)c\\\\)"},
        {"((x", false, "(\\(\\(x)"},
        {"x)", false, "(x\\))"},
        {"abc\x7F" "defg\xFF", false, "(abc\\177defg\\377)"},
        {"abcdefg\b", false, "(abcdefg\\b)"},
        {"abc\f", false, "(abc\\f)"},
        {"ab\0c"s, false, "(ab\\000c)"},
        {"\xFE\xFF\x00X"s, false, "<FEFF0058>"},
        {"\x9a\xbc\xde", true, "<9ABCDE>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(Object::string(c.bytes, c.hex)), c.expected) << hex_of(c.bytes);
    }
}

TEST(WriteName, EscapesDelimitersWhiteSpaceAndNonAscii) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // The hash sign is escaped because it introduces an escape itself. The last row holds both
    // ends of the range left as is, 0x21 and 0x7E; 0x1F and 0x7F in the row before lie outside it.
    const Case cases[] = {
        {"Type", "/Type"},
        {"", "/"},
        {"A B#", "/A#20B#23"},
        {"caf\xE9", "/caf#E9"},
        {"#%()/<>[]{}", "/#23#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        {"\x00\x1F\x7F\xFF"s, "/#00#1F#7F#FF"},
        {"!~.-_;", "/!~.-_;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(Object::name(c.bytes)), c.expected) << hex_of(c.bytes);
        // Calling `write_name` directly must match writing a name object, and the check after the
        // loop shows that dictionary keys get the same escaping.
        Bytes out;
        write_name(c.bytes, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
    EXPECT_EQ(written(Dictionary{{"a b", 1}}), "<</a#20b 1>>");
}

TEST(WriteStream, LengthFollowsTheDataWritten) {
    // The explicit length keeps the bytes after the leading zero and takes in the literal's
    // terminating zero as the fourteenth. The word endstream inside the data shows that stream
    // bytes go out unchanged and that /Length, not a search, has to delimit them.
    const std::string data("\0\r\nendstream\xFF", 14);
    Stream s = Stream::make(
        Dictionary{{"Type", Object::name("XObject")}, {"Length", ObjectId{5, 0}}, {"F", 1}},
        Bytes(data.begin(), data.end()));
    // Kept to show that the corrected /Length goes into the output alone: the stream's own
    // dictionary still holds the reference 5 0 afterwards. In the output the number takes that
    // reference's place, between /Type and /F.
    const Dictionary original = s.dict;
    EXPECT_EQ(written(s),
              "<</Type /XObject/Length 14/F 1>>\nstream\n" + data + "\nendstream");
    EXPECT_EQ(s.dict, original);

    // No /Length: appended last.
    Stream bare = Stream::make(Dictionary{{"Filter", Object::name("FlateDecode")}}, Bytes{'a'});
    EXPECT_EQ(written(bare), "<</Filter /FlateDecode/Length 1>>\nstream\na\nendstream");

    // A window of a larger buffer writes only the window.
    Stream window = Stream::make(Dictionary{}, Bytes{'0', '1', '2', '3', '4'});
    // `start` is inclusive and `end` exclusive, so 1 to 3 selects the bytes '1' and '2' and gives
    // /Length 2.
    window.start = 1;
    window.end = 3;
    EXPECT_EQ(written(window), "<</Length 2>>\nstream\n12\nendstream");

    // Windows that do not fit write no data and /Length 0.
    for (auto [start, end] : {std::pair{0u, 6u}, std::pair{4u, 2u}}) {
        // The buffer holds five bytes: the window 0 to 6 runs past its end, and 4 to 2 ends before
        // it starts. The stale /Length of 99 must give way to 0 so that it agrees with the empty
        // data.
        Stream bad = window;
        bad.start = start;
        bad.end = end;
        bad.dict.set("Length", 99);
        EXPECT_EQ(written(bad), "<</Length 0>>\nstream\n\nendstream");
    }
}

TEST(WriteIndirectObject, FramesTheObject) {
    Bytes out;
    write_indirect_object(7, 0, Dictionary{}, out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "7 0 obj\n<<>>\nendobj\n");

    out.clear();
    write_indirect_object(4294967294u, 65535, Stream::make(Dictionary{}, Bytes{'x'}), out);
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "4294967294 65535 obj\n<</Length 1>>\nstream\nx\nendstream\nendobj\n");
}

TEST(Renumber, MapsKnownReferencesAndDropsTheRest) {
    // The key is number and generation together. 9 2 is known and becomes 4 0, whereas 9 0 is not
    // and turns into null.
    const RenumberMap map{{ObjectId{1, 0}, 3}, {ObjectId{9, 2}, 4}};
    // The string "1 0 R" looks like a reference but is plain data, so it must come through
    // unchanged. The nested array shows that the mapping goes below the top level.
    const Object source = Array{ObjectId{1, 0}, ObjectId{9, 0}, ObjectId{9, 2}, 7,
                                Array{ObjectId{1, 0}}, Object::string("1 0 R")};
    const Object copy = source;
    EXPECT_EQ(source.renumber(map),
              Object(Array{ObjectId{3, 0}, Null{}, ObjectId{4, 0}, 7, Array{ObjectId{3, 0}},
                           Object::string("1 0 R")}));
    // `renumber` returns a new object; the source must stay as it was.
    EXPECT_EQ(source, copy);
    EXPECT_EQ(Object(ObjectId{1, 0}).renumber(RenumberMap{}), Object(Null{}));
}

TEST(Renumber, DictionaryRepeatedKeyCollapsesAtFirstPlace) {
    const RenumberMap map{{ObjectId{1, 0}, 2}};
    const Object source = Dictionary{{"A", ObjectId{1, 0}}, {"B", 1}, {"A", ObjectId{5, 0}}};
    // The key A keeps its first position but takes its last value, the reference 5 0, which the
    // map lacks and which therefore becomes null.
    const Object expected = Dictionary{{"A", Null{}}, {"B", 1}};
    EXPECT_EQ(source.renumber(map), expected);
}

TEST(Renumber, StreamSharesItsData) {
    const RenumberMap map{{ObjectId{8, 0}, 1}};
    Stream s = Stream::make(Dictionary{{"Length", ObjectId{8, 0}}}, Bytes{'a', 'b', 'c'});
    s.start = 1;
    const Object result = Object(s).renumber(map);
    const Stream* out = result.as_stream();
    ASSERT_NE(out, nullptr);
    // Only the dictionary is remapped. The result refers to the same buffer and keeps the window
    // from 1 to 3, so no stream data is rewritten.
    EXPECT_EQ(out->buffer, s.buffer);
    EXPECT_EQ(out->start, 1u);
    EXPECT_EQ(out->end, 3u);
    EXPECT_EQ(out->dict.get_reference("Length"), (ObjectId{1, 0}));
}

// Writing while renumbering gives exactly the bytes of writing the renumbered copy: references
// mapped or dropped to null at any depth, repeated keys written once at their first place with
// their last value (in streams too, where /Length then states the data written).
TEST(Renumber, WritingWhileRenumberingMatchesTheRenumberedCopy) {
    const RenumberMap map{{ObjectId{1, 0}, 3}, {ObjectId{9, 2}, 4}};
    // Both keys are repeated and mix mapped, unmapped and plain values. Once collapsed, /F takes
    // its last value, the unmapped 2 0, and becomes null, while /Length states the two data bytes
    // instead of 7.
    Stream stream = Stream::make(
        Dictionary{{"Length", ObjectId{1, 0}}, {"F", ObjectId{9, 2}}, {"Length", 7},
                   {"F", ObjectId{2, 0}}},
        Bytes{'x', 'y'});
    const std::vector<Object> cases = {
        Object(ObjectId{1, 0}),
        Object(ObjectId{5, 0}),
        Object(Array{ObjectId{9, 2}, Array{ObjectId{9, 0}}, Object::string("1 0 R"), 2.5}),
        Object(Dictionary{{"A", ObjectId{1, 0}}, {"B", Dictionary{{"C", ObjectId{9, 2}}}},
                          {"A", ObjectId{5, 0}}, {"D", Object::name("E F")}, {"B", 1}}),
        Object(stream),
        Object(Stream::make(Dictionary{{"Filter", Object::name("FlateDecode")}}, Bytes{'a'})),
        Object(Dictionary{}),
    };
    for (const Object& object : cases) {
        Bytes direct;
        write_renumbered(object, map, direct);
        EXPECT_EQ(std::string(direct.begin(), direct.end()), written(object.renumber(map)));

        Bytes framed;
        // `write_indirect_renumbered` takes no generation; its frame must equal one written with
        // generation 0.
        write_indirect_renumbered(12, object, map, framed);
        Bytes expected;
        write_indirect_object(12, 0, object.renumber(map), expected);
        EXPECT_EQ(std::string(framed.begin(), framed.end()),
                  std::string(expected.begin(), expected.end()));
    }
}

// Call this after `ensure_trailer_id`, which puts the /ID array in place. The checks use EXPECT
// because GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
// returns a string.
std::string trailer_id_hex(const Dictionary& trailer) {
    const Array* id = trailer.get("ID")->as_array();
    EXPECT_EQ(id->size(), 2u);
    EXPECT_EQ((*id)[0], (*id)[1]);
    EXPECT_TRUE((*id)[0].as_string()->hex);
    return hex_of((*id)[0].as_string()->bytes);
}

TEST(EnsureTrailerId, KeepsTwoElementIdReplacesAnythingElse) {
    // An /ID with two elements is kept whatever they are; here they are a number and a null, not
    // strings.
    Dictionary good{{"Size", 3}, {"ID", Array{1, Null{}}}};
    const Dictionary before = good;
    ensure_trailer_id(good, 0, {});
    EXPECT_EQ(good, before);

    // One element, three elements and a value that is no array are each replaced. The new /ID
    // stays at the old key's position, and with seed 0 and no file bytes it is the same for each
    // of them.
    const Object bad_ids[] = {Array{Object::string("x")}, Array{1, 2, 3}, Object::string("x")};
    for (const Object& bad : bad_ids) {
        Dictionary trailer{{"ID", bad}, {"Size", 3}};
        ensure_trailer_id(trailer, 0, {});
        ASSERT_EQ(trailer.size(), 2u);
        EXPECT_EQ(trailer.entries()[0].key, "ID");
        EXPECT_EQ(trailer_id_hex(trailer), "CBF29CE484222325A970D7D6F6F46BCC");
    }
    // With no /ID to replace, the new one is appended after the existing entries.
    Dictionary trailer{{"Size", 3}};
    ensure_trailer_id(trailer, 0, {});
    EXPECT_EQ(written(trailer),
              "<</Size 3/ID [<CBF29CE484222325A970D7D6F6F46BCC> "
              "<CBF29CE484222325A970D7D6F6F46BCC>]>>");
}

TEST(EnsureTrailerId, DependsOnSeedAndSampledBytesOnly) {
    // Each call begins with an empty trailer, so an /ID from an earlier call cannot be kept by the
    // two-element rule.
    auto id_for = [](std::uint64_t seed, const Bytes& bytes) {
        Dictionary trailer;
        ensure_trailer_id(trailer, seed, bytes);
        return trailer_id_hex(trailer);
    };
    EXPECT_EQ(id_for(42, {}), "CBF29CE48422230F8B64029D36F46BCC");

    // 10,000 bytes: every second byte is sampled, then the last 64 from the end.
    Bytes file(10000);
    // The pattern makes neighbouring bytes differ, and the conversion to `uint8_t` wraps it modulo
    // 256.
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const std::string base = id_for(1, file);
    EXPECT_EQ(base, "89739AFC1334CBC4DC234686E3277ACB");
    EXPECT_EQ(id_for(1, file), base);
    struct Flip {
        std::size_t index;
        std::string expected;
    };
    // The tail covers offsets 9936 to 9999. Offset 9937 is odd, so the every-second-byte pass
    // skips it and a changed ID proves that the tail was read. Offset 5000 is reached by the first
    // pass.
    const Flip flips[] = {
        {5001, base},  // odd offset before the tail: not read
        {5000, "D64D5FF44F38796BF3F829617B4623D6"},
        {9937, "8A279AFC13CDA047FEBBD2EAAAFFFACB"},  // odd, but inside the last 64 bytes
    };
    for (const Flip& f : flips) {
        Bytes changed = file;
        // Flipping all eight bits guarantees that the byte differs from its former value.
        changed[f.index] ^= 0xFF;
        EXPECT_EQ(id_for(1, changed), f.expected) << "byte " << f.index;
    }
}

}  // namespace
}  // namespace folionix::cos
