// The structure tree after redaction and annotation removal: which marked content changed, and
// what the elements naming it become.
#include <gtest/gtest.h>

#include <string>

#include "redact/sanitize/clean_tags.hpp"
#include "redact/structure/marked_content_changes.hpp"
#include "redact/structure/structure_cleanup.hpp"
#include "redact/structure/structure_navigation.hpp"

namespace folionix::redact {
namespace {

// Borrows the characters without a copy; the literals in the cases below live as long as the
// program.
cos::ByteView bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::set<std::int64_t> sorted(const std::unordered_set<std::int64_t>& set) {
    return {set.begin(), set.end()};
}

TEST(RedactMarkedContent, ComparesSequencesByTheirMcids) {
    // `changed` lists the MCIDs whose sequence differs between the two contents, `unpainted` those
    // whose sequence draws nothing afterwards. The two are independent: a sequence that just sets
    // a color is unpainted without being changed.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        std::set<std::int64_t> changed;
        std::set<std::int64_t> unpainted;
    };
    // The -500 in a TJ array moves the text position and draws nothing, so MCID 5 is unpainted
    // once its strings are empty. 3.0 counts as MCID 3, while 3.5 gives none. Content in a nested
    // sequence belongs to the outer one too, so losing (a) marks both 1 and 2. Sequences that
    // repeat an MCID are taken together: 6 has changed, as (b) is gone, but (a) still paints it.
    // An MCID found in the second content alone is left out.
    const std::vector<Case> cases{
        {"no sequences", "BT (a) Tj ET", "BT ET", {}, {}},
        {"text gone", "/P <</MCID 5>> BDC (a) Tj EMC", "/P <</MCID 5>> BDC EMC", {5}, {5}},
        {"only empty strings left",
         "/P <</MCID 5>> BDC [(ab)] TJ EMC",
         "/P <</MCID 5>> BDC [() -500 ()] TJ EMC",
         {5},
         {5}},
        {"some text left",
         "/P <</MCID 5>> BDC (a) Tj (b) Tj EMC",
         "/P <</MCID 5>> BDC (b) Tj EMC",
         {5},
         {}},
        {"state only, unchanged",
         "/P <</MCID 4>> BDC 1 0 0 rg EMC",
         "/P <</MCID 4>> BDC 1 0 0 rg EMC",
         {},
         {4}},
        {"sequence gone", "/P <</MCID 3.0>> BDC 0 0 m 1 1 l S EMC", "", {3}, {3}},
        {"fractional MCID is none", "/P <</MCID 3.5>> BDC (a) Tj EMC", "", {}, {}},
        {"named property list", "/P /MC0 BDC (a) Tj EMC", "/P /MC0 BDC EMC", {7}, {7}},
        {"missing name", "/P /Nope BDC (a) Tj EMC", "", {}, {}},
        {"nested: both hold the text",
         "/P <</MCID 1>> BDC /S <</MCID 2>> BDC (a) Tj EMC EMC",
         "/P <</MCID 1>> BDC /S <</MCID 2>> BDC EMC EMC",
         {1, 2},
         {1, 2}},
        {"whitespace and comments only",
         "/P <</MCID 1>> BDC (a)   Tj EMC",
         "/P <</MCID 1>> BDC\n%note\n(a) Tj EMC",
         {},
         {}},
        {"stray EMC",
         "EMC /P <</MCID 1>> BDC (a) Tj EMC EMC",
         "EMC EMC /P <</MCID 1>> BDC (a) Tj EMC",
         {},
         {}},
        {"repeated MCID",
         "/P <</MCID 6>> BDC (a) Tj EMC /P <</MCID 6>> BDC (b) Tj EMC",
         "/P <</MCID 6>> BDC (a) Tj EMC /P <</MCID 6>> BDC EMC",
         {6},
         {}},
        {"new MCID afterwards ignored", "", "/P <</MCID 9>> BDC EMC", {}, {}},
    };
    const cos::Document document = cos::Document::new_document();
    // MC0 leads to MCID 7, which is what the case with a named list expects. /Nope has no entry
    // here, so its sequence has no MCID and is left out.
    const cos::Dictionary resources{
        {"Properties", cos::Dictionary{{"MC0", cos::Dictionary{{"MCID", std::int64_t{7}}}}}}};
    for (const Case& c : cases) {
        const MarkedContentChanges changes =
            compare_marked_content(document, resources, bytes(c.before), bytes(c.after));
        EXPECT_EQ(sorted(changes.changed), c.changed) << c.name;
        EXPECT_EQ(sorted(changes.unpainted), c.unpainted) << c.name;
    }
}

// A catalog whose structure tree root holds `kids` as its K.
cos::ObjectId set_structure_root(cos::Document& document, cos::Object kids) {
    const cos::ObjectId root = document.add_object(
        cos::Dictionary{{"Type", cos::Object::name("StructTreeRoot")}, {"K", std::move(kids)}});
    // The catalog is copied, given the new entry and stored back under its own number, so its
    // other entries stay.
    cos::Object catalog = document.get_object(document.root_id()->number)->clone();
    catalog.as_dict()->set("StructTreeRoot", root);
    document.replace_object(document.root_id()->number, 0, std::move(catalog));
    return root;
}

cos::Dictionary dict_of(const cos::Document& document, cos::ObjectId id) {
    return document.resolve_dict(cos::Object(id)).value_or(cos::Dictionary{});
}

// Stands for the redacted page. The tests store no page under it: they need the clean-up's
// argument and the elements' Pg to agree or to differ.
const cos::ObjectId kPage{1, 0};

TEST(RedactStructureCleanup, ElementsOfRemovedContentLoseTheirTextsAndKids) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId element =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("P")},
                                            {"Pg", kPage},
                                            {"K", cos::Array{std::int64_t{0}, std::int64_t{1}}},
                                            {"Alt", cos::String{"secret", false}}});
    const cos::ObjectId untouched =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("P")},
                                            {"Pg", kPage},
                                            {"K", std::int64_t{2}},
                                            {"ActualText", cos::String{"kept", false}}});
    set_structure_root(document, cos::Array{element, untouched});

    // MCID 0 has changed, so the first element loses its Alt, and also its kid 0, since nothing is
    // painted for it any more; kid 1 stays. MCID 2 is unpainted but not changed, so the second
    // element keeps its ActualText and the count is 1.
    MarkedContentChanges changes;
    changes.changed = {0};
    changes.unpainted = {0, 2};  // unpainted without change only drops the kid of a touched element
    const auto count = clean_structure_tree(document, kPage, std::nullopt, changes);
    ASSERT_TRUE(count) << count.error().to_string();
    EXPECT_EQ(*count, 1u);
    const cos::Dictionary cleaned = dict_of(document, element);
    EXPECT_FALSE(cleaned.contains_key("Alt"));
    // K remains an array though one kid is left; it is not folded into a plain number.
    EXPECT_EQ(*cleaned.get("K"), cos::Object(cos::Array{std::int64_t{1}}));
    EXPECT_TRUE(dict_of(document, untouched).contains_key("ActualText"));

    // Another page's content is not this element's.
    cos::Document other = cos::Document::new_document();
    // MCIDs are numbered within a page, so the 0 here is other content than the changed 0 of
    // kPage.
    const cos::ObjectId on_other =
        other.add_object(cos::Dictionary{{"S", cos::Object::name("P")},
                                         {"Pg", cos::ObjectId{9, 0}},
                                         {"K", std::int64_t{0}},
                                         {"Alt", cos::String{"x", false}}});
    set_structure_root(other, on_other);
    // 99 stands for an error, so that a refusal can't pass for a count of 0.
    EXPECT_EQ(clean_structure_tree(other, kPage, std::nullopt, changes).value_or(99), 0u);
    EXPECT_TRUE(dict_of(other, on_other).contains_key("Alt"));
}

// An element reached from two parents on different pages takes the page of the parent walked
// first, and the walk takes the last of any list first. Here B (on the redacted page) comes
// after A in each kind of list, so E is B's and loses its description.
TEST(RedactStructureCleanup, TheLastOfAListIsWalkedFirstAndFixesTheInheritedPage) {
    const cos::ObjectId page_a{40, 0};
    const cos::ObjectId page_b{41, 0};
    enum class Holder { RootK, ReferencedArray, ElementKids, ParentTreeNums };
    const std::vector<std::pair<const char*, Holder>> cases{
        {"the root's K", Holder::RootK},
        {"an array object under K", Holder::ReferencedArray},
        {"the kids of an element", Holder::ElementKids},
        {"the parent tree's Nums", Holder::ParentTreeNums},
    };
    for (const auto& [name, holder] : cases) {
        cos::Document document = cos::Document::new_document();
        // E has neither Pg nor P, so its page comes from the parent through which the walk reaches
        // it.
        const cos::ObjectId e =
            document.add_object(cos::Dictionary{{"S", cos::Object::name("Span")},
                                                {"K", std::int64_t{3}},
                                                {"Alt", cos::String{"x", false}}});
        const auto parent_on = [&](cos::ObjectId on) {
            return document.add_object(
                cos::Dictionary{{"S", cos::Object::name("P")}, {"Pg", on}, {"K", e}});
        };
        const cos::ObjectId a = parent_on(page_a);
        const cos::ObjectId b = parent_on(page_b);
        // B stands last and is taken first, so E gets page B. Were A taken first, E would get page
        // A, its MCID 3 would match nothing on page B, and the count would be 0 with Alt kept.
        const cos::Array both{a, b};
        switch (holder) {
        case Holder::RootK:
            set_structure_root(document, both);
            break;
        case Holder::ReferencedArray:
            set_structure_root(document, document.add_object(both));
            break;
        case Holder::ElementKids:
            set_structure_root(document, document.add_object(cos::Dictionary{
                                             {"S", cos::Object::name("Sect")}, {"K", both}}));
            break;
        case Holder::ParentTreeNums: {
            // The empty K is taken out again below, so the elements are reached through the parent
            // tree alone. Nums alternates keys and values: 0 leads to A, 1 to B.
            const cos::ObjectId root = set_structure_root(document, cos::Array{});
            cos::Dictionary tree = dict_of(document, root);
            tree.remove("K");
            tree.set("ParentTree",
                     cos::Dictionary{{"Nums", cos::Array{std::int64_t{0}, a, std::int64_t{1}, b}}});
            document.replace_object(root.number, root.generation, std::move(tree));
            break;
        }
        }

        MarkedContentChanges changes;
        changes.changed = {3};
        const auto count = clean_structure_tree(document, page_b, std::nullopt, changes);
        ASSERT_TRUE(count) << name << ": " << count.error().to_string();
        // A and B hold no MCID themselves, so E is the one element cleaned.
        EXPECT_EQ(*count, 1u) << name;
        EXPECT_FALSE(dict_of(document, e).contains_key("Alt")) << name;
    }
}

TEST(RedactStructureCleanup, ReferencesIntoARewrittenFormFollowItsCopy) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId form{20, 0};
    const cos::ObjectId copy{21, 0};
    // The form is named twice, under Stm and under StmOwn, and both entries have to follow the
    // copy.
    const cos::Dictionary mcr{{"Type", cos::Object::name("MCR")},
                              {"Pg", kPage},
                              {"Stm", form},
                              {"StmOwn", form},
                              {"MCID", std::int64_t{0}}};
    const cos::ObjectId referenced = document.add_object(mcr);
    // One reference is written in the element's K and an equal one is an object of its own, since
    // they are stored back in different places: the first with the element, the second under its
    // own number.
    const cos::ObjectId element = document.add_object(
        cos::Dictionary{{"S", cos::Object::name("Figure")}, {"K", cos::Array{mcr, referenced}}});
    set_structure_root(document, element);

    const auto count = clean_structure_tree(document, kPage, RewrittenStream{form, copy}, {});
    ASSERT_TRUE(count) << count.error().to_string();
    EXPECT_EQ(*count, 0u) << "following a copy is not a cleaning";
    const cos::Dictionary figure = dict_of(document, element);
    const cos::Object* kids = figure.get("K");
    ASSERT_TRUE(kids && kids->as_array() && kids->as_array()->size() == 2);
    EXPECT_EQ(kids->as_array()->front().as_dict()->get_reference("Stm"), copy);
    EXPECT_EQ(kids->as_array()->front().as_dict()->get_reference("StmOwn"), copy);
    EXPECT_EQ(dict_of(document, referenced).get_reference("Stm"), copy);
    // The entry in K is still the same reference; the change went into the object it names.
    EXPECT_EQ(kids->as_array()->back(), cos::Object(referenced));
}

TEST(RedactStructureCleanup, RefusesWhatCannotBeStoredBackAndChangesNothing) {
    MarkedContentChanges changes;
    changes.changed = {0};
    changes.unpainted = {0};
    cos::Document in_place = cos::Document::new_document();
    // The inner P inherits kPage from the Sect, so its MCID 0 is the changed one and it needs
    // cleaning. It is written inside its parent and has no id of its own to be stored back under,
    // which is what the clean-up refuses.
    const cos::ObjectId parent = in_place.add_object(cos::Dictionary{
        {"S", cos::Object::name("Sect")},
        {"Pg", kPage},
        {"K", cos::Dictionary{{"S", cos::Object::name("P")}, {"K", std::int64_t{0}}}}});
    set_structure_root(in_place, parent);
    const cos::Dictionary before = dict_of(in_place, parent);
    const auto refused = clean_structure_tree(in_place, kPage, std::nullopt, changes);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), RedactError::Kind::TagsNotCleanable);
    // Compared as a whole, so a refusal that came after a partial write would show here.
    EXPECT_EQ(dict_of(in_place, parent), before);

    // Parents that name each other: the page cannot be found.
    cos::Document cycle = cos::Document::new_document();
    const cos::ObjectId a{10, 0};
    const cos::ObjectId b{11, 0};
    cycle.replace_object(10, 0, cos::Dictionary{{"S", cos::Object::name("Div")}, {"P", b}});
    cycle.replace_object(11, 0, cos::Dictionary{{"S", cos::Object::name("Div")}, {"P", a}});
    // The leaf has no Pg. Climbing from it goes to 10, to 11 and back to 10 without meeting a
    // page, so whether its MCID 0 is the changed one can't be told.
    const cos::ObjectId leaf = cycle.add_object(
        cos::Dictionary{{"S", cos::Object::name("P")}, {"P", a}, {"K", std::int64_t{0}}});
    cos::Object catalog = cycle.get_object(2)->clone();
    // The leaf is reached from the parent tree's Nums and not through a parent, so no page comes
    // down with the walk and it has to be climbed for.
    catalog.as_dict()->set(
        "StructTreeRoot",
        cos::Dictionary{
            {"ParentTree", cos::Dictionary{{"Nums", cos::Array{std::int64_t{0}, leaf}}}}});
    cycle.replace_object(2, 0, std::move(catalog));
    const auto deep = clean_structure_tree(cycle, kPage, std::nullopt, changes);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().kind(), RedactError::Kind::TagsNotCleanable);
}

// The page an element inherits through its parents, as the clean-up climbs to it: a parent's
// Pg is found and remembered; parents that name each other are refused as tags that can't be
// cleaned, and the memo keeps what it held.
TEST(RedactStructureCleanup, PagesAreClimbedToThroughParentsAndACycleIsRefused) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId with_page =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("Sect")}, {"Pg", kPage}});
    const cos::ObjectId a{20, 0};
    const cos::ObjectId b{21, 0};
    document.replace_object(20, 0, cos::Dictionary{{"S", cos::Object::name("Div")}, {"P", b}});
    document.replace_object(21, 0, cos::Dictionary{{"S", cos::Object::name("Div")}, {"P", a}});
    // The child is passed as a bare dictionary, so it has no id to be remembered under; the memo
    // gets the ancestor's id instead.
    const auto child_of = [](cos::ObjectId parent) {
        return cos::Dictionary{{"S", cos::Object::name("P")}, {"P", parent}};
    };

    PageMemo memo;
    const auto found = page_from_ancestors(document, child_of(with_page), memo);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, kPage);
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo.at(with_page), kPage);

    // Neither 20 nor 21 may enter the memo: no page was found for them, and an entry would answer
    // a later climb in place of the refusal.
    const auto refused = page_from_ancestors(document, child_of(a), memo);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), RedactError::Kind::TagsNotCleanable);
    EXPECT_EQ(memo.size(), 1u);

    // No P: none, and nothing remembered.
    const auto none = page_from_ancestors(document, cos::Dictionary{{"S", cos::Object::name("P")}}, memo);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::nullopt);
    EXPECT_EQ(memo.size(), 1u);
}

TEST(RedactStructureCleanup, RemovedAnnotationsLeaveTheTree) {
    const cos::ObjectId link{30, 0};
    const auto objr = [](cos::ObjectId target) {
        return cos::Dictionary{{"Type", cos::Object::name("OBJR")}, {"Obj", target}};
    };
    cos::Document document = cos::Document::new_document();
    // K is one reference and not an array, so removing it takes away the key itself. In the next
    // element K is an array and stays as an empty one. Both lose their texts, while S, P and Pg,
    // which place the element in the tree, are kept.
    const cos::ObjectId only =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("Link")},
                                            {"P", cos::ObjectId{2, 0}},
                                            {"Pg", kPage},
                                            {"K", objr(link)},
                                            {"Alt", cos::String{"a", false}},
                                            {"ActualText", cos::String{"b", false}},
                                            {"T", cos::String{"c", false}},
                                            {"E", cos::String{"d", false}}});
    const cos::ObjectId emptied =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("Link")},
                                            {"K", cos::Array{objr(link)}},
                                            {"Alt", cos::String{"a", false}}});
    // 30 1 is not 30 0: ids are compared with their generation, so both kids stay.
    const cos::ObjectId other_generation =
        document.add_object(cos::Dictionary{{"S", cos::Object::name("Link")},
                                            {"K", cos::Array{objr({30, 1}), std::int64_t{4}}},
                                            {"Alt", cos::String{"a", false}}});
    // `only` is listed twice, so the walk meets it again after its kid is gone, and this must not
    // fail.
    set_structure_root(document, cos::Array{only, emptied, other_generation, only});

    const cos::ObjectIdSet removed{link};
    ASSERT_TRUE(sanitize::clean_tags_of_removed_annotations(document, removed));
    const cos::Dictionary single = dict_of(document, only);
    for (const char* key : {"K", "Alt", "ActualText", "T", "E"})
        EXPECT_FALSE(single.contains_key(key)) << key;
    for (const char* key : {"S", "P", "Pg"})
        EXPECT_TRUE(single.contains_key(key)) << key;
    EXPECT_EQ(*dict_of(document, emptied).get("K"), cos::Object(cos::Array{}));
    EXPECT_FALSE(dict_of(document, emptied).contains_key("Alt"));
    const cos::Dictionary kept = dict_of(document, other_generation);
    EXPECT_EQ(kept.get("K")->as_array()->size(), 2u);

    // An element written in place cannot lose its kid: the whole removal refuses.
    cos::Document in_place = cos::Document::new_document();
    // `holder` is the id of the Sect; the Link that names the annotation is a dictionary inside
    // its array and has no id.
    const cos::ObjectId holder = in_place.add_object(cos::Dictionary{
        {"S", cos::Object::name("Sect")},
        {"K", cos::Array{cos::Dictionary{{"S", cos::Object::name("Link")}, {"K", objr(link)}}}}});
    set_structure_root(in_place, holder);
    const auto refused = sanitize::clean_tags_of_removed_annotations(in_place, removed);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), RedactError::Kind::TagsNotCleanable);
}

}  // namespace
}  // namespace folionix::redact
