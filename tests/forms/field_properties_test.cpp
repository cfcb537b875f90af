// Field properties: the look read from a field, DA rewriting, look writers, the editable action
// list (and what an edit of it must keep), and the property patch as a whole.
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/author/entry_writers.hpp"
#include "forms/author/field_actions.hpp"
#include "forms/author/field_look.hpp"
#include "forms/author/patch_field.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::name;
using testing::ref;
using testing::str;

// One page holding one text field "t" whose merged widget gets `extra`.
struct OneField : FormFixture {
    cos::ObjectId field;
    cos::ObjectId page;
    explicit OneField(cos::Dictionary extra = {}, std::string_view partial = "t") {
        field = add_text_field(partial, std::move(extra));
        page = add_page(cos::Array{ref(field)});
        // The page needs the field's id for its annotations and the field needs the page's id for
        // P, so this link is added once both exist.
        edit(field, [&](cos::Dictionary& d) { d.set("P", ref(page)); });
        // The form-level DA is what the field inherits when `extra` brings none, and it is the
        // string the font size tests see rewritten.
        set_fields(cos::Array{ref(field)}, cos::Dictionary{{"DA", str("/Helv 0 Tf 0 g")}});
    }
    // Reads the document afresh on each call and returns a copy, so it shows the state after
    // earlier edits. It looks for the name "t"; with another partial name the result is an empty
    // Field.
    Field record() const {
        for (const Field& f : fields(doc).fields)
            if (f.name == "t")
                return f;
        return {};
    }
};

// Takes a direct dictionary or a reference to one. Anything else becomes an empty dictionary, so a
// check on a missing entry has something to look in.
cos::Dictionary dict_of(const cos::Document& doc, const cos::Object& value) {
    return doc.resolve_dict(value).value_or(cos::Dictionary());
}

TEST(FieldTextStyle, ReadsTheFirstWidget) {
    struct Case {
        const char* what;
        cos::Dictionary widget;
        FieldTextStyle style;
    };
    const Rgb black{0, 0, 0};
    // The number of usable components picks the colour space: one is grey, three RGB and four
    // CMYK, and two give no colour. The string among the numbers is skipped, which leaves 1, 0, 0
    // as red. The style must be the single letter D, so "Dashed" stays solid, and the font name F1
    // falls back to Helvetica.
    const Case cases[] = {
        {"nothing given",
         {},
         {1, std::nullopt, std::nullopt, BorderStyle::Solid, black, FontFamily::Helvetica}},
        {"grey background and red border",
         {{"MK", cos::Dictionary{{"BC", cos::Array{1, 0, 0}}, {"BG", cos::Array{0.5}}}}},
         {1, Rgb{1, 0, 0}, Rgb{0.5, 0.5, 0.5}, BorderStyle::Solid, black, FontFamily::Helvetica}},
        {"CMYK black, two numbers, a string among numbers",
         {{"MK", cos::Dictionary{{"BC", cos::Array{0, 0, 0, 1}}, {"BG", cos::Array{0, 0}}}}},
         {1, black, std::nullopt, BorderStyle::Solid, black, FontFamily::Helvetica}},
        {"skipped string",
         {{"MK", cos::Dictionary{{"BC", cos::Array{1, str("x"), 0, 0}}}}},
         {1, Rgb{1, 0, 0}, std::nullopt, BorderStyle::Solid, black, FontFamily::Helvetica}},
        {"dashed 2.5",
         {{"BS", cos::Dictionary{{"W", 2.5}, {"S", name("D")}}}},
         {2.5, std::nullopt, std::nullopt, BorderStyle::Dashed, black, FontFamily::Helvetica}},
        {"long style name",
         {{"BS", cos::Dictionary{{"S", name("Dashed")}}}},
         {1, std::nullopt, std::nullopt, BorderStyle::Solid, black, FontFamily::Helvetica}},
        {"Times in blue",
         {{"DA", str("/TiRo 12 Tf 0 0 1 rg")}},
         {1, std::nullopt, std::nullopt, BorderStyle::Solid, Rgb{0, 0, 1}, FontFamily::TimesRoman}},
        {"CMYK text",
         {{"DA", str("/Helv 12 Tf 1 0 0 0 k")}},
         {1, std::nullopt, std::nullopt, BorderStyle::Solid, Rgb{0, 1, 1}, FontFamily::Helvetica}},
        {"document font",
         {{"DA", str("/F1 12 Tf 0 g")}},
         {1, std::nullopt, std::nullopt, BorderStyle::Solid, black, FontFamily::Helvetica}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneField form(c.widget);
        EXPECT_EQ(field_text_style(form.doc, form.record()), c.style);
    }
    // Without a DA of its own the widget shows the field's inherited one.
    OneField inherited;
    // Calling set_fields again supplies another form-level DA while the field itself stays as it
    // was; 0.5 g must read as equal red, green and blue.
    inherited.set_fields(cos::Array{ref(inherited.field)},
                         cos::Dictionary{{"DA", str("/Cour 9 Tf 0.5 g")}});
    const FieldTextStyle style = field_text_style(inherited.doc, inherited.record());
    EXPECT_EQ(style.font, FontFamily::Courier);
    EXPECT_EQ(style.text_colour, (Rgb{0.5, 0.5, 0.5}));
}

TEST(RewriteDa, ReplacesOperatorsInPlaceOrAppends) {
    // Each patch sets one member, so a case shows that the parts of the string it does not name
    // survive.
    LookPatch courier, times, blue, red;
    courier.font = FontFamily::Courier;
    times.font = FontFamily::TimesRoman;
    blue.text_colour = Rgb{0, 0, 1};
    red.text_colour = Rgb{1, 0, 0};
    // Without a size or a look the string comes back byte for byte, double space and newline
    // included; any change joins the tokens with single spaces. An operator is replaced only if
    // its operands fit: "x g" and a leading Tf stay, and the new operator goes to the end. A size
    // of 500 is limited to 300.
    const struct {
        std::string da;
        std::optional<double> size;
        LookPatch look;
        std::string expected;
    } cases[] = {
        {"/Helv 0 Tf 0 g", 12.0, {}, "/Helv 12 Tf 0 g"},
        {"/Helv 0 Tf 0 g", std::nullopt, courier, "/Cour 0 Tf 0 g"},
        {"0 g /Cour 9 Tf", std::nullopt, times, "0 g /TiRo 9 Tf"},
        {"", 10.0, {}, "/Helv 10 Tf"},
        {"", std::nullopt, red, "1 0 0 rg"},
        {"/Helv 12 Tf 0 0 0 1 k", std::nullopt, blue, "/Helv 12 Tf 0 0 1 rg"},
        {"/Helv 12 Tf x g", std::nullopt, blue, "/Helv 12 Tf x g 0 0 1 rg"},
        {"/Helv 1 Tf", 500.0, {}, "/Helv 300 Tf"},
        {"Tf /Helv 12", 8.0, {}, "Tf /Helv 12 /Helv 8 Tf"},
        {"/Helv  12 Tf\n0 g", std::nullopt, {}, "/Helv  12 Tf\n0 g"},
        {"/Helv  12 Tf\n0 g", 9.0, {}, "/Helv 9 Tf 0 g"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rewrite_da(c.da, c.size, c.look), c.expected) << c.da;
    // Builds the string from nothing, and writes the colour as three components with rg even for
    // black.
    EXPECT_EQ(build_da(FontFamily::Courier, 10, {0.5, 0, 0}), "/Cour 10 Tf 0.5 0 0 rg");
    // The upper limit here is 100, lower than the 300 that rewrite_da allows.
    EXPECT_EQ(build_da(FontFamily::Helvetica, 150, {0, 0, 0}), "/Helv 100 Tf 0 0 0 rg");
}

TEST(LookWriters, KeepWhereEntriesLiveAndClampCompleteStyles) {
    OneField form(cos::Dictionary{{"BS", cos::Dictionary{{"D", cos::Array{2, 1}}}}});
    // MK is made an object of its own, so the writer has to follow the reference and change that
    // object, not put a new dictionary into the widget.
    const cos::ObjectId own_mk = form.add(cos::Dictionary{{"BG", cos::Array{1}}});
    form.edit(form.field, [&](cos::Dictionary& d) { d.set("MK", ref(own_mk)); });

    LookPatch look;
    look.border_colour = Rgb{0, 0, 1};
    // Clearing is a value of its own: it removes BG, whereas a member left unset keeps what is
    // stored.
    look.background_colour = ColourClear{};
    look.border_style = BorderStyle::Dashed;
    ASSERT_TRUE(apply_look_patch(form.doc, form.field, look));
    const cos::Dictionary widget = form.dict(form.field);
    EXPECT_EQ(*widget.get("MK"), ref(own_mk)) << "MK stays an object of its own";
    EXPECT_EQ(form.dict(own_mk), (cos::Dictionary{{"BC", cos::Array{0.0, 0.0, 1.0}}}));
    // The patch sets the style to dashed but says nothing of the dash pattern, so the existing [2
    // 1] stays.
    EXPECT_EQ(*dict_of(form.doc, *widget.get("BS")).get("D"), cos::Object(cos::Array{2, 1}));

    // A complete style, unlike a patch, replaces what is there. Out-of-range input is limited and
    // not refused: width 20 becomes 12, and the colour 1.5, -1, 0.5 becomes 1, 0, 0.5.
    FieldTextStyle style;
    style.border_width = 20;
    style.border_colour = Rgb{1.5, -1, 0.5};
    style.border_style = BorderStyle::Dashed;
    ASSERT_TRUE(apply_text_style(form.doc, form.field, form.dict(own_mk), style));
    const cos::Dictionary styled = form.dict(form.field);
    const cos::Dictionary new_mk = dict_of(form.doc, *styled.get("MK"));
    EXPECT_EQ(*new_mk.get("BC"), cos::Object(cos::Array{1.0, 0.0, 0.5}));
    EXPECT_FALSE(new_mk.contains_key("BG"));
    // The whole BS is written anew, so the earlier dash pattern [2 1] gives way to [3].
    EXPECT_EQ(*styled.get("BS"),
              cos::Object(cos::Dictionary{{"W", 12.0}, {"S", name("D")}, {"D", cos::Array{3}}}));
}

// Wraps one concrete action in the FieldAction type that the list entries and describe() work
// with.
FieldAction act(auto action) {
    return FieldAction{std::move(action)};
}

TEST(FieldActions, WrittenActionsReadBackTheSame) {
    // One entry for each trigger used here, in the order the reader returns them, so the lists can
    // be compared directly. Page numbers count from 0.
    const std::vector<FieldActionEntry> list{
        {ActionTrigger::MouseUp, act(ResetFormFieldAction{{"a", "b"}})},
        {ActionTrigger::MouseDown, act(NamedFieldAction{"NextPage"})},
        {ActionTrigger::MouseEnter, act(ShowHideFieldAction{{"c"}, false})},
        {ActionTrigger::MouseExit, act(UriFieldAction{"https://example.org/"})},
        {ActionTrigger::Focus, act(SubmitFormFieldAction{"https://example.org/in"})},
        {ActionTrigger::Blur, act(GoToPageFieldAction{0})},
    };
    OneField form;
    ASSERT_TRUE(set_field_actions(form.doc, "t", list));
    EXPECT_EQ(field_actions(form.doc, "t"), list);

    // Focus is given twice and MouseUp not at all, so this also checks that the new list replaces
    // the old one as a whole.
    ASSERT_TRUE(set_field_actions(form.doc, "t",
                                  {{ActionTrigger::Focus, act(ResetFormFieldAction{})},
                                   {ActionTrigger::Focus, act(JavaScriptFieldAction{"x()"})}}));
    EXPECT_EQ(field_actions(form.doc, "t"),
              (std::vector<FieldActionEntry>{{ActionTrigger::Focus, act(ResetFormFieldAction{})}}))
        << "only the first entry of a trigger counts; the rest are removed";
    // The mouse-up action lives in A, while the other triggers live in AA. A list without MouseUp
    // therefore has to remove A.
    EXPECT_FALSE(form.dict(form.field).contains_key("A"));

    // With no entries left, AA itself goes too and does not stay behind as an empty dictionary.
    ASSERT_TRUE(set_field_actions(form.doc, "t", {}));
    EXPECT_FALSE(form.dict(form.field).contains_key("AA"));

    // Index 1 is the second page and the document has one. The message counts from 1, hence "page
    // 2".
    const auto past =
        set_field_actions(form.doc, "t", {{ActionTrigger::MouseUp, act(GoToPageFieldAction{1})}});
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().to_string(), "the document has no page 2");
    EXPECT_EQ(field_actions(form.doc, "nope").error().to_string(),
              "there is no field named \"nope\"");
}

TEST(FieldActions, EditingOneTriggerKeepsWhatTheListCannotShow) {
    // A reset with flags, a zoomed view and a field's own format script: an edit of Focus must
    // leave all of them as they were.
    OneField form;
    // The Flags entry has no counterpart in ResetFormFieldAction, which carries just the field
    // names; writing the action anew from the list would lose it.
    const cos::ObjectId reset = form.add(
        cos::Dictionary{{"S", name("ResetForm")}, {"Fields", cos::Array{str("a")}}, {"Flags", 1}});
    // The list knows a page index, so the position 10, 20 and the zoom factor 2 of this
    // destination cannot be expressed in it.
    const cos::Object view = cos::Dictionary{
        {"S", name("GoTo")}, {"D", cos::Array{ref(form.page), name("XYZ"), 10, 20, 2}}};
    // A named destination has no page index to show, so the list reports it as an OtherFieldAction
    // with the type GoTo.
    const cos::Object named_dest = cos::Dictionary{{"S", name("GoTo")}, {"D", str("chapter")}};
    // In AA, D is mouse down and E mouse enter, which the action list covers. F is the format
    // script, which it does not.
    form.edit(form.field, [&](cos::Dictionary& d) {
        d.set("A", ref(reset));
        d.set("AA",
              cos::Dictionary{{"D", view}, {"E", named_dest}, {"F", testing::js_action("f()")}});
    });
    auto before = field_actions(form.doc, "t");
    ASSERT_TRUE(before);
    // A, D and E give the three entries; the format script under F is not among them.
    ASSERT_EQ(before->size(), 3u);
    EXPECT_EQ((*before)[2].action, act(OtherFieldAction{"GoTo"}));
    // The entries read before are handed back unchanged next to the new one, which is how an
    // editor that changes one trigger would save the list.
    before->push_back({ActionTrigger::Focus, act(JavaScriptFieldAction{"focus()"})});
    ASSERT_TRUE(set_field_actions(form.doc, "t", *before));

    const cos::Dictionary widget = form.dict(form.field);
    // Compares the reference itself: A must still point to the same object and not hold a rebuilt
    // copy.
    EXPECT_EQ(*widget.get("A"), ref(reset));
    const cos::Dictionary aa = dict_of(form.doc, *widget.get("AA"));
    EXPECT_EQ(*aa.get("D"), view);
    EXPECT_EQ(*aa.get("E"), named_dest);
    EXPECT_EQ(*aa.get("F"), cos::Object(testing::js_action("f()")));
    EXPECT_EQ(dict_of(form.doc, *aa.get("Fo")).get_name("S"), "JavaScript");
}

TEST(FieldActions, Descriptions) {
    // The false in ShowHideFieldAction means show, not hide. Pages are described counting from 1,
    // names follow a colon that is absent when there are none, and an unlisted kind shows its bare
    // type name.
    EXPECT_EQ(act(ShowHideFieldAction{{"a", "b"}, false}).describe(), "Show a field: a, b");
    EXPECT_EQ(act(GoToPageFieldAction{0}).describe(), "Go to a page view: page 1");
    EXPECT_EQ(act(ResetFormFieldAction{}).describe(), "Reset a form");
    EXPECT_EQ(act(ResetFormFieldAction{{"x", "y"}}).describe(), "Reset a form: x, y");
    EXPECT_EQ(act(OtherFieldAction{"Launch"}).describe(), "Launch");
}

// Folds both outcomes into one string, so a test can compare either with a single expectation:
// "ok: " and the field's resulting full name, or the error text. Scripts are not run, since
// NoScripts is passed in.
std::string patch_error(cos::Document& doc, std::string_view field, const FieldPatch& patch) {
    NoScripts no_scripts;
    const auto result = patch_field(doc, field, patch, no_scripts);
    return result ? "ok: " + *result : result.error().to_string();
}

TEST(PatchField, EntryWritersSetOrRemoveOneEntryAndKeepStreams) {
    // The writers work on any object id, so this test uses bare objects: a plain dictionary, a
    // stream and a number.
    FormFixture f;
    const cos::ObjectId widget = f.add(cos::Dictionary{{"MK", cos::Dictionary{{"R", 90}}}});
    const cos::ObjectId stream = f.add(cos::Stream::new_flate(cos::Dictionary{}, cos::ByteView{}));
    const cos::ObjectId number = f.add(cos::Object(3));
    const cos::Dictionary mk{{"CA", str("x")}};
    ASSERT_TRUE(set_partial_name(f.doc, widget, "b"));
    ASSERT_TRUE(set_widget_rect(f.doc, widget, {1, 2, 3, 4}));
    ASSERT_TRUE(set_mk(f.doc, widget, mk));
    ASSERT_TRUE(set_or_remove_aa(f.doc, widget, cos::Dictionary{{"F", 1}}));
    cos::Dictionary d = f.dict(widget);
    EXPECT_EQ(d.entries()[0].key, "MK");  // replaced in place
    EXPECT_EQ(*d.get("T"), cos::text_string("b"));
    EXPECT_EQ(*d.get("Rect"), cos::Object(cos::Array{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(*d.get("MK"), cos::Object(mk));
    // An empty dictionary asks for removal, so the entry goes and no empty MK remains.
    ASSERT_TRUE(set_or_remove_mk(f.doc, widget, {}));
    ASSERT_TRUE(set_or_remove_aa(f.doc, widget, {}));
    d = f.dict(widget);
    EXPECT_FALSE(d.contains_key("MK"));
    EXPECT_FALSE(d.contains_key("AA"));

    // For a stream, the entry goes into the stream's own dictionary. Storing a plain dictionary
    // under that number would lose the stream data.
    ASSERT_TRUE(set_or_remove_mk(f.doc, stream, mk));
    ASSERT_NE(f.doc.get_object(stream.number)->as_stream(), nullptr);
    EXPECT_EQ(*f.doc.get_object(stream.number)->as_stream()->dict.get("MK"), cos::Object(mk));
    // A number has no entries to set, so the call returns an error that names the object.
    EXPECT_EQ(set_mk(f.doc, number, mk).error().to_string(),
              fmt::format("object {} is not a dictionary", number));
}

TEST(PatchField, RefusalsComeBeforeAnyWrite) {
    // Each patch carries a single mistake, so the message belongs to exactly one rule. The first
    // number in a caption, rotation or rectangle is the widget's index within the field.
    FieldPatch size, both, colour, caption, rotation, rect;
    size.font_size = -1;
    both.look = LookPatch{};
    both.style = FieldTextStyle{};
    colour.look = LookPatch{};
    colour.look->text_colour = Rgb{2, 0, 0};
    caption.caption = WidgetCaption{0, "Go"};
    rotation.rotation = WidgetRotation{0, 45};
    rect.rect = WidgetRect{0, {0, 0, 50, 3}};
    FieldPatch comb;
    // The comb flag 0x1000000 divides the field into as many cells as the character limit, and "t"
    // has no MaxLen.
    comb.flag_changes = {{0x1000000, true}};
    FieldPatch style_on_text;
    style_on_text.check_style = CheckStyle::Star;
    const struct {
        const char* what;
        FieldPatch patch;
        std::string error;
    } cases[] = {
        {"negative size", size, "font size must be a finite, non-negative number"},
        {"look and style", both, "give an appearance patch or a complete look, not both"},
        {"colour above 1", colour, "appearance colours must be finite RGB values between 0 and 1"},
        {"caption on text", caption, "only push buttons have a caption"},
        {"odd rotation", rotation, "rotation must be 0, 90, 180 or 270 degrees"},
        {"thin rect", rect, "the field is too small"},
        {"comb without limit", comb, "a comb of characters needs a character limit"},
        {"check style on text", style_on_text,
         "only check boxes and radio buttons have a check style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case keeps one patch from influencing the next.
        OneField form;
        EXPECT_EQ(patch_error(form.doc, "t", c.patch), c.error);
    }
    OneField missing;
    // The field is looked up even for an empty patch, so an unknown name is an error and not a
    // change of nothing.
    EXPECT_EQ(patch_error(missing.doc, "u", FieldPatch{}), "there is no field named \"u\"");
}

TEST(PatchField, OnlyACaptionRebuildsOneWidget) {
    FieldPatch patch;
    patch.caption = WidgetCaption{1, "Go"};
    EXPECT_EQ(patch_only_caption(patch), patch.caption);
    // Setting a member to false still counts as a change, since what matters is whether it holds a
    // value. The patch then no longer consists of a caption alone.
    patch.locked = false;
    EXPECT_EQ(patch_only_caption(patch), std::nullopt);
    // Taking the lock change out again leaves the tooltip as the one thing beside the caption.
    patch.locked.reset();
    patch.tooltip = "tip";
    EXPECT_EQ(patch_only_caption(patch), std::nullopt);
}

TEST(PatchField, OnlyChangesOfWhatIsDrawnRebuildTheAppearance) {
    struct Case {
        const char* what;
        FieldPatch patch;
        bool redrawn;
    };
    // The first three change entries that are not drawn, and the last three change the look. A new
    // kind of change should get a case here with the matching value for redrawn.
    std::vector<Case> cases(6);
    cases[0] = {"tooltip", {}, false};
    cases[0].patch.tooltip = "tip";
    cases[1] = {"read only, required and lock", {}, false};
    cases[1].patch.read_only = true;
    cases[1].patch.required = true;
    cases[1].patch.locked = true;
    cases[2] = {"new name", {}, false};
    cases[2].patch.name = "u";
    cases[3] = {"font size", {}, true};
    cases[3].patch.font_size = 9;
    cases[4] = {"alignment", {}, true};
    cases[4].patch.alignment = 1;
    cases[5] = {"comb flag", {}, true};
    // The comb flag is refused without a character limit, so this case sets both in the same
    // patch.
    cases[5].patch.flag_changes = {{0x1000000, true}};
    cases[5].patch.max_len = std::optional<std::uint64_t>(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneField form;
        // A recognisable appearance object of the test's own. If the patch draws the field again,
        // N no longer refers to it.
        const cos::ObjectId own = form.add(cos::Dictionary{});
        form.edit(form.field,
                  [&](cos::Dictionary& d) { d.set("AP", cos::Dictionary{{"N", ref(own)}}); });
        const cos::Object before = *form.dict(form.field).get("AP");
        // A rename reports the new name, so the expected text uses the patch's name where it has
        // one.
        ASSERT_EQ(patch_error(form.doc, "t", c.patch), "ok: " + c.patch.name.value_or("t"));
        EXPECT_EQ(*form.dict(form.field).get("AP") != before, c.redrawn);
    }
}

TEST(PatchField, WritesEntriesAndRenamesByFullName) {
    // The flags are password and multiline, together 0x3000, and MaxLen 5 supplies the limit that
    // comb needs.
    OneField form(cos::Dictionary{{"TU", str("old")}, {"MaxLen", 5}, {"Ff", 0x2000 | 0x1000}});
    FieldPatch patch;
    // The spaces at both ends are trimmed before the name is stored and reported.
    patch.name = "  renamed ";
    // An empty tooltip removes TU instead of storing an empty string.
    patch.tooltip = "";
    patch.flag_changes = {{0x1000000, true}};  // comb clears multiline and password
    patch.alignment = 2;
    patch.default_value = std::optional<std::string>("d");
    patch.font_size = 14;
    EXPECT_EQ(patch_error(form.doc, "t", patch), "ok: renamed");
    const cos::Dictionary field = form.dict(form.field);
    EXPECT_EQ(cos::decode_text_string(field.get("T")->as_string()->bytes), "renamed");
    EXPECT_FALSE(field.contains_key("TU"));
    EXPECT_EQ(field.get_integer("Ff"), 0x1000000);
    EXPECT_EQ(field.get_integer("Q"), 2);
    // The size is written into a DA of the field's own, which starts from the form's "/Helv 0 Tf 0
    // g" and keeps its colour.
    EXPECT_EQ(field.get("DA")->as_string()->bytes, "/Helv 14 Tf 0 g");
    EXPECT_TRUE(field.contains_key("AP"));

    // Names are compared in full: a top-level "b" does not block "p.a" becoming "p.b".
    FormFixture tree;
    const cos::ObjectId kid = tree.add_text_field("a");
    const cos::ObjectId parent =
        tree.add(cos::Dictionary{{"T", str("p")}, {"Kids", cos::Array{ref(kid)}}});
    // The kid is created before its parent, so its Parent link has to be added here; renaming it
    // depends on this link for the full name "p.a".
    tree.edit(kid, [&](cos::Dictionary& d) { d.set("Parent", ref(parent)); });
    const cos::ObjectId b = tree.add_text_field("b");
    tree.add_page(cos::Array{ref(kid), ref(b)});
    tree.set_fields(cos::Array{ref(parent), ref(b)});
    FieldPatch to_b;
    to_b.name = "b";
    EXPECT_EQ(patch_error(tree.doc, "p.a", to_b), "ok: p.b");
    // A period separates the parts of a full name, so "x.y" as one partial name would look like a
    // field y under x.
    EXPECT_EQ(patch_error(tree.doc, "b",
                          [] {
                              FieldPatch p;
                              p.name = "x.y";
                              return p;
                          }()),
              "field names can't be empty or contain a period");
}

TEST(PatchField, LockedFieldsTakeOnlyTheUnlock) {
    // 4 is the print bit and 128 the locked bit.
    OneField form(cos::Dictionary{{"F", 4 | 128}});
    FieldPatch tooltip;
    tooltip.tooltip = "tip";
    EXPECT_EQ(patch_error(form.doc, "t", tooltip), "\"t\" is locked: unlock it first");
    // The refused patch is accepted once it also unlocks the field, and its tooltip may travel
    // with it.
    tooltip.locked = false;
    EXPECT_EQ(patch_error(form.doc, "t", tooltip), "ok: t");
    // Unlocking clears 128 and leaves the print bit, and locking again adds 128 back without
    // disturbing it.
    EXPECT_EQ(form.dict(form.field).get_integer("F"), 4);
    FieldPatch lock;
    lock.locked = true;
    EXPECT_EQ(patch_error(form.doc, "t", lock), "ok: t");
    EXPECT_EQ(form.dict(form.field).get_integer("F"), 4 | 128);
}

TEST(PatchField, RotationTurnsTheRectangleAboutItsCentre) {
    OneField form;  // Rect [0 0 100 20]
    FieldPatch turn;
    // The centre is (50, 10). The 100 by 20 rectangle turns into 20 by 100 about that point, so x
    // runs from 40 to 60 and y from -40 to 60.
    turn.rotation = WidgetRotation{0, 90};
    ASSERT_EQ(patch_error(form.doc, "t", turn), "ok: t");
    const cos::Dictionary widget = form.dict(form.field);
    EXPECT_EQ(*widget.get("Rect"), cos::Object(cos::Array{40.0, -40.0, 60.0, 60.0}));
    EXPECT_EQ(dict_of(form.doc, *widget.get("MK")).get_integer("R"), 90);
    // A rectangle 3 units high would become one 3 units wide, which is too small, so there is no
    // result.
    EXPECT_EQ(turn_rect({0, 0, 100, 3}), std::nullopt);

    FieldPatch rect;
    // The corners are given with the larger y first and are put in order before they are stored.
    rect.rect = WidgetRect{0, {0, 50, 20, 10}};
    ASSERT_EQ(patch_error(form.doc, "t", rect), "ok: t");
    EXPECT_EQ(*form.dict(form.field).get("Rect"), cos::Object(cos::Array{0.0, 10.0, 20.0, 50.0}));
}

TEST(PatchField, CalculationKeepsTheOrderAndSortedOptionsKeepPairs) {
    OneField form;
    FieldPatch sum;
    // The form has no field called "other", yet the calculation is accepted.
    sum.calculation = SimpleCalculation{CalcOp::Sum, {"other"}};
    ASSERT_EQ(patch_error(form.doc, "t", sum), "ok: t");
    // Reads the form dictionary again on each call, so the checks see what the latest patch wrote.
    const auto form_dict = [&] { return *acro_form(form.doc); };
    // CO is the form's calculation order. The field joins it when it gains a calculation, and once
    // the last member leaves, the entry is removed.
    EXPECT_EQ(*form_dict().get("CO"), cos::Object(cos::Array{ref(form.field)}));
    sum.calculation = NoCalculation{};
    ASSERT_EQ(patch_error(form.doc, "t", sum), "ok: t");
    EXPECT_FALSE(form_dict().contains_key("CO"));

    FormFixture list;
    const cos::ObjectId choice = list.add(
        cos::Dictionary{{"Type", name("Annot")},
                        {"Subtype", name("Widget")},
                        {"FT", name("Ch")},
                        {"T", str("c")},
                        {"Rect", testing::rect(0, 0, 100, 60)},
                        {"Opt", cos::Array{str("b"), cos::Array{str("1"), str("One")}, str("A")}}});
    list.add_page(cos::Array{ref(choice)});
    list.set_fields(cos::Array{ref(choice)});
    FieldPatch sort;
    // 0x80000 is the sort flag, and setting it sorts the stored options at once.
    sort.flag_changes = {{0x80000, true}};
    ASSERT_EQ(patch_error(list.doc, "c", sort), "ok: c");
    // Sorted by label with case ignored: "A", "b", "One". Byte order would put "One" before "b",
    // and sorting by stored value would put "1" first. Each pair moves as a whole.
    EXPECT_EQ(*list.dict(choice).get("Opt"),
              cos::Object(cos::Array{str("A"), str("b"), cos::Array{str("1"), str("One")}}));
    // New options are written as given, sorted, and the selection follows them.
    list.edit(choice, [&](cos::Dictionary& d) {
        // Selects "One" by its stored value and by its index 2, and makes option 2 the first one
        // scrolled into view.
        d.set("V", str("1"));
        d.set("I", cos::Array{2});
        d.set("TI", 2);
    });
    FieldPatch renamed_options;
    // The sort flag is still set, so "One" goes before "z" even though it is given second. An
    // option whose value and label agree is stored as a plain string.
    renamed_options.options = std::vector<ChoiceOption>{{"z", "z"}, {"1", "One"}};
    ASSERT_EQ(patch_error(list.doc, "c", renamed_options), "ok: c");
    const cos::Dictionary after = list.dict(choice);
    EXPECT_EQ(*after.get("Opt"),
              cos::Object(cos::Array{cos::Array{str("1"), str("One")}, str("z")}));
    // V is still "1", which now stands at index 0, so the selected index is worked out again from
    // the value.
    EXPECT_EQ(*after.get("I"), cos::Object(cos::Array{0}));
    // The old top index 2 lies past the end of two options and is brought back to the last one, 1.
    EXPECT_EQ(after.get_integer("TI"), 1);

    FieldPatch empty;
    // An empty vector is a request to store no options, which is refused; it is different from
    // leaving the member unset.
    empty.options = std::vector<ChoiceOption>{};
    EXPECT_EQ(patch_error(list.doc, "c", empty), "a list needs at least one option");
}

}  // namespace
}  // namespace folionix::forms
