/*
 * Builds small page trees in memory, sound and damaged, and checks how they are read, flattened
 * and edited. A walk from the root yields the pages in order, each with the attributes it
 * inherits, and the flat writer takes those entries and hangs the pages directly under the root.
 * Callers that already hold the page ids can pass them in to look up entries without the walk; the
 * tests require the same entries and the same changed objects either way, and a refusal where the
 * tree and the ids might disagree. The last test covers references set in the catalog.
 */
#include "organize/page_tree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "fixtures.hpp"
#include "organize/label_range_edit.hpp"
#include "organize/outline_editor.hpp"
#include "organize/page_box_edit.hpp"
#include "organize/page_order.hpp"
#include "organize/page_transitions.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// The walk's result is kept in a named variable because the loop runs over a vector inside it;
// value() throws if the walk failed, which fails the test.
std::vector<cos::ObjectId> ids(const cos::Document& doc) {
    std::vector<cos::ObjectId> out;
    const auto pages = collect_page_ids(doc);
    for (const PageEntry& entry : pages.value())
        out.push_back(entry.id);
    return out;
}

TEST(PageTree, DamagedTreesGiveEachPageOnceInOrder) {
    Builder b;
    // A placeholder: the inner node lists pages that do not exist yet, so only its number is taken
    // now.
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
    // The inner node gives p1 once, does not enter the root again, passes over the direct
    // dictionary, which has no object id, and gives p2 without descending into its kids. Then p3
    // follows, the empty node adds nothing, and the last p1 has been seen already.
    b.set_root({inner, p3, empty, p1});
    EXPECT_EQ(ids(b.doc), (std::vector<cos::ObjectId>{p1, p2, p3}));

    Builder page_as_root;
    // Here the walk starts on a page instead of a node with kids, and that page is the whole
    // result.
    page_as_root.doc.replace_object(1, 0, cos::Dictionary{{"Type", name("Page")}});
    EXPECT_EQ(ids(page_as_root.doc), (std::vector<cos::ObjectId>{{1, 0}}));

    Builder no_root;
    no_root.doc.trailer.remove("Root");
    // A missing root is an error and not a count of 0, which is what a tree emptied by the writer
    // gives.
    EXPECT_EQ(page_count(no_root.doc).error(), Error::no_page_tree());
    EXPECT_EQ(Error::page_out_of_range(0).to_string(), "page 1 does not exist");
}

TEST(PageTree, FlatWriterMovesInheritedAttributesIntoThePages) {
    Builder b;
    const cos::ObjectId middle = b.add(cos::Null{});
    const cos::ObjectId page =
        b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", middle}, {"Rotate", 90}});
    // The attributes are spread over two levels: MediaBox on the root, CropBox and Rotate on this
    // node. The page itself has only Rotate, so the walk has to gather from both ancestors.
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
    // The middle node is no longer in the tree, so the page must point at the root. This is also
    // why the inherited values had to be copied: nothing above the page holds them now.
    EXPECT_EQ(written.get_reference("Parent"), b.tree);
    const auto root = testing::dict_of(b.doc, b.tree);
    EXPECT_EQ(*root.get("Kids"), cos::Object(cos::Array{page}));
    EXPECT_EQ(root.get_integer("Count"), 1);
    EXPECT_FALSE(root.contains_key("MediaBox"));

    // An empty list is accepted and leaves a readable tree with no pages.
    ASSERT_TRUE(write_page_tree(b.doc, {}));
    EXPECT_EQ(page_count(b.doc).value(), 0u);
}

// Two levels: the root (MediaBox) holds a middle node (Rotate 90) with two pages, then a page of
// its own; every /Parent points where the walk goes.
struct NestedPages {
    Builder b;
    cos::ObjectId middle, p1, p2, p3;

    NestedPages() {
        // Pages and middle node refer to each other, so the node's number is reserved before the
        // pages are made and its dictionary filled in after them.
        middle = b.add(cos::Null{});
        p1 = b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", middle}});
        p2 = b.add(cos::Dictionary{{"Type", name("Page")},
                                   {"Parent", middle},
                                   {"Rotate", 180},
                                   {"CropBox", cos::Array{1, 1, 9, 9}}});
        p3 = b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", b.tree}});
        b.doc.replace_object(middle.number, 0,
                             cos::Dictionary{{"Type", name("Pages")},
                                             {"Parent", b.tree},
                                             {"Kids", cos::Array{p1, p2}},
                                             {"Count", 2},
                                             {"Rotate", 90}});
        // The counts match the real tree, 2 below the middle node and 3 in all. Lookup by known
        // ids is declined when the root's count differs, so a new page in this fixture needs both
        // counts on its path raised.
        b.set_root({middle, p3},
                   cos::Dictionary{{"Count", 3}, {"MediaBox", cos::Array{0, 0, 10, 10}}});
    }
    std::vector<cos::ObjectId> known() const { return ids(b.doc); }
    // Changes one entry of an object by writing back a whole edited copy of its dictionary, so the
    // other entries survive. The id must belong to a dictionary.
    void set(cos::ObjectId id, std::string_view key, cos::Object value) {
        cos::Dictionary dict = testing::dict_of(b.doc, id);
        dict.set(key, std::move(value));
        b.doc.replace_object(id.number, id.generation, std::move(dict));
    }
};

TEST(KnownPages, EntriesFromKnownIdsAreWhatTheWalkFinds) {
    const NestedPages nested;
    const std::vector<PageEntry> walked = collect_page_ids(nested.b.doc).value();
    const std::vector<cos::ObjectId> known = nested.known();
    // Unsorted and with a repeat: the entries must follow the request, one for each position.
    // Entry 0 is therefore the third page, and entries 1 and 3 are both the first.
    const std::vector<std::uint64_t> positions{2, 0, 1, 0};
    const auto entries = known_entries_at(nested.b.doc, known, positions);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*entries)[i].id, walked[positions[i]].id);
        EXPECT_EQ((*entries)[i].inherited, walked[positions[i]].inherited);
    }
    // The first page inherits its parent's rotation and the root's media box.
    EXPECT_EQ(*(*entries)[1].find("Rotate"), cos::Object(90));
    EXPECT_EQ(*(*entries)[1].find("MediaBox"), cos::Object(cos::Array{0, 0, 10, 10}));
}

// Declining means returning no entries, so that the caller can fall back on the walk. Each case
// breaks one thing that the lookup relies on.
TEST(KnownPages, DeclinedWhereTheTreeMightNotAgree) {
    struct Case {
        const char* what;
        std::function<void(NestedPages&)> damage;
        std::vector<std::uint64_t> positions;
        bool forget_ids = false;
    };
    const std::vector<Case> cases = {
        {"nothing known", [](NestedPages&) {}, {0}, true},
        {"a position past the list", [](NestedPages&) {}, {3}},
        {"the root counts other pages", [](NestedPages& n) { n.set(n.b.tree, "Count", 4); }, {0}},
        {"a page without a parent",
         [](NestedPages& n) {
             cos::Dictionary dict = testing::dict_of(n.b.doc, n.p1);
             dict.remove("Parent");
             n.b.doc.replace_object(n.p1.number, 0, std::move(dict));
         },
         {0}},
        {"a parent that does not list the page",
         [](NestedPages& n) { n.set(n.p3, "Parent", cos::Object(n.middle)); },
         {2}},
        {"a parent that is a page", [](NestedPages& n) { n.set(n.p3, "Parent", n.p1); }, {2}},
        {"a loop of parents",
         [](NestedPages& n) {
             n.set(n.middle, "Parent", n.middle);
             n.set(n.middle, "Kids", cos::Array{n.p1, n.p2, n.middle});
         },
         {0}},
    };
    for (const Case& c : cases) {
        NestedPages nested;
        // The ids are collected before the damage, so they describe the sound tree and no longer
        // fit the one being asked about.
        const std::vector<cos::ObjectId> known =
            c.forget_ids ? std::vector<cos::ObjectId>{} : nested.known();
        c.damage(nested);
        EXPECT_FALSE(known_entries_at(nested.b.doc, known, c.positions)) << c.what;
    }

    // The walk then decides, errors included.
    NestedPages nested;
    const std::vector<cos::ObjectId> known = nested.known();
    EXPECT_EQ(page_entries_at(nested.b.doc, {5}, known).error().to_string(),
              "page 6 does not exist");
    // With 7 counted against three known ids the lookup is declined, yet the walk still finds p2
    // at position 1: a wrong count does not stop it.
    nested.set(nested.b.tree, "Count", 7);
    const auto walked = page_entries_at(nested.b.doc, {1}, known);
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->front().id, nested.p2);
    // A known id that is an inner node is not taken for a page.
    const std::vector<cos::ObjectId> wrong{nested.middle, nested.p2, nested.p3};
    // The count is put back to 3, the length of the wrong list, so that only the inner node in
    // first place is left as a reason to decline.
    nested.set(nested.b.tree, "Count", 3);
    EXPECT_FALSE(known_entries_at(nested.b.doc, wrong, {0}));
}

// Two documents' changes hold equal objects in the same slots (built apart, they share none).
bool equal_changes(const cos::ChangedObjects& a, const cos::ChangedObjects& b) {
    // Both ranges are given with their ends, so a differing number of changes compares unequal.
    // The freed state is compared before the objects are dereferenced, because a freed slot is
    // equal by its state alone.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.generation == y.second.generation &&
               x.second.freed() == y.second.freed() &&
               (x.second.freed() || *x.second.object == *y.second.object);
    });
}

TEST(KnownPages, EditsOfListedPagesWriteTheSameWithOrWithoutKnownIds) {
    using Edit = std::function<Result<void>(cos::Document&, KnownPageIds)>;
    // Each edit takes the known ids as a parameter and is run once with none and once with the
    // full list. Rotate lists the first page twice, so a repeated position is covered on both
    // routes.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"rotate",
         [](cos::Document& d, KnownPageIds k) { return rotate_pages(d, {0, 1, 2, 0}, 90, k); }},
        {"crop",
         [](cos::Document& d, KnownPageIds k) {
             return boxes::set_page_boxes(d, {0, 1}, boxes::BoxKind::CropBox,
                                          boxes::BoxMargins{1, 1, 1, 1}, k);
         }},
        {"remove crop",
         [](cos::Document& d, KnownPageIds k) {
             return boxes::set_page_boxes(d, {1, 2}, boxes::BoxKind::CropBox,
                                          boxes::RemoveBox{}, k);
         }},
        {"transition",
         [](cos::Document& d, KnownPageIds k) {
             TransitionSettings settings;
             settings.display_time = 3;
             return set_page_transitions(d, {2, 0}, settings, k);
         }},
        {"labels",
         [](cos::Document& d, KnownPageIds k) {
             return set_page_labels(d, 1, 1, LabelStyle::LowerRoman, "A-", 4, k);
         }},
        {"bookmark",
         [](cos::Document& d, KnownPageIds k) -> Result<void> {
             if (!outline::add_bookmark(d, {}, 0, "Third", 2, k))
                 return std::unexpected(Error::invalid("no bookmark"));
             return {};
         }},
    };
    for (const auto& [what, edit] : edits) {
        // Two fixtures built by the same steps give their objects the same numbers, which is what
        // lets the changes be compared slot by slot.
        NestedPages walked;
        NestedPages known;
        ASSERT_TRUE(edit(walked.b.doc, {})) << what;
        ASSERT_TRUE(edit(known.b.doc, known.known())) << what;
        EXPECT_TRUE(equal_changes(walked.b.doc.changes, known.b.doc.changes)) << what;
        // Guards the check above: two edits that both did nothing would be equal as well. The
        // comparison is with a fresh fixture because building one already records changes.
        EXPECT_FALSE(equal_changes(NestedPages{}.b.doc.changes, known.b.doc.changes)) << what;
    }
}

TEST(PageTree, CatalogReferencesToMetadataAndLabelsAreStoredInACopy) {
    Builder b;
    const cos::ObjectId catalog = *b.doc.root_id();
    const cos::ObjectId stream = b.add(cos::Stream::make(cos::Dictionary{}, cos::Bytes{}));
    // A plain integer, neither dictionary nor stream, for the refusal at the end of the loop.
    const cos::ObjectId number = b.add(7);
    using Setter = Result<void> (*)(cos::Document&, std::uint32_t, std::uint16_t, std::uint32_t);
    // The two functions share one signature, so the same checks run for both through a function
    // pointer and the key each should write.
    const std::vector<std::pair<Setter, const char*>> setters = {
        {set_metadata_reference, "Metadata"}, {set_page_labels_reference, "PageLabels"}};
    for (const auto& [set, key] : setters) {
        // Set twice: the second reference replaces the first, generation 0 whatever is given.
        ASSERT_TRUE(set(b.doc, catalog.number, catalog.generation, 40));
        ASSERT_TRUE(set(b.doc, catalog.number, catalog.generation, 41));
        const cos::Dictionary dict = testing::dict_of(b.doc, catalog);
        // Entries are counted because a lookup by key would give one reference even if the second
        // call had added a duplicate entry.
        EXPECT_EQ(std::count_if(dict.begin(), dict.end(),
                                [&](const cos::DictEntry& e) { return e.key == key; }),
                  1)
            << key;
        EXPECT_EQ(dict.get_reference(key), (cos::ObjectId{41, 0})) << key;
        // A stream's dictionary takes the entry too.
        ASSERT_TRUE(set(b.doc, stream.number, 0, 42));
        EXPECT_EQ(b.doc.get_object(stream.number)->as_stream()->dict.get_reference(key),
                  (cos::ObjectId{42, 0}));
        // The call must fail with an error that names the object, since an integer has no entries
        // to set.
        const auto refused = set(b.doc, number.number, 0, 43);
        ASSERT_FALSE(refused) << key;
        EXPECT_EQ(refused.error().to_string(),
                  fmt::format("object {} 0 R is not a dictionary", number.number));
    }
}

}  // namespace
}  // namespace folionix::organize
