/*
 * Puts marks, such as watermarks, backgrounds and text layers, on pages built in memory and reads
 * the result back. A mark is a content stream that goes under or over the page's own streams; a
 * pair of wrap streams closes the page's content off first when that content would change how a
 * mark on top is drawn. append_page_mark_stream places one given stream on a page named by its
 * object id, while add_page_mark_content takes a page index and also brings in the fonts the mark
 * names. The layouts compared below list a page's streams in drawing order, each by its mark name
 * or as "page". Each test builds its own document, so none depends on another.
 */
#include <gtest/gtest.h>

#include "corpus_tools.hpp"
#include "edit/content_balance.hpp"
#include "edit/mark_resources.hpp"
#include "edit/number_text.hpp"
#include "edit/page_mark.hpp"
#include "edit/page_mark_kind.hpp"
#include "edit/watermark.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;
using testing::layout_of;

// Values are rounded to three decimals and then lose their trailing zeros. The cases sit on both
// sides of the rounding edge: 0.0004999 becomes 0 while -0.0006 becomes -0.001. A small negative
// such as -0.0004 rounds to negative zero, which must lose its sign, and a value that is not a
// number is written as 0 because PDF has no way to write it.
TEST(NumberText, DecorationNumbersAreShortAndNeverNegativeZero) {
    const std::vector<std::pair<double, std::string>> cases = {
        {12, "12"},    {0.5, "0.5"},        {1.23456, "1.235"},  {-0.0004, "0"},
        {2.0004, "2"}, {-3.25, "-3.25"},    {0.0004999, "0"},    {-0.0, "0"},
        {100, "100"},  {-0.0006, "-0.001"}, {std::nan(""), "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format_number(value), text) << value;
    EXPECT_EQ(pdf_number(0.1), "0.1");
    EXPECT_EQ(pdf_number(-0.0), "0");
    // Colour components are held to the range 0 to 1: 1.7 comes down to 1, -1 comes up to 0 and
    // 0.25 passes through.
    EXPECT_EQ(fill_colour_op(1.7, -1, 0.25), "1 0 0.25 rg");
    // Parentheses and backslashes must not end or break the string; tabs become spaces.
    EXPECT_EQ(text_line_ops(1, 2, "a(b)\\\tc"), "1 0 0 1 1 2 Tm (a\\(b\\)\\\\ c) Tj\n");
}

// One page given as its content streams, and what a mark put on top of it must leave. An empty
// closing means that no wrap is expected, so the checks of the wrap's bytes are passed over.
struct OnTopCase {
    const char* what;
    std::vector<std::string> streams;
    std::vector<std::string> layout;  // after one mark on top
    std::string closing;              // the closing wrap's bytes, when there is one
};

// The wrap is a q before the page's content and a Q after it, so that a mark on top starts from
// the state the page began with. The closing first undoes what the page left open: an unclosed q
// costs one more Q, open marked content an EMC. A font set in a text object outlives its ET, so
// text outside q needs the wrap too. The line break that opens the closing ends a comment the page
// may have stopped in, which would otherwise swallow the Q.
TEST(PageMarkWriter, IsolatesThePageContentOnlyWhenItLeavesStateBehind) {
    const std::vector<OnTopCase> cases = {
        {"balanced groups", {"q 1 0 0 RG Q", "q BT ET Q"}, {"page", "page", "Flattened"}, ""},
        {"text outside q",
         {"BT /F1 9 Tf (x) Tj ET"},
         {"Wrap", "page", "Wrap", "Flattened"},
         "\nQ %Folionix\n"},
        {"q never closed",
         {"q 1 0 0 1 5 5 cm"},
         {"Wrap", "page", "Wrap", "Flattened"},
         "\nQ\nQ %Folionix\n"},
        {"ends inside marked content",
         {"/Span BMC 0 0 m"},
         {"Wrap", "page", "Wrap", "Flattened"},
         "\nEMC\nQ %Folionix\n"},
        {"balanced but ends in a comment",
         {"q Q % no line break"},
         {"Wrap", "page", "Wrap", "Flattened"},
         "\nQ %Folionix\n"},
        {"malformed: Q without q",
         {"Q 0 0 m"},
         {"Wrap", "page", "Wrap", "Flattened"},
         "\nQ %Folionix\n"},
    };
    for (const OnTopCase& c : cases) {
        Builder b;
        const cos::ObjectId page = b.add_page_with_streams(c.streams);
        // The last argument chooses the side: false draws the stream over the page's content, true
        // under it.
        ASSERT_TRUE(append_page_mark_stream(b.doc, page, "Flattened", "q Q\n", false)) << c.what;
        EXPECT_EQ(layout_of(b.doc, page), c.layout) << c.what;
        const cos::Array contents = testing::contents_of(b.doc, page);
        if (!c.closing.empty()) {
            EXPECT_EQ(testing::decoded(b.doc, contents[0]), "q %Folionix\n") << c.what;
            // With the mark last, the closing wrap is the element before it: one page stream gives
            // opening, page, closing, mark, and index 4 - 2 = 2.
            EXPECT_EQ(testing::decoded(b.doc, contents[contents.size() - 2]), c.closing) << c.what;
        }
        EXPECT_EQ(testing::decoded(b.doc, contents.back()), "q Q\n") << c.what;
    }
}

// The page sets a stroke colour outside q, so the first mark on top brings in the wrap. The
// background was there already and stays outside it, since the opening goes directly before the
// page's own content. The next mark finds the pair in place and goes after it without adding
// another.
TEST(PageMarkWriter, WrapOpensAfterBackgroundsAndIsMadeOnce) {
    Builder b;
    const cos::ObjectId page = b.add_page_with_streams({"1 0 0 RG 0 0 m 5 5 l S"});
    ASSERT_TRUE(append_page_mark_stream(b.doc, page, "Background", "q Q\n", true));
    ASSERT_TRUE(append_page_mark_stream(b.doc, page, "Watermark", "q Q\n", false));
    ASSERT_TRUE(append_page_mark_stream(b.doc, page, "HeaderFooter", "q Q\n", false));
    const std::vector<std::string> expected = {"Background", "Wrap",      "page",
                                               "Wrap",       "Watermark", "HeaderFooter"};
    EXPECT_EQ(layout_of(b.doc, page), expected);
}

// A page may have no Contents at all, or one stream instead of an array; in both cases an array
// must be made before a mark can be added. Neither page gets a wrap, as one has no content and the
// other a balanced q Q.
TEST(PageMarkWriter, PagesWithoutContentArrayGainOne) {
    Builder b;
    const cos::ObjectId bare = b.add_page();
    const cos::ObjectId direct = b.add_page({{"Contents", testing::plain_stream("q Q")}});
    for (const cos::ObjectId page : {bare, direct}) {
        ASSERT_TRUE(append_page_mark_stream(b.doc, page, "Added", "q Q\n", false));
        const cos::Dictionary dict = testing::dict_of(b.doc, page);
        const cos::Object* contents = dict.get("Contents");
        ASSERT_TRUE(contents && contents->as_array());
        // Every element is a reference: the direct stream became an object of its own.
        for (const cos::Object& element : *contents->as_array())
            EXPECT_TRUE(element.as_reference().has_value());
    }
    EXPECT_EQ(layout_of(b.doc, bare), std::vector<std::string>{"Added"});
    EXPECT_EQ(layout_of(b.doc, direct), (std::vector<std::string>{"page", "Added"}));
}

// Two pages name the same stream object. Marking the first must give that page an array of its own
// and leave the stream alone, or the mark would show on the second page as well. The text object
// stands outside q, which is enough for a wrap although BT ET sets nothing.
TEST(PageMarkWriter, SharedContentStaysWithTheOtherPage) {
    Builder b;
    const cos::ObjectId shared = b.add(testing::plain_stream("BT ET"));
    const cos::ObjectId first = b.add_page({{"Contents", shared}});
    const cos::ObjectId second = b.add_page({{"Contents", shared}});
    ASSERT_TRUE(add_page_mark_content(b.doc, 0, "OCR", "BT /FXCour 1 Tf ET\n"));
    EXPECT_EQ(layout_of(b.doc, first), (std::vector<std::string>{"Wrap", "page", "Wrap", "OCR"}));
    EXPECT_EQ(layout_of(b.doc, second), std::vector<std::string>{"page"});
    const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, first).get("Resources"));
    const cos::Object* fonts = resources->get("Font");
    ASSERT_TRUE(fonts && fonts->as_dict());
    // The content names only FXCour, yet FXHelv is expected beside it; FXTimes, which nothing here
    // names, must not be added.
    EXPECT_TRUE(fonts->as_dict()->get("FXHelv"));
    EXPECT_TRUE(fonts->as_dict()->get("FXCour"));
    EXPECT_FALSE(fonts->as_dict()->get("FXTimes"));
    // The index counts from 0 and the message from 1: index 2 in a document of two pages is
    // reported as page 3.
    EXPECT_EQ(add_page_mark_content(b.doc, 2, "OCR", "").error().to_string(),
              "page 3 does not exist");
}

// A state's name carries its opacity in whole percent, so a name already on the page can be reused
// only if its values match. Here FXGS13 holds 0.125, which is not 0.13, and the new state takes
// the suffix -1.
TEST(MarkResources, OpacityStatesHoldTheOpacityTheirNameSays) {
    Builder b;
    b.add_page({{"Resources",
                 cos::Dictionary{
                     {"ExtGState", cos::Dictionary{{"FXGS13", cos::Dictionary{{"CA", 0.125},
                                                                              {"ca", 0.125}}}}}}}});
    const pages::Page page = pages::catalog_pages(b.doc)[0];
    // An older state of that name fades differently: it keeps its name and value.
    auto first = ensure_mark_resources(b.doc, page, 0.13, std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->opacity_state, "FXGS13-1");
    // 0.126 also rounds to 13 percent, so the state just added serves again and no second suffix
    // appears. The page is read anew because the first call changed its resources.
    auto again = ensure_mark_resources(b.doc, pages::catalog_pages(b.doc)[0], 0.126, std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->opacity_state, "FXGS13-1");
    const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, page.id).get("Resources"));
    const cos::Dictionary& states = *resources->get("ExtGState")->as_dict();
    EXPECT_EQ(states.get("FXGS13")->as_dict()->get("CA")->as_number(), 0.125);
    EXPECT_EQ(states.get("FXGS13-1")->as_dict()->get("CA")->as_number(), 0.13);
    // 12.5 percent rounds up.
    EXPECT_EQ(opacity_percent(0.125), 13);
    EXPECT_EQ(opacity_percent(std::nan("")), 0);
}

// A page that already draws text with another font under a name the marks' fonts go by: that
// text keeps its font, and the marks name theirs by a free name.
TEST(MarkResources, FontNamesHoldingAnotherFontAreLeftToIt) {
    Builder b;
    const cos::ObjectId courier =
        b.add(cos::Dictionary{{"Type", cos::Object::name("Font")},
                              {"Subtype", cos::Object::name("Type1")},
                              {"BaseFont", cos::Object::name("Courier")}});
    const cos::ObjectId page = b.add_page(
        {{"MediaBox", cos::Array{0, 0, 300, 200}},
         {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"FXHelv", courier}}}}},
         {"Contents", b.add(testing::plain_stream("BT /FXHelv 12 Tf 20 150 Td (old) Tj ET"))}});
    // The content says FXHelv and means the marks' Helvetica, but on this page that name is
    // Courier. The name inside the content must therefore be rewritten along with the resource, or
    // the layer would be drawn in the page's font.
    ASSERT_TRUE(add_page_mark_content(b.doc, 0, "OCR",
                                      "BT /FXHelv 12 Tf 20 100 Td (layer) Tj /FXCour 9 Tf ET\n"));
    WatermarkSettings mark;
    mark.text = "Draft";
    // The watermark needs the same Helvetica and must find it under FXHelv-1, the name the layer's
    // font was given.
    ASSERT_TRUE(add_watermark(b.doc, {0}, mark, false));

    const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, page).get("Resources"));
    const cos::Dictionary& fonts = *resources->get("Font")->as_dict();
    EXPECT_EQ(*fonts.get("FXHelv"), cos::Object(courier));
    ASSERT_TRUE(fonts.get("FXHelv-1"));
    EXPECT_EQ(fonts.get("FXHelv-1")->as_dict()->get_name("BaseFont"), "Helvetica");
    EXPECT_FALSE(fonts.get("FXCour-1")) << "a free name is used as it is";
    const cos::Array contents = testing::contents_of(b.doc, page);
    std::string layer;
    for (const cos::Object& element : contents) {
        const std::string text = testing::decoded(b.doc, element);
        if (text.find("(layer)") != std::string::npos)
            layer = text;
    }
    EXPECT_NE(layer.find("/FXHelv-1 12 Tf"), std::string::npos) << layer;
    EXPECT_NE(layer.find("/FXCour 9 Tf"), std::string::npos) << layer;
    const std::string watermark = testing::decoded(b.doc, contents.back());
    EXPECT_NE(watermark.find("/FXHelv-1 "), std::string::npos) << watermark;
    // The space after the name matters: without it the search would also match the start of
    // /FXHelv-1.
    EXPECT_EQ(watermark.find("/FXHelv "), std::string::npos) << watermark;

    // The checks above need no outside programs and have run by now; only the reading back by
    // other tools is skipped.
    if (!testing::have_tools() || std::system("pdffonts -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the reference tools are missing";
    const testing::TempFile file(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(file));
    const std::string listed = folionix::testing::command_output("pdffonts " + file.path());
    EXPECT_NE(listed.find("Courier "), std::string::npos) << listed;
    EXPECT_NE(listed.find("Helvetica "), std::string::npos) << listed;
    const std::string text = testing::document_text(file);
    for (const char* word : {"old", "layer", "Draft"})
        EXPECT_NE(text.find(word), std::string::npos) << text;
}

// The whole stream must have the closing's form: any EMC lines, then Q lines, the last one tagged
// and ended by a line break. The leading break may be absent, but EMC and Q may not run together,
// and nothing may follow the final break.
TEST(ContentBalance, RecognisesClosingWraps) {
    const auto bytes = [](std::string_view s) { return cos::Bytes(s.begin(), s.end()); };
    EXPECT_TRUE(is_wrap_close(bytes("\nQ %Folionix\n")));
    EXPECT_TRUE(is_wrap_close(bytes("Q %Folionix\n")));
    EXPECT_TRUE(is_wrap_close(bytes("\nEMC\nEMC\nQ\nQ %Folionix\n")));
    EXPECT_FALSE(is_wrap_close(bytes("\nEMCQ %Folionix\n")));
    EXPECT_FALSE(is_wrap_close(bytes("\nQ %Folionix")));
    EXPECT_FALSE(is_wrap_close(bytes("\nQ %Folionix\n ")));
}

TEST(PageMarkKind, ReadsTheMarkNameThroughAReference) {
    cos::Document doc = cos::Document::new_document();
    // Stores the stream as an object of its own and returns a reference, so the reader has to
    // resolve it to reach the mark name.
    const auto stream_marked = [&](cos::Object mark) {
        return cos::Object(doc.add_object(
            cos::Stream::make(cos::Dictionary{{"FXMark", std::move(mark)}}, cos::Bytes{})));
    };
    const cos::Object watermark = stream_marked(cos::Object::name("Watermark"));
    const cos::Object as_string = stream_marked(cos::Object::string("Wrap"));
    const cos::Object wrapped = stream_marked(cos::Object::name("Wrapped"));
    const cos::Object wrap = cos::Object(cos::Dictionary{{"FXMark", cos::Object::name("Wrap")}});
    // A name another writer made of bytes that are not UTF-8 is still a mark: it reads with
    // the bad bytes replaced, and is none of ours.
    const cos::Object garbled = stream_marked(cos::Object::name("Water\xFFmark\xC3"));
    EXPECT_EQ(read_mark_kind(doc, watermark), "Watermark");
    EXPECT_EQ(read_mark_kind(doc, garbled), "Water\uFFFDmark\uFFFD");
    EXPECT_EQ(read_mark_kind(doc, as_string), std::nullopt);
    EXPECT_EQ(read_mark_kind(doc, cos::Object(std::int64_t{3})), std::nullopt);
    // The name must match whole: "Wrapped" only begins like a wrap's. A string with the right
    // letters is no mark either, since the entry has to be a name.
    EXPECT_FALSE(is_wrap_mark(doc, wrapped));
    EXPECT_FALSE(is_wrap_mark(doc, as_string));
    EXPECT_TRUE(is_wrap_mark(doc, wrap));
}

}  // namespace
}  // namespace folionix::edit
