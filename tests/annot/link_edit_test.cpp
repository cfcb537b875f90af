// Adding, changing and removing links in small documents held in memory.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "annot/annot_store.hpp"
#include "annot/links/link_edits.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

// Three pages (objects 3, 4, 5); page 1 holds a note (10), a link (11) and an inline link.
cos::Document three_pages() {
    return document_of({
        {1, "<</Type/Catalog/Pages 2 0 R>>"},
        {2, "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>"},
        {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>"},
        {4,
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots[10 0 R 11 0 R "
         "<</Subtype/Link/Rect[0 0 10 10]>>]>>"},
        {5, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>"},
        {10, "<</Type/Annot/Subtype/Text/Rect[0 0 20 20]>>"},
        {11,
         "<</Type/Annot/Subtype/Link/Rect[10 10 50 30]/Border[0 0 1]/NM(keep)"
         "/A<</S/URI/URI(http://old.example)>>>>"},
    });
}

// `page` is the page's object number, while the edit functions take a zero-based index: index 0
// goes with object 3, 1 with 4 and 2 with 5. An entry that is no dictionary comes back empty, so
// later checks fail on content.
cos::Dictionary link_at(const cos::Document& doc, std::uint32_t page, std::size_t position) {
    const cos::Array annots = page_annots(doc, page);
    return doc.resolve_dict(annots.at(position)).value_or(cos::Dictionary());
}

std::string error_text(const AnnotError& error) {
    return error.to_string();
}

TEST(LinkEdits, CreateWritesExactlyTheLinkEntries) {
    cos::Document doc = three_pages();
    // Out-of-range values are cut to fit when written: width 20 becomes 12, and the colour 1.5,
    // -0.2, 0.5 becomes 1, 0, 0.5. With both dashed and underline set, dashed wins and gives /S/D.
    LinkStyle style;
    style.width = 20;
    style.colour = {1.5, -0.2, 0.5};
    style.dashed = true;
    style.underline = true;
    style.highlight = LinkHighlight::Push;
    // The corners come in the wrong order and are sorted into [50 650 100 700]. The address loses
    // its outer spaces, the inner one becomes %20, and é is escaped as its UTF-8 bytes %C3%A9.
    const auto position = create_link(doc, 0, {100, 700, 50, 650}, UriTarget{" a b\u00e9 "}, style);
    ASSERT_TRUE(position) << error_text(position.error());
    // The page had no /Annots, so the new link is its first entry.
    EXPECT_EQ(*position, 0u);
    const cos::Dictionary link = link_at(doc, 3, 0);
    // The whole dictionary is compared, so an added or lost entry fails here even if the others
    // are right. /F 4 is the Print flag.
    EXPECT_EQ(cos::Object(link),
              object_of("<</Type/Annot/Subtype/Link/Rect[50.0 650.0 100.0 700.0]/P 3 0 R/F 4"
                        "/BS<</W 12.0/S/D/D[3]>>/C[1.0 0.0 0.5]/H/P"
                        "/A<</S/URI/URI(a%20b%C3%A9)>>>>"));

    // An invisible link is stored as border width 0, whatever width the style asks for.
    LinkStyle hidden;
    hidden.visible = false;
    hidden.width = 0.1;
    // An area of 2 by 2 is accepted; the next test shows 1.5 refused. PageTarget{1} is zero-based
    // and so points to object 4.
    ASSERT_TRUE(create_link(doc, 2, {0, 0, 2, 2}, PageTarget{1}, hidden));
    const cos::Dictionary to_page = link_at(doc, 5, 0);
    EXPECT_EQ(*to_page.get("Dest"), object_of("[4 0 R/Fit]"));
    EXPECT_EQ(*to_page.get("BS"), object_of("<</W 0.0/S/S>>"));
}

TEST(LinkEdits, RefusalsLeaveTheDocumentAsItWas) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        std::size_t page;
        LinkRect rect;
        LinkTarget target;
        const char* message;
    };
    // Messages count pages from 1, so index 3 is reported as page 4, both for the page that holds
    // the link and for the target. Both ends of -1e308 to 1e308 are finite, but the width
    // overflows to infinity, so that row is refused for its size and not for its coordinates. An
    // OtherTarget can be listed but not written.
    const std::vector<Case> cases = {
        {3, {0, 0, 10, 10}, UriTarget{"http://x.example"}, "page 4 does not exist"},
        {0,
         {0, 0, 1.5, 10},
         UriTarget{"http://x.example"},
         "the link area is too small or too large"},
        {0,
         {-1e308, 0, 1e308, 10},
         UriTarget{"http://x.example"},
         "the link area is too small or too large"},
        {0,
         {0, kInf, 10, 10},
         UriTarget{"http://x.example"},
         "the link area must have finite coordinates"},
        {0, {0, 0, 10, 10}, OtherTarget{"named"}, "choose a page or a web address"},
        {0, {0, 0, 10, 10}, UriTarget{"   "}, "type the web address first"},
        {0, {0, 0, 10, 10}, PageTarget{3}, "page 4 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh document per case keeps one refusal from hiding what another left behind.
        cos::Document doc = three_pages();
        const auto created = create_link(doc, c.page, c.rect, c.target, LinkStyle{});
        ASSERT_FALSE(created);
        EXPECT_EQ(error_text(created.error()), c.message);
        EXPECT_TRUE(page_annots(doc, 3).empty());
    }
}

TEST(LinkEdits, ChangingKeepsTheObjectAndUntouchedEntries) {
    cos::Document doc = three_pages();
    // Only the style: Rect, A and NM stay, Border goes.
    ASSERT_TRUE(set_link_rect(doc, 1, 1, std::nullopt, std::nullopt, LinkStyle{}));
    cos::Dictionary link = link_at(doc, 4, 1);
    EXPECT_FALSE(link.contains_key("Border"));
    EXPECT_EQ(*link.get("Rect"), object_of("[10 10 50 30]"));
    EXPECT_TRUE(link.contains_key("A"));
    // The new corners are again sorted. A page target writes /Dest and takes out the old /A, so
    // the link does not keep two competing targets; a style of nullopt leaves the look alone.
    ASSERT_TRUE(set_link_rect(doc, 1, 1, LinkRect{60, 60, 20, 20}, PageTarget{2}, std::nullopt));
    link = link_at(doc, 4, 1);
    EXPECT_FALSE(link.contains_key("A"));
    EXPECT_EQ(*link.get("Dest"), object_of("[5 0 R/Fit]"));
    EXPECT_EQ(*link.get("Rect"), object_of("[20.0 20.0 60.0 60.0]"));
    EXPECT_EQ(link.get("NM")->as_string()->bytes, "keep");
    // The link is changed in place: its slot in /Annots still refers to object 11.
    EXPECT_EQ(page_annots(doc, 4).at(1), object_of("11 0 R"));

    struct Refusal {
        std::size_t position;
        const char* message;
    };
    // Page index 1 holds the note at 0, the inline link at 2 and nothing at 3. An inline link has
    // no object number of its own.
    for (const Refusal& r :
         {Refusal{0, "that annotation isn't a link"}, Refusal{2, "an inline link can't be edited"},
          Refusal{3, "there is no comment"}}) {
        SCOPED_TRACE(r.message);
        const auto removed = remove_link(doc, 1, r.position);
        ASSERT_FALSE(removed);
        // A find result of 0 means the message starts with this text; more may follow it.
        EXPECT_EQ(error_text(removed.error()).find(r.message), 0u);
    }
}

TEST(LinkEdits, RemovingAndWebLinks) {
    {
        cos::Document doc = three_pages();
        // Removal takes the entry out of /Annots, but object 11 itself stays in the document.
        ASSERT_TRUE(remove_link(doc, 1, 1));
        EXPECT_EQ(page_annots(doc, 4).size(), 2u);
        EXPECT_TRUE(doc.get_object(11)->as_dict());
    }
    {
        cos::Document doc = three_pages();
        // Index 5 is past the last page. It is skipped without an error, and nothing is removed.
        EXPECT_EQ(remove_links(doc, std::vector<std::size_t>{5}).value(), 0u);
        EXPECT_EQ(page_annots(doc, 4).size(), 3u);
        // The linked and the inline link go; the note stays.
        EXPECT_EQ(remove_links(doc, std::nullopt).value(), 2u);
        EXPECT_EQ(cos::Object(page_annots(doc, 4)), object_of("[10 0 R]"));
    }
    {
        cos::Document doc = three_pages();
        // One link is made per rectangle, not per spec: three from the first and none from the
        // second, so the count is 3. Page index 2 is object 5, and index 0, named by the empty
        // spec, stays without annotations.
        const std::vector<WebLinkSpec> specs = {
            {{{0, 0, 10, 10}, {0, 20, 10, 30}, {0, 40, 10, 50}}, 2, "https://a.example"},
            {{}, 0, "https://b.example"}};
        EXPECT_EQ(create_web_links(doc, specs, LinkStyle{}).value(), 3u);
        const cos::Array annots = page_annots(doc, 5);
        ASSERT_EQ(annots.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(*link_at(doc, 5, i).get("A"), object_of("<</S/URI/URI(https://a.example)>>"));
        EXPECT_TRUE(page_annots(doc, 3).empty());
    }
}

}  // namespace
}  // namespace folionix::annot
