// New data elements grown from data paths, for fields the datasets do not hold yet.
#include "xfa/data_changes.hpp"

#include <gtest/gtest.h>

#include "xfa/som.hpp"

namespace folionix::xfa {
namespace {

// Builds a path of the given length out of equal segments. Just the last one gets the index, so
// depth and index limits can be tested apart.
std::vector<SomSegment> steps(std::size_t count, std::uint32_t last_index = 0) {
    std::vector<SomSegment> path(count, SomSegment{"s", 0});
    if (!path.empty())
        path.back().index = last_index;
    return path;
}

TEST(XfaNewData, PathsGrowOneTreeWrittenInOrder) {
    DataTreeNode root;
    // Passed by reference and lowered for each node created, so all the paths below draw on one
    // allowance.
    std::size_t budget = kNewNodeBudget;
    build_data_tree(root, split_som("form[0].page[0].name[0]"), budget)->value = "Ann";
    build_data_tree(root, split_som("form[0].page[0].date[0]"), budget)->value = "a<b";
    // Index 2 needs three siblings, so items 0 and 1 are created too and written as empty elements
    // before the one holding "3".
    build_data_tree(root, split_som("form[0].item[2]"), budget)->value = "3";
    // An XML name can't start with a digit or hold a space, so this one is written as _1st_name.
    build_data_tree(root, split_som("1st name[0]"), budget)->value = "x";
    // A node that received a value and then children is written with its children only.
    build_data_tree(root, split_som("form[0].page[0].name[0].part[0]"), budget)->value = "A";
    std::string xml;
    write_data_tree(root, xml);
    EXPECT_EQ(xml,
              "<form><page><name><part>A</part></name><date>a&lt;b</date></page>"
              "<item></item><item></item><item>3</item></form><_1st_name>x</_1st_name>");
    // An empty path names the starting node itself and creates nothing.
    EXPECT_EQ(build_data_tree(root, {}, budget), &root);
    // Each name's occurrences are recorded by their positions among the node's children.
    const DataTreeNode& form = root.children.at(0);
    EXPECT_EQ(form.occurrences.at("page"), (std::vector<std::size_t>{0}));
    // The page is child 0 and the items follow as children 1 to 3, so an occurrence is found
    // without scanning the siblings.
    EXPECT_EQ(form.occurrences.at("item"), (std::vector<std::size_t>{1, 2, 3}));
}

TEST(XfaNewData, RefusedPaths) {
    DataTreeNode root;
    std::size_t budget = kNewNodeBudget;
    // A path may be 64 segments deep and an index may reach 10,000; one more of either gives null.
    EXPECT_NE(build_data_tree(root, steps(64), budget), nullptr);
    EXPECT_EQ(build_data_tree(root, steps(65), budget), nullptr);
    EXPECT_NE(build_data_tree(root, steps(1, 10'000), budget), nullptr);
    EXPECT_EQ(build_data_tree(root, steps(1, 10'001), budget), nullptr);

    DataTreeNode small;
    std::size_t three = 3;
    // Three new items use up the budget of 3 exactly. The next path needs a fourth, so it is
    // refused and the tree keeps its three children.
    EXPECT_NE(build_data_tree(small, split_som("item[2]"), three), nullptr);
    EXPECT_EQ(three, 0u);
    EXPECT_EQ(build_data_tree(small, split_som("item[3]"), three), nullptr);
    EXPECT_EQ(small.children.size(), 3u);
}

TEST(XfaNewData, SegmentTexts) {
    EXPECT_EQ(path_segment_texts(split_som("form1[0].item[2]")),
              (std::vector<std::string>{"form1[0]", "item[2]"}));
    EXPECT_TRUE(path_segment_texts({}).empty());
}

}  // namespace
}  // namespace folionix::xfa

namespace folionix::xfa {
namespace {

TEST(XfaNewData, OnlyRealAttributesAreOwned) {
    const auto doc = xml::parse(
        "<d xmlns='urn:a' xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/' name='n' "
        "xfa:dataNode='dataGroup'/>");
    ASSERT_TRUE(doc);
    const std::vector<DataAttribute> owned = owned_attributes(doc->node(doc->root()));
    // The two xmlns declarations are left out of the four attributes written. A prefixed attribute
    // is returned by its local name with its namespace, an unprefixed one with none.
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0], (DataAttribute{"name", std::nullopt, "n"}));
    EXPECT_EQ(owned[1].name, "dataNode");
    EXPECT_EQ(owned[1].ns, "http://www.xfa.org/schema/xfa-data/1.0/");
}

}  // namespace
}  // namespace folionix::xfa
