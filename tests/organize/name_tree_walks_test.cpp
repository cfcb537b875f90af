// Crafted name trees: a node named twice by its parent at every level would double the work at
// each level of a naive walk (2^60 visits here); the walks visit each node once and finish.
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/destinations.hpp"
#include "organize/embedded_files.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;

// A chain of `levels` nodes, each listing the next twice; the last holds the pair ("deep", 7).
cos::ObjectId doubled_chain(Builder& b, int levels) {
    std::vector<cos::ObjectId> nodes;
    for (int i = 0; i < levels; ++i)
        nodes.push_back(b.add(cos::Null{}));
    for (int i = 0; i < levels; ++i) {
        cos::Dictionary node;
        if (i + 1 < levels) {
            node.set("Kids", cos::Array{nodes[i + 1], nodes[i + 1], nodes[0]});
        } else {
            node.set("Names", cos::Array{cos::Object::string("deep"), 7});
        }
        b.doc.replace_object(nodes[i].number, 0, std::move(node));
    }
    return nodes.front();
}

TEST(NameTreeWalks, DoubledKidsAndLoopsAreWalkedOnce) {
    Builder b;
    const cos::ObjectId shallow = doubled_chain(b, 20);
    const cos::ObjectId deep = doubled_chain(b, 60);
    EXPECT_EQ(import::lookup_name_tree(b.doc, cos::Object(shallow), "deep"), cos::Object(7));
    EXPECT_EQ(import::lookup_name_tree(b.doc, cos::Object(shallow), "absent"), std::nullopt);
    // Below the depth limit nothing is found, and the walk still ends.
    EXPECT_EQ(import::lookup_name_tree(b.doc, cos::Object(deep), "deep"), std::nullopt);

    std::vector<import::NameTreeEntry> entries;
    import::read_name_tree(b.doc, cos::Object(shallow), 0, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "deep");
}

// The root is level 0 and levels up to 32 are searched: a key held only at level 33 is not found.
TEST(NameTreeWalks, DepthBoundary) {
    Builder b;
    const cos::ObjectId reachable = doubled_chain(b, 33);
    const cos::ObjectId too_deep = doubled_chain(b, 34);
    EXPECT_EQ(import::lookup_name_tree(b.doc, cos::Object(reachable), "deep"), cos::Object(7));
    EXPECT_EQ(import::lookup_name_tree(b.doc, cos::Object(too_deep), "deep"), std::nullopt);
}

// Where the read starts counts as the level of its node; below level 32 nothing is read, and a
// tree of any width is read to its last node.
TEST(NameTreeWalks, ReadingStartsAtTheGivenLevelAndKeepsEveryNodeOfAWideTree) {
    Builder b;
    auto pair = [](std::string_view key) { return cos::Array{cos::Object::string(key), 1}; };
    const cos::ObjectId leaf = b.add(cos::Dictionary{{"Names", pair("kid")}});
    const cos::ObjectId parent =
        b.add(cos::Dictionary{{"Names", pair("top")}, {"Kids", cos::Array{leaf}}});
    // A million kids that hold nothing before the one that holds a file.
    cos::Array wide_kids(1'000'000, cos::Object(cos::Null{}));
    wide_kids.push_back(leaf);
    const cos::ObjectId wide = b.add(cos::Dictionary{{"Kids", std::move(wide_kids)}});

    struct Case {
        const char* what;
        cos::ObjectId node;
        std::uint8_t depth;
        std::vector<std::string> keys;
    };
    for (const Case& c : {Case{"from the root", parent, 0, {"top", "kid"}},
                          Case{"at the last level read", parent, 32, {"top"}},
                          Case{"past the last level", parent, 33, {}},
                          Case{"a leaf at the last level", leaf, 32, {"kid"}},
                          Case{"a million and one kids", wide, 0, {"kid"}}}) {
        std::vector<import::NameTreeEntry> entries;
        import::read_name_tree(b.doc, cos::Object(c.node), c.depth, entries);
        std::vector<std::string> keys;
        for (const import::NameTreeEntry& e : entries)
            keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

}  // namespace
}  // namespace folionix::organize
