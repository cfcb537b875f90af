/*
 * Checks the sweep that drops XObject entries from a page's resources when no stream in the
 * document mentions their names. The sweep() helper builds one or two pages, runs
 * remove_unused_xobjects over them and hands back the document with the count, so that a test can
 * look at both. The other tests build cases where the sweep must hold back: streams it cannot
 * read, and resources that two pages share.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "optimize/unused_xobjects.hpp"

namespace folionix::optimize::images {
namespace {

using testing::name;

// Keeps the Builder along with the count, so the changed document can still be inspected after the
// sweep.
struct Sweep {
    testing::Builder b;
    cos::ObjectId page;
    std::uint64_t removed = 0;
};

cos::Dictionary xobjects_of(const cos::Document& doc, cos::ObjectId page) {
    // Nothing is checked on the way down, so the page must hold Resources and XObject as direct
    // dictionaries.
    return *testing::dict_of(doc, page).get("Resources")->as_dict()->get("XObject")->as_dict();
}

// A page that holds Im1 and Im2 and draws what `content` says; `other` is a second page's.
Sweep sweep(std::string_view content, std::string_view other = "") {
    Sweep s;
    const cos::ObjectId im1 = s.b.add(testing::grey_image(8, 8, 0));
    const cos::ObjectId im2 = s.b.add(testing::grey_image(8, 8, 0));
    s.page = s.b.page(content, {{"Im1", im1}, {"Im2", im2}});
    if (!other.empty())
        s.b.page(other);
    std::vector<cos::ObjectId> pages;
    for (const cos::Object& kid : s.b.kids)
        pages.push_back(*kid.as_reference());
    s.removed = remove_unused_xobjects(s.b.doc, pages, testing::always_go_on).value();
    return s;
}

TEST(UnusedXObjects, NamesNoStreamMentionsGoFromThePage) {
    Sweep drawn = sweep("q /Im1 Do Q");
    EXPECT_EQ(drawn.removed, 1u);
    EXPECT_TRUE(xobjects_of(drawn.b.doc, drawn.page).contains_key("Im1"));
    EXPECT_FALSE(xobjects_of(drawn.b.doc, drawn.page).contains_key("Im2"));

    // In a PDF name #31 is the escape for the character 1, so /Im#31 is Im1 and both images are in
    // use. Comparing the raw text would wrongly drop Im1.
    EXPECT_EQ(sweep("/Im#31 Do /Im2 Do").removed, 0u);
    // Any stream of the document counts, another page's content too.
    EXPECT_EQ(sweep("", "/Im1 Do /Im2 Do").removed, 0u);
    // Names are compared whole: /Im22 does not keep Im2, which is the one entry removed.
    EXPECT_EQ(sweep("/Im1 Do", "/Im22 Do").removed, 1u);
}

TEST(UnusedXObjects, AStreamThatCannotBeReadStopsTheSweep) {
    // F says that a stream's data lies in another file, and DP is the short form of DecodeParms.
    // The page's content is empty, so Im would go if the odd stream did not make it uncertain
    // which names are used.
    for (const char* key : {"F", "DP"}) {
        testing::Builder b;
        const cos::ObjectId im = b.add(testing::grey_image(8, 8, 0));
        const cos::ObjectId odd = b.add(testing::stream_of({{key, 1}}, "data"));
        const cos::ObjectId page = b.page("", {{"Im", im}}, {{"Odd", odd}});
        EXPECT_EQ(remove_unused_xobjects(b.doc, {page}, testing::always_go_on).value(), 0u) << key;
        EXPECT_TRUE(xobjects_of(b.doc, page).contains_key("Im"));
    }
    testing::Builder b;
    const cos::ObjectId im = b.add(testing::grey_image(8, 8, 0));
    // Here the Predictor is a name instead of a number, and the single byte is no complete Flate
    // data. The stream cannot be decoded, so nothing may be removed.
    const cos::ObjectId params =
        b.add(testing::stream_of({{"Filter", name("FlateDecode")},
                                  {"DecodeParms", cos::Dictionary{{"Predictor", name("Up")}}}},
                                 "x"));
    const cos::ObjectId page = b.page("", {{"Im", im}}, {{"Odd", params}});
    EXPECT_EQ(remove_unused_xobjects(b.doc, {page}, testing::always_go_on).value(), 0u);
}

TEST(UnusedXObjects, SharedAndInheritedResourcesAreLeftAlone) {
    testing::Builder b;
    const cos::ObjectId im = b.add(testing::grey_image(8, 8, 0));
    // The resources are an object of their own that both pages refer to, so an edit made for one
    // page would change the other as well.
    const cos::ObjectId shared = b.add(cos::Dictionary{{"XObject", cos::Dictionary{{"Im", im}}}});
    auto add_page = [&](cos::Object resources) {
        const cos::ObjectId contents = b.add(testing::stream_of({}, ""));
        const cos::ObjectId id = b.add(cos::Dictionary{{"Type", name("Page")},
                                                       {"Parent", cos::ObjectId{1, 0}},
                                                       {"Contents", contents},
                                                       {"Resources", std::move(resources)}});
        b.kids.push_back(id);
        return id;
    };
    const cos::ObjectId one = add_page(shared);
    const cos::ObjectId two = add_page(shared);
    b.doc.replace_object(
        1, 0, cos::Dictionary{{"Type", name("Pages")}, {"Kids", cos::Array(b.kids)}, {"Count", 2}});
    // Both contents are empty and Im is mentioned nowhere, yet the count stays 0: sharing alone is
    // enough to hold the sweep back.
    EXPECT_EQ(remove_unused_xobjects(b.doc, {one, two}, testing::always_go_on).value(), 0u);
}

}  // namespace
}  // namespace folionix::optimize::images
