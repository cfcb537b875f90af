// Reading the structure tree: which marked content a kid designates, and the page an element
// inherits from its ancestors.
#include <gtest/gtest.h>

#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "a11y/tree/structure_navigation.hpp"
#include "a11y/tree/structure_tree_walk.hpp"
#include "fixture.hpp"

namespace folionix::a11y {
namespace {

const cos::ObjectId kPage{1, 0};
const cos::ObjectId kForm{8, 0};

TEST(StructureNavigation, KidsDesignateMarkedContentOfOnePageAndStream) {
    cos::Document document = cos::Document::new_document();
    const auto mcr = [](cos::Object mcid) {
        return cos::Dictionary{{"Type", cos::Object::name("MCR")}, {"MCID", std::move(mcid)}};
    };
    cos::Dictionary on_form = mcr(std::int64_t{3});
    on_form.set("Stm", kForm);
    cos::Dictionary elsewhere = mcr(std::int64_t{4});
    elsewhere.set("Pg", cos::ObjectId{9, 0});
    const cos::ObjectId as_stream =
        document.add_object(cos::Stream::make(mcr(std::int64_t{5}), cos::Bytes{}));
    cos::Dictionary longer_type = mcr(std::int64_t{6});
    longer_type.set("Type", cos::Object::name("MCRX"));
    struct Case {
        const char* name;
        cos::Object kid;
        std::optional<cos::ObjectId> form;
        std::optional<std::int64_t> mcid;
    };
    const std::vector<Case> cases{
        {"integer", std::int64_t{1}, std::nullopt, 1},
        {"integer with a form given", std::int64_t{1}, kForm, std::nullopt},
        {"MCR, whole real", mcr(2.0), std::nullopt, 2},
        {"MCR, fractional real", mcr(2.5), std::nullopt, std::nullopt},
        {"MCR into the form", on_form, kForm, 3},
        {"MCR into the form, page content asked", on_form, std::nullopt, std::nullopt},
        {"MCR of another page", elsewhere, std::nullopt, std::nullopt},
        {"MCR stored as a stream", as_stream, std::nullopt, std::nullopt},
        {"MCRX", longer_type, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<cos::ObjectId> page = kPage;
        EXPECT_EQ(kid_mcid(document, c.kid, page, kPage, c.form), c.mcid) << c.name;
    }
}

// A chain of `length` ancestors above a leaf; the topmost has Pg when asked.
cos::Dictionary leaf_under_chain(cos::Document& document, std::size_t length, bool top_has_page) {
    cos::Dictionary top{{"S", cos::Object::name("Div")}};
    if (top_has_page)
        top.set("Pg", kPage);
    cos::ObjectId above = document.add_object(std::move(top));
    for (std::size_t i = 1; i < length; ++i)
        above = document.add_object(cos::Dictionary{{"S", cos::Object::name("Div")}, {"P", above}});
    return cos::Dictionary{{"S", cos::Object::name("P")}, {"P", above}};
}

TEST(StructureNavigation, PagesComeFromTheNearestAncestorWithinTheClimbLimit) {
    cos::Document document = cos::Document::new_document();
    PageMemo memo;
    const auto found = page_from_ancestors(document, leaf_under_chain(document, 256, true), memo);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, kPage);
    EXPECT_EQ(memo.size(), 256u);

    PageMemo fresh;
    const auto too_deep =
        page_from_ancestors(document, leaf_under_chain(document, 257, false), fresh);
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error(), TreeWalkFailure::TooDeep);

    // A parent without P and Pg gives none, and remembers none for it.
    PageMemo none;
    const auto orphan = page_from_ancestors(document, leaf_under_chain(document, 1, false), none);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(*orphan, std::nullopt);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.begin()->second, std::nullopt);
}

// Only elements are walked into: a dictionary without S inside K (a marked-content or object
// reference, or a stray dictionary with Kids) holds nothing that is listed.
TEST(StructureElements, DictionariesWithoutATypeAreNotEntered) {
    testing::Fixture f("BT ET", "<< >>", "/StructTreeRoot 10 0 R");
    f.put(10, "<< /Type /StructTreeRoot /K [<< /Kids [11 0 R] /Nums [0 11 0 R] >> 12 0 R] >>");
    f.put(11, "<< /S /P /K 0 >>");
    f.put(12, "<< /S /Figure /K 1 >>");
    const std::vector<StructureElement> listed = structure_elements(f.doc);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, (cos::ObjectId{12, 0}));
}

// The listing stops on the number of elements only: a K that first names more objects than the
// other walks follow (none of them elements) still lists the element after them.
TEST(StructureElements, ManyObjectsBeforeAnElementDoNotEndTheListing) {
    testing::Fixture f("BT ET", "<< >>", "/StructTreeRoot 10 0 R");
    f.put(11, "<< /S /P /K 0 >>");
    cos::Array kids;
    kids.reserve(kMaxWalkedObjects + 2);
    // Numbers no object is stored under: each is a distinct reference that loads as null.
    for (std::uint32_t n = 0; n <= kMaxWalkedObjects; ++n)
        kids.emplace_back(cos::ObjectId{100 + n, 0});
    kids.emplace_back(cos::ObjectId{11, 0});
    f.doc.replace_object(10, 0, cos::Dictionary{{"Type", cos::Object::name("StructTreeRoot")},
                                                {"K", std::move(kids)}});
    const std::vector<StructureElement> listed = structure_elements(f.doc);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, (cos::ObjectId{11, 0}));
}

// New objects take the next free number; one stored at or above the next-number hint moves the
// hint past it, one stored below leaves it.
TEST(StructureStore, NewObjectsStayClearOfThoseStoredByNumber) {
    cos::Document document = cos::Document::new_document();
    const std::uint32_t first = add_dictionary(document, {{"S", cos::Object::name("P")}});
    EXPECT_EQ(document.get_object(first)->as_dict()->get_name("S"), "P");
    set_object(document, first + 10, 0, cos::Object(std::int64_t{5}));
    EXPECT_EQ(add_object(document, cos::Null{}), first + 11);
    set_dictionary(document, first + 5, 0, {});
    EXPECT_EQ(add_object(document, cos::Null{}), first + 12);
    EXPECT_EQ(document.generation_of(first + 5), 0);
}

}  // namespace
}  // namespace folionix::a11y
