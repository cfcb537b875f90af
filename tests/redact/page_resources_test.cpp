// The pages to be rewritten take inherited resources as their own; every page keeps drawing
// with what it had, and a node keeps its resources only while some page still inherits them.
#include <gtest/gtest.h>

#include <vector>

#include "pages/page.hpp"
#include "redact/apply.hpp"
#include "redact/page_resources.hpp"

namespace folionix::redact {
namespace {

using cos::Object;

// Builds small page trees in memory, hands inherited resources to chosen pages through
// localize_page_resources, and checks which dictionaries hold a Resources entry afterwards. Each
// tree hangs its pages on object 1 0, so the tests can look at that node and at the pages by id.
// The stored entries are read with dict_of and own_reference, while effective gives what the pages
// draw with wherever the entry is kept; comparing it before and after a call shows that no page
// lost anything. The last test reaches the same step through apply_redactions.
const cos::Dictionary kFonts{{"Font", cos::Dictionary{{"F1", Object::name("Helvetica")}}}};

// Node 1 0 with `pages` kids, each inheriting `node_resources` from it; ids of the pages.
std::vector<cos::ObjectId> build(cos::Document& doc, Object node_resources, int pages) {
    cos::Array kids;
    std::vector<cos::ObjectId> ids;
    for (int i = 0; i < pages; ++i) {
        // Parent names 1 0 before that object becomes the node below; the pages have to exist
        // first because Kids needs their ids.
        ids.push_back(doc.add_object(cos::Dictionary{{"Type", Object::name("Page")},
                                                     {"Parent", cos::ObjectId{1, 0}},
                                                     {"MediaBox", cos::Array{0, 0, 100, 100}}}));
        kids.push_back(ids.back());
    }
    // Object 1 0 is overwritten rather than added, which puts the pages into the tree that the new
    // document's catalog already leads to.
    doc.replace_object(1, 0,
                       cos::Dictionary{{"Type", Object::name("Pages")},
                                       {"Kids", kids},
                                       {"Count", std::int64_t{pages}},
                                       {"Resources", std::move(node_resources)}});
    return ids;
}

// An id that resolves to no dictionary reads as an empty one, so callers can ask for keys without
// a check.
cos::Dictionary dict_of(const cos::Document& doc, cos::ObjectId id) {
    return doc.resolve_dict(Object(id)).value_or(cos::Dictionary{});
}

// Looks at the page's own dictionary and never climbs to Parent, so a page that merely inherits
// its set gives no reference.
std::optional<cos::ObjectId> own_reference(const cos::Document& doc, cos::ObjectId id) {
    return dict_of(doc, id).get_reference("Resources");
}

// What each page draws with, through its own entry or the tree.
std::vector<cos::Dictionary> effective(const cos::Document& doc) {
    std::vector<cos::Dictionary> all;
    // Every page must have or inherit a Resources entry, as the pointer from get is dereferenced
    // at once.
    for (const pages::Page& page : pages::catalog_pages(doc))
        all.push_back(doc.resolve_dict(*page.dict.get("Resources")).value_or(cos::Dictionary{}));
    return all;
}

TEST(RedactPageResources, ListedPagesShareOneObjectAndTheNodeKeepsItWhileInherited) {
    struct Case {
        std::vector<std::uint64_t> listed;
        bool node_keeps;
    };
    // With pages 0 and 1 listed, page 2 still inherits and the node keeps its set; with all three
    // listed nobody does. The last case lists the pages out of order, repeats 0 and names 9, which
    // is past the end: it must give the same result as a plain full list.
    for (const Case& c : {Case{{0, 1}, true}, Case{{0, 1, 2}, false}, Case{{2, 0, 1, 0, 9}, false}}) {
        cos::Document doc = cos::Document::new_document();
        const std::vector<cos::ObjectId> ids = build(doc, kFonts, 3);
        const std::vector<cos::Dictionary> before = effective(doc);
        ASSERT_TRUE(localize_page_resources(doc, c.listed));
        // Each case begins with an index that exists, so the first listed page can serve as the
        // measure for the others.
        const auto shared = own_reference(doc, ids[c.listed[0]]);
        ASSERT_TRUE(shared);
        EXPECT_EQ(dict_of(doc, *shared), kFonts);
        for (const std::uint64_t page : c.listed) {
            if (page < ids.size()) {
                EXPECT_EQ(own_reference(doc, ids[page]), shared) << "one object for all";
            }
        }
        const cos::Dictionary node = dict_of(doc, cos::ObjectId{1, 0});
        EXPECT_EQ(node.contains_key("Resources"), c.node_keeps);
        if (c.node_keeps) {
            // The node began with a direct dictionary; it now refers to the object made for the
            // pages instead of holding a second copy.
            EXPECT_EQ(node.get_reference("Resources"), shared) << "the node shares it";
            EXPECT_FALSE(dict_of(doc, ids[2]).contains_key("Resources"));
        }
        EXPECT_EQ(effective(doc), before) << "every page draws as before";
    }
}

// When the node already holds its set by reference, that same id is given to the page and no new
// object takes its place.
TEST(RedactPageResources, AReferencedSetIsHandedOnAsItIs) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId fonts = doc.add_object(kFonts);
    const std::vector<cos::ObjectId> ids = build(doc, Object(fonts), 2);
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{0}));
    EXPECT_EQ(own_reference(doc, ids[0]), fonts);
    EXPECT_EQ(dict_of(doc, cos::ObjectId{1, 0}).get_reference("Resources"), fonts);
    // Page 0 owns its entry since the first call, so page 1 was the last to inherit and the node's
    // entry goes now.
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(dict_of(doc, cos::ObjectId{1, 0}).contains_key("Resources"));
    EXPECT_EQ(own_reference(doc, ids[1]), fonts);
}

TEST(RedactPageResources, ALoopingParentChainGetsACopyAndKeepsEveryNode) {
    cos::Document doc = cos::Document::new_document();
    const std::vector<cos::ObjectId> ids = build(doc, kFonts, 3);
    // Page 3's Parent names itself: its owner cannot be found.
    cos::Dictionary looping = dict_of(doc, ids[2]);
    // Climbing from this page only leads back to it, yet the node's Kids still list it, so
    // effective goes on reporting it.
    looping.set("Parent", ids[2]);
    doc.replace_object(ids[2].number, 0, looping);
    EXPECT_TRUE(std::holds_alternative<OwnerUnresolvable>(resources_owner(doc, ids[2])));
    const std::vector<cos::Dictionary> before = effective(doc);
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{0, 1}));
    EXPECT_TRUE(dict_of(doc, cos::ObjectId{1, 0}).contains_key("Resources"))
        << "a page whose owner is unknown may still inherit it";
    EXPECT_EQ(effective(doc), before);

    // Here the looping page is itself the listed one. It still receives an entry of its own, but
    // the node is left alone although no other page hangs on it.
    cos::Document listed = cos::Document::new_document();
    const std::vector<cos::ObjectId> one = build(listed, kFonts, 1);
    cos::Dictionary page = dict_of(listed, one[0]);
    page.set("Parent", one[0]);
    listed.replace_object(one[0].number, 0, page);
    const std::vector<cos::Dictionary> had = effective(listed);
    ASSERT_TRUE(localize_page_resources(listed, std::vector<std::uint64_t>{0}));
    ASSERT_TRUE(own_reference(listed, one[0]));
    EXPECT_TRUE(dict_of(listed, cos::ObjectId{1, 0}).contains_key("Resources"));
    EXPECT_EQ(effective(listed), had);
}

TEST(RedactPageResources, OwnEntriesAndEmptyListsChangeNothing) {
    cos::Document doc = cos::Document::new_document();
    const std::vector<cos::ObjectId> ids = build(doc, kFonts, 1);
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{}));
    // The document has one page, so index 5 names none; the call succeeds and writes nothing.
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{5}));
    EXPECT_FALSE(dict_of(doc, ids[0]).contains_key("Resources"));
    cos::Dictionary page = dict_of(doc, ids[0]);
    // An empty dictionary is still an entry of the page's own and hides the node's fonts. Filling
    // it from the node would change what the page draws with.
    page.set("Resources", cos::Dictionary{});
    doc.replace_object(ids[0].number, 0, page);
    ASSERT_TRUE(localize_page_resources(doc, std::vector<std::uint64_t>{0}));
    EXPECT_EQ(dict_of(doc, ids[0]).get("Resources")->as_dict()->size(), 0u);
    // No page inherits the set any more, but a call that hands nothing on does not clear the node
    // either.
    EXPECT_TRUE(dict_of(doc, cos::ObjectId{1, 0}).contains_key("Resources"));
}

// Applying marks on every page under a node leaves no resources on the node for the redacted
// content's resources to hide in.
TEST(RedactPageResources, ApplyingMakesTheMarkedPagesOwnTheirResources) {
    cos::Document doc = cos::Document::new_document();
    const std::vector<cos::ObjectId> ids = build(doc, kFonts, 1);
    // The bytes spell "BT /F1 9 Tf ET": the content selects the inherited font, so the page needs
    // F1 after its rewrite, without showing any text.
    const cos::ObjectId content = doc.add_object(cos::Stream::make(
        {}, cos::Bytes{'B', 'T', ' ', '/', 'F', '1', ' ', '9', ' ', 'T', 'f', ' ', 'E', 'T'}));
    const cos::ObjectId mark = doc.add_object(cos::Dictionary{{"Type", Object::name("Annot")},
                                                              {"Subtype", Object::name("Redact")},
                                                              {"Rect", cos::Array{0, 0, 10, 10}}});
    cos::Dictionary page = dict_of(doc, ids[0]);
    page.set("Contents", content);
    page.set("Annots", cos::Array{mark});
    doc.replace_object(ids[0].number, 0, page);
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_FALSE(dict_of(doc, cos::ObjectId{1, 0}).contains_key("Resources"));
    ASSERT_TRUE(dict_of(doc, ids[0]).contains_key("Resources"));
    // The one font entry must survive both the move to the page and the rewrite of its content.
    EXPECT_EQ(effective(doc).at(0).get("Font")->as_dict()->size(), 1u);
}

}  // namespace
}  // namespace folionix::redact
