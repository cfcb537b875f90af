/*
 * Builds small tagged documents in memory, and reads one corpus file, to check which
 * marked-content ids word_count_exclusions leaves out of a word count. A test adds structure
 * elements to a Fixture, hangs them in a tree with set_tree, then calls run, which writes the
 * document to bytes and passes those on. The answer holds pages, a map from zero-based page index
 * to the ids left out, and unclassified_kept, which says that some content could not be judged and
 * stays counted. The three options are tables, code and figures, in that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/tags/tag_tree.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/text/word_count_exclusions.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

Object ref(ObjectId id) {
    return Object(id);
}
Object name(std::string_view n) {
    return Object::name(n);
}

// A two-page document; `tag` adds the structure tree given the two page ids.
struct Fixture {
    // The fixture counts on a new document using object 1 for the page tree and object 2 for the
    // catalog: both are overwritten by number, here and in set_tree.
    cos::Document doc = cos::Document::new_document();
    ObjectId page1, page2;

    Fixture() {
        page1 = doc.add_object(Dictionary{{"Type", name("Page")}, {"Parent", ref({1, 0})}});
        page2 = doc.add_object(Dictionary{{"Type", name("Page")}, {"Parent", ref({1, 0})}});
        // The order of Kids fixes the page indexes in the results: page1 is 0 and page2 is 1.
        doc.replace_object(1, 0,
                           Dictionary{{"Type", name("Pages")},
                                      {"Kids", cos::Array{ref(page1), ref(page2)}},
                                      {"Count", Object(std::int64_t{2})}});
    }

    // Replaces the catalog as a whole, so it keeps only the three entries given here. Without this
    // call the document has no structure tree.
    void set_tree(Dictionary tree_root) {
        const auto root = doc.add_object(std::move(tree_root));
        doc.replace_object(
            2, 0,
            Dictionary{
                {"Type", name("Catalog")}, {"Pages", ref({1, 0})}, {"StructTreeRoot", ref(root)}});
    }

    // Goes through written bytes, so the exclusions are read from a parsed file and not from the
    // objects in memory. A test can call it again on the same tree with other options.
    WordCountExclusions run(WordCountOptions options, const StructWalkLimits& limits = {}) {
        auto bytes = doc.write_full(cos::SaveOptions{});
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(bytes);
        auto result = word_count_exclusions(cos::make_buffer(std::move(*bytes)), std::nullopt,
                                            options, limits);
        EXPECT_TRUE(result) << (result ? "" : result.error());
        // A failed run is already recorded above; the empty answer lets the test go on to its
        // other checks.
        return result.value_or(WordCountExclusions{});
    }
};

// The int64_t parameter converts a plain int literal before an Object constructor is chosen.
Object integer(std::int64_t v) {
    return Object(v);
}

// Sets no Pg, so a test that wants the element's ids placed on a page adds one itself. K may be a
// bare id, a dictionary, an array or a reference.
Dictionary element(std::string_view role, Object kids) {
    return Dictionary{{"S", name(role)}, {"K", std::move(kids)}};
}

TEST(WordCountExclusions, UntaggedDocumentFlagsOnlyTablesAndCode) {
    Fixture f;
    // With no tree at all, a figures-only run raises no flag, while a tables run below does: an
    // untagged file may hold tables that nobody marked.
    auto figures = f.run({false, false, true});
    EXPECT_TRUE(figures.pages.empty());
    EXPECT_FALSE(figures.unclassified_kept);
    auto tables = f.run({true, false, false});
    EXPECT_TRUE(tables.pages.empty());
    EXPECT_TRUE(tables.unclassified_kept);
}

TEST(WordCountExclusions, CollectsMcidsOfExcludedElementsThroughTheRoleMap) {
    Fixture f;
    // The K given here is replaced below, so id 4 is not in the tree that gets read.
    auto cell = element("MyCell", cos::Array{integer(3), integer(4)});
    cell.set("Pg", ref(f.page1));
    // A marked-content reference with a page of its own, inside the excluded table.
    cell.set("K", cos::Array{integer(3), Object(Dictionary{{"Type", name("MCR")},
                                                           {"Pg", ref(f.page2)},
                                                           {"MCID", Object(7.0)}})});
    // The cell is a reference in the tree and the other two are direct dictionaries, so both forms
    // of kid are walked.
    const auto cell_id = f.doc.add_object(cell);
    auto para = element("P", cos::Array{integer(9)});
    para.set("Pg", ref(f.page1));
    // A role-map cycle of two names stops on its own and leaves Loop untested as a table.
    auto loop = element("LoopA", cos::Array{integer(11)});
    loop.set("Pg", ref(f.page1));
    f.set_tree(Dictionary{
        {"K", cos::Array{ref(cell_id), Object(para), Object(loop)}},
        {"RoleMap",
         Object(Dictionary{
             {"MyCell", name("TD")}, {"LoopA", name("LoopB")}, {"LoopB", name("LoopA")}})},
    });
    auto result = f.run({true, false, false});
    EXPECT_FALSE(result.unclassified_kept);
    // Checked before the lookups, because indexing a map adds an entry for a missing page.
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(result.pages[0], (std::set<std::int32_t>{3}));
    EXPECT_EQ(result.pages[1], (std::set<std::int32_t>{7}));
    // The same tree holds no code element, so asking for code alone leaves nothing out.
    EXPECT_TRUE(f.run({false, true, false}).pages.empty());
}

// Roles are followed through the map as far as it leads, up to 32 steps: a table cell named
// through twenty custom roles is still a table cell; a chain longer than that stops short.
TEST(WordCountExclusions, FollowsTheRoleMapUpToThirtyTwoSteps) {
    // 32 and 33 lie on either side of the limit.
    for (const int chain : {20, 32, 33}) {
        Fixture f;
        Dictionary role_map;
        // Maps R0 to R1, R1 to R2 and so on, with the last name mapped to TD. A chain of 20 has
        // R19 leading to TD, 20 steps from R0. With 33 the walk has reached only R32 after 32
        // steps, which is no table role.
        for (int i = 0; i < chain; ++i)
            role_map.set("R" + std::to_string(i),
                         name(i + 1 == chain ? std::string("TD") : "R" + std::to_string(i + 1)));
        auto cell = element("R0", cos::Array{integer(5)});
        cell.set("Pg", ref(f.page1));
        f.set_tree(Dictionary{{"K", cos::Array{Object(cell)}}, {"RoleMap", Object(role_map)}});
        const auto result = f.run({true, false, false});
        EXPECT_EQ(result.pages.size(), chain <= 32 ? 1u : 0u) << chain;
    }
}

TEST(WordCountExclusions, KeepsWhatItCannotAttribute) {
    struct Case {
        const char* what;
        // Receives a fresh Fixture for its case, so no case sees another's objects.
        std::function<void(Fixture&)> build;
        StructWalkLimits limits;
    };
    const std::vector<Case> cases = {
        {"no page up the branch",
         [](Fixture& f) {
             // Neither the element nor the root names a page, so id 1 has nowhere to be recorded.
             f.set_tree(Dictionary{{"K", Object(element("Code", integer(1)))}});
         },
         StructWalkLimits{}},
        {"shared element",
         [](Fixture& f) {
             // One element listed twice as a kid: its place in the tree is ambiguous, and the flag
             // has to say so.
             auto code = element("Code", integer(1));
             code.set("Pg", ref(f.page1));
             const auto id = f.doc.add_object(code);
             f.set_tree(Dictionary{{"K", cos::Array{ref(id), ref(id)}}});
         },
         StructWalkLimits{}},
        {"content in another stream",
         [](Fixture& f) {
             // Stm says that the id belongs to a stream other than the page's own, so the Pg set
             // below cannot place it.
             auto code =
                 element("Code", Object(Dictionary{{"Stm", ref({1, 0})}, {"MCID", integer(0)}}));
             code.set("Pg", ref(f.page1));
             f.set_tree(Dictionary{{"K", Object(code)}});
         },
         StructWalkLimits{}},
        {"too deep",
         [](Fixture& f) {
             // Ten Div elements wrap id 5 and a Code element goes on top, so the id lies deeper
             // than the max_depth of 8 allows.
             Object kids = integer(5);
             for (int i = 0; i < 10; ++i)
                 kids = Object(element("Div", std::move(kids)));
             auto code = element("Code", std::move(kids));
             code.set("Pg", ref(f.page1));
             f.set_tree(Dictionary{{"K", Object(code)}});
         },
         StructWalkLimits{.max_depth = 8}},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.build(f);
        auto result = f.run({false, true, false}, c.limits);
        EXPECT_TRUE(result.unclassified_kept) << c.what;
    }
}

// The walk goes 128 levels below the root's K, a K array counting as a level of its own; past
// that nothing is classified, inside an excluded element or not, and the count says so.
TEST(WordCountExclusions, ATreeIsCutBelowLevel128) {
    struct Case {
        const char* what;
        int divs;         // elements above the bottom one, each the K of the one above
        bool kids_array;  // the Code element's MCID in an array rather than as its K
        bool code;        // a Code element at the bottom, else a paragraph
        // Whether id 5 is expected in pages. The flag is expected to be the opposite, so an id
        // that is not recorded is always owned up to.
        bool recorded;
    };
    // The root's K is level 0. With 127 Divs the Code element is at level 127 and its id at 128,
    // the last level walked. One more Div, or an array around the id, pushes it to 129.
    const std::vector<Case> cases = {
        {"MCID at level 128", 127, false, true, true},
        {"MCID at level 129", 128, false, true, false},
        {"the K array is a level", 127, true, true, false},
        {"deep content outside any excluded element", 130, false, false, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto bottom = element(c.code ? "Code" : "P",
                              c.kids_array ? Object(cos::Array{integer(5)}) : integer(5));
        bottom.set("Pg", ref(f.page1));
        // Each element an object of its own: the writer refuses direct objects nested so deep.
        Object kids = ref(f.doc.add_object(std::move(bottom)));
        // Wraps from the inside out, so kids ends as the reference to the topmost Div.
        for (int i = 0; i < c.divs; ++i)
            kids = ref(f.doc.add_object(element("Div", std::move(kids))));
        f.set_tree(Dictionary{{"K", std::move(kids)}});
        // Leaves the limits at their default, which is what this test pins down.
        const auto result = f.run({false, true, false});
        EXPECT_EQ(result.pages.size(), c.recorded ? 1u : 0u) << c.what;
        EXPECT_EQ(result.unclassified_kept, !c.recorded) << c.what;
    }
}

TEST(WordCountExclusions, PageWithFormXObjectLosesItsExclusions) {
    Fixture f;
    const auto form = f.doc.add_object(cos::Stream::make(
        Dictionary{{"Type", name("XObject")}, {"Subtype", name("Form")}}, cos::Bytes{}));
    // Keeps page2's object number, so the Kids entry and the Pg below still lead to it. The form
    // is empty and the page has no content: naming the form in the resources is enough.
    f.doc.replace_object(
        f.page2.number, 0,
        Dictionary{
            {"Type", name("Page")},
            {"Parent", ref({1, 0})},
            {"Resources", Object(Dictionary{{"XObject", Object(Dictionary{{"F", ref(form)}})}})}});
    auto on1 = element("Figure", integer(1));
    on1.set("Pg", ref(f.page1));
    auto on2 = element("Figure", integer(2));
    on2.set("Pg", ref(f.page2));
    f.set_tree(Dictionary{{"K", cos::Array{Object(on1), Object(on2)}}});
    auto result = f.run({false, false, true});
    // Figure 2 stays in the count, and the flag admits it; page index 0 is not affected.
    EXPECT_TRUE(result.unclassified_kept);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_EQ(result.pages[0], (std::set<std::int32_t>{1}));
}

// The Tags panel's reading of each tag's own marked content gives the same sets on real files.
TEST(WordCountExclusions, CorpusFilesLeaveOutWhatTheirTagsHold) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::set<std::string, std::less<>> table_roles{"Table", "TR",    "TH",   "TD",
                                                         "THead", "TBody", "TFoot"};
    // Its figures lie on two pages and its tables on one.
    const char* name = "tagged/geobase-hybrid-tagged.pdf";
    {
        const auto bytes = folionix::testing::read_file_bytes(folionix::testing::kCorpus / name);
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc) << name;
        const auto root = a11y::struct_tree_root(*doc);
        ASSERT_TRUE(root) << name;
        const cos::Dictionary role_map = a11y::role_map_of(*doc, *root);
        const std::vector<a11y::tags::TagNode> nodes = a11y::tags::read_tag_tree(*doc);
        // Runs once for figures and once for tables, building the expected sets from the tags each
        // time.
        for (const bool tables : {false, true}) {
            std::map<std::size_t, std::set<std::int32_t>> expected;
            std::map<ObjectId, bool> excluded;
            for (const a11y::tags::TagNode& node : nodes) {
                const std::string role = a11y::standard_type(*doc, role_map, node.tag_type);
                // A tag inside an excluded one is excluded too. This needs parents to come before
                // their kids in nodes, as looking up a parent not met yet would give false.
                const bool here = (tables ? table_roles.contains(role) : role == "Figure") ||
                                  (node.parent && excluded[*node.parent]);
                excluded[node.id] = here;
                const auto contents = a11y::tags::tag_contents(*doc, node.id);
                ASSERT_TRUE(contents) << name;
                for (const a11y::tags::TagContent& piece : *contents) {
                    // A piece with no page cannot be expected anywhere and is passed over.
                    if (here && piece.page)
                        expected[*piece.page].insert(static_cast<std::int32_t>(piece.mcid));
                }
            }
            const auto found = word_count_exclusions(cos::make_buffer(bytes), std::nullopt,
                                                     {tables, false, !tables});
            ASSERT_TRUE(found) << name;
            // Keeps the comparison below from passing on two empty maps.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(found->pages, expected) << name << (tables ? " tables" : " figures");
        }
    }
}

TEST(WordCountExclusions, UnreadableFileIsAnError) {
    // One byte is no PDF; the caller must get an error and not an empty set of exclusions, which
    // would read as nothing to leave out.
    const auto result = word_count_exclusions(cos::make_buffer(cos::Bytes{'x'}), std::nullopt,
                                              {true, false, false});
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace folionix::engine
