/*
 * Covers headers and footers in two halves: turning tokens in the text into page numbers, dates
 * and Bates numbers, and drawing the result on pages. The token tests work on plain strings. The
 * mark tests run add_header_footer on a small document built in memory, then look at its error
 * message or at the content stream it wrote. A Bates number takes two steps: bates_start finds the
 * first number in the six texts, and expand_header_tokens prints whatever number it is handed.
 */
#include <gtest/gtest.h>

#include "edit/header_footer.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

// Month and day have one digit, so padded and unpadded forms differ: 3/5/24 against 05/03/2024.
const MarkDate kMarch5{2024, 3, 5};

// The start field inside a Bates token plays no part in expansion: #6#100#ABC-#-X with 101 passed
// in prints ABC-000101-X. The digit count defaults to 6, a request for 20 is held to 15, and 0
// means no padding. Unknown tokens and other letter case stay as typed.
TEST(HeaderTokens, ExpandPerPage) {
    struct Case {
        std::string text;
        std::uint32_t page;
        std::uint64_t bates;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Page <<1>> of <<n>>", 3, 1, "Page 3 of 10"},
        {"<<Page 1 of n>>|<<1/n>>|<<1 of n>>", 4, 1, "Page 4 of 10|4/10|4 of 10"},
        {"<<Bates Number#6#100#ABC-#-X>>", 1, 101, "ABC-000101-X"},
        {"<<Bates Number>>", 1, 2, "000002"},
        {"<<Bates Number#20>>", 1, 7, "000000000000007"},
        {"<<Bates Number#0#5#P>>", 1, 7, "P7"},
        {"<<mmmm d, yyyy>> <<yyyy-mm-dd>> <<m/d/yy>> <<dd/mm/yyyy>>", 1, 1,
         "March 5, 2024 2024-03-05 3/5/24 05/03/2024"},
        {"<<foo>> <<>> a << b", 1, 1, "<<foo>> <<>> a << b"},
        {"<<bates number>>", 1, 1, "<<bates number>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand_header_tokens(c.text, c.page, 10, c.bates, kMarch5), c.expected) << c.text;
    }
    // Year -1 still gives two digits, 99, and month 0 prints as January instead of indexing before
    // the first name.
    EXPECT_EQ(expand_header_tokens("<<m/d/yy>>", 1, 1, 1, MarkDate{-1, 12, 31}), "12/31/99");
    EXPECT_EQ(expand_header_tokens("<<mmmm d, yyyy>>", 1, 1, 1, MarkDate{2024, 0, 1}),
              "January 1, 2024");
}

TEST(HeaderTokens, BatesStartComesFromTheFirstTextWithAToken) {
    // Taking the array by value lets a short braced list stand for six texts, the rest being
    // empty.
    const auto start = [](std::array<std::string, 6> texts) { return bates_start(texts); };
    EXPECT_EQ(start({"", "<<Bates Number#6#100>>", "<<Bates Number#6#7>>"}), 100u);
    // A plus sign is accepted. A negative, empty, absent or overflowing start field falls back to
    // 1.
    EXPECT_EQ(start({"<<Bates Number#6#+42#X>>"}), 42u);
    EXPECT_EQ(start({"<<Bates Number#6#-3>>"}), 1u);
    EXPECT_EQ(start({"<<Bates Number#6#>>"}), 1u);
    EXPECT_EQ(start({"<<Bates Number#6>>"}), 1u);
    EXPECT_EQ(start({"<<Bates Number#6#99999999999999999999>>"}), 1u);
    // An opening without its close is passed over for a whole token in a later text.
    EXPECT_EQ(start({"<<Bates Number#6#12", "", "", "<<Bates Number#6#250##>>"}), 250u);
    // No token at all is told apart from an unreadable start field.
    EXPECT_EQ(start({"<<Bates Number#6#12"}), std::nullopt);
    EXPECT_EQ(start({}), std::nullopt);
}

struct Refusal {
    const char* what;
    HeaderFooter settings;
    // Zero-based, while messages count from 1: index 3 is reported as page 4.
    std::vector<std::uint64_t> pages;
    std::string message;
};

HeaderFooter with_text(std::string text) {
    HeaderFooter s;
    s.texts[0] = std::move(text);
    return s;
}

TEST(HeaderFooterMarks, RefusesBeforeChangingAnything) {
    HeaderFooter big_size = with_text("x");
    big_size.font_size = 200.5;
    HeaderFooter negative_margin = with_text("x");
    negative_margin.margin_left = -1;
    HeaderFooter last_number = with_text("x");
    // The first page would take 4294967295, the largest 32-bit value, and the second has no number
    // left.
    last_number.start_number = 4294967295u;
    const std::vector<Refusal> cases = {
        {"missing page", with_text("x"), {0, 3}, "page 4 does not exist"},
        {"blank", with_text(" \t\n"), {0}, "type the header or footer text first"},
        {"greek",
         with_text("\xCE\xB1"),
         {0},
         "the standard fonts can't draw \"\xCE\xB1\" (U+03B1); only Western European characters "
         "can be added as text for now"},
        {"carriage return inside a line",
         with_text("one\rtwo"),
         {0},
         "the standard fonts can't draw \"\r\" (U+000D); only Western European characters "
         "can be added as text for now"},
        {"size", big_size, {0}, "invalid font size or margins"},
        {"margin", negative_margin, {0}, "invalid font size or margins"},
        {"start number",
         last_number,
         {0, 1},
         "the header start number 4294967295 leaves no room for 2 pages (page numbers stop at "
         "4294967295)"},
        {"bates",
         with_text("<<Bates Number#6#18446744073709551615>>"),
         {0, 1},
         "the Bates start number 18446744073709551615 leaves no room for 2 pages (Bates numbers "
         "stop at 18446744073709551615)"},
    };
    for (const Refusal& c : cases) {
        testing::Builder b;
        b.add_page();
        b.add_page();
        auto added = add_header_footer(b.doc, c.pages, c.settings, false, kMarch5);
        ASSERT_FALSE(added) << c.what;
        EXPECT_EQ(added.error().to_string(), c.message) << c.what;
        EXPECT_EQ(testing::layout_of(b.doc, cos::ObjectId{3, 0}), std::vector<std::string>{})
            << c.what;
    }
}

// With size 10 and bottom margin 20 the last line sits at y = 20 and the one above it 12 higher,
// at 32. The \r\n counts as one break and the final \n adds no empty line.
TEST(HeaderFooterMarks, FooterLinesStackUpFromTheBottomMargin) {
    testing::Builder b;
    const cos::ObjectId page = b.add_page();
    HeaderFooter s;
    s.texts[3] = "one\r\ntwo\n";
    s.texts[0] = "a\tb";
    s.font_size = 10;
    s.margin_bottom = 20;
    s.margin_left = 5;
    s.margin_top = 10;
    s.underline = true;
    ASSERT_TRUE(add_header_footer(b.doc, {0}, s, false, kMarch5));
    const std::string content = testing::decoded(b.doc, testing::contents_of(b.doc, page).back());
    EXPECT_NE(content.find("1 0 0 1 5 32 Tm (one) Tj\n"), std::string::npos) << content;
    EXPECT_NE(content.find("1 0 0 1 5 20 Tm (two) Tj\n"), std::string::npos) << content;
    // Header: the first baseline 0.8 size below the top margin; the tab is drawn as a space.
    EXPECT_NE(content.find("1 0 0 1 5 82 Tm (a b) Tj\n"), std::string::npos) << content;
    EXPECT_TRUE(
        content.starts_with("q\n/Artifact <</Type /Pagination /Subtype /Header "
                            "/FXMark /HeaderFooter>> BDC\n1 0 0 1 0 0 cm\n"));
    // The underline is painted after ET because paths are not allowed inside a text object; it
    // starts 1.5 below the baseline at 82.
    EXPECT_NE(content.find("ET\n0 0 0 rg\n5 80.5 "), std::string::npos) << content;
    EXPECT_NE(content.find("\n5 30.5 "), std::string::npos) << "underline of one: " << content;
    EXPECT_TRUE(content.ends_with("EMC\nQ\n"));
}

}  // namespace
}  // namespace folionix::edit
