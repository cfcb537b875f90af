/*
 * Checks two clean-ups: links and bookmarks whose destination is not in the document, and named
 * destinations that nothing refers to. For links, a table of annotations is judged one by one
 * against a scope of pages and names, and then a whole page and outline are swept. For
 * destinations, the tests build a name tree or a catalog dictionary, add objects that use some of
 * the names, and read back what is left. A tree that cannot be read completely must come through
 * unchanged.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "optimize/destination_sweep.hpp"
#include "optimize/link_sweep.hpp"

namespace folionix::optimize {
namespace {

using testing::name;

cos::Dictionary link_to(cos::Object destination) {
    return cos::Dictionary{
        {"Type", name("Annot")}, {"Subtype", name("Link")}, {"Dest", std::move(destination)}};
}

// Puts the destination inside an action, unlike link_to, which sets Dest on the annotation itself.
// The kind lets a test try actions that lead into other files.
cos::Dictionary go_to(cos::Object destination, std::string_view kind = "GoTo") {
    return cos::Dictionary{
        {"Subtype", name("Link")},
        {"A", cos::Dictionary{{"S", name(kind)}, {"D", std::move(destination)}}}};
}

TEST(LinkSweep, LinksThatLeadNowhereInTheDocumentGo) {
    testing::Builder b;
    const cos::ObjectId first = b.page("");
    const cos::ObjectId other_page = b.page("");
    b.set_catalog("Dests", cos::Dictionary{{"chap1", cos::Array{first, name("Fit")}}});
    struct Case {
        const char* what;
        cos::Object annotation;
        bool stays;
    };
    // Marked as a page but not added to the page tree, so a link to it must go: the Type entry
    // alone does not make a page of the document.
    const cos::ObjectId stray = b.add(cos::Dictionary{{"Type", name("Page")}});
    // Numbered destinations count from zero. With two pages in the scope 0 is good, 2 is the first
    // past the end, and -1 lies below the range. A reference must match in generation as well as
    // in number.
    std::vector<Case> cases = {
        {"page reference", link_to(cos::Array{other_page, name("Fit")}), true},
        {"object that is no page", link_to(cos::Array{stray, name("Fit")}), false},
        {"other generation", link_to(cos::Array{cos::ObjectId{first.number, 1}}), false},
        {"page 0", link_to(cos::Array{0}), true},
        {"page N", link_to(cos::Array{2}), false},
        {"page -1", link_to(cos::Array{-1}), false},
        {"defined name", link_to(name("chap1")), true},
        {"undefined name", link_to(cos::Object::string("top")), false},
        {"dictionary", link_to(cos::Dictionary{}), false},
        {"uri",
         cos::Dictionary{{"Subtype", name("Link")}, {"A", cos::Dictionary{{"S", name("URI")}}}},
         true},
        {"no action", cos::Dictionary{{"Subtype", name("Link")}}, true},
        {"go-to without D",
         cos::Dictionary{{"Subtype", name("Link")}, {"A", cos::Dictionary{{"S", name("GoTo")}}}},
         true},
        {"go-to undefined", go_to(name("nowhere")), false},
        {"remote go-to", go_to(name("nowhere"), "GoToR"), true},
        {"not a link", cos::Dictionary{{"Subtype", name("Text")}, {"Dest", name("x")}}, true},
    };
    // Filled in the order of the cases, so the same index finds an annotation and its expected
    // answer further down.
    cos::Array annots;
    for (const Case& c : cases)
        annots.push_back(b.add(c.annotation.clone()));
    const cos::ObjectId page = b.page("", {}, {{"Annots", b.add(cos::Object(annots))}});
    // The page that holds them is not among the ids passed in: nothing is swept there.
    auto counts = prune_invalid_links(b.doc, {first, other_page});
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->links_removed, 0u);
    // Annots is still the reference it was, so a page outside the list has not even had its array
    // rewritten in place.
    EXPECT_TRUE(testing::dict_of(b.doc, page).get("Annots")->as_reference());

    // The scope is stated by hand as two pages. The page holding the annotations is a third one in
    // the document, but it does not count here, so destination 2 stays out of range.
    DestinationScope scope{{first, other_page}, 2, {"chap1"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(annotation_survives(b.doc, annots[i], scope), cases[i].stays) << cases[i].what;
    }
}

TEST(LinkSweep, APageLosesItsDeadLinksAndABookmarkItsDestination) {
    testing::Builder b;
    const cos::ObjectId alive = b.add(link_to(cos::Array{0}));
    const cos::ObjectId dead = b.add(link_to(name("top")));
    const cos::ObjectId annots = b.add(cos::Array{alive, dead});
    const cos::ObjectId page = b.page("", {}, {{"Annots", annots}});
    // The number is taken before the object exists, because the bookmark's Next entry has to name
    // the bookmark itself. The walk over the outline must notice this loop and stop.
    const cos::ObjectId item{b.doc.next_free_number(), 0};
    b.doc.replace_object(item.number, 0,
                         cos::Dictionary{{"Title", cos::Object::string("Lost")},
                                         {"Dest", name("top")},
                                         {"A", cos::Dictionary{{"S", name("URI")}}},
                                         {"Next", item}});
    b.set_catalog("Outlines", cos::Dictionary{{"First", item}});
    auto counts = prune_invalid_links(b.doc, {page});
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->links_removed, 1u);
    // The looping bookmark is visited once; a second visit would raise the count or not end at
    // all.
    EXPECT_EQ(counts->bookmarks_cleared, 1u);
    // Annots was a reference to a shared array object and is now an array in the page itself,
    // holding the link that survived.
    EXPECT_EQ(*testing::dict_of(b.doc, page).get("Annots"), cos::Object(cos::Array{alive}));
    const cos::Dictionary cleared = testing::dict_of(b.doc, item);
    EXPECT_FALSE(cleared.contains_key("Dest"));
    // The action goes together with the dead Dest, although a URI action by itself would be left
    // alone on a link. The bookmark keeps its title.
    EXPECT_FALSE(cleared.contains_key("A"));
    EXPECT_TRUE(cleared.contains_key("Title"));
}

// Keeps the id of the Names dictionary, so that a test can reach the tree's root through it and
// see whether the root was replaced.
struct Named {
    testing::Builder b;
    cos::ObjectId names;
};

// A name tree of two leaves under the catalog's /Names (a reference).
Named named(const std::vector<std::string>& first_leaf, const std::vector<std::string>& second) {
    Named n;
    // A leaf is one flat array in which keys and destinations alternate. Keys are stored in the
    // order given, so a test can make a tree that is not sorted.
    auto leaf = [&](const std::vector<std::string>& keys) {
        cos::Array pairs;
        for (const std::string& key : keys) {
            pairs.push_back(cos::Object::string(key));
            pairs.push_back(cos::Array{0, name("Fit")});
        }
        return n.b.add(cos::Dictionary{{"Names", std::move(pairs)}});
    };
    const cos::ObjectId root =
        n.b.add(cos::Dictionary{{"Kids", cos::Array{leaf(first_leaf), leaf(second)}}});
    n.names = n.b.add(cos::Dictionary{{"Dests", root}});
    n.b.set_catalog("Names", n.names);
    return n;
}

// Returns the keys in the order the walk meets them, so comparing with a list checks the sorting
// as well as the content. The document must have a destination tree.
std::vector<std::string> tree_keys(const cos::Document& doc) {
    auto catalog = catalog_dict(doc);
    NameTreeWalk walk = name_tree_entries(doc, *dests_tree_root(doc, *catalog));
    std::vector<std::string> keys;
    for (const auto& entry : walk.entries)
        keys.push_back(entry.key);
    return keys;
}

TEST(DestinationSweep, NamesNothingUsesGoAndTheTreeBecomesOneSortedLeaf) {
    // Keys are out of order both within the second leaf and between the leaves, so the expected a,
    // ab, b can come only from sorting.
    Named n = named({"b", "unused"}, {"ab", "a"});
    const cos::ObjectId text = n.b.add(cos::Object::string("ab"));
    n.b.add(link_to(name("b")));
    // A GoToE action leads into an embedded file, yet the name in it still counts as a use and
    // keeps "a" in the tree.
    n.b.add(go_to(name("a"), "GoToE"));
    // A /Dest held in an object of its own is still a use of that name.
    n.b.add(link_to(cos::Object(text)));
    // The name stands here inside the text of a script. That is not counted as a use, so "unused"
    // is the one entry removed.
    n.b.add(testing::stream_of({{"JS", cos::Object::string("this.gotoNamedDest('unused')")}}, ""));
    auto removed = prune_unreferenced_destinations(n.b.doc);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 1u);
    EXPECT_EQ(tree_keys(n.b.doc), (std::vector<std::string>{"a", "ab", "b"}));
}

TEST(DestinationSweep, ATreeTheWalkCouldNotReadWholeIsLeftAsItWas) {
    Named n = named({"a"}, {"b"});
    // A key that is not a string: rebuilding would lose it.
    const cos::ObjectId odd =
        n.b.add(cos::Dictionary{{"Names", cos::Array{name("c"), cos::Array{0}}}});
    cos::Dictionary names = testing::dict_of(n.b.doc, n.names);
    const cos::ObjectId root = *names.get_reference("Dests");
    cos::Dictionary root_dict = testing::dict_of(n.b.doc, root);
    cos::Array kids = *root_dict.get("Kids")->as_array();
    // The leaf is hung beside the two good ones under the same root object, so the reference in
    // the Names dictionary stays valid.
    kids.push_back(odd);
    root_dict.set("Kids", cos::Object(kids));
    n.b.doc.replace_object(root.number, 0, root_dict);
    auto removed = prune_unreferenced_destinations(n.b.doc);
    ASSERT_TRUE(removed);
    // Nothing refers to "a" or "b", so a tree read in full would have lost both. Zero shows that
    // the odd leaf protects the whole tree.
    EXPECT_EQ(*removed, 0u);
    EXPECT_EQ(testing::dict_of(n.b.doc, n.names).get_reference("Dests"), root);
}

TEST(DestinationSweep, TheCatalogsOwnDestsLoseWhatNothingUses) {
    testing::Builder b;
    const cos::ObjectId page = b.page("");
    // The older form: a plain dictionary in the catalog, keyed by name, with no name tree. It is
    // pruned by the same rule.
    b.set_catalog("Dests", cos::Dictionary{{"kept", cos::Array{page}}, {"gone", cos::Array{page}}});
    b.add(link_to(name("kept")));
    auto removed = prune_unreferenced_destinations(b.doc);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 1u);
    // The catalog is object 2, and it is read afresh because the sweep may have replaced it.
    const cos::Dictionary dests = *testing::dict_of(b.doc, {2, 0}).get("Dests")->as_dict();
    EXPECT_TRUE(dests.contains_key("kept"));
    EXPECT_FALSE(dests.contains_key("gone"));
}

}  // namespace
}  // namespace folionix::optimize
