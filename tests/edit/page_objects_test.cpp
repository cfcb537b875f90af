// The page's selectable objects: added items once as items, text blocks and drawings numbered as
// their own operations number them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "corpus_tools.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/page_objects.hpp"
#include "edit/objects/page_streams.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::TextPage;

// One pixel of three 8-bit components, hence exactly three data bytes. The matrix in force where
// it is drawn gives it its size on the page.
cos::ObjectId red_image(cos::Document& doc) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Image")},
                         {"Width", 1},
                         {"Height", 1},
                         {"ColorSpace", cos::Object::name("DeviceRGB")},
                         {"BitsPerComponent", 8}};
    return doc.add_object(cos::Stream::make(std::move(dict), cos::Bytes{255, 0, 0}));
}

// Checks that content reachable in two ways is listed once. An added item also leaves text or a
// drawing on the page, and these must not come back as a text block or a drawing. The page draws
// four placements, numbered 0 to 3 in content order. The third clips to a 5 by 5 square at the
// origin and then to a bare line, while its image covers 10 to 40 across and 10 to 30 up, so
// nothing of it shows.
TEST(PageObjects, EachObjectOnceInKindOrder) {
    TextPage page(
        {"BT /F1 12 Tf 20 80 Td (Body text) Tj ET "
         "q 30 0 0 20 10 10 cm /Im1 Do Q "
         "q 1 0 0 1 0 0 cm /Fm1 Do Q "
         "q 0 0 5 5 re W n 30 30 m 40 40 l W n 30 0 0 20 10 10 cm /Im1 Do Q "
         "q 10 0 0 10 150 10 cm /Im1 Do Q"});
    const cos::ObjectId image = red_image(page.doc());
    const cos::ObjectId form = page.builder.add(testing::plain_stream(
        "0 0 1 rg 50 10 40 20 re f", cos::Dictionary{{"Type", cos::Object::name("XObject")},
                                                     {"Subtype", cos::Object::name("Form")},
                                                     {"BBox", cos::Array{0, 0, 200, 100}}}));
    // The dictionaries are copies, so the page changes only when the copy is written back. This
    // has to come before the items are added: writing an older copy back afterwards would undo
    // what they changed in the page's dictionary.
    cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("XObject", cos::Dictionary{{"Im1", image}, {"Fm1", form}});
    dict.set("Resources", resources);
    page.doc().replace_object(page.page.number, page.page.generation, dict);

    AddedText box;
    box.text = "Boxed";
    // The corners run from top left to bottom right, so y0 is the larger: 90 is the box's top.
    box.x0 = 100, box.y0 = 90, box.x1 = 190, box.y1 = 60;
    ASSERT_TRUE(add_item(page.doc(), 0, box));
    AddedPicture picture;
    picture.image = image;
    picture.x0 = 120, picture.y0 = 40, picture.x1 = 140, picture.y1 = 20;
    ASSERT_TRUE(add_item(page.doc(), 0, picture));

    const cos::Bytes before = testing::saved(page.doc());
    const auto listed = list_page_objects(page.doc(), 0);
    ASSERT_TRUE(listed) << listed.error().to_string();
    // Listing only reads: the document must save to the same bytes as before.
    EXPECT_EQ(testing::saved(page.doc()), before);
    // The parts of a listed object that are compared as a whole; the rectangles are checked on
    // their own below. The equality lets two lists be compared at once, and describe prints them
    // when they differ.
    struct Seen {
        ObjectKind kind;
        std::uint64_t index;
        std::string_view label;
        std::optional<std::string> text;
        bool operator==(const Seen&) const = default;
    };
    const auto describe = [](const std::vector<Seen>& list) {
        std::string out;
        for (const Seen& s : list)
            out += fmt::format("({} {} {} {}) ", static_cast<int>(s.kind), s.index, s.label,
                               s.text.value_or("-"));
        return out;
    };
    std::vector<Seen> seen;
    for (const PageObject& o : *listed)
        seen.push_back({o.kind, o.index, o.label, o.text});
    // The drawing clipped away entirely (placement 2) is left out and the next keeps its
    // number; the box's glyphs and the picture's drawing are not listed again.
    const std::vector<Seen> expected{
        {ObjectKind::AddedItem, 0, "text", "Boxed"},
        {ObjectKind::AddedItem, 1, "image", std::nullopt},
        {ObjectKind::TextBlock, 0, "text", "Body text"},
        {ObjectKind::Drawing, 0, "image", std::nullopt},
        {ObjectKind::Drawing, 1, "form", std::nullopt},
        {ObjectKind::Drawing, 3, "image", std::nullopt},
    };
    EXPECT_EQ(seen, expected) << describe(seen);
    // The box in page space (this page has no rotation: display space is page space).
    EXPECT_EQ((*listed)[0].rect[0], 100);
    EXPECT_EQ((*listed)[0].rect[2], 190);
    // Rectangles are left, bottom, right, top, so the y0 of the added box comes back last.
    EXPECT_EQ((*listed)[0].rect[3], 90);
    // Entry 3 is the first drawing. Its matrix 30 0 0 20 10 10 takes the unit square to 10 to 10 +
    // 30 across and 10 to 10 + 20 up.
    EXPECT_EQ((*listed)[3].rect, (std::array<double, 4>{10, 10, 40, 30}));
    // Listing again gives the same answer.
    const auto again = list_page_objects(page.doc(), 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), listed->size());
}

// A page without content is a valid page with an empty list, while an index past the last page is
// an error. The message counts pages from 1, so index 1 is page 2.
TEST(PageObjects, EmptyPageAndMissingPage) {
    TextPage page({""});
    const auto listed = list_page_objects(page.doc(), 0);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->empty());
    const auto missing = list_page_objects(page.doc(), 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "page 2 does not exist");
}

// The bounds that every page listing passes first, each at its edge and one past it.
TEST(PageStreams, BoundsAtTheirEdges) {
    const auto repeated = [](std::string_view piece, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    struct Case {
        const char* name;
        std::string content;
        const char* message;  // none: accepted
    };
    // The nesting cases stay far below the operation limit and the n operators never nest, so each
    // case meets one bound only. In the unmatched case the third Q finds nothing to close and is
    // no error; the q after it and the 1022 that follow reach a depth of 1023.
    const Case cases[] = {
        {"1024 nested q", repeated("q ", 1024) + repeated("Q ", 1024), nullptr},
        {"1025 nested q", repeated("q ", 1025), "the page graphics state is nested too deeply"},
        {"unmatched Q ignored", "q q Q Q Q q " + repeated("q ", 1022), nullptr},
        {"100000 operations", repeated("n ", 100000), nullptr},
        {"100001 operations", repeated("n ", 100001),
         "this page has too many content operations for group selection"},
    };
    for (const Case& c : cases) {
        testing::Builder b;
        b.add_page_with_streams({c.content});
        const auto read = read_page_streams(b.doc, 0);
        if (!c.message) {
            // The streamed text is evaluated only when the check fails, so the error is not asked
            // for on a successful read.
            EXPECT_TRUE(read) << c.name << ": " << read.error().to_string();
            continue;
        }
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().to_string(), c.message) << c.name;
    }
    testing::Builder missing;
    // The array names object 999, which the document doesn't have: a missing stream is an error,
    // not empty content.
    missing.add_page({{"Contents", cos::Array{cos::ObjectId{999, 0}}}});
    EXPECT_EQ(read_page_streams(missing.doc, 0).error().to_string(),
              "a page content stream is missing");
    testing::Builder many;
    // The entries are null objects, and the refusal is about their number, one past 10000. The
    // call goes through the listing, which has to pass the error on.
    many.add_page({{"Contents", cos::Array(10001, cos::Object())}});
    EXPECT_EQ(list_page_objects(many.doc, 0).error().to_string(),
              "this page has too many content streams to select objects together");
}

}  // namespace
}  // namespace folionix::edit
