// Page copies within and between documents: duplicating, replacing, inserting with bookmarks,
// the roll-back of a failed copy, and the merge of duplicate objects.
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/dedupe.hpp"
#include "organize/insert_pages.hpp"
#include "organize/outline_reader.hpp"
#include "organize/page_copies.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// Pages marked A, B, C, ... each with its own content stream "A", "B", ...
struct Lettered {
    Builder b;
    std::vector<cos::ObjectId> pages;

    // The media box goes on the tree node, not on the pages, so each page has it only by
    // inheritance. `first` lets a second document use other letters: a count of 2 from 'X' gives X
    // and Y, which can't be mistaken for A and B after a copy.
    explicit Lettered(std::size_t count, char first = 'A') {
        cos::Array kids;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string letter(1, static_cast<char>(first + i));
            const cos::ObjectId content = b.add(testing::content_stream(letter));
            pages.push_back(b.add(cos::Dictionary{{"Type", name("Page")},
                                                  {"Parent", b.tree},
                                                  {"Contents", content},
                                                  {"Mark", cos::Object::string(letter)}}));
            kids.push_back(pages.back());
        }
        b.set_root(kids, cos::Dictionary{{"MediaBox", cos::Array{0, 0, 100, 100}}});
    }
};

// Reads the page marks in tree order. A page without a string mark adds "?", so the result still
// has one character per page and a lost mark shows up at its place.
std::string letters(const cos::Document& doc) {
    std::string out;
    const std::vector<PageEntry> pages = collect_page_ids(doc).value();
    for (const PageEntry& page : pages) {
        const cos::Dictionary dict = testing::dict_of(doc, page.id);
        const cos::Object* mark = dict.get("Mark");
        out += mark && mark->as_string() ? mark->as_string()->bytes : "?";
    }
    return out;
}

// What each page draws, read from its content stream.
std::string drawn(const cos::Document& doc) {
    std::string out;
    const std::vector<PageEntry> pages = collect_page_ids(doc).value();
    for (const PageEntry& page : pages) {
        // Follows the reference to the page's one content stream. This expects every page to have
        // a `Contents` entry that leads to a single stream, as Lettered makes them; an array of
        // streams would not work here.
        const cos::SharedObject contents =
            doc.resolve(*testing::dict_of(doc, page.id).get("Contents"));
        const auto data = contents->as_stream()->raw_data();
        out.append(data.begin(), data.end());
    }
    return out;
}

TEST(PageCopies, DuplicatesGoAfterTheLastListedPageInPageOrder) {
    Lettered d(5);
    // The list is unsorted on purpose. The last listed page in page order is E at index 4, so both
    // copies go behind it, and B comes before E although 4 was named first.
    ASSERT_TRUE(duplicate_pages(d.b.doc, {4, 1}, std::nullopt));
    EXPECT_EQ(letters(d.b.doc), "ABCDEBE");
    // With a position given, the copy no longer goes by the last listed page: the copy of A stands
    // at the front beside A.
    ASSERT_TRUE(duplicate_pages(d.b.doc, {0}, 0));
    EXPECT_EQ(letters(d.b.doc), "AABCDEBE");
    // Held by value, so it keeps the state from before the call. An empty list must succeed and
    // record no change at all.
    const auto before = d.b.doc.changes;
    ASSERT_TRUE(duplicate_pages(d.b.doc, {}, std::nullopt));
    EXPECT_TRUE(testing::same_changes(d.b.doc.changes, before));
    // Equal content streams of the copies merge with the originals' only when shared resources.
    EXPECT_EQ(drawn(d.b.doc), "AABCDEBE");
}

// Swaps B for the source's second page, Y, then checks which entries stay with the old page object
// and which come from the source.
TEST(PageCopies, ReplacingKeepsThePageObjectAndTakesTheSourceContent) {
    Lettered target(3);
    Lettered source(2, 'X');
    // The page to be replaced has a crop box and an annotation; the source page has no crop box.
    cos::Dictionary middle = testing::dict_of(target.b.doc, target.pages[1]);
    middle.set("CropBox", cos::Array{1, 1, 50, 50});
    middle.set("Annots", cos::Array{target.b.add(cos::Dictionary{{"Subtype", name("Text")}})});
    // Stored under the page's own number, so the reference in the tree's kids still leads to it.
    target.b.doc.replace_object(target.pages[1].number, 0, middle);

    ASSERT_TRUE(replace_pages(target.b.doc, {1}, source.b.shared(), {1}));
    const auto pages = collect_page_ids(target.b.doc).value();
    ASSERT_EQ(pages.size(), 3u);
    // The page keeps its object id, so whatever refers to the page, such as a bookmark, still
    // finds it after the content has changed.
    EXPECT_EQ(pages[1].id, target.pages[1]);
    EXPECT_EQ(drawn(target.b.doc), "AYC");
    const cos::Dictionary replaced = testing::dict_of(target.b.doc, target.pages[1]);
    // The old crop box must go, since it would cut the new content to the old page's 49 by 49
    // area. The annotations belong to the target page and stay.
    EXPECT_FALSE(replaced.contains_key("CropBox"));
    EXPECT_TRUE(replaced.contains_key("Annots"));
    // The source page only inherited its media box. The replaced page must carry the value itself,
    // because the source's tree node does not come along.
    EXPECT_EQ(*replaced.get("MediaBox"), cos::Object(cos::Array{0, 0, 100, 100}));

    const auto before = target.b.doc.changes;
    // Three source pages for two targets. The counts are checked before anything is written, so
    // the recorded changes must equal those from before the call.
    auto refused = replace_pages(target.b.doc, {0, 1}, source.b.shared(), {0, 1, 0});
    EXPECT_EQ(refused.error().to_string(), "3 pages can't replace 2");
    EXPECT_TRUE(testing::same_changes(target.b.doc.changes, before));
}

TEST(PageCopies, AFailedCopyLeavesNoNewObjectInUse) {
    Lettered target(2);
    // Taken before the import: any object with this number or a higher one was added by the copy
    // and must be gone after the roll-back.
    const std::uint32_t first = import::first_new_number(target.b.doc);
    // A source whose page refers to objects nested beyond the copy depth.
    Builder source;
    cos::Object deep = cos::Array{};
    // Each turn wraps the reference to the previous array in a new indirect array, so a copier has
    // to follow 300 references in a row from the page to reach the end.
    for (int i = 0; i < 300; ++i)
        deep = cos::Object(source.add(cos::Array{deep}));
    source.set_root({source.add(cos::Dictionary{{"Type", name("Page")}, {"Deep", deep}})});
    auto failed = import::import_with_rollback(target.b.doc, source.shared(), {0}, 0, true);
    ASSERT_FALSE(failed);
    // Checks both halves of the roll-back: no added object is still in use, and the page tree
    // still lists just the two old pages.
    EXPECT_TRUE(import::objects_from(target.b.doc, first).empty());
    EXPECT_EQ(letters(target.b.doc), "AB");
}

TEST(PageCopies, InsertedPagesGetOneClosedBookmarkPlacedByPage) {
    // Five pages with top-level bookmarks to pages 0, 2 and 4, and a web link that leads nowhere.
    Lettered target(5);
    auto& b = target.b;
    // The items name the root as their parent and the root names its first and last item. A null
    // object reserves the root's number until the items exist.
    const cos::ObjectId root = b.add(cos::Null{});
    std::vector<cos::ObjectId> marks;
    // -1 makes the item that leads to no page: it gets a title but no destination.
    for (int page : {0, -1, 2, 4}) {
        cos::Dictionary item{{"Title", cos::Object::string(std::to_string(page))},
                             {"Parent", root}};
        if (page >= 0)
            item.set("Dest", cos::Array{target.pages[page], name("Fit")});
        marks.push_back(b.add(std::move(item)));
    }
    // A second pass is needed for the links between siblings, since `Next` names an item whose id
    // is not known while the first loop adds its predecessor.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        cos::Dictionary item = testing::dict_of(b.doc, marks[i]);
        if (i > 0)
            item.set("Prev", marks[i - 1]);
        if (i + 1 < marks.size())
            item.set("Next", marks[i + 1]);
        b.doc.replace_object(marks[i].number, 0, std::move(item));
    }
    b.doc.replace_object(root.number, 0,
                         cos::Dictionary{{"Type", name("Outlines")},
                                         {"First", marks.front()},
                                         {"Last", marks.back()},
                                         {"Count", 4}});
    // The builder's catalog is object 2. Replacing it under that number keeps the trailer's
    // reference to it valid.
    cos::Dictionary catalog = testing::dict_of(b.doc, {2, 0});
    catalog.set("Outlines", root);
    b.doc.replace_object(2, 0, catalog);

    Lettered source(3, 'X');
    const cos::ObjectId source_root = source.b.add(cos::Null{});
    // The source's only bookmark, to its second page, so it is both the first and the last item of
    // its outline.
    const cos::ObjectId child =
        source.b.add(cos::Dictionary{{"Title", cos::Object::string("y")},
                                     {"Parent", source_root},
                                     {"Dest", cos::Array{source.pages[1], name("Fit")}}});
    source.b.doc.replace_object(source_root.number, 0,
                                cos::Dictionary{{"First", child}, {"Last", child}});
    cos::Dictionary source_catalog = testing::dict_of(source.b.doc, {2, 0});
    source_catalog.set("Outlines", source_root);
    source.b.doc.replace_object(2, 0, source_catalog);

    // Inserts X, Y and Z before index 2. The old page C therefore moves from index 2 to 5, and its
    // bookmark has to follow it.
    auto inserted =
        import::insert_pages_from(b.doc, source.b.shared(), "Anhang ü", {0, 1, 2}, 2, true);
    ASSERT_TRUE(inserted) << inserted.error().to_string();
    EXPECT_EQ(letters(b.doc), "ABXYZCDE");
    // Depth 0 gives the top level alone: the four old bookmarks and the one new one. The call
    // without a depth further down also reaches nested bookmarks.
    const auto top = outline::read_outline(b.doc, 0).items;
    ASSERT_EQ(top.size(), 5u);
    // The order is now page 0, the link without a page, the new bookmark, then the old ones for C
    // and E. The item without a page does not stop the search for the right place.
    EXPECT_EQ(top[2].title, "Anhang ü");  // before the bookmark that now leads to page 5
    EXPECT_EQ(top[2].page, 2u);
    EXPECT_FALSE(top[2].open);
    EXPECT_EQ(top[3].page, 5u);
    const auto all = outline::read_outline(b.doc).items;
    const auto carried =
        std::find_if(all.begin(), all.end(), [](const auto& i) { return i.title == "y"; });
    ASSERT_NE(carried, all.end());
    // The source bookmark led to index 1 there; with the insertion at 2 that page is now at 2 + 1
    // = 3.
    EXPECT_EQ(carried->page, 3u);

    // A source without bookmarks adds none, and an empty selection copies nothing.
    Lettered plain(1, 'Q');
    const auto count_before = outline::read_outline(b.doc).items.size();
    // Position 99 lies past the eight pages, so Q goes to the end instead of the call failing.
    ASSERT_TRUE(import::insert_pages_from(b.doc, plain.b.shared(), "plain", {0}, 99, true));
    EXPECT_EQ(outline::read_outline(b.doc).items.size(), count_before);
    EXPECT_EQ(letters(b.doc), "ABXYZCDEQ");
    auto none = import::insert_pages_from(b.doc, source.b.shared(), "none", {}, 0, true);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->new_pages.empty());
}

TEST(PageCopies, ACopyKeepsTheFirstOfRepeatedKeys) {
    Builder source;
    cos::Dictionary page{{"Type", name("Page")}, {"Mark", cos::Object::string("first")}};
    // Appending to the entry list directly gets the same key in twice, as a damaged file might
    // have it.
    page.entries().push_back({"Mark", cos::Object::string("second")});
    source.set_root({source.add(std::move(page))});
    Lettered target(1);
    auto copies = import::import_page_copies(target.b.doc, source.shared(), {0}, 1);
    ASSERT_TRUE(copies);
    const cos::Dictionary copy = testing::dict_of(target.b.doc, copies->front());
    // Counted over the entries, because `get` returns one value and would not show a second entry
    // that was copied along.
    EXPECT_EQ(std::count_if(copy.begin(), copy.end(),
                            [](const cos::DictEntry& e) { return e.key == "Mark"; }),
              1);
    EXPECT_EQ(copy.get("Mark")->as_string()->bytes, "first");
}

TEST(Dedupe, EqualSharedResourcesMergeAndOthersStaySeparate) {
    Builder b;
    // The two graphics states hold the same entries in a different order, which must not keep them
    // apart.
    const cos::ObjectId gs1 =
        b.add(cos::Dictionary{{"Type", name("ExtGState")}, {"CA", 0.5}, {"ca", 0.5}});
    const cos::ObjectId gs2 =
        b.add(cos::Dictionary{{"Type", name("ExtGState")}, {"ca", 0.5}, {"CA", 0.5}});
    const cos::ObjectId five = b.add(5);
    const cos::ObjectId font1 = b.add(cos::Dictionary{{"Type", name("Font")}, {"Size", five}});
    const cos::ObjectId font2 = b.add(cos::Dictionary{{"Type", name("Font")}, {"Size", 5}});
    const cos::ObjectId font3 = b.add(cos::Dictionary{{"Type", name("Font")}, {"Size", 5.0}});
    // Both streams hold the same byte, but their dictionaries differ by the filter, so they don't
    // count as equal.
    const cos::ObjectId plain = b.add(cos::Stream::make({}, cos::Bytes{'x'}));
    const cos::ObjectId flate =
        b.add(cos::Stream::make({{"Filter", name("FlateDecode")}}, cos::Bytes{'x'}));
    // Equal in content, yet annotations are not shared resources: each belongs to its page and has
    // to stay an object of its own.
    const cos::ObjectId annot1 = b.add(cos::Dictionary{{"Subtype", name("Text")}});
    const cos::ObjectId annot2 = b.add(cos::Dictionary{{"Subtype", name("Text")}});
    const cos::ObjectId user = b.add(cos::Dictionary{
        {"Resources", cos::Dictionary{{"ExtGState", cos::Dictionary{{"G", gs2}}}}}});
    // Only the later object of each pair is listed. The earlier ones are still found as partners,
    // and they are the ones kept.
    const std::vector<cos::ObjectId> listed = {gs2, font2, font3, flate, annot2, user};
    EXPECT_EQ(dedupe::merge_duplicate_objects(b.doc, listed, true), 2u);
    EXPECT_TRUE(b.doc.get_object(gs2.number)->is_null());
    EXPECT_TRUE(b.doc.get_object(font2.number)->is_null());   // indirect 5 equals direct 5
    EXPECT_FALSE(b.doc.get_object(font3.number)->is_null());  // 5.0 is not 5
    EXPECT_FALSE(b.doc.get_object(flate.number)->is_null());
    EXPECT_FALSE(b.doc.get_object(annot2.number)->is_null());
    // Merging must also rewrite references deep inside direct dictionaries; otherwise `G` would
    // lead to an object that is now null.
    const cos::Dictionary resources = *testing::dict_of(b.doc, user).get("Resources")->as_dict();
    EXPECT_EQ(*resources.get("ExtGState")->as_dict()->get("G"), cos::Object(gs1));
    (void)font1, (void)plain, (void)annot1;
    EXPECT_EQ(dedupe::merge_duplicate_objects(b.doc, {}, true), 0u);
}

// Arrays compared element by element over a range: a reference to an object merged away counts
// as the kept one, and an object holding a number counts as that number.
TEST(DedupeElements, DifferOnlyWhereAnElementInTheRangeDiffers) {
    Builder b;
    const cos::ObjectId kept = b.add(cos::Dictionary{{"Type", name("Font")}});
    const cos::ObjectId merged = b.add(cos::Dictionary{{"Type", name("Font")}});
    const cos::ObjectId five = b.add(cos::Object(std::int64_t{5}));
    const ObjectIdMap replaced{{merged, kept}};
    // The arrays differ in form at indexes 1 and 2 but in value only at index 3, where 7 stands
    // against 8.
    const cos::Array a{cos::Object(std::int64_t{1}), cos::Object(kept), cos::Object(five),
                       cos::Object(std::int64_t{7})};
    const cos::Array c{cos::Object(std::int64_t{1}), cos::Object(merged),
                       cos::Object(std::int64_t{5}), cos::Object(std::int64_t{8})};
    // `last` is exclusive: 0..3 stops before the 7 and 8, 0..4 takes them in, and the empty range
    // 2..2 can't differ.
    struct Case {
        std::size_t first, last;
        bool differ;
    };
    for (const Case& k : {Case{0, 3, false}, Case{0, 4, true}, Case{3, 4, true}, Case{2, 2, false}})
        EXPECT_EQ(dedupe::elements_differ(a, c, k.first, k.last, b.doc, replaced), k.differ)
            << k.first << ".." << k.last;
    // Without the map the two ids stay different although both fonts have equal dictionaries:
    // references are compared by id, not by what they lead to.
    EXPECT_TRUE(dedupe::elements_differ(a, c, 1, 2, b.doc, {})) << "not merged: two objects";
}

}  // namespace
}  // namespace folionix::organize
