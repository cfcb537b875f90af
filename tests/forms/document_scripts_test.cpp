/*
 * Covers reading, setting and deleting document-level scripts in the JavaScript name tree of the
 * catalog. Reading accepts a tree with kids and returns a list sorted by name, while writing works
 * only on a tree without kids and rewrites its Names array. Most checks look both at the list from
 * document_scripts and at the raw dictionaries, because entries that are not listed must still
 * survive an edit.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/document_scripts.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// Replaces the whole Names dictionary. Dests stands in for an unrelated entry, so a test can check
// that editing scripts leaves it alone.
void set_tree(FormFixture& f, cos::Object tree) {
    f.edit(f.catalog, [&](cos::Dictionary& c) {
        c.set("Names", cos::Dictionary{{"Dests", str("kept")}, {"JavaScript", std::move(tree)}});
    });
}

TEST(DocumentScripts, ReadsATreeWithKidsSorted) {
    FormFixture f;
    const cos::ObjectId leaf_a = f.add(cos::Dictionary{
        {"Names", cos::Array{str("zeta"), js_action("z()"), str("alpha"), js_action("b()")}}});
    // Three entries here must not be listed: a pair whose key is a name instead of a string, an
    // action without JS, and a last key without a partner.
    const cos::ObjectId leaf_b = f.add(cos::Dictionary{
        {"Names",
         cos::Array{str("alpha"), js_action("a()"), name("named"), js_action("n()"), str("nojs"),
                    cos::Dictionary{{"S", name("JavaScript")}}, str("odd")}}});
    const cos::ObjectId middle = f.add(cos::Dictionary{{"Kids", cos::Array{ref(leaf_b)}}});
    // The root lists the middle node twice and itself: each node is read once.
    const cos::ObjectId root = f.add(cos::Dictionary{});
    // The root's content is set in a second step because it contains a reference to the root
    // itself.
    f.set(root,
          cos::Dictionary{{"Kids", cos::Array{ref(leaf_a), ref(middle), ref(middle), ref(root)}}});
    set_tree(f, ref(root));

    // Equal names are both kept and ordered by script text, so a() comes before b() although they
    // sit in different leaves.
    EXPECT_EQ(document_scripts(f.doc),
              (std::vector<DocumentScript>{{"alpha", "a()"}, {"alpha", "b()"}, {"zeta", "z()"}}));
    const std::size_t objects = f.doc.changes.size();
    const auto refused = set_document_script(f.doc, "x", std::string("x()"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              "the document's JavaScript name tree has kids; edit it with a full editor");
    // A refused edit must leave no trace, so the number of changed objects stays the same.
    EXPECT_EQ(f.doc.changes.size(), objects);
}

TEST(DocumentScripts, SetReplacesAndDeletesEveryPairOfAName) {
    FormFixture f;
    set_tree(f, cos::Dictionary{{"Limits", cos::Array{str("a"), str("z")}},
                                {"Names", cos::Array{str("dup"), js_action("2()"), name("raw"),
                                                     js_action("r()"), str("dup"), js_action("1()"),
                                                     str("b"), js_action("b()"), str("odd")}}});
    ASSERT_TRUE(set_document_script(f.doc, "dup", std::string("new()")));
    const cos::Dictionary names = *f.dict(f.catalog).get("Names")->as_dict();
    EXPECT_EQ(*names.get("Dests"), str("kept"));
    const cos::Dictionary tree = *names.get("JavaScript")->as_dict();
    // Only Names is left: Limits is dropped when the tree is rewritten.
    EXPECT_EQ(tree.size(), 1u);
    const cos::Array& pairs = *tree.get("Names")->as_array();
    // Four full pairs lose both "dup" entries and gain one new pair, which makes three pairs or
    // six elements.
    ASSERT_EQ(pairs.size(), 6u);
    // The Name key sorts as the empty text, first; the odd last element is gone.
    EXPECT_EQ(pairs[0], name("raw"));
    EXPECT_EQ(pairs[2], str("b"));
    EXPECT_EQ(pairs[4], str("dup"));
    EXPECT_TRUE(pairs[5].as_reference());
    // The pair with the name key stays in the tree, as checked above, but is not listed as a
    // script.
    EXPECT_EQ(document_scripts(f.doc),
              (std::vector<DocumentScript>{{"b", "b()"}, {"dup", "new()"}}));

    ASSERT_TRUE(set_document_script(f.doc, "dup", std::nullopt));
    EXPECT_EQ(document_scripts(f.doc), (std::vector<DocumentScript>{{"b", "b()"}}));
}

TEST(DocumentScripts, CreatesTheTreeAndKeepsUnicode) {
    FormFixture f;
    const std::string name_text = "d\xC3\xA9j\xC3\xA0";
    ASSERT_TRUE(set_document_script(f.doc, name_text, std::string("app.alert('\xE2\x82\xAC');")));
    const cos::Dictionary catalog = f.dict(f.catalog);
    const cos::Array& pairs =
        *catalog.get("Names")->as_dict()->get("JavaScript")->as_dict()->get("Names")->as_array();
    ASSERT_EQ(pairs.size(), 2u);
    // The name has characters outside ASCII and is stored as UTF-16, recognisable by the byte
    // order mark, yet reads back as the same UTF-8 text.
    EXPECT_TRUE(pairs[0].as_string()->bytes.starts_with("\xFE\xFF"));
    const cos::Dictionary action = f.dict(*pairs[1].as_reference());
    EXPECT_EQ(*action.get("S"), name("JavaScript"));
    EXPECT_FALSE(action.contains_key("Type"));
    EXPECT_EQ(document_scripts(f.doc),
              (std::vector<DocumentScript>{{name_text, "app.alert('\xE2\x82\xAC');"}}));

    FormFixture empty;
    // Deleting from a document without a tree succeeds and still leaves an empty Names array
    // behind.
    ASSERT_TRUE(set_document_script(empty.doc, "none", std::nullopt));
    const cos::Dictionary empty_catalog = empty.dict(empty.catalog);
    EXPECT_TRUE(empty_catalog.get("Names")
                    ->as_dict()
                    ->get("JavaScript")
                    ->as_dict()
                    ->get("Names")
                    ->as_array()
                    ->empty());

    FormFixture rootless;
    rootless.doc.trailer.remove("Root");
    // Without a catalog there is nowhere to put the tree, so even a deletion returns an error.
    EXPECT_EQ(set_document_script(rootless.doc, "a", std::nullopt).error().kind(),
              FormError::Kind::NoFields);
}

TEST(DocumentScripts, WalkIsBounded) {
    FormFixture f;
    cos::Array kids;
    // With the root this makes 10,051 nodes. The walk stops at 10,000, so 9,999 scripts are
    // returned and the other 51 are left out without an error.
    for (int i = 0; i < 10'050; ++i) {
        kids.push_back(
            cos::Dictionary{{"Names", cos::Array{str(fmt::format("s{:05}", i)), js_action("x")}}});
    }
    set_tree(f, cos::Dictionary{{"Kids", std::move(kids)}});
    // The root counts as one node; direct kids come off the stack last first.
    EXPECT_EQ(document_scripts(f.doc).size(), 9'999u);
}

}  // namespace
}  // namespace folionix::forms
