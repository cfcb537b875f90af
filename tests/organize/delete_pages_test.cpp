// Deleting pages and everything that follows them: labels, fields, destinations.
#include "organize/delete_pages.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/dangling_destinations.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_writer.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// A document with a flat page tree of the given size. The ids in pages keep the original order, so
// a test can still name a page after it has been deleted.
struct Doc {
    Builder b;
    std::vector<cos::ObjectId> pages;

    explicit Doc(std::size_t count) {
        cos::Array kids;
        for (std::size_t i = 0; i < count; ++i) {
            pages.push_back(b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", b.tree}}));
            kids.push_back(pages.back());
        }
        b.set_root(kids);
    }
    // Returns a copy of object 2, the catalog. Changing that copy does not touch the document;
    // set_catalog stores it again.
    cos::Dictionary catalog() const { return testing::dict_of(b.doc, {2, 0}); }
    // Reads the current catalog before setting the key, so entries set by earlier calls are kept.
    void set_catalog(std::string_view key, cos::Object value) {
        cos::Dictionary c = catalog();
        c.set(key, std::move(value));
        b.doc.replace_object(2, 0, std::move(c));
    }
    void set_annots(std::size_t page, cos::Array annots) {
        cos::Dictionary p = testing::dict_of(b.doc, pages[page]);
        p.set("Annots", std::move(annots));
        b.doc.replace_object(pages[page].number, 0, std::move(p));
    }
};

cos::Array fit(cos::ObjectId page) {
    return cos::Array{page, name("Fit")};
}

// The pages left by a deletion, in page order: number and generation both name a page.
TEST(DeletePages, RemainingPagesAreThoseNoDeletedEntryNames) {
    const auto entries = [](std::vector<cos::ObjectId> ids) {
        std::vector<PageEntry> list;
        for (const cos::ObjectId id : ids) list.push_back(PageEntry{id, {}});
        return list;
    };
    // Number 5 occurs with generations 0 and 1, and page 4 0 is listed twice. Deleting 5 0 must
    // leave 5 1 in place, and deleting 4 0 takes both of its occurrences.
    const std::vector<PageEntry> pages = entries({{4, 0}, {5, 0}, {6, 0}, {5, 1}, {4, 0}});
    EXPECT_EQ(remaining_page_ids(pages, entries({{5, 0}})),
              (std::vector<cos::ObjectId>{{4, 0}, {6, 0}, {5, 1}, {4, 0}}));
    EXPECT_EQ(remaining_page_ids(pages, entries({{4, 0}, {6, 0}})),
              (std::vector<cos::ObjectId>{{5, 0}, {5, 1}}));
    EXPECT_EQ(remaining_page_ids(pages, {}).size(), pages.size());
}

// Covers an index past the end and a request for all nine pages. The recorded changes are compared
// afterwards, so a refusal has to come before the first edit.
TEST(DeletePages, RefusalsLeaveTheDocumentUnchanged) {
    Doc d(9);
    const auto before = d.b.doc.changes;
    EXPECT_EQ(delete_pages(d.b.doc, {9}).error().to_string(), "page 10 does not exist");
    std::vector<std::uint64_t> all;
    for (std::uint64_t i = 0; i < 9; ++i)
        all.push_back(i);
    EXPECT_EQ(delete_pages(d.b.doc, all).error().kind(), Error::Kind::LastPage);
    EXPECT_TRUE(testing::same_changes(d.b.doc.changes, before));

    // Even an empty request is refused here, because the document would be left without a page.
    Doc empty(0);
    EXPECT_EQ(delete_pages(empty.b.doc, {}).error().kind(), Error::Kind::LastPage);
}

TEST(DeletePages, RemovedPagesAreFreedAndRepeatsCountOnce) {
    Doc d(4);
    // The indexes are unsorted and 2 is repeated. Counting the repeat twice would remove a third
    // page; instead pages 1 and 3 stay, in their old order.
    ASSERT_TRUE(delete_pages(d.b.doc, {2, 0, 2}));
    const auto kept = collect_page_ids(d.b.doc).value();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, d.pages[1]);
    EXPECT_EQ(kept[1].id, d.pages[3]);
    // A removed page reads as null, and its number moves on to generation 1, so old references
    // with generation 0 no longer name a live object.
    EXPECT_TRUE(d.b.doc.get_object(d.pages[0].number)->is_null());
    EXPECT_EQ(d.b.doc.generation_of(d.pages[2].number), 1u);
}

// Removing the first three pages leaves nothing of the "a-" range, so it goes. The "b-" range
// moves from page index 3 to 0 but keeps its first number, 5, so its pages show the same labels as
// before.
TEST(DeletePages, LabelRangesShiftPastTheRemovedPages) {
    Doc d(6);
    ASSERT_TRUE(write_page_labels(
        d.b.doc, {{"a-", 0, 1, LabelStyle::Decimal}, {"b-", 3, 5, LabelStyle::LowerRoman}}));
    ASSERT_TRUE(delete_pages(d.b.doc, {0, 1, 2}));
    const auto labels = read_page_labels(d.b.doc).value();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], (PageLabelRange{"b-", 0, 5, LabelStyle::LowerRoman}));

    // Ranges that start before every deleted page are not rewritten at all.
    Doc later(6);
    ASSERT_TRUE(write_page_labels(later.b.doc, {{"x", 0, 1, LabelStyle::Decimal}}));
    // Cloned because catalog() returns a temporary, and a pointer into it would be dead after this
    // statement.
    const auto tree = later.catalog().get("PageLabels")->clone();
    ASSERT_TRUE(delete_pages(later.b.doc, {4}));
    EXPECT_EQ(*later.catalog().get("PageLabels"), tree);
}

// The field "shared" has two widgets on the removed page and one on the other, so it survives with
// w3 alone. The field "lone" loses its only widget, and "group" has no other kid.
TEST(DeletePages, WidgetsOfRemovedPagesLeaveTheFieldTree) {
    Doc d(2);
    auto& b = d.b;
    const cos::ObjectId shared = b.add(cos::Null{});
    const cos::ObjectId group = b.add(cos::Null{});
    const cos::ObjectId lone = b.add(cos::Null{});
    auto widget = [&](cos::ObjectId parent) {
        return b.add(cos::Dictionary{{"Subtype", name("Widget")}, {"Parent", parent}});
    };
    const cos::ObjectId w1 = widget(shared), w2 = widget(shared), w3 = widget(shared);
    const cos::ObjectId w4 = widget(lone);
    // A field merged with its widget and listed directly in /Fields, so it has no parent whose
    // /Kids could be pruned; it must leave /Fields itself.
    const cos::ObjectId orphan =
        b.add(cos::Dictionary{{"Subtype", name("Widget")}, {"T", cos::Object::string("o")}});
    b.doc.replace_object(
        shared.number, 0,
        cos::Dictionary{{"T", cos::Object::string("s")}, {"Kids", cos::Array{w1, w2, w3}}});
    b.doc.replace_object(
        lone.number, 0,
        cos::Dictionary{
            {"T", cos::Object::string("l")}, {"Parent", group}, {"Kids", cos::Array{w4}}});
    b.doc.replace_object(
        group.number, 0,
        cos::Dictionary{{"T", cos::Object::string("g")}, {"Kids", cos::Array{lone}}});
    const cos::ObjectId form =
        b.add(cos::Dictionary{{"Fields", cos::Array{shared, group, orphan}}});
    d.set_catalog("AcroForm", form);
    // The last annotation is a direct dictionary without an object id, which the deletion has to
    // get past.
    d.set_annots(0, cos::Array{w1, w2, w4, orphan, cos::Dictionary{{"Subtype", name("Widget")}}});
    d.set_annots(1, cos::Array{w3});

    ASSERT_TRUE(delete_pages(b.doc, {0}));
    EXPECT_EQ(*testing::dict_of(b.doc, shared).get("Kids"), cos::Object(cos::Array{w3}));
    // The emptied field left its parent, and the emptied parent left the form.
    EXPECT_EQ(*testing::dict_of(b.doc, group).get("Kids"), cos::Object(cos::Array{}));
    EXPECT_EQ(*testing::dict_of(b.doc, form).get("Fields"), cos::Object(cos::Array{shared}));
}

// The two fields name each other as parent. Removing w empties lower, which then leaves upper;
// upper is empty as well, and its parent is lower again, where the climb must stop.
TEST(DeletePages, AFieldParentChainThatLoopsStillEnds) {
    Doc d(2);
    auto& b = d.b;
    const cos::ObjectId upper = b.add(cos::Null{});
    const cos::ObjectId lower = b.add(cos::Null{});
    const cos::ObjectId w = b.add(cos::Dictionary{{"Subtype", name("Widget")}, {"Parent", lower}});
    b.doc.replace_object(lower.number, 0,
                         cos::Dictionary{{"Parent", upper}, {"Kids", cos::Array{w}}});
    b.doc.replace_object(upper.number, 0,
                         cos::Dictionary{{"Parent", lower}, {"Kids", cos::Array{lower}}});
    d.set_annots(0, cos::Array{w});

    ASSERT_TRUE(delete_pages(b.doc, {0}));
    EXPECT_EQ(*testing::dict_of(b.doc, lower).get("Kids"), cos::Object(cos::Array{}));
    EXPECT_EQ(*testing::dict_of(b.doc, upper).get("Kids"), cos::Object(cos::Array{}));
}

// Destinations are reached here by every route the test knows: the /Dests dictionary, a name tree,
// the open action, bookmarks, and links by name, by string and by action. Page index 1 is removed,
// and each route but the open action also has a neighbour that must stay.
TEST(DeletePages, DestinationsToRemovedPagesAreDroppedAndOthersStay) {
    Doc d(3);
    auto& b = d.b;
    const cos::ObjectId gone = d.pages[1];
    const cos::ObjectId kept = d.pages[2];
    // Named destinations in the /Dests dictionary and in a name tree whose kid loops back.
    const cos::ObjectId dests = b.add(cos::Dictionary{{"old", fit(gone)}, {"new", fit(kept)}});
    // Reserved as null first, since the leaf lists itself in /Kids. Its last key, "odd", has no
    // value and must still be there after the pruning.
    const cos::ObjectId leaf = b.add(cos::Null{});
    b.doc.replace_object(
        leaf.number, 0,
        cos::Dictionary{
            {"Names",
             cos::Array{cos::Object::string("tree"),
                        cos::Dictionary{{"D", cos::Array{gone, name("XYZ"), 0, 0, 0}}},
                        cos::Object::string("stay"), fit(kept), cos::Object::string("odd")}},
            {"Kids", cos::Array{leaf}}});
    const cos::ObjectId names =
        b.add(cos::Dictionary{{"Dests", cos::Dictionary{{"Kids", cos::Array{leaf}}}}});
    d.set_catalog("Dests", dests);
    d.set_catalog("Names", names);
    d.set_catalog("OpenAction", fit(gone));

    const cos::ObjectId outlines = b.add(cos::Null{});
    const cos::ObjectId mark1 = b.add(cos::Dictionary{
        {"Title", cos::Object::string("one")}, {"Parent", outlines}, {"Dest", fit(gone)}});
    const cos::ObjectId mark2 = b.add(cos::Dictionary{{"Title", cos::Object::string("two")},
                                                      {"Parent", outlines},
                                                      {"Dest", fit(kept)},
                                                      {"Next", mark1}});
    // Closes a loop between the two bookmarks: mark2 was added with /Next leading to mark1, and
    // mark1 now leads back to mark2. A walk along /Next without a record of visited items would
    // not end.
    b.doc.replace_object(mark1.number, 0, [&] {
        auto m = testing::dict_of(b.doc, mark1);
        m.set("Next", mark2);
        return m;
    }());
    b.doc.replace_object(outlines.number, 0, cos::Dictionary{{"First", mark1}, {"Last", mark2}});
    d.set_catalog("Outlines", outlines);

    auto link = [&](cos::Dictionary extra) {
        cos::Dictionary l{{"Subtype", name("Link")}};
        for (const auto& e : extra)
            l.set(e.key, e.value);
        return b.add(std::move(l));
    };
    // This link and the next hold only a name, not a page. They can be dropped only once it is
    // known which names led to the removed page: "old" from /Dests and "tree" from the name tree.
    const cos::ObjectId by_name = link({{"Dest", name("old")}});
    const cos::ObjectId by_string = link({{"Dest", cos::Object::string("tree")}});
    const cos::ObjectId by_action =
        link({{"A", cos::Dictionary{{"S", name("GoTo")}, {"D", fit(gone)}}}});
    const cos::ObjectId web =
        link({{"A", cos::Dictionary{{"S", name("URI")},
                                    {"URI", cos::Object::string("https://example.org")}}}});
    const cos::ObjectId fine = link({{"Dest", cos::Object::string("stay")}});
    const cos::ObjectId on_removed = link({{"Dest", fit(gone)}});
    d.set_annots(0, cos::Array{by_name, by_string, by_action, web, fine});
    d.set_annots(1, cos::Array{on_removed});

    ASSERT_TRUE(delete_pages(b.doc, {1}));
    EXPECT_FALSE(testing::dict_of(b.doc, by_name).contains_key("Dest"));
    EXPECT_FALSE(testing::dict_of(b.doc, by_string).contains_key("Dest"));
    // For a jump to the removed page the whole action goes, not just its /D, while the web link
    // keeps its action.
    EXPECT_FALSE(testing::dict_of(b.doc, by_action).contains_key("A"));
    EXPECT_TRUE(testing::dict_of(b.doc, web).contains_key("A"));
    EXPECT_TRUE(testing::dict_of(b.doc, fine).contains_key("Dest"));
    // The bookmark stays in the outline with its title and loses only its destination.
    EXPECT_FALSE(testing::dict_of(b.doc, mark1).contains_key("Dest"));
    EXPECT_EQ(testing::dict_of(b.doc, mark1).get("Title")->as_string()->bytes, "one");
    EXPECT_TRUE(testing::dict_of(b.doc, mark2).contains_key("Dest"));
    EXPECT_FALSE(d.catalog().contains_key("OpenAction"));
    // Compared as a whole, so the pair "new" must be the only thing left in the dictionary.
    EXPECT_EQ(testing::dict_of(b.doc, dests), (cos::Dictionary{{"new", fit(kept)}}));
    EXPECT_EQ(*testing::dict_of(b.doc, leaf).get("Names"),
              cos::Object(
                  cos::Array{cos::Object::string("stay"), fit(kept), cos::Object::string("odd")}));
}

// A direct name-tree root comes back pruned only when its own pairs changed; node objects below
// it, and a referenced root, are pruned where they are stored.
TEST(DeletePages, NameTreeRootsArePrunedOnACopyOrInPlace) {
    Doc d(2);
    auto& b = d.b;
    const cos::ObjectId gone = d.pages[0];
    const cos::ObjectId leaf = b.add(cos::Dictionary{
        {"Names", cos::Array{cos::Object::string("a"), fit(gone), cos::Object::string("b"),
                             fit(gone)}},
        {"Limits", cos::Array{cos::Object::string("a"), cos::Object::string("b")}}});
    // Starts with the removed page and no names; the pruning adds the key of each pair it drops,
    // which the check on names below relies on.
    RemovedTargets removed{cos::ObjectIdSet{gone}, {}};
    cos::ObjectIdSet visited;

    const cos::Object root(cos::Dictionary{{"Kids", cos::Array{leaf}}});
    auto pruned = prune_dests_name_tree(b.doc, root, removed, visited);
    ASSERT_TRUE(pruned);
    // The outer result reports success and the inner one a changed copy of the root. The root has
    // only /Kids, so no copy comes back, although the stored leaf was emptied.
    EXPECT_FALSE(*pruned) << "the root's own pairs did not change";
    EXPECT_EQ(*testing::dict_of(b.doc, leaf).get("Names"), cos::Object(cos::Array{}));
    // The emptied leaf keeps its /Limits entry; pruning touches only the pairs.
    EXPECT_TRUE(testing::dict_of(b.doc, leaf).contains_key("Limits"));
    EXPECT_EQ(removed.names, (std::vector<std::string>{"a", "b"}));

    // This root holds pairs of its own and is passed as const, so the change has to come back as a
    // copy. The unpaired key "odd" is carried over.
    const cos::Object direct(cos::Dictionary{
        {"Names", cos::Array{cos::Object::string("c"), fit(gone), cos::Object::string("odd")}}});
    pruned = prune_dests_name_tree(b.doc, direct, removed, visited);
    ASSERT_TRUE(pruned && *pruned);
    EXPECT_EQ(*(*pruned)->get("Names"), cos::Object(cos::Array{cos::Object::string("odd")}));
}

TEST(DeletePages, RepeatedKeysDoNotResurfaceAfterRemoval) {
    Doc d(2);
    cos::Dictionary link{{"Subtype", name("Link")}};
    // A crafted dictionary with /Dest twice: readers see the first; removing must take both.
    link.entries().push_back({"Dest", fit(d.pages[1])});
    // Pushed straight into the entries so that both pairs exist. The first leads to the removed
    // page and the second to the one that stays; taking out only the first would expose the
    // second, and the link would suddenly jump to page 0.
    link.entries().push_back({"Dest", fit(d.pages[0])});
    const cos::ObjectId id = d.b.add(std::move(link));
    d.set_annots(0, cos::Array{id});
    ASSERT_TRUE(delete_pages(d.b.doc, {1}));
    EXPECT_FALSE(testing::dict_of(d.b.doc, id).contains_key("Dest"));
}

}  // namespace
}  // namespace folionix::organize
