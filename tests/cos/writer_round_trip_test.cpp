// What the writer emits must read back through the parser as the same value: tricky hand-made
// values, and every object of a few real files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "cos/indirect_object.hpp"
#include "cos/lexer.hpp"
#include "cos/object.hpp"
#include "cos/parser.hpp"
#include "cos/writer.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {
namespace {

namespace fs = std::filesystem;

std::string text_of(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Writes the object and parses it again; the whole output must be one object.
Object read_back(const Object& object) {
    Bytes out;
    object.write_to(out);
    parser::Lexer lexer(out);
    auto parsed = parser::parse_object(lexer, 0);
    // gtest evaluates the streamed message only when the check fails, so error() is not called on
    // a result that holds a value.
    EXPECT_TRUE(parsed.has_value()) << parsed.error().to_string() << " in " << text_of(out);
    EXPECT_EQ(lexer.position(), out.size()) << text_of(out);
    // Null stands in after a failed parse so that the caller can still compare and go on to its
    // next value.
    return parsed ? *parsed : Object(Null{});
}

std::string all_bytes() {
    std::string bytes;
    // The counter is an int because a char cannot hold 256, and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// Wraps a name in alternating layers, arrays on even steps and dictionaries on odd ones, so
// nested(2) is a dictionary whose K holds an array. Each layer adds its own trap: a string with an
// unmatched parenthesis, or an empty key with a null value.
Object nested(int levels) {
    Object inner = Object::name("core");
    for (int i = 0; i < levels; ++i) {
        if (i % 2 == 0) {
            inner = Array{Object::string("x)"), std::move(inner)};
        } else {
            inner = Dictionary{{"K", std::move(inner)}, {"", Null{}}};
        }
    }
    return inner;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// PDF numbers have no exponent form, so each of these needs about 300 digits after the point. 5000
// of them make well over a million bytes in one array.
Object many_reals(int count) {
    Array reals;
    for (int i = 0; i < count; ++i) reals.push_back(-1e-300 * (i + 1));
    return reals;
}

TEST(WriterRoundTrip, TrickyValuesReadBackEqual) {
    using namespace std::string_literals;
    // With enough printable padding every byte value stays in the literal form and is escaped.
    const std::string literal_all = std::string(640, 'a') + all_bytes();
    // Each value is a trap for a simpler writer. The name #41 must not come back as A, and an
    // empty name before 1 needs a space, or the two would read as the name /1. Readers turn a bare
    // carriage return in a literal string into a line feed, so it must be escaped. In the array
    // that starts with 1 and a reference, the parser must find 2 0 R behind a plain integer.
    const Object values[] = {
        Object::name("A B#"),
        Object::name("#%()/<>[]{}"),
        Object::name(all_bytes()),
        Object::name("#41"),
        Array{Object::name(""), Object::name(""), 1},
        Object::string(all_bytes(), true),
        Object::string(literal_all),
        Object::string("(((("),
        Object::string("))))"),
        Object::string(")(\\"),
        Object::string("a\r\nb\rc\n\\\nd"),
        Object::string("777\0018"s),
        Object::string(""),
        Object::string("", true),
        0.1,
        -2.5,
        1e-7,
        5e-324,
        0.30000000000000004,
        -123456.789,
        1e20,
        1.7976931348623157e308,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        ObjectId{4294967294u, 65535},
        Array{1, ObjectId{2, 0}, 3, Object::name("R"), 0, 0},
        Dictionary{{"", 1}, {"a b", Null{}}, {"/", Array{}}, {"E", Dictionary{}}},
        nested(128),
        // Longer than the writer gathers at once: strings, names and arrays that cross its room.
        Object::string(repeated(literal_all, 12)),
        Object::string(repeated(all_bytes(), 40), true),
        Object::name(repeated(all_bytes(), 40)),
        many_reals(5000),
    };
    for (const Object& value : values) {
        // read_back writes the value for itself; this copy only serves the failure message.
        Bytes out;
        value.write_to(out);
        EXPECT_EQ(read_back(value), value) << text_of(out).substr(0, 200);
    }
}

TEST(WriterRoundTrip, NormalisedValuesReadBackInTheirWrittenForm) {
    struct Case {
        Object value;
        Object expected;
    };
    // Whole reals are written without a point and so return as integers, while NaN and infinity
    // have no PDF form and become 0. all_bytes() alone has 95 printable bytes out of 256 and turns
    // hexadecimal; with 640 letters in front, as in the test above, it stays literal.
    const Case cases[] = {
        {3.0, 3},
        {-0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {1e15, 1000000000000000},
        // Non-printable bytes outside the hex flag: written, and so read back, as hexadecimal.
        {Object::string("\x01"), Object::string("\x01", true)},
        {Object::string(all_bytes()), Object::string(all_bytes(), true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_back(c.value), c.expected);
    }
}

TEST(WriterRoundTrip, StreamObjectsKeepTheirData) {
    // The data holds the very keywords that end a stream, so a reader that searched for them would
    // stop at once; only a correct /Length brings all 275 bytes back. The final carriage return
    // must not be taken for the line end before endstream.
    const std::string data = "endstream\r\nendobj\n" + all_bytes() + "\r";
    // /Length starts out as a reference and must be written as a direct integer in the same place.
    // The Filter entry does not match the data, which does no harm because only raw bytes are
    // compared.
    const Object stream = Stream::make(
        Dictionary{{"Length", ObjectId{9, 0}}, {"Filter", Object::name("FlateDecode")}},
        Bytes(data.begin(), data.end()));
    Bytes out;
    write_indirect_object(12, 3, stream, out);
    auto parsed = parser::parse_indirect_object(out, nullptr, 0, {});
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    EXPECT_EQ(parsed->id, (ObjectId{12, 3}));
    const Stream* back = parsed->object.as_stream();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(as_text(back->raw_data()), data);
    EXPECT_EQ(back->dict.get_integer("Length"), static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(back->dict.entries()[0].key, "Length");
}

// Equality up to what writing deliberately changes: whole and non-finite reals come back as
// integers, and a string's form (literal or hexadecimal) follows its bytes.
bool same_after_writing(const Object& a, const Object& b) {
    // The order of arguments matters: a is the value before writing, b the one read back. So 3.0
    // matches 3 and NaN matches 0, but an integer a does not match a real b. A real that stayed
    // real falls through to the exact comparison at the end.
    if (auto r = a.as_real(); r && b.kind() == Kind::Integer) {
        return std::isfinite(*r) ? static_cast<double>(*b.as_integer()) == *r
                                 : *b.as_integer() == 0;
    }
    if (a.kind() != b.kind()) {
        return false;
    }
    auto same_dict = [](const Dictionary& x, const Dictionary& y) {
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Entries are compared by position, so a changed order counts as a difference, and
            // repeated keys are each checked.
            if (x.entries()[i].key != y.entries()[i].key ||
                !same_after_writing(x.entries()[i].value, y.entries()[i].value)) {
                return false;
            }
        }
        return true;
    };
    switch (a.kind()) {
        case Kind::String:
            return a.as_string()->bytes == b.as_string()->bytes;
        case Kind::Array: {
            const Array& x = *a.as_array();
            const Array& y = *b.as_array();
            if (x.size() != y.size()) {
                return false;
            }
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!same_after_writing(x[i], y[i])) {
                    return false;
                }
            }
            return true;
        }
        case Kind::Dictionary:
            return same_dict(*a.as_dict(), *b.as_dict());
        case Kind::Stream:
            // /Length is compared like any other entry, so a stream whose length was a reference
            // before writing would not match the integer read back.
            return same_dict(a.as_stream()->dict, b.as_stream()->dict) &&
                   a.as_stream()->data_eq(*b.as_stream());
        default:
            return a == b;
    }
}

TEST(WriterRoundTrip, ObjectsOfRealFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    // The shell returns a non-zero status when qpdf cannot be run, and the test is then skipped
    // instead of failing.
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    const char* files[] = {
        "good13-strings-names.pdf", "good14-tokenizing.pdf",   "weird-tokens.pdf",
        "big-ostream.pdf",          "pdf20-utf8-annotation.pdf", "attachments.pdf",
        "outlines-with-actions.pdf", "lin5-thumbnails.pdf",
    };
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() /
                         ("folionix-writer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Matches lines such as 12/0: uncompressed; offset = 345, where the third group is the offset.
    // Objects inside object streams have no file offset of their own and do not match.
    const std::regex xref_line(R"((\d+)/(\d+): uncompressed; offset = (\d+))");

    for (const char* name : files) {
        SCOPED_TRACE(name);
        // qpdf rewrites the file with every object stored plainly, and lists where each stands.
        const fs::path plain = dir / name;
        const std::string source = std::string("../shared/corpus/structure/") + name;
        // qpdf also exits with a non-zero status when it only has warnings, so a source file must
        // pass without any. Keeping the stream data as it is means the original encoded bytes go
        // through the writer.
        ASSERT_EQ(std::system(("qpdf --object-streams=disable --stream-data=preserve '" + source +
                               "' '" + plain.string() + "'")
                                  .c_str()),
                  0);
        // Binary mode keeps the bytes unchanged, which the offsets that qpdf lists depend on.
        std::ifstream in(plain, std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string xref =
            folionix::testing::command_output("qpdf --show-xref '" + plain.string() + "'");

        int checked = 0;
        // The iterator refers to the text and the pattern without copying them, so both are named
        // variables that outlive the loop.
        for (std::sregex_iterator it(xref.begin(), xref.end(), xref_line), end; it != end; ++it) {
            const std::uint64_t offset = std::stoull((*it)[3]);
            auto original = parser::parse_indirect_object(file, nullptr, offset, {});
            ASSERT_TRUE(original.has_value()) << original.error().to_string();

            Bytes out;
            write_indirect_object(original->id.number, original->id.generation,
                                  original->object, out);
            // out holds this one object alone, so the second parse starts at 0 and not at the
            // object's offset in the file.
            auto again = parser::parse_indirect_object(out, nullptr, 0, {});
            ASSERT_TRUE(again.has_value()) << again.error().to_string() << "\n" << text_of(out);
            EXPECT_EQ(again->id, original->id);
            EXPECT_TRUE(same_after_writing(original->object, again->object))
                << "object " << original->id.number << " written as\n"
                << text_of(out).substr(0, 2000);
            ++checked;
        }
        // Guards against an empty pass: if the listing changed its form and no line matched, the
        // loop would check nothing and still succeed.
        EXPECT_GT(checked, 3);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace folionix::cos
