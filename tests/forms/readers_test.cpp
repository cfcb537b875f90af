/*
 * Checks the low-level form helpers on small documents made with FormFixture: name escapes,
 * scripts of actions, the walk over the page tree, creation of the AcroForm dictionary, object
 * replacement, and the texts of errors and values. Many cases are damaged on purpose, such as
 * cycles, a missing Root or a wrong object type, to fix what the helpers answer then.
 * ensure_acroform comes before set_calculation_order, which needs the id of the form dictionary.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/field.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// The escape sign itself, a space and bytes that are not valid UTF-8 are written as # and two
// upper-case hex digits, while valid UTF-8 passes unchanged. Decoding takes hex digits of either
// case and leaves an incomplete or non-hex escape as it stands.
TEST(NameText, EncodesAndDecodes) {
    EXPECT_EQ(encode_name("A#B"), "A#23B");
    EXPECT_EQ(encode_name("\xE9 "), "#E9#20");
    EXPECT_EQ(encode_name("caf\xC3\xA9 au lait"), "caf\xC3\xA9 au lait");
    EXPECT_EQ(encode_name(""), "");
    EXPECT_EQ(decode_name_escapes("A#23B"), "A#B");
    EXPECT_EQ(decode_name_escapes("#e9#20"), "\xE9 ");
    EXPECT_EQ(decode_name_escapes("#G1 and #"), "#G1 and #");
    EXPECT_EQ(decode_name_escapes("#4"), "#4");
    // "#23" checks that decoding is a single pass: it is encoded as "#2323" and must come back as
    // "#23", not as "#".
    for (std::string_view bytes : {"A#B", "\xE9 x", "plain", "#23"}) {
        EXPECT_EQ(decode_name_escapes(encode_name(bytes)), bytes);
    }
}

TEST(ActionScript, StringsStreamsAndMissingScripts) {
    FormFixture f;
    const cos::Object stream = cos::Stream::make(cos::Dictionary{}, cos::Bytes{'a', 0xFF, 'b'});
    const cos::ObjectId stream_id = f.add(stream);
    // The stream byte 0xFF is not valid UTF-8 and becomes U+FFFD. The expected literal is split
    // because b is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(action_script(f.doc, cos::Dictionary{{"JS", ref(stream_id)}}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(action_script(f.doc, cos::Dictionary{{"JS", cos::text_string("\xC3\xA9t\xC3\xA9")}}),
              "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(action_script(f.doc, cos::Dictionary{{"S", name("JavaScript")}}), std::nullopt);
    // The action's S entry is not consulted: a URI action with a JS string still answers its
    // script.
    EXPECT_EQ(action_script(f.doc, cos::Dictionary{{"S", name("URI")}, {"JS", str("x()")}}), "x()");
    EXPECT_EQ(action_script(f.doc, cos::Dictionary{{"JS", 5}}), std::nullopt);
}

TEST(PageRefs, CyclesAndOddNodes) {
    FormFixture f;
    const cos::ObjectId first = f.add_page();
    const cos::ObjectId inner = f.add(cos::Dictionary{});  // a Pages node without Kids
    const cos::ObjectId second = f.add_page();
    // This comes after both add_page calls, because each of them appends to Kids and would change
    // the list under test.
    f.edit(f.pages, [&](cos::Dictionary& tree) {
        // The tree lists itself and the first page twice.
        tree.set("Kids", cos::Array{ref(first), ref(inner), ref(f.pages), ref(second), ref(first)});
    });
    // Nodes come in the order of Kids, each once, and the reference back to the root is not
    // followed again. The node without Kids is listed like a page.
    EXPECT_EQ(page_refs(f.doc), (std::vector<cos::ObjectId>{first, inner, second}));

    FormFixture no_root;
    no_root.doc.trailer.remove("Root");
    EXPECT_TRUE(page_refs(no_root.doc).empty());
    EXPECT_FALSE(acro_form(no_root.doc));
}

// A stream is neither an action nor a page-tree node, whatever its dictionary holds: its JS is
// no script, a page stored as one is no page and the Kids of a Pages node stored as one are not
// followed.
TEST(FormReaders, StreamsAreNeitherActionsNorPageTreeNodes) {
    FormFixture f;
    const cos::Object action =
        cos::Stream::make(cos::Dictionary{{"S", name("JavaScript")}, {"JS", str("x()")}}, {});
    // The stream is reached through a reference, so the refusal must hold after the reference is
    // resolved.
    EXPECT_EQ(action_script(f.doc, ref(f.add(action))), std::nullopt);

    struct Case {
        const char* what;
        bool intermediate;  // a Pages node holding a page, else a page itself
    };
    for (const Case c : {Case{"page", false}, Case{"Pages node", true}}) {
        FormFixture tree;
        // This ordinary page must still be found, which shows that the walk goes on and leaves out
        // just the stored node.
        const cos::ObjectId first = tree.add_page();
        const cos::ObjectId page = tree.add(cos::Dictionary{{"Type", name("Page")}});
        const cos::ObjectId stored = tree.add(
            c.intermediate
                ? cos::Stream::make(
                      cos::Dictionary{{"Type", name("Pages")}, {"Kids", cos::Array{ref(page)}}}, {})
                : cos::Stream::make(cos::Dictionary{{"Type", name("Page")}}, {}));
        tree.edit(tree.pages, [&](cos::Dictionary& pages) {
            pages.set("Kids", cos::Array{ref(first), ref(stored)});
        });
        EXPECT_EQ(page_refs(tree.doc), (std::vector<cos::ObjectId>{first})) << c.what;
    }
}

TEST(EnsureAcroForm, MovesADirectFormIntoItsOwnObject) {
    FormFixture f;
    // NeedAppearances stands for entries already in the form, which must survive the move into an
    // object of its own.
    f.set_fields(cos::Array{}, cos::Dictionary{{"NeedAppearances", true}});
    const auto id = ensure_acroform(f.doc);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->generation, 0);
    // The catalog now holds a reference in place of the direct dictionary.
    EXPECT_EQ(f.dict(f.catalog).get("AcroForm")->as_reference(), *id);
    const cos::Dictionary form = f.dict(*id);
    EXPECT_EQ(*form.get("NeedAppearances"), cos::Object(true));
    // Missing defaults are filled in: a default appearance that names Helv, and resources with
    // three fonts.
    EXPECT_EQ(*form.get("DA"), str("/Helv 0 Tf 0 g"));
    const cos::Dictionary fonts = *form.get("DR")->as_dict()->get("Font")->as_dict();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts.entries()[1].key, "TiRo");
    EXPECT_EQ(*fonts.get("Cour")->as_dict()->get("BaseFont"), name("Courier"));

    // A second call finds the indirect form and adds nothing.
    const std::size_t objects = f.doc.changes.size();
    EXPECT_EQ(ensure_acroform(f.doc), *id);
    EXPECT_EQ(f.doc.changes.size(), objects);
}

TEST(EnsureAcroForm, KeepsWhatIsThereAndReplacesWhatIsBroken) {
    FormFixture f;
    const cos::ObjectId old_fonts = f.add(cos::Dictionary{{"Helv", name("Mine")}});
    // Entries that are present stay even when unusable: Fields is a number and DA is empty, and
    // both are kept. The fonts sit in an object of their own, which other users could share.
    const cos::ObjectId form_id = f.add(cos::Dictionary{
        {"Fields", 7}, {"DA", str("")}, {"DR", cos::Dictionary{{"Font", ref(old_fonts)}}}});
    f.edit(f.catalog, [&](cos::Dictionary& c) { c.set("AcroForm", ref(form_id)); });
    EXPECT_EQ(ensure_acroform(f.doc), form_id);
    const cos::Dictionary form = f.dict(form_id);
    EXPECT_EQ(*form.get("Fields"), cos::Object(7));
    EXPECT_EQ(*form.get("DA"), str(""));
    // Font is now a direct dictionary: the existing Helv stays first and the two missing fonts are
    // added to this copy. The referenced font object keeps its single entry, as checked below.
    const cos::Dictionary fonts = *form.get("DR")->as_dict()->get("Font")->as_dict();
    EXPECT_EQ(fonts.entries()[0].key, "Helv");
    EXPECT_EQ(*fonts.get("Helv"), name("Mine"));
    EXPECT_EQ(fonts.size(), 3u);
    EXPECT_EQ(f.dict(old_fonts).size(), 1u);

    // A reference to something that is no dictionary gets a new, complete form.
    FormFixture broken;
    // The number object is left alone, and the form gets a new id with a Fields array.
    const cos::ObjectId number = broken.add(cos::Object(5));
    broken.edit(broken.catalog, [&](cos::Dictionary& c) { c.set("AcroForm", ref(number)); });
    const auto fresh = ensure_acroform(broken.doc);
    ASSERT_TRUE(fresh);
    EXPECT_NE(*fresh, number);
    EXPECT_TRUE(broken.dict(*fresh).get("Fields")->as_array());

    FormFixture rootless;
    rootless.doc.trailer.remove("Root");
    EXPECT_EQ(ensure_acroform(rootless.doc).error().to_string(), "the document has no form fields");
}

TEST(ObjectStore, HintsReferencesAndCalculationOrder) {
    FormFixture f;
    f.doc.next_number = 50;
    // next_number moves only for numbers at or above it, so writing object 10 leaves it at 50.
    set_object(f.doc, cos::ObjectId{10, 0}, cos::Object(1));
    EXPECT_EQ(f.doc.next_number, 50u);
    // This is the largest 32-bit number. The hint stops there, since one more would wrap round to
    // 0.
    set_object(f.doc, cos::ObjectId{4294967295u, 0}, cos::Object(1));
    EXPECT_EQ(f.doc.next_number, 4294967295u);

    cos::Array order{ref({7, 0}), ref({7, 1}), cos::Object(7), ref({8, 0}), ref({7, 0})};
    // Number and generation must both match: the two references to 7 0 go, while 7 1 and the plain
    // integer 7 stay.
    remove_references(order, cos::ObjectId{7, 0});
    EXPECT_EQ(order, (cos::Array{ref({7, 1}), cos::Object(7), ref({8, 0})}));

    // Building from a vector keeps both entries with the same key. dict_set then changes the first
    // and leaves the second.
    cos::Dictionary twice(std::vector<cos::DictEntry>{{"K", 1}, {"K", 2}});
    dict_set(twice, "K", 3);
    EXPECT_EQ(twice.entries()[0].value, cos::Object(3));
    EXPECT_EQ(twice.entries()[1].value, cos::Object(2));

    FormFixture g;
    const auto form = ensure_acroform(g.doc);
    ASSERT_TRUE(set_calculation_order(g.doc, *form, {ref({9, 0})}));
    EXPECT_EQ(*g.dict(*form).get("CO"), cos::Object(cos::Array{ref({9, 0})}));
    // An empty order removes the CO entry instead of storing an empty array.
    ASSERT_TRUE(set_calculation_order(g.doc, *form, {}));
    EXPECT_FALSE(g.dict(*form).contains_key("CO"));
    // The type of the object is checked even when there is no order to store.
    const cos::ObjectId not_dict = g.add(cos::Object(1));
    EXPECT_EQ(set_calculation_order(g.doc, not_dict, {}).error().to_string(),
              fmt::format("object {} is not a dictionary", not_dict));
}

TEST(ObjectStore, InsertAnswersTheSlotItReplaced) {
    cos::ChangedObjects map;
    EXPECT_FALSE(changed_objects_insert(map, 5, cos::ChangedSlot{3, cos::share(cos::Object(1))}));
    const auto previous =
        changed_objects_insert(map, 5, cos::ChangedSlot{0, cos::share(cos::Object(2))});
    // The replaced slot is handed back whole, with its old generation 3 and its object, so a
    // caller could restore it. The first insert had nothing to hand back.
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->generation, 3);
    EXPECT_EQ(*previous->object, cos::Object(1));
    EXPECT_EQ(*map.at(5).object, cos::Object(2));

    FormFixture f;
    f.doc.next_number = 40;
    // The new object takes number 40 with generation 0, and the hint moves to 41.
    const cos::ObjectId id = add_object(f.doc, cos::Object(7));
    EXPECT_EQ(id, (cos::ObjectId{40, 0}));
    EXPECT_EQ(*f.doc.get_object(40), cos::Object(7));
    EXPECT_EQ(f.doc.next_number, 41u);
}

TEST(FormError, QuotesNamesInMessages) {
    EXPECT_EQ(FormError::no_such_field("a\"b\n").to_string(),
              "there is no field named \"a\\\"b\\n\"");
    // A control character is written as its code point in hex, while the printable é stays as
    // UTF-8. FormError::message, in contrast, passes its text through unquoted.
    EXPECT_EQ(FormError::read_only("t\x01\xC3\xA9").to_string(),
              "\"t\\u{1}\xC3\xA9\" is read-only");
    EXPECT_EQ(FormError::message("as is").to_string(), "as is");
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

// The text names the kind and quotes strings with escapes. An absent radio state is None, which
// keeps it distinct from an empty string. The pretty form puts the value on its own indented line
// with a trailing comma.
TEST(FieldValueDebug, PlainAndPrettyForms) {
    EXPECT_EQ(debug_text(TextValue{"a\"b"}), "Text(\"a\\\"b\")");
    EXPECT_EQ(debug_text(CheckValue{true}), "Check(true)");
    EXPECT_EQ(debug_text(RadioValue{std::nullopt}), "Radio(None)");
    EXPECT_EQ(debug_text(RadioValue{"x"}), "Radio(Some(\"x\"))");
    EXPECT_EQ(debug_text(ChoiceValue{{"a", "b\n"}}), "Choice([\"a\", \"b\\n\"])");
    EXPECT_EQ(debug_text(ChoiceValue{}), "Choice([])");
    EXPECT_EQ(debug_text(TextValue{"a"}, true), "Text(\n    \"a\",\n)");
}

}  // namespace
}  // namespace folionix::forms
