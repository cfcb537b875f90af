/*
 * Checks how catalog_pages lists the pages of a document's page tree: their order, the entries
 * they inherit, and what happens with damaged or very large trees. Small trees are written as
 * object text and turned into a document by document_of; the two large ones are built object by
 * object. The results are compared by object number or by dictionary keys, and has_pages must
 * agree with catalog_pages on whether there is a page at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "page_tree_fixture.hpp"
#include "pages/page.hpp"

namespace folionix::pages {
namespace {

using testing::document_of;
using testing::object_of;

std::vector<std::uint32_t> numbers(const std::vector<Page>& pages) {
    std::vector<std::uint32_t> out;
    for (const auto& page : pages) {
        out.push_back(page.id.number);
    }
    return out;
}

// Keeps the stored order and any repeated key, so a comparison also catches a second MediaBox or a
// changed order of entries.
std::vector<std::string> keys(const cos::Dictionary& dict) {
    std::vector<std::string> out;
    for (const auto& entry : dict) {
        out.push_back(entry.key);
    }
    return out;
}

TEST(CatalogPages, DocumentOrderWithSubtreesBeforeSiblings) {
    const cos::Document document = document_of({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] >>"},
        {3, "<< /Type /Page >>"},
        {4, "<< /Type /Pages /Kids [5 0 R 6 0 R] >>"},
        {5, "<< /Type /Page >>"},
        {6, "<< /Type /Page >>"},
        {7, "<< /Type /Page >>"},
    });
    // Node 4 is replaced in the list by its pages 5 and 6, which come before its sibling 7.
    EXPECT_EQ(numbers(catalog_pages(document)), (std::vector<std::uint32_t>{3, 5, 6, 7}));
}

// Each case is a tree under catalog 1 and the page numbers it lists.
TEST(CatalogPages, DamagedAndUnusualTrees) {
    using Objects = std::vector<std::pair<std::uint32_t, std::string_view>>;
    struct Case {
        const char* what;
        Objects objects;
        std::vector<std::uint32_t> pages;
    };
    // The cases fix how a dictionary is classed. Type Page makes it a page even with Kids.
    // Otherwise, having Kids makes it a node, whatever its Type says. Without Kids, Type Pages
    // gives nothing, and a missing Type gives a page. An object reached a second time is not
    // listed or entered again, which is also what ends the cycles.
    const Case cases[] = {
        {"/Pages refers straight to a page",
         {{1, "<< /Pages 3 0 R >>"}, {3, "<< /Type /Page >>"}},
         {3}},
        {"a kid repeating its parent and a page twice",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R 4 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4}},
        {"a cycle through an intermediate node",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R 3 0 R] >>"},
          {5, "<< /Type /Pages /Kids [2 0 R] >>"},
          {3, "<< /Type /Page >>"}},
         {3}},
        {"/Type /Page with /Kids is a page; no /Type and no /Kids is a page",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type /Page /Kids [9 0 R] >>"},
          {4, "<< /Foo 1 >>"},
          {9, "<< /Type /Page >>"}},
         {3, 4}},
        {"/Type /Pages without /Kids contributes nothing; /Type /Other with /Kids is a node",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type /Pages >>"},
          {4, "<< /Type /Other /Kids [5 0 R] >>"},
          {5, "<< /Type /Page >>"}},
         {5}},
        {"direct kids, non-dictionaries and missing objects are skipped",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [<< /Type /Page >> 3 0 R 8 0 R 4 0 R] >>"},
          {3, "[1 2]"},
          {4, "<< /Type /Page >>"}},
         {4}},
        {"/Kids given by reference, to an array or to a node",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids 5 0 R >>"},
          {5, "[3 0 R 6 0 R]"},
          {6, "<< /Type /Pages /Kids 7 0 R >>"},
          {7, "<< /Kids [4 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4}},
        {"/Pages that is not a reference", {{1, "<< /Pages << /Type /Page >> >>"}}, {}},
        {"catalog that is not a dictionary", {{1, "[2 0 R]"}, {2, "<< /Type /Page >>"}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers(catalog_pages(document_of(c.objects))), c.pages) << c.what;
        // has_pages must give the same answer as the full listing, also for trees whose nodes lead
        // to no page.
        EXPECT_EQ(has_pages(document_of(c.objects)), !c.pages.empty()) << c.what;
    }
    EXPECT_TRUE(
        catalog_pages(document_of({{1, "<< /Pages 3 0 R >>"}}, "<< /Pages 3 0 R >>")).empty());
}

TEST(CatalogPages, InheritedEntriesAreAppendedInOrderFromTheNearestNode) {
    const cos::Document document = document_of({
        {1, "<< /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 5 0 R] /Rotate 90 /MediaBox [0 0 10 10] "
         "/Resources 9 0 R >>"},
        {3, "<< /Type /Pages /Kids [4 0 R] /MediaBox [0 0 20 20] /CropBox [1 1 2 2] >>"},
        {4, "<< /Type /Page /Contents 8 0 R >>"},
        {5, "<< /Type /Page /MediaBox [0 0 30 30] >>"},
    });
    const std::vector<Page> pages = catalog_pages(document);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].id, (cos::ObjectId{4, 0}));
    // The page's own entries come first. The inherited ones follow in the order Resources,
    // MediaBox, CropBox, Rotate, whichever node they come from: node 3 gives the two boxes, node 2
    // the rest. Node 2 also has a MediaBox, but node 3 is nearer to the page.
    EXPECT_EQ(keys(pages[0].dict), (std::vector<std::string>{"Type", "Contents", "Resources",
                                                             "MediaBox", "CropBox", "Rotate"}));
    EXPECT_EQ(*pages[0].dict.get("MediaBox"), object_of("[0 0 20 20]"));
    EXPECT_EQ(*pages[0].dict.get("Resources"), object_of("9 0 R"));  // kept as a reference
    EXPECT_EQ(*pages[0].dict.get("Rotate"), cos::Object(90));
    // Its own /MediaBox stays, with no second one.
    EXPECT_EQ(keys(pages[1].dict),
              (std::vector<std::string>{"Type", "MediaBox", "Resources", "Rotate"}));
    EXPECT_EQ(*pages[1].dict.get("MediaBox"), object_of("[0 0 30 30]"));
}

// The walk uses no call depth per level, and stops after its node limit.
TEST(CatalogPages, DeepTreeAndNodeLimit) {
    constexpr std::uint32_t kDepth = 200'000;
    cos::Document deep;
    // Objects 2 to 199,999 each have the next object as their single kid, so object 200,000, the
    // only page, lies at the end of one long chain.
    for (std::uint32_t n = 2; n < kDepth; ++n) {
        deep.replace_object(n, 0,
                            cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                            {"Kids", cos::Array{cos::ObjectId{n + 1, 0}}}});
    }
    deep.replace_object(kDepth, 0, cos::Dictionary{{"Type", cos::Object::name("Page")}});
    deep.replace_object(1, 0, cos::Dictionary{{"Pages", cos::ObjectId{2, 0}}});
    deep.trailer.set("Root", cos::ObjectId{1, 0});
    EXPECT_EQ(numbers(catalog_pages(deep)), (std::vector<std::uint32_t>{kDepth}));

    // One root with more page kids than the limit allows: the root and the first 999,999 pages.
    cos::Document wide;
    cos::Array kids;
    // Five more pages than the limit on nodes, so the listing has to stop early.
    const std::uint32_t pages = kMaxPageTreeNodes + 5;
    for (std::uint32_t n = 3; n < 3 + pages; ++n) {
        kids.push_back(cos::ObjectId{n, 0});
        // An empty dictionary has neither Type nor Kids and so counts as a page, which keeps a
        // million objects small.
        wide.replace_object(n, 0, cos::Dictionary{});
    }
    wide.replace_object(2, 0, cos::Dictionary{{"Kids", std::move(kids)}});
    wide.replace_object(1, 0, cos::Dictionary{{"Pages", cos::ObjectId{2, 0}}});
    wide.trailer.set("Root", cos::ObjectId{1, 0});
    const std::vector<Page> listed = catalog_pages(wide);
    // The root counts as one node, which leaves room for one page fewer than the limit.
    ASSERT_EQ(listed.size(), kMaxPageTreeNodes - 1);
    // Page numbers start at 3, so the last of kMaxPageTreeNodes - 1 pages is 3 +
    // (kMaxPageTreeNodes - 1) - 1.
    EXPECT_EQ(listed.back().id.number, 3 + kMaxPageTreeNodes - 2);
}

}  // namespace
}  // namespace folionix::pages
