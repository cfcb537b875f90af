/*
 * Builds small in-memory documents through FormFixture, reads them with fields() and compares the
 * Field and Widget records that come back. A test that needs links in both directions adds an
 * empty parent first to get its id, lets the kids point to it, then fills the parent in with
 * set(). The Fields array and the page annotation lists are two separate routes to a field, so
 * tests set one or both and check which fields are found, in what order and with which inherited
 * values. Later tests cover the nesting limit, widget geometry, tab order and values cut to a
 * preview length.
 */
#include <gtest/gtest.h>

#include "form_fixture.hpp"
#include "forms/field_list.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// Keeps list order, so comparing the result checks the order in which fields were found as well as
// their names.
std::vector<std::string> names_of(const FieldList& list) {
    std::vector<std::string> names;
    for (const Field& field : list.fields) {
        names.push_back(field.name);
    }
    return names;
}

// Returns the first match, or null when no field has that full name. The pointer refers into the
// list passed in, so that list has to stay alive while the result is used.
const Field* find(const FieldList& list, std::string_view full_name) {
    for (const Field& field : list.fields) {
        if (field.name == full_name)
            return &field;
    }
    return nullptr;
}

// Builds an AP dictionary whose N entry has two states, "Off" and the given one. The states
// themselves are empty because the tests look at the keys: the key other than "Off" is what a
// widget's on_state is read from.
cos::Dictionary check_appearances(std::string_view on) {
    cos::Dictionary states{{"Off", cos::Dictionary{}}};
    states.set(on, cos::Dictionary{});
    return cos::Dictionary{{"N", states}};
}

TEST(FieldList, FullNamesAndInheritance) {
    FormFixture f;
    // Added empty to obtain an id for the kids' Parent entries; the real content needs the kids'
    // ids and follows in set() below.
    const cos::ObjectId parent = f.add(cos::Dictionary{});
    // The kid's own MaxLen hides the parent's 10 even though -1 is no usable limit, so the field
    // ends up with no limit instead of the inherited one.
    const cos::ObjectId b = f.add_text_field("b", {{"Parent", ref(parent)}, {"MaxLen", -1}});
    const cos::ObjectId c = f.add_text_field("c", {{"Parent", ref(parent)}, {"FT", name("Ch")}});
    // An empty partial name still adds its separator, which gives the full name "a." and not "a".
    const cos::ObjectId empty = f.add_text_field("", {{"Parent", ref(parent)}});
    // The entries here are the ones the kids inherit. Ff is stored as the real number 4.0 and must
    // still read as flags 4.
    f.set(parent, cos::Dictionary{{"T", str("a")},
                                  {"FT", name("Tx")},
                                  {"Ff", 4.0},
                                  {"MaxLen", 10},
                                  {"DA", str("/Cour 9 Tf 0 g")},
                                  {"Q", 2},
                                  {"V", str("shared")},
                                  {"Kids", cos::Array{ref(b), ref(c), ref(empty)}}});
    // A terminal field with neither T nor Parent is kept under an empty name. Its Ff of 2.5 is not
    // a whole number, so the flags fall back to 0 and are not rounded.
    const cos::ObjectId nameless =
        f.add(cos::Dictionary{{"FT", name("Tx")}, {"Ff", 2.5}, {"Rect", rect(0, 0, 1, 1)}});
    // The 5 is not a reference to a field, so it adds nothing to the list and does not stop the
    // read.
    f.set_fields(cos::Array{ref(parent), ref(nameless), 5});

    const FieldList list = fields(f.doc);
    EXPECT_EQ(names_of(list), (std::vector<std::string>{"a.b", "a.c", "a.", ""}));
    // Kids reached through a listed parent count as listed, although they do not stand in the
    // Fields array themselves.
    EXPECT_EQ(list.missing_from_fields_array, 0u);
    const Field& ab = list.fields[0];
    EXPECT_EQ(ab.kind, FieldKind::Text);
    EXPECT_EQ(ab.flags, 4u);
    EXPECT_EQ(ab.max_len, std::nullopt);
    EXPECT_EQ(ab.da, "/Cour 9 Tf 0 g");
    EXPECT_EQ(ab.quadding, 2);
    EXPECT_EQ(ab.value, std::vector<std::string>{"shared"});
    EXPECT_EQ(ab.widgets.size(), 1u);
    // The kid's own FT of Ch wins over the parent's Tx. The inherited flags, 4, lack the combo bit
    // 0x20000, so the choice field is a list.
    EXPECT_EQ(list.fields[1].kind, FieldKind::List);
    EXPECT_EQ(list.fields[2].max_len, 10u);
    EXPECT_EQ(list.fields[3].flags, 0u);
    EXPECT_EQ(list.fields[3].da, "/Helv 0 Tf 0 g");
}

TEST(FieldList, KindsFromTypeAndFlags) {
    struct Case {
        // An absent type or flag value leaves the entry out of the dictionary altogether, which is
        // a different input from an entry holding an unusable value.
        std::optional<const char*> type;
        std::optional<std::int64_t> flags;
        std::optional<FieldKind> kind;
    };
    // For Btn, 0x8000 marks a radio button and 0x10000 a push button. 0x18000 sets both, and push
    // button wins. 4294967296 is 2 to the power 32, which has none of the lower 32 bits set, so
    // that button stays a check box.
    const Case cases[] = {
        {"Tx", std::nullopt, FieldKind::Text},       {"Btn", std::nullopt, FieldKind::CheckBox},
        {"Btn", 0x8000, FieldKind::Radio},           {"Btn", 0x18000, FieldKind::PushButton},
        {"Ch", std::nullopt, FieldKind::List},       {"Ch", 0x20000, FieldKind::Combo},
        {"Sig", std::nullopt, FieldKind::Signature}, {std::nullopt, std::nullopt, std::nullopt},
        {"Xx", std::nullopt, std::nullopt},          {"Btn", 4294967296, FieldKind::CheckBox},
    };
    for (const Case& c : cases) {
        FormFixture f;
        cos::Dictionary dict{{"T", str("x")}, {"Rect", rect(0, 0, 1, 1)}};
        if (c.type)
            dict.set("FT", name(*c.type));
        if (c.flags)
            dict.set("Ff", *c.flags);
        f.set_fields(cos::Array{ref(f.add(dict))});
        const FieldList list = fields(f.doc);
        // A field whose type is absent or unknown is left out of the list; it does not appear with
        // some default kind.
        if (!c.kind) {
            EXPECT_TRUE(list.fields.empty());
            continue;
        }
        // An assertion and not an expectation, since the next line indexes the first field.
        ASSERT_EQ(list.fields.size(), 1u);
        EXPECT_EQ(list.fields[0].kind, *c.kind) << (c.type ? *c.type : "-");
    }
}

TEST(FieldList, RadioGroupsAndMixedKids) {
    FormFixture f;
    const cos::ObjectId group = f.add(cos::Dictionary{});
    // A kid without a T of its own is a widget of its parent, not a field, so this one and the
    // next end up in the widgets of "r".
    const cos::ObjectId one = f.add(cos::Dictionary{{"Parent", ref(group)},
                                                    {"Subtype", name("Widget")},
                                                    {"Rect", rect(0, 0, 10, 10)},
                                                    {"AS", name("1")},
                                                    {"AP", check_appearances("1")}});
    const cos::ObjectId two = f.add(cos::Dictionary{{"Parent", ref(group)},
                                                    {"Subtype", name("Widget")},
                                                    {"Rect", rect(20, 0, 30, 10)},
                                                    {"AP", check_appearances("a#b")}});
    // The flags combine to 0xC000. The push button bit 0x10000 is clear, so the radio bit decides
    // the kind.
    f.set(group, cos::Dictionary{{"T", str("r")},
                                 {"FT", name("Btn")},
                                 {"Ff", 0x8000 | 0x4000},
                                 {"V", name("1")},
                                 {"Kids", cos::Array{ref(one), ref(two)}}});
    // A node whose kids mix a named field and a bare widget gives only the named field.
    const cos::ObjectId mixed = f.add(cos::Dictionary{});
    const cos::ObjectId named = f.add_text_field("n", {{"Parent", ref(mixed)}});
    // It has a Rect but no T, so alone it would be a widget of "m". Next to the named kid it is
    // dropped.
    const cos::ObjectId bare =
        f.add(cos::Dictionary{{"Parent", ref(mixed)}, {"Rect", rect(0, 0, 1, 1)}});
    f.set(mixed,
          cos::Dictionary{
              {"T", str("m")}, {"FT", name("Tx")}, {"Kids", cos::Array{ref(named), ref(bare)}}});
    // The bare widget is also placed on the page, to show that meeting it there neither adds a
    // field nor raises the count of missing ones.
    f.add_page(cos::Array{ref(one), ref(two), ref(bare)});
    f.set_fields(cos::Array{ref(group), ref(mixed)});

    const FieldList list = fields(f.doc);
    ASSERT_EQ(names_of(list), (std::vector<std::string>{"r", "m.n"}));
    const Field& radio = list.fields[0];
    EXPECT_EQ(radio.kind, FieldKind::Radio);
    EXPECT_EQ(radio.value, std::vector<std::string>{"1"});
    ASSERT_EQ(radio.widgets.size(), 2u);
    EXPECT_EQ(radio.widgets[0].on_state, "1");
    EXPECT_EQ(radio.widgets[0].appearance_state, "1");
    // The state name comes back in escaped form: the number sign is written as # followed by its
    // hex code 23, so "a#b" becomes "a#23b".
    EXPECT_EQ(radio.widgets[1].on_state, "a#23b");
    EXPECT_EQ(list.missing_from_fields_array, 0u);
}

TEST(FieldList, ValuesOptionsAndTooltips) {
    FormFixture f;
    // The name Off stands for no selection and gives no value, and an empty DV string likewise
    // gives no default.
    const cos::ObjectId off = f.add_text_field("off", {{"V", name("Off")}, {"DV", str("")}});
    // A number is not a text value, so it reads as no value at all and is not converted to "3".
    const cos::ObjectId number = f.add_text_field("number", {{"V", 3}});
    const cos::ObjectId list =
        f.add_text_field("list", {{"FT", name("Ch")},
                                  {"V", cos::Array{str("a"), name("b"), 3}},
                                  {"TU", str("Pick")},
                                  {"Opt", cos::Array{cos::Array{str("1"), str("One")}, str("Two"),
                                                     cos::Array{str("lonely")}, 4}}});
    f.set_fields(cos::Array{ref(off), ref(number), ref(list)});
    const FieldList result = fields(f.doc);
    ASSERT_EQ(result.fields.size(), 3u);
    EXPECT_TRUE(result.fields[0].value.empty());
    EXPECT_TRUE(result.fields[0].default_value.empty());
    EXPECT_TRUE(result.fields[1].value.empty());
    const Field& choice = result.fields[2];
    // Strings and names in a V array are both taken, in order; the number 3 is skipped without
    // losing the rest.
    EXPECT_EQ(choice.value, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(choice.tooltip, "Pick");
    // A pair gives a stored value and a label, while a plain string serves as both. The
    // one-element array and the number 4 are no valid options and are passed over.
    EXPECT_EQ(choice.options, (std::vector<ChoiceOption>{{"1", "One"}, {"Two", "Two"}}));
    // Has to hold before the layout is dereferenced on the next line.
    ASSERT_TRUE(choice.widgets[0].list_layout);
    EXPECT_EQ(choice.widgets[0].list_layout->font_size, 12);
}

TEST(FieldList, ScriptsAreRecognisedOrKept) {
    FormFixture f;
    // Maps each trigger key to a JavaScript action. In a field's AA, F is format, K keystroke, V
    // validate and C calculate.
    const auto triggers = [](std::initializer_list<std::pair<const char*, const char*>> scripts) {
        cos::Dictionary aa;
        for (const auto& [key, script] : scripts)
            aa.set(key, js_action(script));
        return aa;
    };
    // Each of the four scripts is one of the standard AF calls, so all are turned into structured
    // settings and none is left over as a custom script.
    const cos::ObjectId number = f.add_text_field(
        "number", {{"AA", triggers({{"F", "AFNumber_Format(2, 0, 0, 0, '', true);"},
                                    {"K", "AFNumber_Keystroke(2, 0, 0, 0, '', true);"},
                                    {"V", "AFRange_Validate(true, 0, false, 0);"},
                                    {"C", "AFSimple_Calculate('SUM', 'a, b');"}})}});
    // There is no F script here: the mask is recovered from the keystroke script alone.
    const cos::ObjectId masked =
        f.add_text_field("masked", {{"AA", triggers({{"K", "AFSpecial_KeystrokeEx('999');"}})}});
    // Covers what is not recognised: F and C hold free script text that must be kept, K holds a
    // known call in the wrong place, and V is white space and counts as no script.
    const cos::ObjectId custom =
        f.add_text_field("custom", {{"AA", triggers({{"F", "event.value = 'x';"},
                                                     {"K", "AFPercent_Format(1, 0);"},
                                                     {"V", " \n "},
                                                     {"C", "event.value = 1;"}})}});
    // Scripts on the one widget of a field that has no AA of its own.
    const cos::ObjectId parent = f.add(cos::Dictionary{});
    const cos::ObjectId kid =
        f.add(cos::Dictionary{{"Parent", ref(parent)},
                              {"Rect", rect(0, 0, 1, 1)},
                              {"AA", triggers({{"F", "AFPercent_Format(1, 0);"}})}});
    f.set(parent, cos::Dictionary{
                      {"T", str("single")}, {"FT", name("Tx")}, {"Kids", cos::Array{ref(kid)}}});
    // With two widgets, a script found on one of them does not speak for the whole field, so
    // "double" keeps NoFormat while "single" takes the percent format of its one widget.
    const cos::ObjectId parent2 = f.add(cos::Dictionary{});
    const cos::ObjectId kid2a =
        f.add(cos::Dictionary{{"Parent", ref(parent2)},
                              {"Rect", rect(0, 0, 1, 1)},
                              {"AA", triggers({{"F", "AFPercent_Format(1, 0);"}})}});
    const cos::ObjectId kid2b =
        f.add(cos::Dictionary{{"Parent", ref(parent2)}, {"Rect", rect(0, 0, 1, 1)}});
    f.set(parent2, cos::Dictionary{{"T", str("double")},
                                   {"FT", name("Tx")},
                                   {"Kids", cos::Array{ref(kid2a), ref(kid2b)}}});
    f.set_fields(cos::Array{ref(number), ref(masked), ref(custom), ref(parent), ref(parent2)});

    const FieldList list = fields(f.doc);
    const Field& n = *find(list, "number");
    // The six arguments of the call end up in five members: decimals 2, two style numbers, the
    // currency text and whether it goes in front.
    EXPECT_EQ(n.format, FieldFormat(NumberFormat{2, 0, 0, "", true}));
    EXPECT_TRUE(n.custom_scripts.empty());
    // AFRange_Validate takes a switch before each bound. The lower one is on with 0; the upper is
    // off, so its 0 must not be read as a limit.
    EXPECT_EQ(n.validate, (RangeCheck{0, std::nullopt}));
    // The name list arrives as one string, 'a, b'; it is split at the comma and the space is
    // trimmed.
    EXPECT_EQ(n.calculation, Calculation(SimpleCalculation{CalcOp::Sum, {"a", "b"}}));
    EXPECT_EQ(find(list, "masked")->format, FieldFormat(MaskFormat{"999"}));

    const Field& c = *find(list, "custom");
    EXPECT_EQ(c.format, FieldFormat(NoFormat{}));
    // The keystroke's percent format is dropped: only a mask counts from K.
    EXPECT_EQ(c.custom_scripts, (std::vector<std::string>{"format", "calculate"}));
    EXPECT_EQ(c.format_script, "event.value = 'x';");
    EXPECT_EQ(c.keystroke_script, std::nullopt);
    EXPECT_EQ(c.calculate_script, "event.value = 1;");

    EXPECT_EQ(find(list, "single")->format, FieldFormat(PercentFormat{1, 0}));
    EXPECT_EQ(find(list, "double")->format, FieldFormat(NoFormat{}));
}

TEST(FieldList, FieldsOnlyPagesReveal) {
    FormFixture f;
    // Listed in Fields and placed on both pages, yet it must appear once.
    const cos::ObjectId listed = f.add_text_field("listed");
    // Not put in the Fields array. It can be found by following Parent from a widget on a page,
    // after which its Kids supply both widgets.
    const cos::ObjectId root = f.add(cos::Dictionary{});
    const cos::ObjectId w1 = f.add(cos::Dictionary{
        {"Subtype", name("Widget")}, {"Parent", ref(root)}, {"Rect", rect(0, 0, 1, 1)}});
    const cos::ObjectId w2 = f.add(cos::Dictionary{
        {"Subtype", name("Widget")}, {"Parent", ref(root)}, {"Rect", rect(5, 0, 6, 1)}});
    f.set(root,
          cos::Dictionary{
              {"T", str("hidden")}, {"FT", name("Tx")}, {"Kids", cos::Array{ref(w1), ref(w2)}}});
    // Not a field widget: no FT, T or Parent.
    const cos::ObjectId loose =
        f.add(cos::Dictionary{{"Subtype", name("Widget")}, {"Rect", rect(0, 0, 1, 1)}});
    // A Parent chain that loops reveals nothing.
    const cos::ObjectId loop_a = f.add(cos::Dictionary{});
    // The two Parent entries point at each other, so climbing from loop_a has no top; the reader
    // has to notice this and stop.
    const cos::ObjectId loop_b = f.add(cos::Dictionary{{"Parent", ref(loop_a)}, {"T", str("b")}});
    f.set(loop_a, cos::Dictionary{{"Parent", ref(loop_b)},
                                  {"T", str("a")},
                                  {"FT", name("Tx")},
                                  {"Subtype", name("Widget")},
                                  {"Rect", rect(0, 0, 1, 1)}});
    f.add_page(cos::Array{ref(w1), ref(loose), ref(loop_a), ref(listed)});
    f.add_page(cos::Array{ref(w2), ref(listed)});
    f.set_fields(cos::Array{ref(listed)});

    const FieldList list = fields(f.doc);
    // Fields from the Fields array come first, and those found through pages follow.
    ASSERT_EQ(names_of(list), (std::vector<std::string>{"listed", "hidden"}));
    // Counts fields, not widgets: "hidden" has two widgets on two pages and still counts once.
    EXPECT_EQ(list.missing_from_fields_array, 1u);
    // The widget sits in the annotation lists of both pages, and the first page is the one
    // recorded.
    EXPECT_EQ(list.fields[0].widgets[0].page, 0u);
    EXPECT_EQ(list.fields[1].widgets[1].page, 1u);

    // Here set_fields is not called, so the page's annotations are what leads to the field.
    FormFixture formless;
    const cos::ObjectId alone = formless.add_text_field("alone");
    formless.add_page(cos::Array{ref(alone)});
    const FieldList only_pages = fields(formless.doc);
    EXPECT_EQ(names_of(only_pages), std::vector<std::string>{"alone"});
    EXPECT_EQ(only_pages.missing_from_fields_array, 1u);
}

TEST(FieldList, SharedAndDeepNodesAreBounded) {
    FormFixture f;
    // Two parents claim this field as a kid. The first to reach it, p1, gives it the name "p1.s";
    // p2 is then left without a field.
    const cos::ObjectId shared = f.add_text_field("s");
    const cos::ObjectId p1 =
        f.add(cos::Dictionary{{"T", str("p1")}, {"Kids", cos::Array{ref(shared)}}});
    const cos::ObjectId p2 =
        f.add(cos::Dictionary{{"T", str("p2")}, {"Kids", cos::Array{ref(shared)}}});
    // A chain of 70 nested fields ends below depth 64.
    cos::ObjectId deepest = f.add_text_field("leaf");
    // Each pass wraps the previous node in a new parent, so the leaf ends up 70 levels below the
    // node put in Fields.
    for (int i = 0; i < 70; ++i) {
        deepest = f.add(cos::Dictionary{{"T", str("n")}, {"Kids", cos::Array{ref(deepest)}}});
    }
    // Listing p1 twice checks that a repeated entry does not yield its field twice.
    f.set_fields(cos::Array{ref(p1), ref(p2), ref(p1), ref(deepest)});
    EXPECT_EQ(names_of(fields(f.doc)), std::vector<std::string>{"p1.s"});
    // The form says it is too deep to fill; a cycle or a shared node alone does not.
    EXPECT_TRUE(fields(f.doc).too_deep);
    // The same shared and repeated nodes without the deep chain, which shows that the chain alone
    // raised the flag.
    f.set_fields(cos::Array{ref(p1), ref(p2), ref(p1)});
    EXPECT_FALSE(fields(f.doc).too_deep);

    FormFixture empty;
    // Without a Root there is no catalog to start from; the result is an empty list and not a
    // failure.
    empty.doc.trailer.remove("Root");
    EXPECT_TRUE(fields(empty.doc).fields.empty());
}

// A leaf 64 levels down is read with its whole name; one 300 levels down (a chain as a hostile
// or broken producer writes it) is left out and the list says the form is too deep, whether it
// is reached from the Fields array or only by its widget.
TEST(FieldTree, DepthLimitIsReportedAsTooDeep) {
    struct Case {
        int levels;
        bool listed_in_fields;
        bool too_deep;
    };
    // 64 levels are still accepted, so the limit is inclusive. The 300-level chain is tried by
    // both routes, down from Fields and up from the widget on the page.
    for (const Case c : {Case{64, true, false}, Case{300, true, true}, Case{300, false, true}}) {
        FormFixture f;
        const cos::ObjectId leaf = f.add_text_field("leaf");
        f.add_page(cos::Array{ref(leaf)});
        cos::ObjectId top = leaf;
        for (int i = 0; i < c.levels; ++i) {
            const cos::ObjectId parent =
                f.add(cos::Dictionary{{"T", str("n")}, {"Kids", cos::Array{ref(top)}}});
            // The parent's id exists only once it has been added with Kids, so the upward link is
            // filled in afterwards. Without it the climb from the page's widget would stop at the
            // leaf.
            f.edit(top, [&](cos::Dictionary& kid) { kid.set("Parent", ref(parent)); });
            top = parent;
        }
        f.set_fields(c.listed_in_fields ? cos::Array{ref(top)} : cos::Array{});
        const FieldList list = fields(f.doc);
        EXPECT_EQ(list.too_deep, c.too_deep) << c.levels;
        EXPECT_EQ(list.fields.size(), c.too_deep ? 0u : 1u) << c.levels;
        if (!c.too_deep && !list.fields.empty()) {
            // 64 times "n." is 128 characters, and "leaf" adds 4, which makes 132.
            EXPECT_EQ(list.fields.front().name.size(), 64 * 2 + 4u);  // "n.n. … .leaf"
        }
    }
}

TEST(WidgetRecords, RectFlagsAndCaptions) {
    FormFixture f;
    // The corners are stored high to low. The reader orders them, so 100, 200, 50, 150 becomes 50,
    // 150, 100, 200.
    const cos::ObjectId rect_ref = f.add(rect(100, 200, 50, 150));
    // An array with three entries, one holding a string, and one whose product overflows to
    // infinity all give a zero rectangle; no usable part is kept.
    const std::pair<cos::Object, std::array<double, 4>> rects[] = {
        {ref(rect_ref), {50, 150, 100, 200}},
        {cos::Array{0, 0, 10}, {0, 0, 0, 0}},
        {cos::Array{0, 0, 10, str("x")}, {0, 0, 0, 0}},
        {cos::Array{0, 0, 1e308 * 10, 5}, {0, 0, 0, 0}},
    };
    struct FlagCase {
        cos::Object flags;
        bool hidden;
        bool locked;
    };
    // 34 is 32 + 2, the no-view and hidden bits; 4 is the print bit and hides nothing; 128 is the
    // locked bit. 2.5 is not a whole number and sets no flag.
    const FlagCase flags[] = {
        {34, true, false}, {4, false, false}, {128, false, true}, {2.5, false, false}};
    for (const FlagCase& c : flags) {
        FormFixture g;
        g.set_fields(cos::Array{ref(g.add_text_field("t", {{"F", c.flags}}))});
        const FieldList list = fields(g.doc);
        const Widget& w = list.fields[0].widgets[0];
        EXPECT_EQ(w.hidden, c.hidden);
        EXPECT_EQ(w.locked, c.locked);
    }
    const cos::ObjectId field = f.add_text_field("t", {{"Rect", ref(rect_ref)}});
    // The Ff bit 0x10000 makes this a push button, which has a caption but no on state, even
    // though its appearance offers a state named "On".
    const cos::ObjectId button = f.add_text_field("b", {{"FT", name("Btn")},
                                                        {"Ff", 0x10000},
                                                        {"MK", cos::Dictionary{{"CA", str("Go")}}},
                                                        {"AP", check_appearances("On")}});
    // A text field ignores both entries: neither the caption nor the state name is reported for
    // it.
    const cos::ObjectId text_with_states = f.add_text_field(
        "s", {{"AP", check_appearances("On")}, {"MK", cos::Dictionary{{"CA", str("x")}}}});
    f.set_fields(cos::Array{ref(field), ref(button), ref(text_with_states)});
    const FieldList list = fields(f.doc);
    EXPECT_EQ(list.fields[0].widgets[0].rect, (std::array<double, 4>{50, 150, 100, 200}));
    EXPECT_EQ(list.fields[1].widgets[0].caption, "Go");
    EXPECT_EQ(list.fields[1].widgets[0].on_state, std::nullopt);
    EXPECT_EQ(list.fields[2].widgets[0].on_state, std::nullopt);
    EXPECT_EQ(list.fields[2].widgets[0].caption, std::nullopt);
    EXPECT_EQ(list.fields[2].widgets[0].list_layout, std::nullopt);
    for (const auto& [r, expected] : rects) {
        FormFixture g;
        const cos::ObjectId kept = g.add(rect(100, 200, 50, 150));
        // Object ids belong to one document, so the case that holds a reference is rebuilt to
        // point at a rectangle inside g and not at the one in f.
        cos::Object value = r.as_reference() ? ref(kept) : r;
        g.set_fields(cos::Array{ref(g.add_text_field("t", {{"Rect", value}}))});
        EXPECT_EQ(fields(g.doc).fields[0].widgets[0].rect, expected);
    }
}

// Tab positions of the widgets of one page, in the order of their fields.
std::vector<std::uint64_t> tab_positions(const FieldList& list) {
    std::vector<std::uint64_t> positions;
    for (const Field& field : list.fields) {
        for (const Widget& widget : field.widgets) {
            // 999 marks a widget without a tab position; the documents here have far too few
            // widgets to reach it by counting.
            positions.push_back(widget.tab_order.value_or(999));
        }
    }
    return positions;
}

TEST(TabOrder, RowsColumnsAndAnnotationOrder) {
    struct Case {
        const char* tabs;
        std::vector<std::array<double, 4>> rects;
        std::vector<std::uint64_t> expected;
    };
    // Expected values are given per field: {1, 0, 2} means the first field is second in tab order.
    // In the second case the tops are 100, 90.1 and 90. The last is measured from the row's top
    // widget at 100, a full 10 away, and not from its neighbour at 90.1, so it starts a new row.
    const Case cases[] = {
        // Tops 1.5 apart share a row even for 1-unit-high widgets: left to right.
        {"R", {{50, 100, 60, 101}, {10, 98.5, 20, 99.5}, {0, 50, 5, 60}}, {1, 0, 2}},
        // Height 20: a difference just under 10 is one row, 10 is a new row.
        {"R", {{50, 80, 60, 100}, {10, 70.1, 20, 90.1}, {0, 70, 5, 90}}, {1, 0, 2}},
        // Columns: x0 10 and 11 are one column read top down; 40 is the next column.
        {"C", {{11, 0, 31, 10}, {10, 50, 30, 60}, {40, 90, 60, 100}}, {1, 0, 2}},
        // No Tabs: the order of the page's Annots (here the reverse of the fields).
        {nullptr, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        FormFixture f;
        cos::Array field_refs;
        cos::Array annots;
        for (std::size_t i = 0; i < c.rects.size(); ++i) {
            const auto& r = c.rects[i];
            const cos::ObjectId id =
                f.add_text_field(fmt::format("f{}", i), {{"Rect", rect(r[0], r[1], r[2], r[3])}});
            field_refs.push_back(ref(id));
            // Inserting at the front reverses the annotations against the fields, so an order
            // taken from Annots cannot be mistaken for the field order.
            annots.insert(annots.begin(), ref(id));
        }
        cos::Dictionary extra;
        if (c.tabs)
            extra.set("Tabs", name(c.tabs));
        f.add_page(annots, extra);
        f.set_fields(field_refs);
        EXPECT_EQ(tab_positions(fields(f.doc)), c.expected) << (c.tabs ? c.tabs : "annots");
    }
}

TEST(TabOrder, PagesInOrderAndWidgetsOffPage) {
    FormFixture f;
    const cos::ObjectId on_second = f.add_text_field("second");
    const cos::ObjectId on_first = f.add_text_field("first");
    const cos::ObjectId nowhere = f.add_text_field("nowhere");
    // The widget is listed twice but takes one position; were both counted, "second" would get 2
    // and not 1.
    f.add_page(cos::Array{ref(on_first), ref(on_first)});
    f.add_page(cos::Array{ref(on_second)});
    f.set_fields(cos::Array{ref(on_second), ref(nowhere), ref(on_first)});
    const FieldList list = fields(f.doc);
    // Positions run on across pages: page one gives 0 to "first", page two continues with 1 for
    // "second". The widget on no page has neither a position nor a page.
    EXPECT_EQ(tab_positions(list), (std::vector<std::uint64_t>{1, 999, 0}));
    EXPECT_EQ(list.fields[1].widgets[0].page, std::nullopt);
}

// A list read with a preview bound keeps the start of a longer text value, cut where a
// character begins, and tells a change anywhere in it; the whole value is read on its own.
TEST(FieldList, LongTextValuesAreCutToTheirStart) {
    struct Case {
        std::string stored;
        std::string start;  // decoded, with a bound of 6 bytes
    };
    // The length 8 is passed because the text holds zero bytes, which would end a plain C string
    // early. The bytes are the byte order mark, "a" and one surrogate pair, so a bound of 6 falls
    // in the middle of the pair.
    const std::string utf16 = std::string("\xFE\xFF\x00" "a" "\xD8\x3D\xDE\x00", 8);
    // All three values are 8 bytes long. In the second, the mark takes 3 bytes and "ab" 2, so the
    // two-byte character starts at the sixth byte and would be split by the bound.
    const Case cases[] = {
        {"abcdefgh", "abcdef"},
        // A UTF-8 character across the bound is left out whole.
        {"\xEF\xBB\xBF" "ab\xC3\xA9z", "ab"},
        // The first half of a surrogate pair is not kept alone.
        {utf16, "a"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        // The value is stored on the parent, so both the list and the single read below have to
        // find it by inheritance.
        const cos::ObjectId parent = f.add(cos::Dictionary{});
        const cos::ObjectId kid = f.add_text_field("k", {{"Parent", ref(parent)}});
        f.set(parent, cos::Dictionary{{"T", str("p")}, {"FT", name("Tx")},
                                      {"V", cos::String{c.stored, false}},
                                      {"Kids", cos::Array{ref(kid)}}});
        f.set_fields(cos::Array{ref(parent)});
        const Field cut = fields(f.doc, 6).fields.at(0);
        EXPECT_EQ(cut.value, std::vector<std::string>{c.start}) << c.stored;
        ASSERT_TRUE(cut.value_cut);
        // The size is that of the stored bytes, including any byte order mark, not of the decoded
        // start.
        EXPECT_EQ(cut.value_cut->stored_bytes, c.stored.size());
        const Field whole = fields(f.doc).fields.at(0);
        EXPECT_FALSE(whole.value_cut);
        // Given the kid's id, it still returns the full inherited value, the same text as a read
        // without a bound.
        EXPECT_EQ(field_value_texts(f.doc, kid), whole.value);

        // The same start and length, another end: the lists differ.
        std::string other = c.stored;
        // Flips the lowest bit of the last byte, for example "h" to "i". That byte lies past the
        // bound, so neither the shown start nor the length changes.
        other.back() = static_cast<char>(other.back() ^ 1);
        f.set(parent, cos::Dictionary{{"T", str("p")}, {"FT", name("Tx")},
                                      {"V", cos::String{other, false}},
                                      {"Kids", cos::Array{ref(kid)}}});
        EXPECT_NE(fields(f.doc, 6).fields.at(0), cut) << c.stored;
    }
    // Short values, and values of other kinds, stay whole.
    FormFixture f;
    // Three bytes fit within the bound of 6, so nothing is cut and no cut record is set.
    f.set_fields(cos::Array{ref(f.add_text_field("s", {{"V", str("abc")}}))});
    const Field short_value = fields(f.doc, 6).fields.at(0);
    EXPECT_EQ(short_value.value, std::vector<std::string>{"abc"});
    EXPECT_FALSE(short_value.value_cut);
}

TEST(FieldList, NamesFallUnderAnEntryOrItsDescendants) {
    // An entry covers a longer name only where a period follows it: "a.b" covers "a.b.c" but not
    // "a.bc", and it does not reach up to its own parent "a". An empty list covers nothing.
    const std::vector<std::string> list = {"a.b"};
    EXPECT_TRUE(name_in_field_list("a.b", list));
    EXPECT_TRUE(name_in_field_list("a.b.c", list));
    EXPECT_FALSE(name_in_field_list("a.bc", list));
    EXPECT_FALSE(name_in_field_list("a", list));
    EXPECT_FALSE(name_in_field_list("a.b", {}));
}

}  // namespace
}  // namespace folionix::forms
