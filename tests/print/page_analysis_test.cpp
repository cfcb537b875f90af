/*
 * Builds small documents in memory and checks two questions asked about a page before printing:
 * whether its text runs up the page as shown, and which standard paper its size matches. The text
 * tests pass content operators through one_page, which wraps them in a complete page tree, so the
 * page's rotation, its resources and nested forms all take part in the answer. Forms must be added
 * to a document first, and that same document is then moved into one_page. The paper test needs no
 * document, just a width and a height in points.
 */
#include "print/page_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cos/stream_data.hpp"

namespace folionix::print {
namespace {

cos::Bytes bytes_of(std::string_view text) {
    return cos::Bytes(text.begin(), text.end());
}

cos::Object rect(double w, double h) {
    return cos::Object(cos::Array{0, 0, w, h});
}

// A one-page document drawing `content`, with the given forms named in its resources.
cos::Document one_page(std::string_view content, int rotate = 0,
                       cos::Dictionary xobjects = cos::Dictionary{},
                       cos::Document doc = cos::Document::new_document()) {
    // The document comes in by value with the forms a test has already added, so the references in
    // `xobjects` still resolve once the page joins them.
    const cos::ObjectId contents = doc.add_object(cos::Stream::make({}, bytes_of(content)));
    cos::Dictionary page{{"Type", cos::Object::name("Page")},
                         {"Parent", cos::Object(cos::ObjectId{1, 0})},
                         {"MediaBox", rect(612, 792)},
                         {"Rotate", cos::Object(std::int64_t{rotate})},
                         {"Contents", cos::Object(contents)}};
    if (!xobjects.empty())
        page.set("Resources", cos::Object(cos::Dictionary{{"XObject", cos::Object(xobjects)}}));
    const cos::ObjectId page_id = doc.add_object(std::move(page));
    // Object 1 0 becomes the root of the page tree, with the new page as its single kid. The
    // page's Parent entry names the same object, so the two have to change together.
    doc.replace_object(1, 0,
                       cos::Dictionary({{"Type", cos::Object::name("Pages")},
                                        {"Kids", cos::Array{cos::Object(page_id)}},
                                        {"Count", std::int64_t{1}}}));
    return doc;
}

// The first two numbers of a text matrix say where the baseline points: 0 1 is up the page, 0 -1
// is down and 1 0 is to the right.
constexpr std::string_view kUp = "BT 0 1 -1 0 100 100 Tm (up) Tj ET\n";
constexpr std::string_view kDown = "BT 0 -1 1 0 100 700 Tm (down) Tj ET\n";
constexpr std::string_view kAcross = "BT 1 0 0 1 100 100 Tm (across) Tj ET\n";

TEST(SidewaysText, CountsTheDirectionTextRunsOnTheShownPage) {
    // Two upward runs against two level ones still count as sideways, so a tie with level text is
    // enough. One upward run against one downward run is not.
    const std::string two_up_two_across =
        std::string(kUp) + std::string(kUp) + std::string(kAcross) + std::string(kAcross);
    const struct {
        std::string content;
        int rotate;
        bool sideways;
    } cases[] = {
        {std::string(kUp), 0, true},
        {std::string(kDown), 0, false},
        {std::string(kAcross), 90, false},  // shown turned clockwise: runs downwards
        {std::string(kAcross), 270, true},
        {two_up_two_across, 0, true},
        {std::string(kUp) + std::string(kDown), 0, false},
        {"BT 1 1 -1 1 0 0 Tm (diagonal) Tj ET", 0, false},
        // The matrix turns the text; Td moves it without turning; ' and " draw too.
        {"q 0 1 -1 0 300 0 cm BT 10 10 Td (a) ' 1 2 (b) \" ET Q", 0, true},
        // An unmatched Q goes back to the page's own matrix instead of failing.
        {"Q Q 0 1 -1 0 300 0 cm Q BT (a) Tj ET", 0, false},
        {"BT 0 1 -1 0 0 0 Tm ET BT (BT resets the direction) Tj ET", 0, false},
        {"not content ( at all", 0, false},
    };
    for (const auto& c : cases) {
        const cos::Document doc = one_page(c.content, c.rotate);
        EXPECT_EQ(page_has_sideways_text(doc, 0), c.sideways)
            << c.content << " /Rotate " << c.rotate;
    }
    EXPECT_FALSE(page_has_sideways_text(one_page(kUp), 1)) << "no such page";
}

// Form Fm1 draws Fm2, ..., the last one draws upward text; the page draws Fm1.
cos::Dictionary nested_forms(cos::Document& doc, int levels, std::string_view innermost) {
    // The forms have no Resources of their own. Their names are gathered here for the page to
    // carry, and the lookup of /Fm2 inside Fm1 relies on that.
    cos::Dictionary names;
    // With three levels, Fm3 holds the innermost content, Fm2 holds "/Fm3 Do" and Fm1 holds "/Fm2
    // Do".
    for (int level = levels; level >= 1; --level) {
        const std::string content =
            level == levels ? std::string(innermost) : "/Fm" + std::to_string(level + 1) + " Do";
        cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                             {"Subtype", cos::Object::name("Form")},
                             {"BBox", rect(612, 792)}};
        const cos::ObjectId id =
            doc.add_object(cos::Stream::make(std::move(dict), bytes_of(content)));
        names.set("Fm" + std::to_string(level), cos::Object(id));
    }
    return names;
}

TEST(SidewaysText, LooksIntoFormsToALimitedDepth) {
    // Upward text four forms deep is still counted; at five it is not, and the page then has no
    // other text to decide the answer.
    for (const auto& [levels, counted] : {std::pair{1, true}, {4, true}, {5, false}}) {
        cos::Document doc = cos::Document::new_document();
        cos::Dictionary forms = nested_forms(doc, levels, kUp);
        // The forms share the page's resources, where every name is found.
        const cos::Document page = one_page("/Fm1 Do", 0, forms, std::move(doc));
        EXPECT_EQ(page_has_sideways_text(page, 0), counted) << levels << " levels";
    }
}

TEST(SidewaysText, AFormsMatrixTurnsItsTextAndRepeatedDrawingsStayBounded) {
    cos::Document doc = cos::Document::new_document();
    // The matrix sends the level direction 1 0 to 0 1, so text written across inside this form
    // runs up the page.
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Form")},
                         {"Matrix", cos::Object(cos::Array{0, 1, -1, 0, 0, 0})}};
    const cos::ObjectId turned = doc.add_object(cos::Stream::make(dict, bytes_of(kAcross)));
    // A form drawing itself a hundred times: the depth and the scan budget end it.
    cos::Dictionary loop_dict{{"Type", cos::Object::name("XObject")},
                              {"Subtype", cos::Object::name("Form")}};
    // With no limit on forms, four nested levels would mean 100 x 100 x 100 x 100, or 100,000,000
    // drawings.
    std::string loop_content;
    for (int i = 0; i < 100; ++i)
        loop_content += "/Loop Do ";
    const cos::ObjectId loop = doc.add_object(cos::Stream::make(loop_dict, bytes_of(loop_content)));
    // Missing points to an object that was never added. It is drawn first, so the test also shows
    // that a dangling form does not stop the scan before Turned.
    const cos::Dictionary names{{"Turned", cos::Object(turned)},
                                {"Loop", cos::Object(loop)},
                                {"Missing", cos::Object(cos::ObjectId{999, 0})}};
    const cos::Document page =
        one_page("/Missing Do /Turned Do /Loop Do", 0, names, std::move(doc));
    EXPECT_TRUE(page_has_sideways_text(page, 0));

    // Counting directly, without the page, exposes the budget. It lives in the tally, so the
    // nested drawings share it, and zero means it was used up.
    TextDirectionCount tally;
    count_text_direction(page, bytes_of("/Loop Do"),
                         cos::Dictionary{{"XObject", cos::Object(names)}}, geom::Matrix::identity(),
                         0, tally);
    EXPECT_EQ(tally.forms_left, 0u) << "a hundred to the fourth drawings were cut short";
}

TEST(PaperForSize, FindsTheStandardPaperWithinHalfAPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sides may come in either order: 842 x 595 finds the same row as 595 x 842. A difference
    // of exactly half a point still matches, as 612.5 does for 612, while 612.6 does not. NaN
    // matches nothing. The rows are fixed numbers, so renumbering the paper table changes these
    // expectations.
    const struct {
        double w, h;
        std::optional<std::size_t> row;
    } cases[] = {
        {595, 842, 4},
        {842, 595, 4},
        {600, 842, std::nullopt},
        {612.5, 792.5, 0},
        {612.6, 792, std::nullopt},
        {nan, 792, std::nullopt},
        {288, 432, 19},
        {3370.39, 2383.94, 18},
        {419.53, 595.28, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paper_for_size(c.w, c.h), c.row) << c.w << " x " << c.h;
}

}  // namespace
}  // namespace folionix::print
