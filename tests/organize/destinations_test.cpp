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
    cos::ObjectId copied_page{40, 0}, left_page{41, 0}, target_page{7, 0};

    NamedSource() {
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
    const cos::Object on_target = cos::Array{source.target_page, name("Fit")};
    struct Case {
        const char* what;
        cos::Object destination;
        std::optional<cos::Object> expected;
    };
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

}  // namespace
}  // namespace folionix::organize
