/*
 * Checks how a page index and a position in that page's Annots are turned into object ids, on
 * small documents built in memory from PDF text. page_refs walks the page tree from the catalog
 * and gives the pages in order; comment_id picks one of them, looks up the entry and returns the
 * ids of page and annotation. page_annots and set_page_annots read and replace the list, whether
 * it sits in the page or in an object of its own. A lookup can change the document, because an
 * annotation written inline is first given an object number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

std::vector<std::uint32_t> numbers(const std::vector<cos::ObjectId>& ids) {
    std::vector<std::uint32_t> out;
    for (const auto& id : ids) {
        out.push_back(id.number);
    }
    return out;
}

// The page's Annots is replaced where it lives when that is an array of its own; a reference to
// anything else is left alone and the page gets a direct array.
TEST(PageAnnots, AnArrayOfItsOwnIsReplacedAnythingElseGoesIntoThePage) {
    const cos::Array one{cos::Object(cos::ObjectId{10, 0})};
    struct Case {
        const char* page;
        cos::Array list;
        bool direct;  // the page then holds the list itself
    };
    // Object 8 is an array, 9 a dictionary, and 50 does not exist. With 8 the page keeps its
    // reference even when the new list is empty, and the array object itself is what changes.
    const Case cases[] = {
        {"<< /Annots 8 0 R >>", one, false},
        {"<< /Annots 8 0 R >>", {}, false},
        {"<< /Annots 9 0 R >>", one, true},
        {"<< /Annots 50 0 R >>", one, true},
        {"<< /Annots [11 0 R] >>", one, true},
    };
    for (const Case& c : cases) {
        cos::Document doc = document_of({{3, c.page}, {8, "[11 0 R]"}, {9, "<< /Shared true >>"}});
        // Reading through the dictionary or the missing object gives an empty list, not an error.
        EXPECT_TRUE(page_annots(doc, 3).size() <= 1) << c.page;
        ASSERT_TRUE(set_page_annots(doc, {3, 0}, c.list)) << c.page;
        EXPECT_EQ(page_annots(doc, 3), c.list) << c.page;
        const cos::Object* entry = doc.get_object(3)->as_dict()->get("Annots");
        ASSERT_TRUE(entry) << c.page;
        EXPECT_EQ(entry->as_array() != nullptr, c.direct) << c.page;
        // Another part of a document may use object 9, so it must come through unchanged although
        // the page pointed at it.
        EXPECT_EQ(*doc.get_object(9), object_of("<< /Shared true >>")) << c.page;
    }
    // An empty list held by the page itself removes the key instead of leaving an empty array.
    cos::Document emptied = document_of({{3, "<< /Annots [11 0 R] >>"}});
    ASSERT_TRUE(set_page_annots(emptied, {3, 0}, {}));
    EXPECT_FALSE(emptied.get_object(3)->as_dict()->contains_key("Annots"));
}

TEST(PageRefs, MissingTreeIsAnError) {
    struct Case {
        const char* what;
        cos::Document document;
    };
    // Root and Pages both have to be references; a dictionary written inline gets the same error
    // as none at all.
    const Case cases[] = {
        {"no /Root", document_of({{1, "<< /Pages 2 0 R >>"}}, "")},
        {"inline /Root", document_of({}, "<< /Pages 2 0 R >>")},
        {"no /Pages", document_of({{1, "<< /Type /Catalog >>"}})},
        {"inline /Pages", document_of({{1, "<< /Pages << /Kids [] >> >>"}})},
    };
    for (const Case& c : cases) {
        const auto pages = page_refs(c.document);
        ASSERT_FALSE(pages) << c.what;
        EXPECT_EQ(pages.error().to_string(), "the document has no page tree") << c.what;
    }
}

// Each tree is under catalog 1; the expected page numbers follow.
TEST(PageRefs, DamagedTreesGiveTheReachablePagesOnce) {
    using Objects = std::vector<std::pair<std::uint32_t, std::string_view>>;
    struct Case {
        const char* what;
        Objects objects;
        std::vector<std::uint32_t> pages;
    };
    // In the first tree 2 leads to 3 and 4, and 4 leads back to 2. Nodes already seen are skipped,
    // which stops the walk from looping and drops the second mention of 3, leaving 3 and 5.
    const Case cases[] = {
        {"a kid pointing back at its ancestor, a page twice",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Pages /Kids [2 0 R 5 0 R] >>"},
          {5, "<< /Type /Page >>"}},
         {3, 5}},
        {"empty /Kids, numeric /Kids and a missing kid",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 9 0 R 5 0 R] >>"},
          {3, "<< /Type /Pages /Kids [] >>"},
          {4, "<< /Type /Pages /Kids 7 >>"},
          {5, "<< /Type /Page >>"}},
         {5}},
        {"a /Page with /Kids is a page; its kids are not visited",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page /Kids [4 0 R] >>"},
          {4, "<< /Type /Page >>"}},
         {3}},
        // The page view drops an intermediate node without /Kids; comment addresses must
        // count pages the same way, or an edit would reach a comment on another page.
        {"a /Pages node without /Kids is not a page",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type /Pages >>"},
          {4, "<< /Type /Page >>"}},
         {4}},
    };
    for (const Case& c : cases) {
        const auto pages = page_refs(document_of(c.objects));
        ASSERT_TRUE(pages) << c.what;
        EXPECT_EQ(numbers(*pages), c.pages) << c.what;
    }
}

// The test supplies the first page. Object 11 is an Annots array naming 10 twice, 12 is a number
// that resolves but is no annotation, and 99 is left undefined.
cos::Document three_pages(std::string_view first_page) {
    return document_of({{1, "<< /Pages 2 0 R >>"},
                        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] >>"},
                        {3, first_page},
                        {4, "<< /Type /Page >>"},
                        {5, "<< /Type /Page >>"},
                        {10, "<< /Type /Annot /Subtype /Text >>"},
                        {11, "[10 0 R 10 0 R]"},
                        {12, "42"}});
}

TEST(CommentId, RefusesWhatIsNotThere) {
    struct Case {
        const char* what;
        std::string_view page;
        std::uint64_t page_index;
        std::uint64_t position;
        std::string message;
    };
    // Arguments count from 0 and messages from 1: index 3 of three pages is page 4, and position 5
    // in a list of five is comment 6.
    const Case cases[] = {
        {"page past the end", "<< /Type /Page >>", 3, 0, "page 4 does not exist"},
        {"position past /Annots", "<< /Type /Page /Annots [10 0 R 10 0 R 10 0 R 10 0 R 10 0 R] >>",
         0, 5, "there is no comment 6 on page 1"},
        {"reference to a missing object", "<< /Type /Page /Annots [99 0 R] >>", 0, 0,
         "there is no comment 1 on page 1"},
        {"a number", "<< /Type /Page /Annots [7] >>", 0, 0, "there is no comment 1 on page 1"},
        {"reference to a number", "<< /Type /Page /Annots [12 0 R] >>", 0, 0,
         "there is no comment 1 on page 1"},
    };
    for (const Case& c : cases) {
        cos::Document document = three_pages(c.page);
        const auto id = comment_id(document, c.page_index, c.position);
        ASSERT_FALSE(id) << c.what;
        EXPECT_EQ(id.error().to_string(), c.message) << c.what;
    }
}

TEST(CommentId, ReferencesThroughAnIndirectAnnotsArray) {
    cos::Document document = three_pages("<< /Type /Page /Annots 11 0 R >>");
    const auto id = comment_id(document, 0, 1);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->page, (cos::ObjectId{3, 0}));
    EXPECT_EQ(id->annotation, (cos::ObjectId{10, 0}));
}

TEST(CommentId, InlineAnnotationGetsOneObjectOfItsOwn) {
    for (const bool indirect_array : {false, true}) {
        cos::Document document = document_of(
            {{1, "<< /Pages 2 0 R >>"},
             {2, "<< /Type /Pages /Kids [3 0 R] >>"},
             {3, indirect_array ? "<< /Type /Page /Annots 4 0 R >>"
                                : "<< /Type /Page /Annots [1 << /Subtype /Square >>] >>"},
             {4, "[1 << /Subtype /Square >>]"}});
        // Position 1 is the inline dictionary. It has to be stored as an object before there is an
        // id to return, so this call changes the document.
        const auto first = comment_id(document, 0, 1);
        ASSERT_TRUE(first) << indirect_array;
        EXPECT_EQ(first->annotation.generation, 0);
        EXPECT_TRUE(document.get_object(first->annotation.number)
                        ->as_dict()
                        ->get_name("Subtype")
                        .value_or("") == "Square");
        const cos::Array annots = page_annots(document, 3);
        ASSERT_EQ(annots.size(), 2u);
        EXPECT_EQ(annots[1].as_reference(), first->annotation);
        // The number at position 0 stays in the list, since dropping it would shift the positions
        // of the comments after it.
        EXPECT_EQ(annots[0], cos::Object(1));
        // Asking again finds the reference left by the first call and makes no second object.
        const auto again = comment_id(document, 0, 1);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->annotation, first->annotation);
        if (indirect_array) {
            // The page still refers to its array: the new reference went into the array's own
            // object, not into a copy in the page.
            EXPECT_FALSE(document.get_object(3)->as_dict()->get("Annots")->as_array());
        }
    }
}

TEST(AnnotError, DisplayTexts) {
    // The largest number prints as itself and does not wrap to 0.
    EXPECT_EQ(AnnotError::page_missing(UINT64_MAX).to_string(),
              fmt::format("page {} does not exist", UINT64_MAX));
    EXPECT_EQ(AnnotError::not_restylable("Stamp").to_string(),
              "Stamp comments can't be restyled yet (their appearance can't be regenerated)");
    EXPECT_EQ(AnnotError::not_restylable("").to_string(),
              "comments of this kind can't be restyled yet (their appearance can't be "
              "regenerated)");
    EXPECT_EQ(AnnotError(cos::Error::not_dictionary({7, 0})).to_string(),
              "object 7 0 R is not a dictionary");
}

}  // namespace
}  // namespace folionix::annot
