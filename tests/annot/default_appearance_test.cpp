/*
 * Checks how a text box's look is read from its /DA string, how numbers are printed and how plain
 * text becomes rich text. The tests go from the small steps to write_rich_text, which takes
 * /Contents, /DA and /Q from a dictionary and writes the /DS and /RC entries back into it. Colour,
 * size, number format and escaping seen in the first tests reappear in those two strings, so a
 * change to one of these rules can show up in several tests.
 */
#include <gtest/gtest.h>

#include "annot/default_appearance.hpp"
#include "annot/format_number.hpp"
#include "annot/rich_text.hpp"
#include "annot_fixture.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

using testing::dict_of_text;

TEST(ReadDa, ColourAndSizeFromTheLastUsableOperators) {
    struct Case {
        const char* dict;
        std::array<double, 3> colour;
        double size;
    };
    // Without a usable operator the result is black at 12. The last usable one wins, and one with
    // a missing or non-numeric operand is passed over. Colours are clamped, so 2 becomes 1; sizes
    // of 0 or below are ignored, while 600 is cut to 400. "12Tf" is one token and no operator,
    // which leaves the 8 in that row. The stroke operators RG and G do not touch the colour.
    const Case cases[] = {
        {"<< >>", {0, 0, 0}, 12},
        {"<< /DA 5 0 R >>", {0, 0, 0}, 12},
        {"<< /DA (/Helv 14 Tf 0 0 1 rg) >>", {0, 0, 1}, 14},
        {"<< /DA (0.5 g /Helv 9 Tf) >>", {0.5, 0.5, 0.5}, 9},
        {"<< /DA (2 0 0 rg) >>", {1, 0, 0}, 12},
        {"<< /DA (1 x 0 rg) >>", {0, 0, 0}, 12},
        {"<< /DA (0 0 1 rg 1 0 0 rg) >>", {1, 0, 0}, 12},
        {"<< /DA (0 1 rg) >>", {0, 0, 0}, 12},
        {"<< /DA (/Helv 0 Tf /Helv -3 Tf) >>", {0, 0, 0}, 12},
        {"<< /DA (/Helv 600 Tf) >>", {0, 0, 0}, 400},
        {"<< /DA (/Helv 12Tf /Helv 8 Tf /Helv 9Tf) >>", {0, 0, 0}, 8},
        {"<< /DA (1 0 0 RG 1 G 0 0 0 1 k) >>", {0, 0, 0}, 12},
        {"<< /DA (/Helv\t10\nTf) >>", {0, 0, 0}, 10},
    };
    for (const Case& c : cases) {
        const DefaultAppearance da = read_da(dict_of_text(c.dict));
        EXPECT_EQ(da.colour, c.colour) << c.dict;
        EXPECT_EQ(da.font_size, c.size) << c.dict;
    }
}

TEST(FormatNumber, ThreeDecimalsTrimmed) {
    // Rounding comes before the sign is settled: -0.0004 gives "0", not "-0", while -0.0006 gives
    // "-0.001". NaN prints as 0, and 1e6 is written out because PDF numbers have no exponent form.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},     {2.0, "2"},       {10.5004, "10.5"}, {0.0004, "0"},       {-0.0004, "0"},
        {-2.25, "-2.25"}, {1e6, "1000000"}, {-0.0, "0"},       {std::nan(""), "0"},
        {0.1 + 0.2, "0.3"}, {-0.0006, "-0.001"}, {1234567.891, "1234567.891"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(format_number(value), text) << value;
    }
}

TEST(PlainTextToRichText, TrailingReturnsGoAndMarkupIsEscapedOnce) {
    // Text that already looks escaped is escaped again, so "&lt;" is shown to the reader as typed.
    // Apostrophes stay. Returns are dropped at the end and kept inside, all within one paragraph.
    const std::pair<const char*, const char*> cases[] = {
        {"", "<p dir=\"ltr\"></p>"},
        {"ab\r\r", "<p dir=\"ltr\">ab</p>"},
        {"a<b", "<p dir=\"ltr\">a&lt;b</p>"},
        {"&lt; \"x\" it's >", "<p dir=\"ltr\">&amp;lt; &quot;x&quot; it's &gt;</p>"},
        {"a\rb\nc\r", "<p dir=\"ltr\">a\rb\nc</p>"},
    };
    for (const auto& [text, rich] : cases)
        EXPECT_EQ(plain_text_to_rich_text(text), rich) << text;
}

// Reads /RC without checking that it exists, so write_rich_text must have run first.
std::string rc_of(const cos::Dictionary& dict) {
    return cos::decode_text_string(dict.get("RC")->as_string()->bytes);
}

TEST(WriteRichText, StyleAndParagraphsFollowContentsDaAndQ) {
    // /Q 2.0 counts as 2, right-aligned. The colour 0.5 0 1 becomes #8000FF because 0.5 * 255 =
    // 127.5 rounds up to 128. The CR LF ending counts as one break and leaves the empty third
    // paragraph.
    cos::Dictionary dict = dict_of_text(
        "<< /Contents (a<b\nsecond \"q\" & more\r\n) /DA (/Helv 10.25 Tf 0.5 0 1 rg) /Q 2.0 >>");
    write_rich_text(dict);
    EXPECT_EQ(dict.get("DS")->as_string()->bytes,
              "font: Helvetica 10.25pt; text-align:right; color:#8000FF");
    EXPECT_EQ(rc_of(dict),
              "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
              "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\" "
              "style=\"font-size:10.25pt;text-align:right;color:#8000FF;font-weight:normal;"
              "font-style:normal;font-family:Helvetica;font-stretch:normal\">"
              "<p dir=\"ltr\">a&lt;b</p><p dir=\"ltr\">second &quot;q&quot; &amp; more</p>"
              "<p dir=\"ltr\"></p></body>");

    // Twice gives the same entries, each once.
    const cos::Dictionary once = dict;
    write_rich_text(dict);
    EXPECT_EQ(dict, once);
}

TEST(WriteRichText, AlignmentAndEncoding) {
    // 1.5 is no valid alignment and means left. So does a reference: write_rich_text receives a
    // dictionary alone, with no document to look up object 9.
    const std::pair<const char*, const char*> alignments[] = {{"/Q 1", "center"},
                                                              {"/Q 2", "right"},
                                                              {"/Q 1.5", "left"},
                                                              {"", "left"},
                                                              {"/Q 9 0 R", "left"}};
    for (const auto& [q, word] : alignments) {
        cos::Dictionary dict = dict_of_text(fmt::format("<< {} >>", q));
        write_rich_text(dict);
        EXPECT_EQ(dict.get("DS")->as_string()->bytes,
                  fmt::format("font: Helvetica 12pt; text-align:{}; color:#000000", word))
            << q;
        // Without /Contents there is still one empty paragraph.
        EXPECT_NE(rc_of(dict).find("<p dir=\"ltr\"></p></body>"), std::string::npos) << q;
    }
    // FEFF marks UTF-16 and 00E9 is é. Being outside ASCII, it makes /RC come out as UTF-16 as
    // well, and rc_of turns it back into UTF-8, the bytes C3 A9.
    cos::Dictionary accented = dict_of_text("<< /Contents <FEFF00E9> >>");
    write_rich_text(accented);
    EXPECT_TRUE(accented.get("RC")->as_string()->bytes.starts_with("\xFE\xFF"));
    EXPECT_NE(rc_of(accented).find("<p dir=\"ltr\">\xC3\xA9</p>"), std::string::npos);
}

}  // namespace
}  // namespace folionix::annot
