/*
 * Checks the editing side of forms: creating, removing, duplicating and renaming fields, and
 * putting images on buttons. The tests edit a document in memory and then read it back through the
 * field list, which derives names, kinds and widgets from the raw dictionaries, so a field wired
 * up wrongly shows there. Many also look at the dictionaries themselves, because a stale reference
 * in Annots or Kids need not show in the list. Steps within a test depend on the ones before, as
 * they share one document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/author/button_image.hpp"
#include "forms/author/create_field.hpp"
#include "forms/author/duplicate_field.hpp"
#include "forms/author/remove_fields.hpp"
#include "forms/author/rename_field.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::ref;
using testing::str;

// The corners are given in the wrong order on purpose. Creation must sort them, so the stored
// rectangle is {100, 650, 300, 700}.
constexpr std::array<double, 4> kBox{300, 700, 100, 650};

// Folds success and failure into one string so that a table can hold either. The "ok: " prefix
// keeps a field name from passing for an error message.
std::string error_text(const Result<std::string>& result) {
    return result ? "ok: " + *result : result.error().to_string();
}

std::vector<std::string> field_names(const cos::Document& document) {
    std::vector<std::string> names;
    for (const Field& field : fields(document).fields)
        names.push_back(field.name);
    return names;
}

TEST(CreateField, EveryKindIsWrittenCheckedAndReadBack) {
    FormFixture f;
    const cos::ObjectId page = f.add_page();
    // The order counts: the fields are listed in creation order, and the loops below match this
    // list, the expected names and the result by index.
    const std::vector<std::pair<NewFieldKind, FieldKind>> kinds{
        {NewTextField{true}, FieldKind::Text},
        {NewDateField{}, FieldKind::Text},
        {NewCheckBox{}, FieldKind::CheckBox},
        {NewRadioButton{"Small", std::nullopt}, FieldKind::Radio},
        {NewComboBox{{"red", "green"}, true}, FieldKind::Combo},
        {NewListBox{{"a", "b"}, false}, FieldKind::List},
        {NewPushButton{"Go"}, FieldKind::PushButton},
        {NewImageButton{}, FieldKind::PushButton},
        {NewSignatureField{}, FieldKind::Signature}};
    // Without a name, creation picks one from the kind and the first free number, such as "Text1".
    for (const auto& [kind, _] : kinds)
        ASSERT_TRUE(create_field(f.doc, 0, kBox, kind, std::nullopt));
    // A second radio button joins the first one's group.
    EXPECT_EQ(
        error_text(create_field(f.doc, 0, kBox, NewRadioButton{"Large", "Group1"}, std::nullopt)),
        "ok: Group1");

    const FieldList listed = fields(f.doc);
    // Ten widgets were made but nine fields are listed, because the second radio button became
    // another widget of Group1.
    ASSERT_EQ(listed.fields.size(), kinds.size());
    const std::vector<std::string> expected{"Text1",   "Date1",     "Check Box1",
                                            "Group1",  "Dropdown1", "List Box1",
                                            "Button1", "Image1",    "Signature1"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(listed.fields[i].name, expected[i]);
        EXPECT_EQ(listed.fields[i].kind, kinds[i].second) << expected[i];
        ASSERT_FALSE(listed.fields[i].widgets.empty());
        EXPECT_EQ(listed.fields[i].widgets[0].page, 0u);
        EXPECT_EQ(listed.fields[i].widgets[0].rect, (std::array<double, 4>{100, 650, 300, 700}));
    }
    const Field& group = listed.fields[3];
    ASSERT_EQ(group.widgets.size(), 2u);
    EXPECT_EQ(group.widgets[0].on_state, "Small");
    EXPECT_EQ(group.widgets[1].on_state, "Large");
    // 49152 is 32768 + 16384, the radio flag and the flag that keeps one button switched on.
    EXPECT_EQ(group.flags, 49152u);
    // 393216 is 131072 + 262144, the combo flag and the flag for typing in own text. The list box
    // has neither, hence 0 below.
    EXPECT_EQ(listed.fields[4].flags, 393216u);
    EXPECT_EQ(listed.fields[5].flags, 0u);
    // Nine fields plus the extra radio widget make ten annotations.
    EXPECT_EQ(f.dict(page).get("Annots")->as_array()->size(), 10u);

    // Removing unhooks widgets and fields; the rest keep their order.
    ASSERT_TRUE(remove_fields(f.doc, "Dropdown1"));
    ASSERT_TRUE(remove_fields(f.doc, "Group1"));
    // A second removal of the same name has to fail, which shows that the whole group went with
    // the first call.
    EXPECT_EQ(remove_fields(f.doc, "Group1").error().to_string(),
              "there is no field named \"Group1\"");
    EXPECT_EQ(field_names(f.doc),
              (std::vector<std::string>{"Text1", "Date1", "Check Box1", "List Box1", "Button1",
                                        "Image1", "Signature1"}));
    // The dropdown took one annotation with it and the radio group two, so 10 - 3 = 7 remain.
    EXPECT_EQ(f.dict(page).get("Annots")->as_array()->size(), 7u);

    // qpdf is optional: with its error output dropped, an empty answer means it can't be run, and
    // the test ends here. Checks that don't need qpdf belong above this line.
    if (folionix::testing::command_output("qpdf --version 2>/dev/null").empty())
        return;
    const auto bytes = f.doc.save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const auto out = folionix::testing::unique_temp_path("folionix-authored-form.pdf");
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    // Error output is merged in, so warnings and errors are searched along with the normal report.
    // Only a file without syntax or stream errors yields this sentence.
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + out.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    auto reopened = cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(out)),
                                        cos::PasswordCredentials{});
    ASSERT_TRUE(reopened);
    // Compares against the document in memory, so the names must survive saving and parsing,
    // including the earlier removals.
    EXPECT_EQ(field_names(*reopened), field_names(f.doc));
    std::filesystem::remove(out);
}

TEST(CreateField, RefusesBadPlacesNamesAndExportValues) {
    FormFixture f;
    f.add_page();
    const cos::ObjectId existing = f.add_text_field("Text1");
    const cos::ObjectId street = f.add_text_field("Street");
    // Text2 is not a field with a value but a parent, and the list knows it as "Text2.Street".
    // That makes it a test for the choice of free names: it has to be seen although no field is
    // called just Text2.
    const cos::ObjectId text2 =
        f.add(cos::Dictionary{{"T", str("Text2")}, {"Kids", cos::Array{ref(street)}}});
    f.edit(street, [&](cos::Dictionary& d) { d.set("Parent", ref(text2)); });
    f.set_fields({ref(existing), ref(text2)});
    // NaN makes every ordered comparison false, so a bare "width < 4" test would let it through.
    // It has to be refused, as does an infinite side.
    const double nan = std::nan("");
    // The cases run in order on one document, and the fields they create stay. The first unnamed
    // one becomes Text3, as Text1 is a field and Text2 heads a tree. An explicit "Text2" is
    // accepted all the same, while "Text1" is refused because it is already a field.
    const struct {
        // Counted from zero, while the error text counts from one: index 1 is reported as page 2.
        std::uint64_t page;
        // Each side must be at least 4 units: 3.99 is refused and 4 by 4 is accepted.
        std::array<double, 4> rect;
        NewFieldKind kind;
        // Spaces around a name are trimmed before it is used, and a period is refused because it
        // separates the levels of a full name.
        std::optional<std::string> name;
        std::string expected;
    } cases[] = {
        {1, kBox, NewTextField{}, std::nullopt, "page 2 does not exist"},
        {0, {0, 0, 3.99, 10}, NewTextField{}, std::nullopt, "the field is too small"},
        {0, {0, 0, 4, 4}, NewTextField{}, std::nullopt, "ok: Text3"},
        {0, {nan, 0, 10, 10}, NewTextField{}, std::nullopt, "the field is too small"},
        {0, {0, 0, INFINITY, 10}, NewTextField{}, std::nullopt, "the field is too small"},
        {0, kBox, NewTextField{}, "  Name  ", "ok: Name"},
        {0, kBox, NewTextField{}, "a.b", "field names can't contain a period"},
        {0, kBox, NewTextField{}, "Text1", "a field named \"Text1\" already exists"},
        {0, kBox, NewTextField{}, "Text2", "ok: Text2"},
        {0, kBox, NewRadioButton{"Off", std::nullopt}, std::nullopt,
         "a radio button needs an export value other than Off"},
        {0, kBox, NewRadioButton{"  ", std::nullopt}, "R",
         "a radio button needs an export value other than Off"},
        {0, kBox, NewRadioButton{"x", "Text1"}, std::nullopt,
         "a field named \"Text1\" already exists"},
    };
    for (const auto& c : cases) {
        // A radio button's export value is trimmed before it is judged, so two spaces count as
        // empty. "Off" is refused since PDF reserves that state for a button that is not selected.
        EXPECT_EQ(error_text(create_field(f.doc, c.page, c.rect, c.kind, c.name)), c.expected)
            << c.expected;
    }
}

TEST(CreateField, EntrySettersWriteTheirKeyOrRefuseANonDictionary) {
    FormFixture f;
    const cos::ObjectId widget = f.add(cos::Dictionary{{"T", str("old")}});
    // An integer object stands where a widget is expected, so each setter has to check the type
    // before it writes.
    const cos::ObjectId number = f.add(cos::Object(5));
    ASSERT_TRUE(set_field_name(f.doc, widget.number, "new"));
    ASSERT_TRUE(set_parent(f.doc, widget.number, cos::ObjectId{9, 0}));
    ASSERT_TRUE(set_widget_appearance(f.doc, widget.number, cos::Dictionary{{"N", ref({8, 0})}}));
    // Read once after all three setters, so this also shows that a later setter keeps what an
    // earlier one wrote.
    const cos::Dictionary dict = f.dict(widget);
    EXPECT_EQ(dict.entries()[0].key, "T");  // replaced in place
    EXPECT_EQ(*dict.get("T"), cos::text_string("new"));
    EXPECT_EQ(*dict.get("Parent"), ref({9, 0}));
    EXPECT_EQ(*dict.get("AP"), cos::Object(cos::Dictionary{{"N", ref({8, 0})}}));
    // The message carries the full object id, although the setters are given just the number.
    const std::string refused = fmt::format("object {} is not a dictionary", number);
    EXPECT_EQ(set_field_name(f.doc, number.number, "x").error().to_string(), refused);
    EXPECT_EQ(set_parent(f.doc, number.number, widget).error().to_string(), refused);
    // Even an empty appearance is refused, so the check does not depend on what would be written.
    EXPECT_EQ(set_widget_appearance(f.doc, number.number, {}).error().to_string(), refused);
}

TEST(RemoveFields, IndirectArraysAndParentsKeepTheirOtherEntries) {
    FormFixture f;
    const cos::ObjectId other = f.add(cos::Dictionary{{"Subtype", testing::name("Text")}});
    const cos::ObjectId kid = f.add_text_field("kid");
    // Same number, another generation: not the widget.
    const cos::ObjectId lookalike{kid.number, 1};
    // Annots and Kids are both indirect here, so a removal that looked for arrays inside the page
    // or parent dictionary would miss them.
    const cos::ObjectId annots = f.add(cos::Array{ref(other), ref(kid), ref(lookalike)});
    f.add_page({}, {{"Annots", ref(annots)}});
    const cos::ObjectId kids = f.add(cos::Array{ref(kid)});
    const cos::ObjectId parent = f.add(cos::Dictionary{{"T", str("p")}, {"Kids", ref(kids)}});
    f.edit(kid, [&](cos::Dictionary& d) { d.set("Parent", ref(parent)); });
    f.set_fields({ref(parent)}, {{"CO", cos::Array{ref(kid)}}});

    // Fields are addressed by full name, the parent's T and the kid's T joined by a period.
    ASSERT_TRUE(remove_fields(f.doc, "p.kid"));
    // The shared array object itself is edited. The reference with generation 1 stays, which means
    // references are compared by number and generation.
    EXPECT_EQ(f.doc.get_object(annots.number)->clone(),
              cos::Object(cos::Array{ref(other), ref(lookalike)}));
    // Unlike Annots, Kids is now a direct array in the parent, in place of the reference.
    EXPECT_EQ(*f.dict(parent).get("Kids"), cos::Object(cos::Array{}));
    EXPECT_TRUE(f.dict(kid).contains_key("T"));  // the object stays, unreachable
    // The parent still has a name but no kids and no field type, so nothing is listed for it.
    EXPECT_TRUE(fields(f.doc).fields.empty());
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

TEST(DuplicateField, SplitsAMergedWidgetAndCopiesItOntoNewPages) {
    testing::FormFixture f;
    // Field and widget are one dictionary here, the usual form for a field with a single widget. A
    // second widget forces a split, and each entry then has to go to the proper half.
    const cos::ObjectId field = f.add_text_field(
        "name",
        {{"A", testing::js_action("app.beep();")},
         {"AA", cos::Dictionary{{"K", testing::js_action("AFNumber_Keystroke(2,0,0,0,'',true);")},
                                {"Fo", testing::js_action("app.beep();")}}},
         {"StructParent", std::int64_t{3}}});
    const cos::ObjectId other = f.add(cos::Dictionary{{"Subtype", testing::name("Text")}});
    const cos::ObjectId page1 = f.add_page({testing::ref(other), testing::ref(field)});
    f.edit(field, [&](cos::Dictionary& d) { d.set("P", testing::ref(page1)); });
    // The second page keeps its annotations in a separate object and the third is given none, so
    // the copies meet a reference as well as a page added without annotations.
    const cos::ObjectId shared_annots = f.add(cos::Array{});
    f.add_page({}, {{"Annots", testing::ref(shared_annots)}});
    f.add_page();
    f.set_fields({testing::ref(field)});

    // Pages are checked before anything is written: after the failure the field has no Kids, so it
    // was not split.
    EXPECT_EQ(duplicate_field(f.doc, "name", {3}).error().to_string(), "page 4 does not exist");
    EXPECT_EQ(f.dict(field).get("Kids"), nullptr);
    // Page 2 is named twice and page 0 already shows the field, so four entries add just two
    // widgets.
    const auto added = duplicate_field(f.doc, "name", {1, 2, 2, 0});
    ASSERT_TRUE(added) << added.error().to_string();
    EXPECT_EQ(*added, 2u);

    // The field keeps its object id and the widget half moves to a new object. References from the
    // form's Fields therefore stay valid, but those in Annots must be changed.
    const cos::Dictionary parent = f.dict(field);
    EXPECT_EQ(parent.get("Rect"), nullptr);
    EXPECT_EQ(parent.get("A"), nullptr);
    // The format trigger stays with the field; the focus trigger moves to the widget.
    EXPECT_TRUE(parent.get("AA")->as_dict()->contains_key("K"));
    EXPECT_FALSE(parent.get("AA")->as_dict()->contains_key("Fo"));
    // The first kid is the original widget, followed by the two copies in the order of the
    // requested pages.
    const cos::Array kids = *parent.get("Kids")->as_array();
    ASSERT_EQ(kids.size(), 3u);
    const cos::Dictionary kid = f.dict(*kids[0].as_reference());
    EXPECT_TRUE(kid.contains_key("A"));
    EXPECT_TRUE(kid.get("AA")->as_dict()->contains_key("Fo"));
    // The new widget takes the old reference's place in the array, so the stacking order on the
    // page is unchanged.
    EXPECT_EQ(*f.dict(page1).get("Annots"), cos::Object(cos::Array{testing::ref(other), kids[0]}));
    EXPECT_EQ(f.doc.get_object(shared_annots.number)->clone(), cos::Object(cos::Array{kids[1]}));
    // StructParent is a key into the structure tree that belongs to one object, so a copy must not
    // carry it.
    EXPECT_FALSE(f.dict(*kids[2].as_reference()).contains_key("StructParent"));

    const FieldList listed = fields(f.doc);
    ASSERT_EQ(listed.fields.size(), 1u);
    ASSERT_EQ(listed.fields[0].widgets.size(), 3u);
    EXPECT_EQ(listed.fields[0].widgets[2].page, 2u);
    EXPECT_EQ(listed.fields[0].widgets[2].rect, listed.fields[0].widgets[0].rect);
    // Both pages now have a widget, so the call succeeds and adds nothing.
    EXPECT_EQ(*duplicate_field(f.doc, "name", {0, 1}), 0u);
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

TEST(RenameField, ComparesWholeNamesWithinTheParent) {
    testing::FormFixture f;
    const cos::ObjectId a = f.add_text_field("a", {{"V", testing::str("kept")}});
    const cos::ObjectId b = f.add_text_field("b");
    const cos::ObjectId pa = f.add_text_field("a");
    // Two fields have the partial name "a", one at the top level and one under p. Their full
    // names, a and p.a, are what tell them apart.
    const cos::ObjectId p =
        f.add(cos::Dictionary{{"T", testing::str("p")}, {"Kids", cos::Array{testing::ref(pa)}}});
    f.edit(pa, [&](cos::Dictionary& d) { d.set("Parent", testing::ref(p)); });
    f.set_fields({testing::ref(a), testing::ref(b), testing::ref(p)});
    // Returns the new full name or the error text, so both outcomes can be compared as strings.
    // Each successful call changes the document for the calls after it.
    const auto renamed = [&](std::string_view from, std::string_view to) {
        const auto result = rename_field(f.doc, from, to);
        return result ? *result : result.error().to_string();
    };
    // A top-level b does not block p.b; a top-level name that heads a tree does.
    EXPECT_EQ(renamed("p.a", " b "), "p.b");
    // A field never collides with itself, so renaming to the current name succeeds. Only the last
    // part is given, and the parent's name is put in front of the result.
    EXPECT_EQ(renamed("p.b", "b"), "p.b");
    EXPECT_EQ(renamed("a", "b"), "a field named \"b\" already exists");
    EXPECT_EQ(renamed("a", "p"), "a field named \"p\" already exists");
    // Names are trimmed before the check, so three spaces count as empty.
    for (const char* bad : {"", "   ", "x.y"})
        EXPECT_EQ(renamed("a", bad), "field names can't be empty or contain a period");
    EXPECT_EQ(renamed("a", "z"), "z");
    // The source is looked up as well: a missing field is an error even though "z" is now taken.
    EXPECT_EQ(renamed("gone", "z"), "there is no field named \"gone\"");
    const FieldList listed = fields(f.doc);
    // The order and the value are as before, since renaming rewrites the partial name and leaves
    // the rest of the field alone.
    ASSERT_EQ(listed.fields.size(), 3u);
    EXPECT_EQ(listed.fields[0].name, "z");
    EXPECT_EQ(listed.fields[0].value, std::vector<std::string>{"kept"});
    EXPECT_EQ(listed.fields[2].name, "p.b");
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

TEST(ButtonImage, EveryWidgetGetsTheIconAndKeepsItsTextPosition) {
    testing::FormFixture f;
    f.add_page();
    ASSERT_TRUE(create_field(f.doc, 0, kBox, NewPushButton{"Go"}, "go"));
    ASSERT_TRUE(create_field(f.doc, 0, kBox, NewTextField{}, "text"));
    // The image object has no size of its own, so the width and height must come from the
    // arguments of the call.
    const cos::ObjectId image = f.add(cos::Dictionary{{"Subtype", testing::name("Image")}});
    // A second widget whose MK is indirect and says "caption below icon".
    const cos::ObjectId mk = f.add(cos::Dictionary{{"TP", std::int64_t{2}}});
    const Field button = fields(f.doc).fields[0];
    const cos::ObjectId second = f.add(cos::Dictionary{{"Type", testing::name("Annot")},
                                                       {"Subtype", testing::name("Widget")},
                                                       {"Parent", testing::ref(button.id)},
                                                       {"Rect", testing::rect(0, 0, 50, 20)},
                                                       {"MK", testing::ref(mk)}});
    // Takes the widget entries off the field, which turns it into a plain parent with one separate
    // widget. The call below must then reach the widget through Kids rather than write to the
    // field dictionary.
    f.edit(button.id, [&](cos::Dictionary& d) {
        for (const char* key : {"Type", "Subtype", "Rect", "MK", "AP"})
            d.remove(key);
        d.set("Kids", cos::Array{testing::ref(second)});
    });
    EXPECT_EQ(set_button_image(f.doc, "text", image, 1, 1).error().to_string(),
              "\"text\" is not a button or image field");
    // A width of 0 is raised to 1, so the icon's box becomes 0 0 1 480; an empty box could not be
    // scaled.
    ASSERT_TRUE(set_button_image(f.doc, "go", image, 0, 480));
    // MK was a reference and is now a direct dictionary in the widget: its entries are copied and
    // the icon added to the copy. TP stays 2, so the caption remains below the icon.
    const cos::Dictionary widget_mk = *f.dict(second).get("MK")->as_dict();
    EXPECT_EQ(*widget_mk.get("TP"), cos::Object(std::int64_t{2}));
    const cos::SharedObject icon = f.doc.get_object(widget_mk.get("I")->as_reference()->number);
    ASSERT_TRUE(icon->as_stream());
    EXPECT_EQ(*icon->as_stream()->dict.get("BBox"), cos::Object(cos::Array{0.0, 0.0, 1.0, 480.0}));
    EXPECT_EQ(f.dict(mk).get("I"), nullptr);  // the shared MK object is left alone
}

}  // namespace
}  // namespace folionix::forms
