/*
 * Checks the reading of single indirect objects, including how the extent of stream data is found,
 * and of cross-reference table entries. Short literals go through read, which passes no shared
 * buffer, and tables of cases compare the object, or the error with its exact offset. Stream cases
 * rely on one rule: a declared Length counts only if endstream follows the data, otherwise the
 * data is found by scanning. The last test applies the same parser and endstream_follows to a real
 * file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>

#include "cos/indirect_object.hpp"
#include "cos/xref_entry_line.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Error, outside the unnamed one. Failed comparisons then show the error's text.
static void PrintTo(const Error& error, std::ostream* os) {
    *os << error.to_string();
}

namespace parser {
namespace {

using namespace std::string_view_literals;

Result<IndirectObject> read(std::string_view text, std::uint64_t start = 0,
                            const LengthResolver& resolver = {}) {
    // The null buffer means stream data is copied, so the results do not depend on the literal
    // staying alive.
    return parse_indirect_object(as_bytes(text), nullptr, start, resolver);
}

std::string_view data_of(const Object& object) {
    const Stream* stream = object.as_stream();
    // The placeholder turns a non-stream object into a readable mismatch instead of a null
    // dereference. The view owns nothing, so the object must outlive it.
    return stream != nullptr ? as_text(stream->raw_data()) : "<not a stream>";
}

TEST(IndirectObject, HeaderAndBody) {
    struct Case {
        std::string_view text;
        ObjectId id;
        Object object;
    };
    // White space and comments before the header are skipped and a plus sign is accepted. Numbers
    // that are too large are clamped, 99999999999 to 4294967295 and generation 70000 to 65535. In
    // the last case streamx is not the keyword stream, so the dictionary stands alone.
    const Case cases[] = {
        {"1 0 obj 42 endobj", {1, 0}, Object(42)},
        {"\n%c\n+7 2 obj <</A 1>>\nendobj", {7, 2}, Dictionary{{"A", 1}}},
        {"99999999999 70000 obj null", {4294967295u, 65535}, Null{}},
        {"3 0 obj (x)", {3, 0}, Object::string("x")},  // "endobj" is never required
        {"1 0 obj ) endobj", {1, 0}, Null{}},          // failed body before endobj
        {"1 0 obj <</A>> streamx", {1, 0}, Dictionary{{"A", Null{}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read_back = read(c.text);
        ASSERT_TRUE(read_back) << read_back.error().to_string();
        EXPECT_EQ(read_back->id, c.id);
        EXPECT_EQ(read_back->object, c.object);
    }
}

TEST(IndirectObject, HeaderAndBodyFailures) {
    struct Case {
        std::string_view text;
        std::uint64_t start;
        std::string_view message;
        std::uint64_t offset;
    };
    // Header errors report where the header starts, but a missing obj reports the token found in
    // its place: in "1 0 %c\n objx" the comment is skipped and the offset is 8. A number of 2^64
    // is refused, not clamped, and so is -0. For a stream without endstream the offset is that of
    // the first data byte, 20.
    const Case cases[] = {
        {"1 0 obj endobj", 0, "unexpected keyword endobj", 8},
        {"1 0 obj (x", 0, "unterminated string", 10},
        {"  x 0 obj 1", 2, "expected object header", 2},
        {"1 -0 obj 1", 0, "expected object header", 0},
        {"18446744073709551616 0 obj 1", 0, "expected object header", 0},
        {"1 0 obj", 50, "expected object header", 50},
        {"1 0 ob 5", 0, "expected 'obj'", 4},
        {"1 0 %c\n objx", 0, "expected 'obj'", 8},
        {"1 0 obj <<>> stream\nabc", 0, "stream without endstream", 20},
        {"1 0 obj <<>> stream\nab", 0, "stream without endstream", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read_back = read(c.text, c.start);
        ASSERT_FALSE(read_back);
        EXPECT_EQ(read_back.error(), Error::syntax(std::string(c.message), c.offset));
    }
}

TEST(IndirectObject, StreamDataFollowsLengthOnlyWhenEndstreamConfirmsIt) {
    const auto never = LengthResolver{};
    // Resolves object 9 alone, to 5. The empty resolver above leaves an indirect Length unknown,
    // which forces the scan.
    const auto five = LengthResolver([](std::uint32_t n, std::uint16_t) {
        return n == 9 ? std::optional<std::int64_t>(5) : std::nullopt;
    });
    struct Case {
        std::string_view text;
        const LengthResolver& resolver;
        std::string_view data;
    };
    // A wrong, negative, huge or unresolved Length falls back to the scan, which drops one line
    // break before endstream. The case with %c shows the difference: the resolved 5 gives HELLO,
    // as a comment may stand before endstream, whereas a scan would keep the comment as data.
    const Case cases[] = {
        {"1 0 obj <</Length 5>> stream\r\nHELLO\r\nendstream", never, "HELLO"},
        {"1 0 obj <</Length 3>> stream\r\nHELLO\r\nendstream", never, "HELLO"},
        {"1 0 obj <</Length 9 0 R>> stream\r\nHELLO\r\nendstream", never, "HELLO"},
        {"1 0 obj <</Length 9 0 R>> stream\nHELLO %c\nendstream", five, "HELLO"},
        {"1 0 obj <</Length -1>> stream\nHELLO\rendstream", never, "HELLO"},
        {"1 0 obj <</Length 9223372036854775807>> stream\nHELLO\nendstream", never, "HELLO"},
        // Length wins over an "endstream" inside the data; the scan stops at the first one.
        {"1 0 obj <</Length 13>> stream\na endstream b\nendstream", never, "a endstream b"},
        {"1 0 obj <<>> stream\na endstream b\nendstream", never, "a "},
        {"1 0 obj <<>> stream\nendstream", never, ""},
        // Spaces or tabs before the line break belong to the keyword, otherwise to the data.
        {"1 0 obj <<>> stream \t\r\nDATA\nendstream", never, "DATA"},
        {"1 0 obj <<>> stream  DATA\nendstream", never, "  DATA"},
        {"1 0 obj <<>> stream\r\rDATA\nendstream", never, "\rDATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read_back = read(c.text, 0, c.resolver);
        ASSERT_TRUE(read_back) << read_back.error().to_string();
        EXPECT_EQ(data_of(read_back->object), c.data);
        const Stream* stream = read_back->object.as_stream();
        ASSERT_NE(stream, nullptr);
        // Whatever Length said, even a reference such as 9 0 R, the dictionary ends up with the
        // direct size of the data found.
        EXPECT_EQ(stream->dict.get_integer("Length"), static_cast<std::int64_t>(c.data.size()));
    }
}

TEST(IndirectObject, StreamDictionaryGetsTheRealLengthInPlace) {
    // The unknown filter X does no harm, as reading an object does not decode its data. Length
    // keeps its first place when corrected and goes last when it was missing.
    const auto wrong = read("1 0 obj <</Length 3 /Filter /X>> stream\nHELLO\nendstream");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->object.as_stream()->dict,
              (Dictionary{{"Length", 5}, {"Filter", Object::name("X")}}));

    const auto missing = read("1 0 obj <</Filter /X>> stream\nHELLO\nendstream");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->object.as_stream()->dict,
              (Dictionary{{"Filter", Object::name("X")}, {"Length", 5}}));
}

TEST(IndirectObject, StreamPointsIntoSharedBufferOrCopies) {
    const std::string text = "junk 4 0 obj <</Length 5>> stream\nHELLO\nendstream endobj";
    const SharedBuffer file = make_buffer(Bytes(text.begin(), text.end()));

    // Offset 5 skips "junk " and points at the object header. Stream positions still count from
    // the start of the buffer, so HELLO spans 34 up to but not including 39.
    const auto shared = parse_indirect_object(file->bytes(), file, 5, {});
    ASSERT_TRUE(shared);
    const Stream* window = shared->object.as_stream();
    EXPECT_EQ(window->buffer, file);  // no copy of the data
    EXPECT_EQ(window->start, text.find("HELLO"));
    EXPECT_EQ(window->end, window->start + 5);

    const auto copied = parse_indirect_object(file->bytes(), nullptr, 5, {});
    ASSERT_TRUE(copied);
    const Stream* own = copied->object.as_stream();
    EXPECT_NE(own->buffer, file);
    // The copy holds only the five data bytes, not the whole file.
    EXPECT_EQ(own->buffer->size(), 5u);
    EXPECT_EQ(as_text(own->raw_data()), "HELLO");

    // A shared buffer that ends before the data does is refused rather than read past.
    const SharedBuffer short_file = make_buffer(Bytes(text.begin(), text.begin() + 36));
    const auto past = parse_indirect_object(file->bytes(), short_file, 5, {});
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(),
              Error::syntax("stream data past the end of the file", text.find("HELLO")));
}

TEST(IndirectObject, EndstreamFollows) {
    // With length 5 the space, comment and line break before endstream are skipped; with length 4
    // the leftover O gets in the way.
    const auto bytes = as_bytes("HELLO %c\r\n endstream"sv);
    EXPECT_TRUE(endstream_follows(bytes, 0, 5));
    EXPECT_TRUE(endstream_follows(bytes, 0, 6));
    EXPECT_FALSE(endstream_follows(bytes, 0, 4));
    EXPECT_FALSE(endstream_follows(bytes, 0, -1));
    // Start plus length would overflow here, so the length has to be checked against the remaining
    // bytes without adding the two.
    EXPECT_FALSE(endstream_follows(bytes, 5, std::numeric_limits<std::int64_t>::max()));
    // endstream must be a whole keyword: a letter after it spoils the match, while a delimiter
    // such as < ends it.
    EXPECT_FALSE(endstream_follows(as_bytes("ab endstreamx"sv), 0, 2));
    EXPECT_TRUE(endstream_follows(as_bytes("ab endstream<"sv), 0, 2));
}

TEST(XrefEntry, ReadsTokensWithSeparateSuccess) {
    // Four entries are read from one lexer. A bad token leaves just its own field empty, and all
    // three tokens are still consumed, so the next entry starts in the right place.
    Lexer lexer(as_bytes("+12 00003 n %c\n-1 0 f 5 99999999999 ff 0000000000 65535 f"sv));
    const auto in_use = read_xref_entry(lexer);
    EXPECT_EQ(in_use.offset, 12u);
    EXPECT_EQ(in_use.generation, 3u);
    EXPECT_FALSE(in_use.free);
    const auto bad_offset = read_xref_entry(lexer);
    EXPECT_FALSE(bad_offset.offset);
    EXPECT_EQ(bad_offset.generation, 0u);
    EXPECT_TRUE(bad_offset.free);
    const auto bad_generation = read_xref_entry(lexer);
    EXPECT_EQ(bad_generation.offset, 5u);
    EXPECT_FALSE(bad_generation.generation);
    EXPECT_FALSE(bad_generation.free);  // "ff" is not "f"
    const auto head = read_xref_entry(lexer);
    EXPECT_EQ(head.offset, 0u);
    EXPECT_EQ(head.generation, 65535u);
    EXPECT_TRUE(head.free);
    EXPECT_TRUE(lexer.at_end());
}

TEST(XrefEntry, SubsectionNumberedFromOneThatStartsWithObjectZero) {
    // Objects at offsets 9 (object 1) and 30 (object 2); entry lines follow.
    const std::string objects = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n2 0 obj\n<<>>\nendobj\n";
    const auto table = [&](std::string_view first, std::string_view second) {
        return objects + std::string(first) + "\n" + std::string(second) + "\n";
    };
    const auto start = [&](const std::string& bytes, std::uint64_t declared, std::uint64_t count) {
        // The entries begin right after the objects, at objects.size(). The result is the number
        // the subsection's first entry really has.
        return xref_subsection_start(as_bytes(bytes), objects.size(), declared, count);
    };
    const std::string head = "0000000000 65535 f ";
    // Declared to start at 1, the second line would describe object 2, yet offset 9 holds the
    // header of object 1. With the free-list head as first line, this proves that numbering starts
    // at 0.
    EXPECT_EQ(start(table(head, "0000000009 00000 n "), 1, 3), 0u);
    // Offset 29 is 9 + 8 + 5 + 7, where "2 0 obj" begins, so the declared numbering already fits
    // and stays.
    EXPECT_EQ(start(table(head, "0000000029 00000 n "), 1, 3), 1u);  // object 2's header
    // From here on the proof is missing and the declared start is kept: a free second entry, an
    // offset beyond the bytes, a first line that is not the 65535 head, a count without a second
    // entry, and a declared start other than 1.
    EXPECT_EQ(start(table(head, "0000000009 00000 f "), 1, 3), 1u);
    EXPECT_EQ(start(table(head, "0000009999 00000 n "), 1, 3), 1u);
    EXPECT_EQ(start(table("0000000000 65534 f ", "0000000009 00000 n "), 1, 3), 1u);
    EXPECT_EQ(start(table(head, "0000000009 00000 n "), 1, 1), 1u);
    EXPECT_EQ(start(table(head, "0000000009 00000 n "), 5, 3), 5u);
}

// Every object header at a line start of a real file with compacted syntax reads; the one empty
// object ("2 0 obj endobj") fails on its endobj, which the loader later treats as missing.
TEST(IndirectObject, ReadsEveryObjectOfACompactedFile) {
    FOLIONIX_REQUIRE_CORPUS();
    // Binary mode keeps line endings untouched, so positions in the text equal file offsets.
    std::ifstream in("../shared/corpus/structure/compacted-syntax.pdf", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const SharedBuffer file = make_buffer(Bytes(text.begin(), text.end()));
    // The regex and the text are named locals because sregex_iterator keeps a pointer to the one
    // and iterators into the other. Group 1 takes the line break, so group 2 starts exactly at the
    // object number.
    const std::regex header(R"((^|[\r\n])(\d+) (\d+) obj)");
    int objects = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), header);
         it != std::sregex_iterator(); ++it) {
        const auto offset = static_cast<std::uint64_t>(it->position(2));
        const auto number = std::stoul((*it)[2]);
        SCOPED_TRACE(number);
        const auto read_back = parse_indirect_object(file->bytes(), file, offset, {});
        if (number == 2) {
            EXPECT_EQ(read_back.error().message(), "unexpected keyword endobj");
            continue;
        }
        ASSERT_TRUE(read_back) << read_back.error().to_string();
        EXPECT_EQ(read_back->id.number, number);
        if (const Stream* stream = read_back->object.as_stream()) {
            EXPECT_EQ(stream->buffer, file);
            // No resolver is given, so an indirect Length leads to the scan; endstream must follow
            // the window whichever way its end was found.
            EXPECT_TRUE(
                endstream_follows(file->bytes(), stream->start, stream->end - stream->start));
        }
        ++objects;
    }
    // Without a minimum the test would also pass if the pattern matched nothing. Object 2 is not
    // counted, as it leaves the loop early.
    EXPECT_GT(objects, 5);
}

}  // namespace
}  // namespace parser
}  // namespace folionix::cos
