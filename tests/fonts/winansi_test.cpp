#include "fonts/winansi.hpp"

#include <gtest/gtest.h>

#include "fonts/pdf_literal_string.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/text_width.hpp"

namespace folionix::fonts {
namespace {

TEST(WinAnsi, BytesOfCharacters) {
    struct Case {
        char32_t c;
        std::optional<std::uint8_t> byte;
    };
    const Case cases[] = {
        {U' ', 0x20},   {U'~', 0x7E},      {0x7F, std::nullopt}, {U'\t', std::nullopt},
        {U'\n', std::nullopt}, {U'\r', std::nullopt}, {0xA0, 0xA0}, {0xAD, 0xAD},
        {0xFF, 0xFF},   {0x20AC, 0x80},    {0x201A, 0x82},       {0x2014, 0x97},
        {0x0152, 0x8C}, {0x0160, 0x8A},    {0x017D, 0x8E},       {0x0178, 0x9F},
        {0x2122, 0x99}, {0x81, std::nullopt}, {0x9D, std::nullopt}, {0x100, std::nullopt},
        {0x1F600, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winansi_byte(c.c), c.byte) << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

// Every printable byte of the encoding is reached by exactly one character: Latin-1's own
// ranges, and the 27 characters the standard places at 0x80 to 0x9F.
TEST(WinAnsi, EveryPrintableByteHasItsCharacter) {
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if (c <= 0x7E || c >= 0xA0) {
            EXPECT_EQ(winansi_byte(c), c) << std::hex << static_cast<std::uint32_t>(c);
        }
    }
    const std::pair<char32_t, std::uint8_t> high_row[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    for (const auto& [c, byte] : high_row)
        EXPECT_EQ(winansi_byte(c), byte) << std::hex << static_cast<std::uint32_t>(c);
}

TEST(WinAnsi, TextTurnsTabIntoSpaceAndUnknownIntoQuestionMark) {
    EXPECT_EQ(winansi_text("a\tb\xE2\x82\xAC\xE2\x98\x83\n"), "a b\x80??");
    EXPECT_EQ(winansi_text("\xC3\xA9\xF0\x9F\x98\x80"), "\xE9?");
    EXPECT_EQ(winansi_text("\xFF"), "?");  // ill-formed input is one replaced character
    EXPECT_EQ(winansi_text(""), "");
}

TEST(WinAnsi, FirstUnencodableAcceptsLineBreaksAndTabs) {
    EXPECT_EQ(first_unencodable("a\tb\r\nc\xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(first_unencodable("ok \xE2\x98\x83 \xCE\xB1"), char32_t{0x2603});
    EXPECT_EQ(first_unencodable("\x01"), char32_t{1});
}

TEST(PdfLiteralString, EscapesBreaksParenthesesAndBackslash) {
    EXPECT_EQ(pdf_literal_string(""), "()");
    EXPECT_EQ(pdf_literal_string("a(b)c\\d\ne\rf\tg"), "(a\\(b\\)c\\\\d\\ne\\rf\tg)");
    EXPECT_EQ(pdf_literal_string(std::string("\0\xFF", 2)), std::string("(\0\xFF)", 4));
}

TEST(StandardWidths, PublishedMetrics) {
    EXPECT_EQ(HELVETICA_WIDTHS[' '], 278);
    EXPECT_EQ(HELVETICA_WIDTHS['0'], 556);
    EXPECT_EQ(HELVETICA_WIDTHS['A'], 667);
    EXPECT_EQ(HELVETICA_WIDTHS['C'], 722);
    EXPECT_EQ(HELVETICA_WIDTHS['i'], 222);
    EXPECT_EQ(HELVETICA_WIDTHS['m'], 833);
    EXPECT_EQ(HELVETICA_WIDTHS['W'], 944);
    EXPECT_EQ(HELVETICA_WIDTHS[0xA0], 278);  // no-break space measures as space
    EXPECT_EQ(HELVETICA_WIDTHS[0xAD], 333);  // soft hyphen as hyphen
    EXPECT_EQ(HELVETICA_WIDTHS[0x80], 556);  // euro
    for (int b : {0, 31, 127, 129, 141, 143, 144, 157}) {
        EXPECT_EQ(HELVETICA_WIDTHS[b], 0) << b;
    }
    EXPECT_EQ(STANDARD14_WIDTHS[4]['A'], 722);  // Times-Roman
    EXPECT_EQ(STANDARD14_WIDTHS[1]['A'], 722);  // Helvetica-Bold
    for (int row = 8; row < 12; ++row) {
        for (int b = 32; b < 127; ++b) {
            EXPECT_EQ(STANDARD14_WIDTHS[row][b], 600) << row << " " << b;
        }
    }
    EXPECT_EQ(STANDARD14_WIDTHS[12][' '], 250);  // Symbol by its own codes
    EXPECT_EQ(STANDARD14_WIDTHS[13][' '], 278);  // ZapfDingbats
}

TEST(StandardWidths, TextWidthSumsWinAnsiBytes) {
    EXPECT_DOUBLE_EQ(helvetica_text_width("", 12), 0.0);
    EXPECT_DOUBLE_EQ(helvetica_text_width("A A", 10), (667 + 278 + 667) * 10 / 1000.0);
    // A tab is a space; a character outside WinAnsi is measured as "?".
    EXPECT_DOUBLE_EQ(helvetica_text_width("\t\xE2\x98\x83", 1000), 278 + 556);
    EXPECT_DOUBLE_EQ(standard_text_width(8, "abc", 10), 18.0);
    EXPECT_DOUBLE_EQ(standard_text_width(4, "A", 1000), 722);
    EXPECT_DOUBLE_EQ(standard_text_width(12, "A", 1000), 0.0);
}

// A reader without the standard faces sets Liberation, TeX Gyre or DejaVu in their place; the
// widest of them is what a box must hold. Liberation keeps the standard widths, DejaVu's Sans
// and Serif run wider, and every typewriter face keeps one pitch.
TEST(StandardWidths, TheWidestSubstituteHoldsTheTextInAnyOfThem) {
    const std::string_view text = "Growth and profitability";
    for (int row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        const double standard = standard_text_width(row, text, 10);
        const double widest = widest_substitute_width(row, text, 10);
        if (row < 8) {
            EXPECT_GT(widest, 1.05 * standard);
        } else {
            EXPECT_NEAR(widest, standard, 0.02 * standard);
        }
    }
    // DejaVu Sans Bold's "m" is 1042 units, the widest of Helvetica Bold's substitutes.
    EXPECT_DOUBLE_EQ(widest_substitute_width(1, "m", 1000), 1042);
    EXPECT_DOUBLE_EQ(widest_substitute_width(12, "A", 1000), 0.0);
    EXPECT_DOUBLE_EQ(widest_substitute_width(-1, "A", 1000), 0.0);
}

}  // namespace
}  // namespace folionix::fonts
