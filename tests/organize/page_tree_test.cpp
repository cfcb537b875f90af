#include "organize/page_tree.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

std::vector<cos::ObjectId> ids(const cos::Document& doc) {
    std::vector<cos::ObjectId> out;
    const auto pages = collect_page_ids(doc);
    for (const PageEntry& entry : pages.value())
        out.push_back(entry.id);
    return out;
}

TEST(PageTree, DamagedTreesGiveEachPageOnceInOrder) {
    Builder b;
    const cos::ObjectId inner = b.add(cos::Null{});
    const cos::ObjectId p1 = b.add(cos::Dictionary{{"Type", name("Page")}});
    // A page with kids stays a page; a node without /Type and /Kids is a page too.
    const cos::ObjectId p2 =
        b.add(cos::Dictionary{{"Type", name("Page")}, {"Kids", cos::Array{p1}}});
    const cos::ObjectId p3 = b.add(cos::Dictionary{});
    const cos::ObjectId empty = b.add(cos::Dictionary{{"Type", name("Pages")}});
    // The inner node lists p1 twice, refers back to the root, and holds a direct dictionary.
    b.doc.replace_object(
        inner.number, 0,
        cos::Dictionary{{"Kids", cos::Array{p1, p1, b.tree, cos::Dictionary{}, p2}}});
    b.set_root({inner, p3, empty, p1});
    EXPECT_EQ(ids(b.doc), (std::vector<cos::ObjectId>{p1, p2, p3}));

    Builder page_as_root;
    page_as_root.doc.replace_object(1, 0, cos::Dictionary{{"Type", name("Page")}});
    EXPECT_EQ(ids(page_as_root.doc), (std::vector<cos::ObjectId>{{1, 0}}));

    Builder no_root;
    no_root.doc.trailer.remove("Root");
    EXPECT_EQ(page_count(no_root.doc).error(), Error::no_page_tree());
    EXPECT_EQ(Error::page_out_of_range(0).to_string(), "page 1 does not exist");
}

TEST(PageTree, FlatWriterMovesInheritedAttributesIntoThePages) {
    Builder b;
    const cos::ObjectId middle = b.add(cos::Null{});
    const cos::ObjectId page =
        b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", middle}, {"Rotate", 90}});
    b.doc.replace_object(middle.number, 0,
                         cos::Dictionary{{"Type", name("Pages")},
                                         {"Parent", b.tree},
                                         {"Kids", cos::Array{page}},
                                         {"Rotate", 180},
                                         {"CropBox", cos::Array{1, 1, 9, 9}}});
    b.set_root({middle}, cos::Dictionary{{"MediaBox", cos::Array{0, 0, 10, 10}}});

    auto pages = collect_page_ids(b.doc);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    // The page's own rotation wins over its parent's.
    EXPECT_EQ(*pages->front().find("Rotate"), cos::Object(90));
    ASSERT_TRUE(write_page_tree(b.doc, *pages));

    const auto written = testing::dict_of(b.doc, page);
    EXPECT_EQ(*written.get("MediaBox"), cos::Object(cos::Array{0, 0, 10, 10}));
    EXPECT_EQ(*written.get("CropBox"), cos::Object(cos::Array{1, 1, 9, 9}));
    EXPECT_EQ(written.get_integer("Rotate"), 90);
    EXPECT_EQ(written.get_reference("Parent"), b.tree);
    const auto root = testing::dict_of(b.doc, b.tree);
    EXPECT_EQ(*root.get("Kids"), cos::Object(cos::Array{page}));
    EXPECT_EQ(root.get_integer("Count"), 1);
    EXPECT_FALSE(root.contains_key("MediaBox"));

    ASSERT_TRUE(write_page_tree(b.doc, {}));
    EXPECT_EQ(page_count(b.doc).value(), 0u);
}

}  // namespace
}  // namespace folionix::organize
