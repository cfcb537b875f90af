// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cos/lexer.hpp"
#include "cos/parser.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {

// Readable failure output for errors.
static void PrintTo(const Error& error, std::ostream* os) {
    *os << error.to_string();
}

namespace parser {
namespace {

using namespace std::string_view_literals;

// Keeps the place where the lexer stopped along with the result, since each case checks how much
// was consumed, on failure too.
struct Parsed {
    Result<Object> result;
    std::uint64_t position;
};

Parsed parse(std::string_view text, std::uint32_t depth = 0) {
    Lexer lexer(as_bytes(text));
    auto result = parse_object(lexer, depth);
    return {std::move(result), lexer.position()};
}

// The flag has to be set, because a hex string and a literal string with the same bytes are not
// equal.
Object hex(std::string_view bytes) {
    return Object::string(bytes, true);
}
Object ref(std::uint32_t number, std::uint16_t generation) {
    return Object(ObjectId{number, generation});
}

TEST(Lexer, SkipsWhiteSpaceAndCommentsButNotVerticalTab) {
    // The sv suffix matters: the text starts with a NUL byte, and a plain C string would end
    // there. A carriage return alone ends the first comment, so the second one has to be skipped
    // separately.
    const auto text = "\0\t\n\f\r % note\r% more\n\x0bx"sv;
    Lexer lexer(as_bytes(text));
    lexer.skip_whitespace();
    EXPECT_EQ(lexer.peek(), 0x0b);

    // The narrower skip stops at the percent sign, at position 2, and leaves the comment to the
    // caller.
    Lexer only(as_bytes("  %x"sv));
    only.skip_whitespace_only();
    EXPECT_EQ(only.position(), 2u);
}

// Tokens are raw bytes: the # stays undecoded and 0x80 counts as regular. expect_keyword skips
// white space and comments first, then wants the word to end at a delimiter, white space or the
// end of the data.
TEST(Lexer, ReadsTokensAndKeywords) {
    Lexer lexer(as_bytes("ab\x80#c/d  %c\n obj endobjx R["sv));
    EXPECT_EQ(as_text(lexer.read_token()), "ab\x80#c");
    EXPECT_TRUE(lexer.read_token().empty());  // at the delimiter "/"
    lexer.advance();
    EXPECT_EQ(as_text(lexer.read_token()), "d");
    EXPECT_TRUE(lexer.expect_keyword("obj"));
    // "endobj" glued to a regular byte is not the keyword; the white space stays consumed.
    const std::uint64_t before = lexer.position();
    EXPECT_FALSE(lexer.expect_keyword("endobj"));
    EXPECT_EQ(lexer.position(), before + 1);
    // Reads endobjx as one token to get past it, since the failed check left it unread.
    lexer.read_token();
    EXPECT_TRUE(lexer.expect_keyword("R"));  // followed by a delimiter
    EXPECT_EQ(lexer.peek(), '[');
    lexer.advance();
    EXPECT_FALSE(lexer.expect_keyword("R"));  // at the end
    EXPECT_TRUE(lexer.at_end());
}

// A reference needs two numbers and R, so the parser looks ahead after an integer and goes back to
// its end when the rest does not fit: 1 0 obj gives 1 and stops at position 1. Going back matters,
// as the 0 would otherwise be lost to the caller.
TEST(Parser, NumbersAndReferences) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string_view text;
        Object expected;
        std::uint64_t position;
    };
    // An object number above 4294967295 stays an integer, while a generation of 70000 is clamped
    // to 65535 and one of eleven digits becomes 0. Several signs are accepted, and a minus among
    // them makes the number negative. Integers too large for int64 turn into reals. Exponents
    // overflow to infinity or underflow to 0, and 1.5.2 keeps 1.5 but consumes all five bytes.
    const Case cases[] = {
        {"1 0 R", ref(1, 0), 5},
        {"1 0 obj", Object(1), 1},
        {"12 0 % note\n R", ref(12, 0), 14},
        {"4294967295 0 R", ref(4294967295u, 0), 14},
        {"4294967296 0 R", Object(std::int64_t{4294967296}), 10},
        {"1 70000 R", ref(1, 65535), 9},
        {"1 123456 R", ref(1, 65535), 10},
        {"7 0 R/N", ref(7, 0), 5},
        {"7  0\nR]", ref(7, 0), 6},
        {"12345678901 0 R", Object(std::int64_t{12345678901}), 11},
        {"1 99999999999 R", ref(1, 0), 15},
        {"1 +0 R", Object(1), 1},
        {"1 0R", Object(1), 1},
        {"1 0 Rx", Object(1), 1},
        {"1 0 %R", Object(1), 1},
        {"-0 0 R", ref(0, 0), 6},
        {"-5 0 R", Object(-5), 2},
        {"--3", Object(-3), 3},
        {"+-3", Object(-3), 3},
        {"++3", Object(3), 3},
        {"007", Object(7), 3},
        {"999999999999999999", Object(std::int64_t{999999999999999999}), 18},
        {"9999999999999999999", Object(9999999999999999999.0), 19},
        {"9223372036854775807", Object(std::numeric_limits<std::int64_t>::max()), 19},
        {"-9223372036854775808", Object(std::numeric_limits<std::int64_t>::min()), 20},
        {"12345678901234567890", Object(12345678901234567890.0), 20},
        {"1e3", Object(1000.0), 3},
        {"+inf", Object(inf), 4},
        {"1e999", Object(inf), 5},
        {"-1e999", Object(-inf), 6},
        {"1e-999", Object(0.0), 6},
        {"1.5.2", Object(1.5), 5},
        {".", Object(0.0), 1},
        {"-.", Object(0.0), 2},
        {"1--2.5", Object(1.0), 6},
        {"1.5e3", Object(1500.0), 5},
        {"1.5e", Object(1.5), 4},
        {"+.5", Object(0.5), 3},
        {"-0.001e-999", Object(0.0), 11},
        {"100.0e999", Object(inf), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.result) << parsed.result.error().to_string();
        EXPECT_EQ(*parsed.result, c.expected);
        // The position is checked as well as the value, since a correct number with too much or
        // too little consumed would damage whatever is read next.
        EXPECT_EQ(parsed.position, c.position);
    }
}

// An escaped line end disappears, while a bare one becomes a single newline: CR LF counts as one,
// LF CR as two. Nested parentheses have to balance, but escaped ones are not counted.
TEST(Parser, LiteralStrings) {
    struct Case {
        std::string_view text;
        std::string_view bytes;
    };
    // Octal escapes take at most three digits and keep the low eight bits: 777 is 511 and gives
    // 0xff, 400 is 256 and gives 0. In the case of \0053 the expected text is split in two,
    // because C++ would read the 3 as part of the hex escape. An unknown escape loses just its
    // backslash.
    const Case cases[] = {
        {"(a\\\nb)", "ab"},
        {"(a\\\r\nb)", "ab"},
        {"(a\\\rb)", "ab"},
        {"(a\r\nb)", "a\nb"},
        {"(a\rb)", "a\nb"},
        {"(a\n\rb)", "a\n\nb"},
        {"(\\101)", "A"},
        {"(\\0053)",
         "\x05"
         "3"},
        {"(\\777\\400)", "\xff\0"sv},
        {"(\\q\\8)", "q8"},
        {"(\\n\\r\\t\\b\\f)", "\n\r\t\b\f"},
        {"(a(b)c)", "a(b)c"},
        {"(\\(\\)\\\\)", "()\\"},
        {"(\\)x)", ")x"},
        {"()", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.result) << parsed.result.error().to_string();
        EXPECT_EQ(*parsed.result, Object::string(c.bytes));
        // Each text is one whole string, so the lexer has to end right after the closing
        // parenthesis.
        EXPECT_EQ(parsed.position, c.text.size());
    }
}

// White space between hex digits is ignored and a missing last digit counts as 0, so 41 4 gives
// the bytes 0x41 and 0x40. In names a # with two hex digits is decoded, even to a slash or NUL,
// while an incomplete or invalid one stays as written. A lone slash is a valid, empty name.
TEST(Parser, HexStringsNamesAndKeywords) {
    struct Case {
        std::string_view text;
        Object expected;
        std::uint64_t position;
    };
    const Case cases[] = {
        {"<41 4>", hex("\x41\x40"), 6},
        {"<4 1>", hex("A"), 5},
        {"< \n>", hex(""), 4},
        {"<aF0>", hex("\xaf\x00"sv), 5},
        {"/A#42", Object::name("AB"), 5},
        {"/A#4", Object::name("A#4"), 4},
        {"/A#4 ", Object::name("A#4"), 4},
        {"/A#zz", Object::name("A#zz"), 5},
        {"/#41#2f#00", Object::name("A/\0"sv), 10},
        {"/", Object::name(""), 1},
        {"/A/B", Object::name("A"), 2},
        {"/a\x0b\x80", Object::name("a\x0b\x80"), 4},
        {"true", Object(true), 4},
        {"false]", Object(false), 5},
        {"null", Object(Null{}), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.result) << parsed.result.error().to_string();
        EXPECT_EQ(*parsed.result, c.expected);
        EXPECT_EQ(parsed.position, c.position);
    }
}

// A key without a value reads as Null. A repeated key takes the last value but keeps its first
// position, as set does.
TEST(Parser, ArraysAndDictionaries) {
    struct Case {
        std::string_view text;
        Object expected;
    };
    // Whatever is not a name in key position is passed over. An array there is skipped as a whole,
    // or the /K inside it would turn up as a key.
    const Case cases[] = {
        {"[]", Array{}},
        {"[1 2.5(s)/N<41>[true false null]3 0 R]",
         Array{1, 2.5, Object::string("s"), Object::name("N"), hex("A"), Array{true, false, Null{}},
               ref(3, 0)}},
        {"<<>>", Dictionary{}},
        {"<</A>>", Dictionary{{"A", Null{}}}},
        {"<</A/B>>", Dictionary{{"A", Object::name("B")}}},
        {"<</A 1 /B 2 /A 3>>", Dictionary{{"A", 3}, {"B", 2}}},
        {"<< 1 /A 2 >>", Dictionary{{"A", 2}}},
        {"<< ) > (x) [/K 1] /A 2 >>", Dictionary{{"A", 2}}},
        {"<</A [1 /x] /B <</C (x)>> >>", Dictionary{{"A", Array{1, Object::name("x")}},
                                                    {"B", Dictionary{{"C", Object::string("x")}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse(c.text);
        ASSERT_TRUE(parsed.result) << parsed.result.error().to_string();
        EXPECT_EQ(*parsed.result, c.expected);
        EXPECT_EQ(parsed.position, c.text.size());
    }
}

// The offset says where the problem lies and the position how far the lexer went, and the two can
// differ: a stray byte is reported at 0 but consumed, which leaves position 1. Consuming it lets a
// caller carry on without meeting the same byte again.
TEST(Parser, FailuresCarryMessageOffsetAndPosition) {
    struct Case {
        std::string_view text;
        std::string_view message;
        std::uint64_t offset;
        std::uint64_t position;
    };
    // A stray parenthesis fails an array or a dictionary value, though it is skipped in key
    // position. Of two open containers, the inner one gives the message. In the keyword case, the
    // two bytes that are not valid UTF-8 each become the replacement character, so the message
    // stays printable.
    const Case cases[] = {
        {"", "unexpected end of data", 0, 0},
        {"  % only a comment", "unexpected end of data", 18, 18},
        {"-+3", "bad number -+3", 0, 3},
        {" 5-3", "bad number 5-3", 1, 4},
        {"5R", "bad number 5R", 0, 2},
        {"12\xff ", "bad number", 3, 3},
        {"(abc", "unterminated string", 4, 4},
        {"(abc\\", "unterminated string", 5, 5},
        {"<41", "unterminated hex string", 3, 3},
        {"<4 ", "unterminated hex string", 3, 3},
        {"<41%>", "invalid hex digit", 4, 4},
        {"<4g>", "invalid hex digit", 3, 3},
        {"[1 2", "unterminated array", 4, 4},
        {"[1 ) 2]", "unexpected byte 0x29", 3, 4},
        {"[1 (x]", "unterminated string", 6, 6},
        {"<</A 1", "unterminated dictionary", 6, 6},
        {"<</A (x>>", "unterminated string", 9, 9},
        {"<</A", "unexpected end of data", 4, 4},
        {"<</A )>>", "unexpected byte 0x29", 5, 6},
        // The words that end an object end every array and dictionary open around them and are
        // left unread, so a damaged object does not read on into the next ones.
        {"<</A 1 endobj 2 0 obj <</B 2>>", "unterminated dictionary", 7, 7},
        {"<</A [<</B [1 stream", "unterminated array", 14, 14},
        {"<</A 1 obj", "unterminated dictionary", 7, 7},
        {")", "unexpected byte 0x29", 0, 1},
        {" }", "unexpected byte 0x7d", 1, 2},
        {"endobj", "unexpected keyword endobj", 0, 6},
        {"True", "unexpected keyword True", 0, 4},
        {"ab\xff\xc3(", "unexpected keyword ab\xEF\xBF\xBD\xEF\xBF\xBD", 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse(c.text);
        // Has to be an ASSERT, because error() is read from the result next.
        ASSERT_FALSE(parsed.result);
        EXPECT_EQ(parsed.result.error(), Error::syntax(std::string(c.message), c.offset));
        EXPECT_EQ(parsed.position, c.position);
    }
}

// The lexer starts at byte 2, on the bracket, and is still there after the refusal, so the caller
// can decide how to get past it. An array exactly at the limit still opens and reads its number.
TEST(Parser, NestingLimitHoldsWithoutMoving) {
    Lexer lexer(as_bytes("  [1]"sv), 2);
    const auto too_deep = parse_object(lexer, kMaxNestingDepth + 1);
    EXPECT_EQ(too_deep.error(), Error::syntax("nesting too deep", 2));
    EXPECT_EQ(lexer.position(), 2u);
    EXPECT_TRUE(parse("[1]", kMaxNestingDepth).result);

    // Follows the first element down and adds one for the array it ends on, which is empty here:
    // 129 brackets give 128 steps plus 1.
    const auto depth_of = [](const Object& object) {
        int depth = 0;
        for (const Object* o = &object; o->as_array() != nullptr && !o->as_array()->empty();
             o = &o->as_array()->front()) {
            ++depth;
        }
        return depth + 1;
    };
    const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };

    // Depth starts at 0, so 129 arrays use depths 0 to 128, and the 130th would be at 129, beyond
    // the limit.
    const std::string deepest = nested(129);
    const auto ok = parse(deepest);
    ASSERT_TRUE(ok.result);
    EXPECT_EQ(depth_of(*ok.result), 129);
    EXPECT_EQ(ok.position, deepest.size());

    // The innermost "[" is passed over as a stray byte, so one "]" is left unread.
    const std::string deeper = nested(130);
    const auto cut = parse(deeper);
    ASSERT_TRUE(cut.result);
    EXPECT_EQ(depth_of(*cut.result), 129);
    EXPECT_EQ(cut.position, deeper.size() - 1);
}

// Recursion has to stop at the limit even when the input goes on opening containers. In arrays the
// further brackets are passed over one by one, so the error comes at the very end of the million
// bytes.
TEST(Parser, HostileNestingEndsWithoutExhaustingTheStack) {
    const std::string arrays(1'000'000, '[');
    EXPECT_EQ(parse(arrays).result.error(), Error::syntax("unterminated array", arrays.size()));

    // A dictionary at the limit cannot read its value, and that failure is the dictionary's.
    std::string mixed;
    for (int i = 0; i < 200'000; ++i) {
        mixed += "<</A [";
    }
    // Each repetition is 6 bytes and opens two levels. 64 of them fill depths 0 to 127, the next
    // dictionary is at 128, and its value would be at 129. That bracket stands 5 bytes into the
    // 65th repetition, at byte 389.
    EXPECT_EQ(parse(mixed).result.error(), Error::syntax("nesting too deep", 64 * 6 + 5));
}

// Reading a dictionary for a few of its entries gives exactly those entries of a whole reading,
// stops at the same place and fails where it fails, whatever the values read past hold.
TEST(Parser, KeepingSomeEntriesReadsTheRestByTheSameRules) {
    // Two keys, so that a kept entry can come before and after a dropped one in the same
    // dictionary.
    constexpr std::string_view some[] = {"Keep", "Kids"};
    // No key at all: what a reading that only wants the object's kind asks for.
    const KeptKeys key_sets[] = {some, {}};
    // 140 levels go past the nesting limit, so skipping a value has to treat the excess brackets
    // just as a full reading does.
    const std::string deep = std::string(140, '[') + std::string(140, ']');
    // Values put in a dropped and in a kept place: damaged ones among them, and numbers that do
    // and do not start a reference.
    const std::string values[] = {
        "1", "-2.5", "3 0 R", "4 0", "5 R", "/N#41me", "[/a#5Db 1]", "/", "(a (b) \\) c)", "<41 42>", "[1 [2] /x]",
        "<</A [1 2] /B <</C (x)>> >>", "[1 ) 2]", "[1 2", "(abc", "<4g>", "<</A", "<</A )>>",
        "true", "null", "True", "endobj", "% c\n7", "[1 endobj", deep, "<<" + deep + ">>",
        "<< 1 /A 2 >>", "<< ) > (x) [/K 1] /A 2 >>",
        // Arrays of numbers and references, read past at once when nothing of them is kept.
        "[]", "[ ]", "[1 0 R 2 0 R]", "[ 12 0 R\n3 1 R ]", "[1 2 3 R 4]", "[0001 00000 R]",
        "[1 123456 R]", "[R]", "[1 R]", "[1 0 R R]", "[4294967295 0 R]", "[4294967296 0 R]",
        "[12345678901 0 R]", "[1 0R]", "[1 0 Rx]", "[1 0 R/x]", "[1 0 R (a]b)]", "[1 % ]\n2]",
        "[1 2.5 R]", "[1 0 R", "[1 -2]", "[123456789 0 R]", "[1234567890123456789 0 R]",
        "[1 123456789012345678901234 R]", "[1 0 R0 0 R]", "[1 0 R]",
        // Numbers read past with or without the reference they may start.
        "[0 0 0]", "[6  0 R 7 0\nR]", "[8 0 %c\nR]", "1.5 0 R", "+.5", "--3", "-.", "1e3", "1-2", "1.2.3",
        "12345678901234567890 0 R", "4294967296 0 R", "-1 0 R", "2 99999999999 R", "1.\x80", "5\x80",
        // Signs, comments and keywords where a reading that keeps nothing may or may not stop.
        "-0 0 R", "-5 0 R", "+5 0 R", "+-.", "1 %c\n0 R", "1 0 %c\nR", "1 0x R", "[true false null]",
        "nulls", "<< /A (x\\) >>", "(\\)", "(a\\", "<4 1\n>", "<</A>>", "<</A <</B [1 0 R]>>>>",
    };
    // Repeated keys, a missing value and objects that are not dictionaries. In the last text #64
    // is the letter d, so the key is Kids and has to be compared after decoding.
    std::vector<std::string> texts = {
        "<</Keep 1 /Drop 2 /Keep 3 /Drop 4>>", "<</Drop 1 /Keep>>", "<</Keep /Drop>>",
        "<< 1 /Keep 2 ) /Drop 3 >>", "[1 /Keep 2]", "3 0 R", "<</Keep 1", "<< /Ki#64s [1 0 R] >>",
    };
    // Each value is tried twice: once where it is skipped and once where it is kept. The entry
    // behind it shows whether reading went on at the right byte.
    for (const std::string& value : values) {
        texts.push_back("<</Keep 1 /Drop " + value + " /Kids [2 0 R]>>");
        texts.push_back("<</Drop 1 /Keep " + value + " /Other 2>>");
    }
    for (const KeptKeys kept : key_sets) {
        // Works out the expected result from the full reading. Only the outermost dictionary loses
        // entries; dictionaries inside a kept value stay whole, and objects of other kinds pass
        // unchanged.
        const auto filtered = [&](Object object) {
            if (Dictionary* dict = object.as_dict()) {
                std::erase_if(dict->entries(),
                              [&](const DictEntry& e) { return std::ranges::find(kept, e.key) == kept.end(); });
            }
            return object;
        };
        for (const std::string& text : texts) {
            SCOPED_TRACE(fmt::format("{} keys: {}", kept.size(), text));
            // Each reading gets a lexer of its own over the same text, so their final positions
            // can be compared.
            Lexer whole(as_bytes(text));
            const auto expected = parse_object(whole, 0);
            Lexer part(as_bytes(text));
            const auto got = parse_object_keeping(part, kept);
            // Checked before success or failure is looked at, because the two readings must also
            // stop together on damaged input.
            EXPECT_EQ(part.position(), whole.position());
            // Stops the test on a mismatch, as the lines below read the value or the error of both
            // results.
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (expected) {
                EXPECT_EQ(*got, filtered(*expected));
            } else {
                EXPECT_EQ(got.error(), expected.error());
            }
        }
    }
}

// A real damaged file whose trailer opens hundreds of dictionaries: everything past the limit is
// passed over as stray bytes in key position, and the trailer reads as an empty dictionary.
TEST(Parser, DeeplyNestedTrailerOfADamagedFile) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in("../shared/corpus/damaged/issue-202-damaged.pdf", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Searches from the end, so it is the last trailer in the file that is read.
    const auto trailer = text.rfind("trailer");
    ASSERT_NE(trailer, std::string::npos);
    // Adds the 7 letters of the keyword, so parsing starts right behind it.
    Lexer lexer(as_bytes(text), trailer + 7);
    const auto parsed = parse_object(lexer, 0);
    ASSERT_TRUE(parsed) << parsed.error().to_string();
    EXPECT_EQ(*parsed, Dictionary{});
    // The skipping of stray bytes must not run on past the trailer into the startxref behind it.
    EXPECT_LT(lexer.position(), text.find("startxref", trailer));
}

}  // namespace
}  // namespace parser
}  // namespace folionix::cos
