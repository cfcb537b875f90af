#include <fmt/format.h>
#include <gtest/gtest.h>

#include "filters/error.hpp"
#include "filters/filter_kind.hpp"

namespace folionix::filters {
namespace {

using Tag = FilterKind::Tag;

TEST(FilterKind, FromNameAcceptsFullNamesAndAbbreviationsWithOrWithoutSlash) {
    struct Case {
        std::string_view name;
        Tag tag;
        std::string_view standard;
    };
    const Case cases[] = {
        {"FlateDecode", Tag::Flate, "FlateDecode"},
        {"/Fl", Tag::Flate, "FlateDecode"},
        {"LZW", Tag::Lzw, "LZWDecode"},
        {"AHx", Tag::AsciiHex, "ASCIIHexDecode"},
        {"/AHx", Tag::AsciiHex, "ASCIIHexDecode"},
        {"A85", Tag::Ascii85, "ASCII85Decode"},
        {"RL", Tag::RunLength, "RunLengthDecode"},
        {"/DCT", Tag::Dct, "DCTDecode"},
        {"JPXDecode", Tag::Jpx, "JPXDecode"},
        {"JBIG2Decode", Tag::Jbig2, "JBIG2Decode"},
        {"CCF", Tag::CcittFax, "CCITTFaxDecode"},
        {"/Crypt", Tag::Crypt, "Crypt"},
    };
    for (const Case& c : cases) {
        const FilterKind kind = FilterKind::from_name(c.name);
        EXPECT_EQ(kind.tag(), c.tag) << c.name;
        EXPECT_EQ(kind.name(), c.standard) << c.name;
    }
}

TEST(FilterKind, OtherNamesAreUnknownAndKeepTheirText) {
    struct Case {
        std::string_view name;
        std::string_view held;
    };
    const Case cases[] = {
        {"flatedecode", "flatedecode"},  // case matters
        {"//Fl", "/Fl"},                 // only one slash is dropped
        {"", ""},
        {"/", ""},
        {"JPX", "JPX"},                      // JPXDecode has no abbreviation
        {"Bad\xFF\xC3", "Bad\uFFFD\uFFFD"},  // each ill-formed part is one U+FFFD
        {"\xE2\x82\xAC\xED\xA0\x80", "\u20AC\uFFFD\uFFFD\uFFFD"},  // surrogates are ill-formed
    };
    for (const Case& c : cases) {
        const FilterKind kind = FilterKind::from_name(c.name);
        EXPECT_EQ(kind.tag(), Tag::Unknown) << c.name;
        EXPECT_EQ(kind.name(), c.held) << c.name;
    }
}

TEST(FilterError, DisplayTexts) {
    EXPECT_EQ(Error::corrupt("RunLengthDecode", "truncated repeat run").to_string(),
              "RunLengthDecode: corrupt data: truncated repeat run");
    EXPECT_EQ(Error::limit_exceeded(1073741824).to_string(),
              "decoded output exceeds the limit of 1073741824 bytes");
    EXPECT_EQ(fmt::format("{}", Error::unsupported("DCTDecode")), "unsupported filter: DCTDecode");
}

}  // namespace
}  // namespace folionix::filters
