#include "fonts/pdf_font.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cos/bulk_reading.hpp"
#include "support/corpus.hpp"

namespace folionix::fonts {
namespace {

using ::testing::ElementsAre;
using cos::Object;

cos::Object stream_of(std::string_view text) {
    return cos::Stream::make({}, cos::Bytes(text.begin(), text.end()));
}

cos::Object name(std::string_view n) { return Object::name(n); }

class PdfFontTest : public ::testing::Test {
protected:
    cos::Document doc = cos::Document::new_document();

    Object add(Object value) { return Object(doc.add_object(std::move(value))); }
};

TEST_F(PdfFontTest, DefaultFont) {
    const PdfFont font = PdfFont::default_font();
    EXPECT_EQ(font.name, "Helvetica");
    EXPECT_FALSE(font.bold || font.italic || font.indic);
    EXPECT_DOUBLE_EQ(font.ascent, 0.9);
    EXPECT_DOUBLE_EQ(font.descent, -0.25);
    EXPECT_DOUBLE_EQ(font.glyph_width(' '), 0.278);
    EXPECT_DOUBLE_EQ(font.glyph_width(0x7F), 0.5);
    EXPECT_EQ(font.code_text('A'), "A");
    EXPECT_EQ(font.code_text(0xE9), std::nullopt);
    EXPECT_EQ(font.encode_text("Hi!").value(), "Hi!");
    EXPECT_FALSE(font.encode_text("\xC3\xA9"));
}

// Encoding looks codes up in an index of the font's tables once it has been asked twice; a table
// grown or replaced after that, or in a copy of the font, is encoded as it is now.
TEST_F(PdfFontTest, EncodingFollowsTablesChangedAfterItsIndex) {
    PdfFont font = PdfFont::default_font();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(font.encode_text("AZ").value(), "AZ");
    EXPECT_FALSE(font.encode_text("\xE2\x82\xAC"));

    font.unicode.encoding.emplace_back(0x80, "\xE2\x82\xAC");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(font.encode_text("\xE2\x82\xAC").value(), "\x80");

    // 'A' now shows a Z: its code is the lowest for Z, and A has none.
    auto replaced = font.unicode.encoding;
    for (auto& [code, text] : replaced)
        if (code == 'A') text = "Z";
    font.unicode.encoding = std::move(replaced);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(font.encode_text("Z").value(), "A");
        EXPECT_FALSE(font.encode_text("A"));
    }

    PdfFont copy = font;
    for (auto& [code, text] : copy.unicode.encoding)
        if (code == 'B') text = "Z";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.encode_text("Z").value(), "A");
    copy.unicode.encoding.erase(copy.unicode.encoding.begin(), copy.unicode.encoding.begin() + 34);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.encode_text("Z").value(), "B");
    EXPECT_EQ(font.encode_text("Z").value(), "A");
}

TEST_F(PdfFontTest, SplitCodesByCodeSpace) {
    PdfFont font;
    EXPECT_THAT(font.split_codes("ab"), ElementsAre(ShownCode{'a', 1}, ShownCode{'b', 1}));
    font.code_space = CodeSpace::TwoByte;
    EXPECT_THAT(font.split_codes("\x01\x02\x03"),
                ElementsAre(ShownCode{0x0102, 2}, ShownCode{0x03, 1}));
    // Shift-JIS-like: one byte below 0x81, two bytes from 0x81 on.
    font.code_space = CodeSpace::Ranges;
    font.codespaces = {{{0x00}, {0x80}, 1}, {{0x81, 0x40}, {0x9F, 0xFC}, 2}};
    EXPECT_THAT(font.split_codes("A\x82\xA0" "B\x82"),
                ElementsAre(ShownCode{'A', 1}, ShownCode{0x82A0, 2}, ShownCode{'B', 1},
                            ShownCode{0x82, 1}));
    // No range matches: the first range's length.
    EXPECT_THAT(font.split_codes("\xFF"), ElementsAre(ShownCode{0xFF, 1}));
    // A zero or oversized length can neither stall the loop nor overflow the code.
    font.codespaces = {{{0}, {0xFF}, 0}};
    EXPECT_THAT(font.split_codes("ab"), ElementsAre(ShownCode{'a', 1}, ShownCode{'b', 1}));
    font.codespaces = {{{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, 9}};
    EXPECT_THAT(font.split_codes("abcdef"),
                ElementsAre(ShownCode{0x61626364, 4}, ShownCode{0x6566, 2}));
}

TEST_F(PdfFontTest, SimpleFontWithDifferencesAndWidths) {
    const Object descriptor = add(cos::Dictionary{
        {"Type", name("FontDescriptor")}, {"Ascent", Object(718)}, {"Descent", Object(-207)},
        {"MissingWidth", Object(250)}});
    const cos::Dictionary dict{
        {"Type", name("Font")},
        {"Subtype", name("Type1")},
        {"BaseFont", name("ABCDEF+Garamond-SemiboldItalic")},
        {"FirstChar", Object(65)},
        {"Widths", Object(cos::Array{Object(600), Object(700.5)})},
        {"FontDescriptor", descriptor},
        {"Encoding", Object(cos::Dictionary{
                         {"BaseEncoding", name("WinAnsiEncoding")},
                         {"Differences", Object(cos::Array{Object(66), name("Euro"),
                                                           name("uni0928"), name("g17")})}})},
    };
    const PdfFont font = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(font.name, "ABCDEF+Garamond-SemiboldItalic");
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.indic);  // uni0928 is Devanagari
    EXPECT_DOUBLE_EQ(font.ascent, 0.718);
    EXPECT_DOUBLE_EQ(font.descent, -0.207);
    EXPECT_DOUBLE_EQ(font.glyph_width('A'), 0.6);
    EXPECT_DOUBLE_EQ(font.glyph_width('B'), 0.7005);
    EXPECT_DOUBLE_EQ(font.glyph_width('Z'), 0.25);
    EXPECT_EQ(font.code_text('A'), "A");
    EXPECT_EQ(font.code_text('B'), "\xE2\x82\xAC");
    EXPECT_EQ(font.code_text('C'), "\xE0\xA4\xA8");
    EXPECT_EQ(font.code_text('D'), std::nullopt);
    EXPECT_EQ(font.code_text(0x80), "\xE2\x82\xAC");
    // The lowest code wins: 'B' (0x42) before 0x80.
    EXPECT_EQ(font.encode_text("\xE2\x82\xAC" "A").value(), "BA");
    // A long text, whose characters repeat, gets the same lowest codes as a short one.
    std::string long_text;
    std::string long_codes;
    for (int i = 0; i < 40; ++i) {
        long_text += "\xE2\x82\xAC" "A";
        long_codes += "BA";
    }
    EXPECT_EQ(font.encode_text(long_text).value(), long_codes);
    const auto failure = font.encode_text("A\xE2\x98\x83");
    ASSERT_FALSE(failure);
    EXPECT_NE(failure.error().to_string().find("U+2603"), std::string::npos);
}

// A TeX font names its ligature glyphs at OT1's codes (11 to 15): text with their letters is
// written with the ligature, as TeX set it, a subset keeping no "f" of its own. The same glyph
// name at another code (an 8r-like encoding) says nothing of TeX: the letters stay apart, unless
// the font's widths show it kept the ligature and not the letter "f".
TEST_F(PdfFontTest, OT1LigatureGlyphsAreWrittenForTheirLetters) {
    struct Case {
        std::int64_t code;
        const char* names[2];
        const char* text;
        const char* codes;
        std::size_t ligature;  // ligature_length of the text
        int f_width = -1;      // the advance Widths give "f" (every other code 500); -1: no Widths
    };
    const Case cases[] = {
        {13, {"fl", nullptr}, "flavor", "\x0D" "avor", 2},
        // Ghostscript's re-encoding of a TeX subset that kept "fl" and no "f": the ligature at a
        // code of its own, the code of "f" without an advance.
        {223, {"fl", nullptr}, "flavor", "\xDF" "avor", 2, 0},
        {223, {"fl", nullptr}, "flavor", "flavor", 0, 333},
        {11, {"ff", "fi"}, "offer fine", "o\x0B" "er \x0C" "ne", 0},
        {11, {"ff", "fi"}, "ffish", "\x0B" "ish", 2},
        {174, {"fl", nullptr}, "flavor", "flavor", 0},
        // Another glyph among OT1's ligature codes: not TeX's encoding.
        {12, {"fl", nullptr}, "flavor", "flavor", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cos::Array differences{Object(c.code)};
        for (const char* n : c.names) {
            if (n) differences.push_back(name(n));
        }
        cos::Dictionary dict{
            {"Type", name("Font")},
            {"Subtype", name("Type1")},
            {"BaseFont", name("VIPQRI+CMBX10")},
            {"Encoding", Object(cos::Dictionary{{"BaseEncoding", name("WinAnsiEncoding")},
                                                {"Differences", Object(std::move(differences))}})},
        };
        if (c.f_width >= 0) {
            cos::Array widths;
            for (int code = 0; code < 256; ++code)
                widths.push_back(Object(std::int64_t{code == 'f' ? c.f_width : 500}));
            dict.set("FirstChar", Object(std::int64_t{0}));
            dict.set("LastChar", Object(std::int64_t{255}));
            dict.set("Widths", Object(std::move(widths)));
        }
        const PdfFont font = PdfFont::from_dictionary(doc, dict);
        EXPECT_EQ(font.encode_text(c.text).value(), c.codes);
        EXPECT_EQ(font.ligature_length(c.text), c.ligature);
    }
}

// pdfTeX's Type 1 subsets name no encoding: the program's own encoding array puts the OT1
// ligatures at codes 11 to 15, so a word is written with the ligature glyph the page shows.
TEST_F(PdfFontTest, Type1SubsetWithoutEncodingTakesItsProgramsCodes) {
    const cos::Bytes bytes =
        folionix::testing::read_file_bytes("tests/data/paragraphs/pdftex-colorbox.pdf");
    const auto file = cos::Document::open(cos::make_buffer(bytes), cos::PasswordCredentials{});
    ASSERT_TRUE(file);
    std::optional<PdfFont> bold;
    cos::for_each_object(*file, [&](cos::ObjectId id, const cos::SharedObject& object) {
        const cos::Dictionary* dict = object->as_dict();
        const auto base = dict ? dict->get_name("BaseFont") : std::nullopt;
        if (base && base->ends_with("+CMBX10"))
            bold = load_document_font(*file, cos::Object(id));
        return !bold;
    });
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->encode_text("flavor").value(), "\x0D" "avor");
    EXPECT_EQ(bold->ligature_length("flavor"), 2u);
}

TEST_F(PdfFontTest, StandardFontWithoutWidthsMeasuresByGlyphName) {
    const PdfFont font = PdfFont::from_dictionary(
        doc, cos::Dictionary{{"Subtype", name("Type1")}, {"BaseFont", name("Helvetica")}});
    EXPECT_EQ(font.standard14, 0);
    EXPECT_DOUBLE_EQ(font.glyph_width(' '), 0.278);
    // StandardEncoding's 0x27 is quoteright (222), not WinAnsi's quotesingle (191).
    EXPECT_DOUBLE_EQ(font.glyph_width(0x27), 0.222);
    EXPECT_EQ(font.code_text(0x27), "\xE2\x80\x99");

    const PdfFont symbol = PdfFont::from_dictionary(
        doc, cos::Dictionary{{"Subtype", name("Type1")}, {"BaseFont", name("Symbol")}});
    EXPECT_EQ(symbol.code_text('a'), "\xCE\xB1");  // alpha
    EXPECT_DOUBLE_EQ(symbol.glyph_width('a'), 0.631);
    const PdfFont dingbats = PdfFont::from_dictionary(
        doc, cos::Dictionary{{"Subtype", name("Type1")}, {"BaseFont", name("ZapfDingbats")}});
    EXPECT_EQ(dingbats.code_text('!'), "\xE2\x9C\x81");  // a1 = U+2701
}

TEST_F(PdfFontTest, MacExpertEncodingNamesItsOwnGlyphs) {
    // Expert fonts name small capitals, old-style figures and ligatures by these codes.
    for (const Object& encoding :
         {name("MacExpertEncoding"),
          Object(cos::Dictionary{{"BaseEncoding", name("MacExpertEncoding")}})}) {
        const PdfFont font = PdfFont::from_dictionary(
            doc, cos::Dictionary{{"Subtype", name("Type1")},
                                 {"BaseFont", name("Garamond-Expert")},
                                 {"Encoding", encoding}});
        EXPECT_EQ(font.code_text(0x56), "\xEF\xAC\x80");  // ff
        EXPECT_EQ(font.code_text(0x59), "\xEF\xAC\x83");  // ffi
        EXPECT_EQ(font.code_text(0x2C), ",");
        EXPECT_EQ(font.code_text(0x41), std::nullopt);  // unused in this encoding
    }
}

TEST_F(PdfFontTest, Type3UsesItsFontMatrix) {
    const cos::Dictionary dict{
        {"Subtype", name("Type3")},
        {"FontMatrix", Object(cos::Array{Object(0.01), Object(0), Object(0), Object(0.01),
                                         Object(0), Object(0)})},
        {"FirstChar", Object(1)},
        {"Widths", Object(cos::Array{Object(50)})},
    };
    const PdfFont font = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(font.kind, FontKind::Type3);
    EXPECT_DOUBLE_EQ(font.glyph_width(1), 0.5);
}

constexpr std::string_view kToUnicode = R"(
/CIDInit /ProcSet findresource begin
12 dict begin begincmap
1 begincodespacerange <0000> <FFFF> endcodespacerange
3 beginbfrange
<0010> <0020> <0041>
<0018> <0019> <0061>
<0030> <0032> [<0078> <0079> <D835DC00>]
endbfrange
4 beginbfchar
<0011> <00660069>
<0040> <D83DDE00>
<0060> <1f603>
<0063> <263>
endbfchar
1 beginbfrange
<0061> <0062> <1f601>
endbfrange
1 beginbfrange
<0050> <0052> <DBFF>
endbfrange
1 beginbfrange
<FFF0> <FFFF> <FFFE>
endbfrange
endcmap end end
)";

TEST_F(PdfFontTest, CompositeFontWithToUnicodeAndWidths) {
    const Object cid_font = add(cos::Dictionary{
        {"Subtype", name("CIDFontType2")},
        {"DW", Object(900)},
        {"W", Object(cos::Array{Object(16), Object(cos::Array{Object(500), Object(600)}),
                                Object(20), Object(30), Object(700)})},
    });
    const cos::Dictionary dict{
        {"Subtype", name("Type0")},
        {"BaseFont", name("XYZABC+NotoSans-Regular")},
        {"Encoding", name("Identity-H")},
        {"DescendantFonts", Object(cos::Array{cid_font})},
        {"ToUnicode", add(stream_of(kToUnicode))},
    };
    const PdfFont font = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(font.kind, FontKind::Type0);
    EXPECT_EQ(font.code_space, CodeSpace::TwoByte);
    EXPECT_DOUBLE_EQ(font.glyph_width(16), 0.5);
    EXPECT_DOUBLE_EQ(font.glyph_width(17), 0.6);
    EXPECT_DOUBLE_EQ(font.glyph_width(25), 0.7);
    EXPECT_DOUBLE_EQ(font.glyph_width(31), 0.9);

    const std::pair<std::uint32_t, std::optional<std::string>> texts[] = {
        {0x10, "A"},
        {0x11, "fi"},               // a later bfchar wins over the earlier range
        {0x12, "C"},
        {0x18, "a"},                // a later range wins over an earlier one
        {0x1A, "K"},
        {0x20, "Q"},
        {0x30, "x"},
        {0x32, "\xF0\x9D\x90\x80"},  // array destinations, a surrogate pair among them
        {0x40, "\xF0\x9F\x98\x80"},
        {0x60, "\xF0\x9F\x98\x83"},  // five digits: the character above U+FFFF itself
        {0x62, "\xF0\x9F\x98\x82"},
        {0x63, "\xE2\x98\xB0"},      // three digits: padded with a zero, as hex strings are
        {0x50, "\xEF\xBF\xBD"},     // a lone high surrogate
        {0x51, "\xEF\xBF\xBD"},     // growing into the low surrogates
        {0xFFF0, "\xEF\xBF\xBE"},
        {0xFFF1, "\xEF\xBF\xBF"},
        {0xFFF2, "\xEF\xBF\xBD"},   // past U+FFFF
        {0x21, std::nullopt},
    };
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(font.code_text(code), text) << std::hex << code;
    }
    EXPECT_EQ(font.encode_text("AaQx").value(), std::string("\x00\x10\x00\x18\x00\x20\x00\x30", 8));
    EXPECT_EQ(font.encode_text("fi").value_or("none"), "none");  // "fi" is one code's text
    // The same in a long text: a later definition still wins.
    std::string long_text;
    std::string long_codes;
    for (int i = 0; i < 30; ++i) {
        long_text += "AaQx";
        long_codes += std::string("\x00\x10\x00\x18\x00\x20\x00\x30", 8);
    }
    EXPECT_EQ(font.encode_text(long_text).value(), long_codes);
    EXPECT_FALSE(font.encode_text(long_text + "fi"));
    EXPECT_FALSE(font.encode_text("Z"));
}

// A glyph mapped to a character with the variation selector that chose it is that character's
// code for the pair; where no code has the pair, the character's own code shows it and the
// selector, which draws nothing, is left out, unless it has a code of its own (an invisible
// glyph). A font's first encoding goes without its index of codes, the later ones with it.
TEST_F(PdfFontTest, AVariationSelectorGoesWithItsCharacter) {
    const auto font_with = [&](std::string_view more) {
        const std::string map = std::string(R"(
1 begincodespacerange <0000> <FFFF> endcodespacerange
1 beginbfrange <0E10> <0E10> <2600FE0F> endbfrange
)") + "5 beginbfchar <0DFE> <263AFE0F> <0E00> <2764> <0003> <0020> <939A> <D83DDE03> " +
                                std::string(more) + " endbfchar";
        const Object cid_font = add(cos::Dictionary{{"Subtype", name("CIDFontType2")}});
        return PdfFont::from_dictionary(
            doc, cos::Dictionary{{"Subtype", name("Type0")},
                                 {"Encoding", name("Identity-H")},
                                 {"DescendantFonts", Object(cos::Array{cid_font})},
                                 {"ToUnicode", add(stream_of(map))}});
    };
    const PdfFont plain = font_with("<0E01> <2765>");
    const PdfFont invisible = font_with("<0001> <FE0F>");
    using Codes = std::optional<std::string>;
    const std::tuple<const PdfFont*, const char*, Codes> cases[] = {
        {&plain, "\u263A\uFE0F \U0001F603", std::string("\x0D\xFE\x00\x03\x93\x9A", 6)},
        {&plain, "\u2600\uFE0F", std::string("\x0E\x10", 2)},  // a range's pair
        {&plain, "\u2764\uFE0F\uFE0E", std::string("\x0E\x00", 2)},  // no code has the pair
        {&plain, "\U0001F603\U000E0100", std::string("\x93\x9A", 2)},
        {&plain, "\uFE0F", std::string()},
        {&plain, "\u263A", std::nullopt},  // its only code reads as the pair
        {&invisible, "\u2764\uFE0F", std::string("\x0E\x00\x00\x01", 4)},
        {&invisible, "\u263A\uFE0F", std::string("\x0D\xFE", 2)},
    };
    for (int asked = 0; asked < 2; ++asked) {
        for (const auto& [font, text, codes] : cases) {
            const auto encoded = font->encode_text(text);
            EXPECT_EQ(encoded ? Codes(*encoded) : std::nullopt, codes) << text << " " << asked;
        }
    }
}

// Qt's PDF writer maps its space glyph to a tab: the glyph reads as a word space and is the
// code a typed space is shown with. A range from a tab over several codes keeps its line breaks.
TEST_F(PdfFontTest, AGlyphMappedToATabIsAWordSpace) {
    constexpr std::string_view kTabSpace = R"(
1 begincodespacerange <0000> <FFFF> endcodespacerange
1 beginbfrange
<0001> <0003> [<0054> <0009> <0065>]
endbfrange
1 beginbfchar
<0010> <0009>
endbfchar
1 beginbfrange
<0020> <0021> <0009>
endbfrange
)";
    const Object cid_font = add(cos::Dictionary{{"Subtype", name("CIDFontType2")}});
    const cos::Dictionary dict{
        {"Subtype", name("Type0")},
        {"Encoding", name("Identity-H")},
        {"DescendantFonts", Object(cos::Array{cid_font})},
        {"ToUnicode", add(stream_of(kTabSpace))},
    };
    const PdfFont font = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(font.code_text(0x02), " ");
    EXPECT_EQ(font.code_text(0x10), " ");
    EXPECT_EQ(font.code_text(0x20), "\t");
    EXPECT_EQ(font.code_text(0x21), "\n");
    EXPECT_EQ(font.encode_text("T e").value(), std::string("\x00\x01\x00\x02\x00\x03", 6));
}

TEST_F(PdfFontTest, EmbeddedEncodingCmapWithUseCmap) {
    constexpr std::string_view kEncoding = R"(
/Identity-H usecmap
2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange
1 begincidrange <20> <7E> 1 endcidrange
1 begincidchar <8140> 633 endcidchar
)";
    const Object cid_font = add(cos::Dictionary{
        {"Subtype", name("CIDFontType0")},
        {"W", Object(cos::Array{Object(1), Object(1), Object(250), Object(633),
                                Object(cos::Array{Object(1000)})})},
    });
    const cos::Dictionary dict{
        {"Subtype", name("Type0")},
        {"Encoding", add(stream_of(kEncoding))},
        {"DescendantFonts", Object(cos::Array{cid_font})},
    };
    const PdfFont font = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(font.code_space, CodeSpace::Ranges);
    EXPECT_THAT(font.split_codes(" \x81\x40"),
                ElementsAre(ShownCode{0x20, 1}, ShownCode{0x8140, 2}));
    EXPECT_EQ(font.cid_of(0x20), 1u);
    EXPECT_EQ(font.cid_of(0x21), 2u);
    EXPECT_EQ(font.cid_of(0x8140), 633u);
    EXPECT_DOUBLE_EQ(font.glyph_width(0x20), 0.25);
    EXPECT_DOUBLE_EQ(font.glyph_width(0x8140), 1.0);
}

TEST_F(PdfFontTest, PredefinedUnicodeCmapGivesTextWithoutToUnicode) {
    const Object cid_font = add(cos::Dictionary{{"Subtype", name("CIDFontType0")}});
    cos::Dictionary dict{
        {"Subtype", name("Type0")},
        {"Encoding", name("UniJIS-UTF16-H")},
        {"DescendantFonts", Object(cos::Array{cid_font})},
    };
    const PdfFont utf16 = PdfFont::from_dictionary(doc, dict);
    const std::string shown("\x65\xE5\xD8\x3D\xDE\x00", 6);  // U+65E5, U+1F600
    EXPECT_THAT(utf16.split_codes(shown),
                ElementsAre(ShownCode{0x65E5, 2}, ShownCode{0xD83DDE00, 4}));
    EXPECT_EQ(utf16.code_text(0x65E5), "\xE6\x97\xA5");
    EXPECT_EQ(utf16.code_text(0xD83DDE00), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16.code_text(0xD83D), std::nullopt);
    EXPECT_EQ(utf16.encode_text("\xE6\x97\xA5\xF0\x9F\x98\x80").value(), shown);

    dict.set("Encoding", name("UniJIS-UCS2-H"));
    const PdfFont ucs2 = PdfFont::from_dictionary(doc, dict);
    EXPECT_EQ(ucs2.code_space, CodeSpace::TwoByte);
    EXPECT_EQ(ucs2.code_text(0x65E5), "\xE6\x97\xA5");
    EXPECT_FALSE(ucs2.encode_text("\xF0\x9F\x98\x80"));
}

TEST_F(PdfFontTest, LoadDocumentFontRefusesWhatIsNoFont) {
    EXPECT_FALSE(load_document_font(doc, Object(5)));
    EXPECT_FALSE(load_document_font(doc, Object(cos::Dictionary{{"Subtype", name("Image")}})));
    EXPECT_FALSE(load_document_font(doc, Object(cos::Dictionary{{"Subtype", name("Type0")}})));
    const auto font = load_document_font(
        doc, Object(cos::Dictionary{{"Subtype", name("TrueType")}, {"BaseFont", name("Arial,Bold")}}));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->bold);
    EXPECT_EQ(font->standard14, 1);
}

// Producers leave the FixedPitch flag unset on typewriter faces, or set it on proportional ones:
// the widths tell, and when they are too few to, the flag or the program's own mark.
TEST_F(PdfFontTest, FixedPitchJudgedByFlagWidthsOrProgram) {
    const auto widths = [](std::initializer_list<int> list) {
        cos::Array out;
        for (const int w : list)
            out.push_back(Object(w));
        return out;
    };
    const auto program = [this](const char* path) -> std::optional<Object> {
        if (!std::filesystem::exists(path))
            return std::nullopt;
        return add(cos::Stream::make({}, folionix::testing::read_file_bytes(path)));
    };
    struct Case {
        const char* what;
        std::uint32_t flags;
        cos::Array widths;
        const char* program;  // an embedded TrueType program, or none
        bool fixed;
    };
    const Case cases[] = {
        {"flag alone", 1, widths({600, 600}), nullptr, true},
        // Some producers flag proportional faces fixed-pitch: their widths tell otherwise.
        {"flag on proportional widths", 33, widths({250, 500, 722}), nullptr, false},
        // pdfTeX's Courier clone: Flags 4, and 0 for codes of its range the page doesn't use.
        {"equal widths", 4, widths({600, 600, 0, 600, 600, 600, 0, 600, 600, 600, 600}), nullptr,
         true},
        {"Times widths", 34, widths({333, 500, 500, 278, 444, 500, 722, 500, 444, 389}), nullptr,
         false},
        // Digits of a proportional face are all as wide: too few to tell.
        {"digits only", 34, widths({556, 556, 556, 556}), nullptr, false},
        {"few, monospaced program", 4, widths({602, 602, 602}),
         "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", true},
        {"few, proportional program", 4, widths({556, 556, 556}),
         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cos::Dictionary descriptor{{"Type", name("FontDescriptor")},
                                   {"Flags", Object(static_cast<int>(c.flags))}};
        if (c.program) {
            const auto file = program(c.program);
            if (!file)
                continue;
            descriptor.set("FontFile2", *file);
        }
        const cos::Dictionary dict{{"Type", name("Font")},
                                   {"Subtype", name(c.program ? "TrueType" : "Type1")},
                                   {"BaseFont", name("ABCDEF+SomeFace-Regular")},
                                   {"FirstChar", Object(48)},
                                   {"Widths", Object(c.widths)},
                                   {"FontDescriptor", add(Object(std::move(descriptor)))}};
        EXPECT_EQ(PdfFont::from_dictionary(doc, dict).fixed_pitch, c.fixed);
    }
}

TEST(Utf16MappingText, OffsetsAndSurrogates) {
    const ToUnicodeEntry latin{u"A", 0x10, 0};
    EXPECT_EQ(utf16_mapping_text(latin, 0x12), "C");
    EXPECT_EQ(utf16_mapping_text(latin, 0x05), "A");  // below the first code: no offset
    const ToUnicodeEntry pair{u"\xD835\xDC00", 0, 0};
    EXPECT_EQ(utf16_mapping_text(pair, 1), "\xF0\x9D\x90\x81");
    // Past the low surrogates: the grown unit and the now unpaired high one.
    EXPECT_EQ(utf16_mapping_text(pair, 0x400), "\xEF\xBF\xBD\xEF\xBF\xBD");
    const ToUnicodeEntry near_end{u"\xFFFF", 0, 0};
    EXPECT_EQ(utf16_mapping_text(near_end, 0xFFFFFFFF), "\xEF\xBF\xBD");
    const ToUnicodeEntry before_surrogates{u"\xD7FF", 0, 0};
    EXPECT_EQ(utf16_mapping_text(before_surrogates, 1), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace folionix::fonts
