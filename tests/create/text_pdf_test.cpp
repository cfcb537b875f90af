/*
 * Checks the layout of plain text into PDF pages at two levels. The layout function is tested
 * through the exact operators in the decoded content streams, which pins down line breaks, page
 * breaks, font size and the starting position. The two functions above it differ in how they treat
 * characters Helvetica lacks: one writes them as code points, the other sets them in an installed
 * face or refuses the text. The last tests save the result and read it back with outside PDF
 * tools.
 */
#include "create/text_pdf.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/save_options.hpp"
#include "../support/command_output.hpp"
#include "../support/qpdf_check.hpp"
#include "../support/temp_path.hpp"

namespace folionix::create {
namespace {

// The decoded content streams of the pages, in page order.
std::vector<std::string> page_contents(const cos::Document& document) {
    // Relies on the layout of documents made here: object 1 is the page tree, its kids are the
    // pages themselves, and each page has one content stream held by reference. Nothing is checked
    // on the way, so it doesn't suit arbitrary PDFs.
    std::vector<std::string> contents;
    const cos::SharedObject tree = document.get_object(1);
    for (const cos::Object& kid : *tree->as_dict()->get("Kids")->as_array()) {
        const cos::SharedObject page = document.get_object(kid.as_reference()->number);
        const auto stream_id = page->as_dict()->get_reference("Contents");
        const auto decoded = document.get_object(stream_id->number)->as_stream()->decode_strict();
        contents.emplace_back(decoded->begin(), decoded->end());
    }
    return contents;
}

// A failed layout is recorded as a test failure and gives an empty list, so callers check the page
// count before indexing where it is in question.
std::vector<std::string> letter_pages(std::string_view text, double size = kTextSize,
                                      double height = kLetterHeight) {
    const auto document = layout_text_pages("t", text, kLetterWidth, height, size);
    EXPECT_TRUE(document.has_value());
    return document ? page_contents(*document) : std::vector<std::string>{};
}

std::size_t lines_shown(const std::string& content) {
    std::size_t count = 0;
    // Each shown line ends in this operator pair, empty lines included. The increment steps past
    // the start of the last match so that the search moves on.
    for (std::size_t at = 0; (at = content.find(" Tj T*\n", at)) != std::string::npos; ++at) ++count;
    return count;
}

// The leading is 1.25 times the size: 11 × 1.25 = 13.75. The first baseline lies one margin and
// one text size below the top: 792 - 72 - 11 = 709.
TEST(TextPages, EmptyTextIsOnePageWithTheHeadOneEmptyLineAndTheTail) {
    EXPECT_EQ(letter_pages(""),
              (std::vector<std::string>{"BT /F1 11 Tf 13.750 TL 72 709.000 Td\n() Tj T*\nET\n"}));
}

TEST(TextPages, LinesFillPagesAndFormFeedsBreakThem) {
    // One line more than a page holds: 792 less two margins of 72 leaves 648, and 648 / 13.75 is
    // 47.1, so 47 lines fit and the 48th opens a second page.
    std::string lines_48;
    for (int i = 0; i < 48; ++i) lines_48 += (i ? "\nline " : "line ") + std::to_string(i);
    const auto long_text = letter_pages(lines_48);
    ASSERT_EQ(long_text.size(), 2u);
    EXPECT_EQ(lines_shown(long_text[0]), 47u);
    EXPECT_EQ(lines_shown(long_text[1]), 1u);

    const auto split = letter_pages("one\ftwo");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_NE(split[1].find("(two) Tj"), std::string::npos);
    // A form feed at the very end still opens a page, which then shows one empty line. Two in a
    // row likewise leave a page with an empty line between them.
    const auto trailing = letter_pages("one\f");
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_NE(trailing[1].find("() Tj T*"), std::string::npos);
    const auto doubled = letter_pages("a\f\fb");
    ASSERT_EQ(doubled.size(), 3u);
    EXPECT_EQ(lines_shown(doubled[1]), 1u);

    // CR LF is one break and a lone CR is one too, which gives the three lines a, b and "c    d".
    // The tab comes out as four spaces.
    const auto breaks = letter_pages("a\r\nb\rc\td");
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(lines_shown(breaks[0]), 3u);
    EXPECT_NE(breaks[0].find("(c    d) Tj"), std::string::npos);
}

TEST(TextPages, SizesAreCorrectedAndShortPagesHoldOneLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative and NaN sizes fall back to the default 11, while positive sizes outside the
    // range are moved to its nearer end: 2 becomes 4 and 100 becomes 72.
    for (const double size : {0.0, -3.0, nan}) {
        EXPECT_EQ(letter_pages("x", size)[0].substr(0, 12), "BT /F1 11 Tf") << size;
    }
    EXPECT_EQ(letter_pages("x", 2)[0].substr(0, 11), "BT /F1 4 Tf");
    EXPECT_EQ(letter_pages("x", 100)[0].substr(0, 26), "BT /F1 72 Tf 90.000 TL 72 ");
    // At size 72 the leading is 90, and 648 / 90 is 7.2, so seven lines fit and the eighth goes to
    // a second page.
    EXPECT_EQ(letter_pages("a\nb\nc\nd\ne\nf\ng\nh", 100).size(), 2u);
    // A height of 100 leaves no room between two margins of 72, yet each page must take one line
    // or the layout would never advance. The baseline is 100 - 72 - 11 = 17.
    const auto short_pages = letter_pages("a\nb", kTextSize, 100);
    ASSERT_EQ(short_pages.size(), 2u);
    EXPECT_NE(short_pages[0].find("72 17.000 Td"), std::string::npos);
}

TEST(TextPages, SystemTextNamesWhatHelveticaCantDraw) {
    const auto document = text_to_pdf("t", "\xD0\x96 \xE2\x82\xAC\xE2\x80\x9C \xF0\x9F\x98\x80\x7F",
                                      kLetterWidth, kLetterHeight, kTextSize);
    ASSERT_TRUE(document.has_value());
    const std::string content = page_contents(*document)[0];
    // The explanatory line and an empty one come before the text because something was replaced.
    // The euro and the quotation mark stay, as the single bytes 80 and 93 of the font's encoding,
    // while the delete character is written as a code point like the letters Helvetica lacks.
    EXPECT_NE(content.find("(Characters Helvetica can't draw are written as [U+XXXX] code "
                           "points.) Tj T*\n() Tj T*\n([U+0416] \x80\x93 [U+1F600][U+007F]) Tj"),
              std::string::npos)
        << content;
}

TEST(TextPages, AUsersTextFileIsRefusedAtTheLineOfAnUndrawableCharacter) {
    // A private-use character of the last plane: no installed face draws it.
    const auto refused = text_file_to_pdf("t", "one\ntwo\nthree \xF4\x8F\xBF\xBD", kLetterWidth,
                                          kLetterHeight, kTextSize);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().display().find("the text (line 3)"), std::string::npos)
        << refused.error().display();
    // The delete character, which the other function writes as [U+007F], is refused here. A form
    // feed is accepted, since it breaks the page and is never drawn.
    EXPECT_FALSE(text_file_to_pdf("t", "\x7F", kLetterWidth, kLetterHeight, kTextSize));
    EXPECT_TRUE(text_file_to_pdf("t", "page\fnext \xE2\x82\xAC", kLetterWidth, kLetterHeight,
                                 kTextSize));
}

TEST(TextPages, OutsideReadersSeeTheTextTitleAndProducer) {
    // The literal is split before "everyone" because its first letter is a hex digit and would be
    // read as part of the escape.
    std::string text = "Potato salad\nfor \xE2\x80\x9C" "everyone\xE2\x80\x9D\n";
    for (int i = 0; i < 60; ++i) text += "row " + std::to_string(i) + "\n";
    const auto document = text_file_to_pdf("Shopping list", text, kLetterWidth, kLetterHeight,
                                           kTextSize);
    ASSERT_TRUE(document.has_value());
    const auto bytes = document->write_full({});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*bytes));
    const auto path = testing::unique_temp_path("text-pages.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    const std::string info = testing::command_output("pdfinfo '" + path.string() + "'");
    EXPECT_NE(info.find("Title:           Shopping list"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Quib Pro"), std::string::npos) << info;
    // Two lines and 60 rows make 62, more than the 47 of one page but fewer than two pages hold.
    // Row 59 therefore proves that the second page can be read as well.
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    const std::string words = testing::command_output("pdftotext '" + path.string() + "' -");
    EXPECT_NE(words.find("for \xE2\x80\x9C" "everyone\xE2\x80\x9D"), std::string::npos) << words;
    EXPECT_NE(words.find("row 59"), std::string::npos);
    std::filesystem::remove(path);
}

// Greek, Cyrillic and Chinese lines over two pages come out in installed faces, each one subset
// every page shares, which outside readers read back as the text.
TEST(TextPages, AUsersTextFileInOtherScriptsIsSetInAnInstalledFace) {
    std::string text = "Ωμέγα και άλφα\nЖёлтый дом\n中文文本\n";
    for (int i = 0; i < 60; ++i) text += "γραμμή " + std::to_string(i) + "\n";
    const auto document = text_file_to_pdf("Scripts", text, kLetterWidth, kLetterHeight, kTextSize);
    ASSERT_TRUE(document.has_value()) << document.error().display();
    const auto bytes = document->write_full({});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*bytes));
    const auto path = testing::unique_temp_path("text-scripts.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    const std::string words = testing::command_output("pdftotext '" + path.string() + "' -");
    for (const char* line : {"Ωμέγα και άλφα", "Жёлтый дом", "中文文本", "γραμμή 59"})
        EXPECT_NE(words.find(line), std::string::npos) << line << "\n" << words;
    EXPECT_NE(testing::command_output("pdfinfo '" + path.string() + "'").find("Pages:           2"),
              std::string::npos);
    // The Chinese letters come from a face of their own: two embedded subsets (tagged names,
    // "emb yes sub yes"), each listed once for both pages.
    const std::string fonts = testing::command_output("pdffonts '" + path.string() + "'");
    std::size_t subsets = 0;
    // A subset's font name carries a tag and a plus sign, so each plus marks one row of the
    // listing. The three yes columns are embedded, subset and Unicode map; the last is what lets
    // readers turn glyphs back into text.
    for (std::size_t at = 0; (at = fonts.find("+", at)) != std::string::npos; ++at) {
        const std::size_t end = fonts.find('\n', at);
        EXPECT_NE(fonts.substr(at, end - at).find(" yes yes yes "), std::string::npos) << fonts;
        ++subsets;
    }
    EXPECT_EQ(subsets, 2u) << fonts;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::create
