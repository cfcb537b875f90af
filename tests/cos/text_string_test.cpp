#include <gtest/gtest.h>

#include <string>

#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::cos {
namespace {

using namespace std::string_literals;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextString, EncodesPlainTextAsIsAndEverythingElseAsUtf16) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Hello", "Hello"},
        {"", ""},
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {"Caf\xC3\xA9", "\xFE\xFF\x00\x43\x00\x61\x00\x66\x00\xE9"s},
        // Form feed is not one of the three controls that stay plain.
        {"a\f", "\xFE\xFF\x00\x61\x00\x0C"s},
        // U+1F600 needs a surrogate pair.
        {"\xF0\x9F\x98\x80", "\xFE\xFF\xD8\x3D\xDE\x00"s},
    };
    for (const auto& c : cases) {
        const String s = text_string(c.text);
        EXPECT_EQ(s.bytes, c.bytes) << c.text;
        EXPECT_FALSE(s.hex);
    }
}

TEST(TextString, DecodesEachEncodingAndRepairsDamage) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        // UTF-16: broken pairs become U+FFFD, the breaking unit is read on its own, an odd final
        // byte is dropped.
        {"\xFE\xFF\x00\x41\xD8\x00"s, "A\xEF\xBF\xBD"},
        {"\xFE\xFF\xD8\x00\x00\x41"s, kReplacement + "A"},
        {"\xFE\xFF\xDC\x00"s, "\xEF\xBF\xBD"},
        {"\xFE\xFF\x00\x41\x00"s, "A"},
        {"\xFE\xFF", ""},
        {"\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
        // Little-endian behind its own mark, pairs and an odd final byte as above.
        {"\xFF\xFE\x30\x22\x50\x32"s, "\xE2\x88\xB0\xE3\x89\x90"},
        {"\xFF\xFE\x3D\xD8\x00\xDE\x41"s, "\xF0\x9F\x98\x80"},
        {"\xFF\xFE\x00\xD8\x41\x00"s, kReplacement + "A"},
        // UTF-8 behind its mark; a doubled mark disappears too, a later one stays.
        {"\xEF\xBB\xBF\xFF", "\xEF\xBF\xBD"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\x41", "A"},
        {"\xFE\xFF\xFE\xFF\x00\x41"s, "A"},
        {"A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
        // Bare valid UTF-8 with non-ASCII bytes is taken as UTF-8, otherwise PDFDocEncoding.
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE9", "\xC3\xA9"},
        {"\x80", "\xE2\x80\xA2"},  // bullet
        {"\xA0", "\xE2\x82\xAC"},  // euro
        {"\x18", "\xCB\x98"},      // breve, even in otherwise pure ASCII
        {"\x9F", "\xEF\xBF\xBD"},  // undefined
        {"\x7F", "\x7F"},
        {"\x96\x9E", "\xC5\x92\xC5\xBE"},  // OE, z caron
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_text_string(c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(TextString, NonAsciiTextRoundTrips) {
    const std::string text = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x82\xAC \xF0\x9D\x84\x9E";
    EXPECT_EQ(decode_text_string(text_string(text).bytes), text);
}

TEST(Utf8, RejectsOverlongSurrogateAndOutOfRange) {
    EXPECT_TRUE(utf8::is_valid("a\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF"));
    for (std::string_view bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                 "\xF5\x80\x80\x80", "\xE2\x82", "\x80"}) {
        EXPECT_FALSE(utf8::is_valid(bad)) << testing::PrintToString(std::string(bad));
    }
}

TEST(Utf8, LossyDecodingReplacesEachMaximalSubpartOnce) {
    // A truncated three-byte sequence is one replacement; the byte that broke it starts anew.
    EXPECT_EQ(utf8::decode_lossy("\xE2\x82\x41"), kReplacement + "A");
    // A lead byte that can never start a sequence is replaced on its own, as is each stray
    // continuation byte.
    EXPECT_EQ(utf8::decode_lossy("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // A surrogate encoding breaks after its lead byte.
    EXPECT_EQ(utf8::decode_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(utf8::decode_lossy("\xF0\x9F\x98"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace folionix::cos
