/*
 * Checks how destinations that name source pages are turned into ids of copied pages, first on
 * their own and then inside link annotations already added to a target document. Both tests build
 * a NamedSource and fill an ImportContext's page_map before the call under test, since a
 * destination resolves to the id found there or to nothing. The second test also lists the
 * target's links in the context, runs the fix-up once over them and reads the links back from the
 * target.
 */
#include "organize/destinations.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// A source whose catalog names destinations both ways: "old" in a /Dests dictionary and
// "chap" in a two-level /Names /Dests tree; one page is copied (page_map), one is not.
struct NamedSource {
    Builder b;
    // Numbers 40 and 41 are never added to the builder as objects. The tests need them just as
    // ids: what makes a page copied is an entry in page_map, not an object behind the number.
    cos::ObjectId copied_page{40, 0}, left_page{41, 0}, target_page{7, 0};

    NamedSource() {
        // A leaf's /Names array alternates key and value. The values use two shapes, a dictionary
        // holding the array under /D and the bare array. The last key is a name object where a
        // name tree calls for a string, so looking up "keyed" has to find nothing.
        const cos::ObjectId leaf = b.add(cos::Dictionary{
            {"Names", cos::Array{cos::Object::string("chap"),
                                 cos::Dictionary{{"D", cos::Array{copied_page, name("Fit")}}},
                                 cos::Object::string("gone"), cos::Array{left_page, name("Fit")},
                                 name("keyed"), cos::Array{copied_page, name("Fit")}}}});
        const cos::ObjectId tree = b.add(cos::Dictionary{{"Kids", cos::Array{leaf}}});
        cos::Dictionary catalog = testing::dict_of(b.doc, *b.doc.root_id());
        catalog.set("Names", cos::Dictionary{{"Dests", tree}});
        catalog.set("Dests",
                    cos::Dictionary{{"old", cos::Array{copied_page, name("XYZ"), 0, 792, 0}}});
        b.doc.replace_object(b.doc.root_id()->number, 0, catalog);
    }
};

TEST(Destinations, EveryFormResolvesToTheCopiedPageOrToNothing) {
    NamedSource source;
    import::ImportContext context(source.b.shared());
    context.page_map[source.copied_page] = source.target_page;
    // Translation swaps the first element, the page, and keeps the rest of the array as it was.
    const cos::Object on_target = cos::Array{source.target_page, name("Fit")};
    struct Case {
        const char* what;
        cos::Object destination;
        std::optional<cos::Object> expected;
    };
    // The last two cases differ in length. Counting each /D followed and the name lookup as one
    // step, the first takes four: two /D, the lookup of "chap", then the /D inside the tree entry.
    // The second has four /D before the lookup, so it needs six and gives nothing. A bound on
    // steps also ends a destination whose /D entries lead back to themselves.
    const std::vector<Case> cases = {
        {"explicit array", cos::Array{source.copied_page, name("Fit")}, on_target},
        {"page left behind", cos::Array{source.left_page, name("Fit")}, std::nullopt},
        {"page given as a number", cos::Array{0, name("Fit")}, std::nullopt},
        {"string in the name tree, through /D", cos::Object::string("chap"), on_target},
        {"name tree entry to a page left behind", cos::Object::string("gone"), std::nullopt},
        {"name in the /Dests dictionary", name("old"),
         cos::Array{source.target_page, name("XYZ"), 0, 792, 0}},
        {"name as the destination, found in the tree", name("chap"), on_target},
        {"name-tree key stored as a name", cos::Object::string("keyed"), std::nullopt},
        {"nested /D dictionaries within five steps",
         cos::Dictionary{{"D", cos::Dictionary{{"D", cos::Object::string("chap")}}}}, on_target},
        {"six steps",
         cos::Dictionary{
             {"D",
              cos::Dictionary{{"D", cos::Dictionary{{"D", cos::Dictionary{{"D", cos::Object::string(
                                                                                    "chap")}}}}}}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(import::resolve_destination(context, c.destination), c.expected) << c.what;
    }
}

// Copied links still name source objects in /Dest and /A; the fix-up points them at the copied
// pages or drops them, and copies other actions with what they reach.
TEST(Destinations, CopiedAnnotationsAreFixedUp) {
    NamedSource source;
    const cos::ObjectId script = source.b.add(cos::Stream::make({}, cos::Bytes{'x'}));
    const cos::ObjectId shared = source.b.add(cos::Dictionary{{"S", name("URI")}});
    const cos::ObjectId script_action = source.b.add(
        cos::Dictionary{{"S", name("JavaScript")}, {"JS", script}, {"Next", shared}});
    import::ImportContext context(source.b.shared());
    context.page_map[source.copied_page] = source.target_page;
    Builder target;
    const cos::ObjectId shared_copy = target.add(cos::Dictionary{{"S", name("URI")}});
    // Marks the chained action as copied already. The fix-up must reuse this id for /Next; a
    // second copy would leave two target objects for one source object.
    context.object_map[shared] = shared_copy;

    const cos::Object on_target = cos::Array{source.target_page, name("Fit")};
    const cos::Dictionary uri{{"S", name("URI")}, {"URI", cos::Object::string("https://a.b")}};
    struct Case {
        const char* what;
        cos::Dictionary link;
        std::optional<cos::Object> dest;    // expected /Dest, nothing when removed
        std::optional<cos::Object> action;  // expected /A, nothing when removed or checked below
    };
    const std::vector<Case> cases = {
        {"explicit destination on a copied page",
         {{"Dest", cos::Array{source.copied_page, name("XYZ"), 0, 792, 0}}},
         cos::Array{source.target_page, name("XYZ"), 0, 792, 0},
         std::nullopt},
        {"explicit destination on a page left behind",
         {{"Dest", cos::Array{source.left_page, name("Fit")}}},
         std::nullopt,
         std::nullopt},
        {"GoTo to a named destination, extra entries dropped",
         {{"A", cos::Dictionary{{"S", name("GoTo")},
                                {"Next", shared},
                                {"D", cos::Object::string("chap")}}}},
         std::nullopt,
         cos::Dictionary{{"S", name("GoTo")}, {"D", on_target}}},
        {"GoTo to a page left behind", {{"A", cos::Dictionary{{"S", name("GoTo")},
                                                              {"D", cos::Object::string("gone")}}}},
         std::nullopt,
         std::nullopt},
        {"URI action kept as a direct dictionary", {{"A", uri}}, std::nullopt, uri},
        {"action object with a script and a chain", {{"A", script_action}}, std::nullopt,
         std::nullopt},
    };
    // The links live in the target, but their /Dest and /A still hold source ids, and they carry
    // no /P yet.
    std::vector<cos::ObjectId> links;
    for (const Case& c : cases) {
        cos::Dictionary link{{"Type", name("Annot")}, {"Subtype", name("Link")}};
        for (const auto& entry : c.link)
            link.set(entry.key, entry.value);
        links.push_back(target.add(std::move(link)));
    }
    context.annotations = links;
    // Only the first link is listed by a copied page.
    const ObjectIdMap annotation_pages{{links[0], source.target_page}};
    ASSERT_TRUE(import::fix_copied_annotations(context, target.doc, annotation_pages));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const cos::Dictionary fixed = testing::dict_of(target.doc, links[i]);
        EXPECT_EQ(fixed.get_reference("P"),
                  i == 0 ? std::optional(source.target_page) : std::nullopt)
            << cases[i].what;
        // A missing key comes back as a null pointer. Turning it into an optional compares
        // presence and value together, so a removed entry matches nullopt.
        const cos::Object* dest = fixed.get("Dest");
        EXPECT_EQ(dest ? std::optional(*dest) : std::nullopt, cases[i].dest) << cases[i].what;
        // The last case is checked after the loop, because the number its copied stream gets isn't
        // known when the table is written.
        if (i + 1 == cases.size())
            continue;
        const cos::Object* action = fixed.get("A");
        EXPECT_EQ(action ? std::optional(*action) : std::nullopt, cases[i].action)
            << cases[i].what;
    }
    // The script action became a direct dictionary: its stream copied under a new number, the
    // action it chains to shared with the copy the pages already made.
    const cos::Dictionary scripted = testing::dict_of(target.doc, links.back());
    const cos::Dictionary* action = scripted.get("A")->as_dict();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->get_reference("Next"), shared_copy);
    const auto js = action->get_reference("JS");
    ASSERT_TRUE(js);
    // A source number means nothing in the target: left unchanged, /JS would name whatever object
    // the target holds there, or none.
    EXPECT_NE(*js, script);
    EXPECT_TRUE(target.doc.get_object(js->number)->as_stream());
}

}  // namespace
}  // namespace folionix::organize
