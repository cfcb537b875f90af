/*
 * Checks how values get into form fields and back out: set_field_value for each kind of field,
 * reset_fields, changes made by scripts, the scroll position of list boxes and lookup by name. The
 * helpers at the top build check boxes, radio groups and choice fields, and entry, name_of and
 * text_of read single dictionary entries back after a change. Tests create the fields, register
 * them with set_fields, act by field name and then compare the stored entries. The set helper runs
 * without scripts; one test passes its own runner instead to see what a refused entry leaves
 * behind.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/field_list.hpp"
#include "forms/values/set_value.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::name;
using testing::rect;
using testing::ref;
using testing::str;

// A widget with on/off appearance states as viewers draw them.
cos::Dictionary states(std::string_view on) {
    // The state names are what matters, so empty dictionaries stand in for the drawings.
    cos::Dictionary normal;
    normal.set(on, cos::Dictionary{});
    normal.set("Off", cos::Dictionary{});
    return cos::Dictionary{{"N", normal}};
}

// Field and widget share one dictionary here, so V and AS are both read from the returned id.
// Passing nullopt for on leaves out AP, which gives a box with no named on-state.
cos::ObjectId add_check_box(FormFixture& f, std::string_view partial,
                            std::optional<std::string_view> on = "Yes") {
    cos::Dictionary box{{"Type", name("Annot")},
                        {"Subtype", name("Widget")},
                        {"FT", name("Btn")},
                        {"T", str(partial)},
                        {"Rect", rect(0, 0, 12, 12)}};
    if (on)
        box.set("AP", states(*on));
    return f.add(std::move(box));
}

// A radio group whose kids have the given on-states.
cos::ObjectId add_radio(FormFixture& f, std::string_view partial,
                        std::vector<std::string_view> on_states, std::uint32_t flags,
                        cos::Dictionary extra = {}) {
    // Added empty first because the kids need its id for Parent; the group's own entries are set
    // once Kids is complete.
    const cos::ObjectId parent = f.add(cos::Dictionary{});
    cos::Array kids;
    for (std::string_view on : on_states) {
        kids.push_back(ref(f.add(cos::Dictionary{{"Type", name("Annot")},
                                                 {"Subtype", name("Widget")},
                                                 {"Parent", ref(parent)},
                                                 {"Rect", rect(0, 0, 12, 12)},
                                                 {"AS", name("Off")},
                                                 {"AP", states(on)}})));
    }
    cos::Dictionary group{{"FT", name("Btn")},
                          {"T", str(partial)},
                          {"Ff", static_cast<std::int64_t>(flags | kFlagRadio)},
                          {"Kids", kids}};
    // Entries in extra are set last and so replace a default with the same key; an Ff given there
    // would also drop the radio flag.
    for (const cos::DictEntry& entry : extra)
        group.set(entry.key, entry.value);
    f.set(parent, std::move(group));
    return parent;
}

// Builds on the text field helper and passes FT as Ch to turn the result into a choice field. Each
// option is either a plain string or a pair of export value and display text.
cos::ObjectId add_choice(FormFixture& f, std::string_view partial, std::uint32_t flags,
                         cos::Array options) {
    return f.add_text_field(partial, {{"FT", name("Ch")},
                                      {"Ff", static_cast<std::int64_t>(flags)},
                                      {"Opt", std::move(options)}});
}

// The returned pointer leads into a per-thread copy that the next call replaces, and name_of and
// text_of call this too. Use the result at once or copy it before reading another entry. Gives
// nullptr when the key is absent.
const cos::Object* entry(const FormFixture& f, cos::ObjectId id, std::string_view key) {
    static thread_local cos::Dictionary kept;
    kept = f.dict(id);
    return kept.get(key);
}

// An absent entry and one that is not a name both come back as an empty string.
std::string name_of(const FormFixture& f, cos::ObjectId id, std::string_view key) {
    const cos::Object* object = entry(f, id, key);
    return object && object->as_name() ? std::string(*object->as_name()) : "";
}

// Returns a marker instead of an empty string when there is no text, so a missing entry can be
// told from an empty one.
std::string text_of(const FormFixture& f, cos::ObjectId id, std::string_view key) {
    const cos::Object* object = entry(f, id, key);
    return object && object->as_string() ? cos::decode_text_string(object->as_string()->bytes)
                                         : "<none>";
}

Result<void> set(FormFixture& f, std::string_view field, FieldValue value) {
    NoScripts no_scripts;
    return set_field_value(f.doc, field, value, no_scripts);
}

std::string error_text(const Result<void>& result) {
    return result ? "ok" : result.error().text();
}

TEST(SetFieldValue, CheckBoxWordsTurnItOnOrOffOrAreRefused) {
    const struct {
        const char* text;
        const char* state;  // empty: refused
    } cases[] = {{" Yes ", "Yes"},   {"X", "Yes"},         {"TRUE", "Yes"},
                 {"Checked", "Yes"}, {"", "Off"},          {"0", "Off"},
                 {"Off", "Off"},     {"unchecked", "Off"}, {"maybe", ""}};
    // Each word gets a new form, so a state left by an earlier case can't make a later one pass.
    // The words show that case and surrounding spaces are ignored and that empty text means off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormFixture f;
        const cos::ObjectId box = add_check_box(f, "agree");
        f.set_fields({ref(box)});
        const auto result = set(f, "agree", TextValue{c.text});
        if (*c.state == '\0') {
            EXPECT_EQ(error_text(result), "\"agree\" is a check box: use true or false");
            continue;
        }
        ASSERT_TRUE(result) << error_text(result);
        // V holds the field's value and AS picks the appearance that is drawn, so the two must
        // agree.
        EXPECT_EQ(name_of(f, box, "V"), c.state);
        EXPECT_EQ(name_of(f, box, "AS"), c.state);
    }
}

TEST(SetFieldValue, CheckBoxWithoutStatesIsDrawnAsYes) {
    FormFixture f;
    const cos::ObjectId box = add_check_box(f, "plain", std::nullopt);
    f.set_fields({ref(box)});
    ASSERT_TRUE(set(f, "plain", CheckValue{true}));
    EXPECT_EQ(name_of(f, box, "V"), "Yes");
    EXPECT_EQ(name_of(f, box, "AS"), "Yes");
    // The box had no AP, so setting it has to create one; the field list then finds the on-state
    // Yes there.
    ASSERT_TRUE(entry(f, box, "AP"));
    EXPECT_EQ(fields(f.doc).fields[0].widgets[0].on_state, "Yes");
}

TEST(SetFieldValue, RadioGroupsChooseByStateOrExportValue) {
    FormFixture f;
    // Opt runs parallel to the kids: Large is at index 1, so choosing it selects the second kid,
    // whose on-state is "1". V on the group takes that state name, not the text Large.
    const cos::ObjectId size =
        add_radio(f, "size", {"0", "1"}, 0, {{"Opt", cos::Array{str("Small"), str("Large")}}});
    const cos::ObjectId keep = add_radio(f, "keep", {"a", "b"}, kFlagNoToggleToOff);
    f.set_fields({ref(size), ref(keep)});
    ASSERT_TRUE(set(f, "size", TextValue{"Large"}));
    const cos::Array kids = *f.dict(size).get("Kids")->as_array();
    EXPECT_EQ(name_of(f, size, "V"), "1");
    EXPECT_EQ(name_of(f, *kids[0].as_reference(), "AS"), "Off");
    EXPECT_EQ(name_of(f, *kids[1].as_reference(), "AS"), "1");
    // The message offers the Opt texts, not the state names 0 and 1.
    EXPECT_EQ(error_text(set(f, "size", TextValue{"Medium"})),
              "\"size\" has no option \"Medium\" (options: Small, Large)");
    EXPECT_EQ(error_text(set(f, "size", CheckValue{true})),
              "\"size\" is a radio group: choose one of its options");

    // Off is allowed while nothing is chosen, refused once an option is.
    EXPECT_TRUE(set(f, "keep", CheckValue{false}));
    ASSERT_TRUE(set(f, "keep", RadioValue{"b"}));
    EXPECT_EQ(error_text(set(f, "keep", CheckValue{false})),
              "\"keep\" must keep one option selected");
    EXPECT_EQ(name_of(f, keep, "V"), "b");
    // A reset may still switch it off.
    auto reset = reset_fields(f.doc, std::vector<std::string>{"keep"});
    ASSERT_TRUE(reset);
    EXPECT_EQ(*reset, 1u);
    // The group has no DV, so its reset value is Off.
    EXPECT_EQ(name_of(f, keep, "V"), "Off");
}

TEST(SetFieldValue, ChoiceFieldsWriteExportValuesAndIndices) {
    FormFixture f;
    const cos::ObjectId combo =
        add_choice(f, "combo", kFlagCombo | kFlagComboEdit, {str("red"), str("green")});
    const cos::ObjectId single = add_choice(f, "single", 0, {str("a"), str("b"), str("c")});
    const cos::ObjectId multi = add_choice(
        f, "multi", kFlagMultiSelect,
        {cos::Array{str("1"), str("One")}, cos::Array{str("2"), str("Two")}, str("three")});
    f.set_fields({ref(combo), ref(single), ref(multi)});

    f.edit(combo, [](cos::Dictionary& d) { d.set("I", cos::Array{std::int64_t{0}}); });
    ASSERT_TRUE(set(f, "combo", TextValue{"mauve"}));
    EXPECT_EQ(text_of(f, combo, "V"), "mauve");
    EXPECT_EQ(entry(f, combo, "I"), nullptr);

    // Both values exist as options; it is their number that is refused, as the field lacks the
    // multi-select flag.
    EXPECT_EQ(error_text(set(f, "single", ChoiceValue{{"a", "b"}})),
              "\"single\" takes a single value");
    EXPECT_EQ(error_text(set(f, "single", TextValue{"z"})),
              "\"single\" has no option \"z\" (options: a, b, c)");

    // Display texts choose their export values; indices come out ascending.
    ASSERT_TRUE(set(f, "multi", ChoiceValue{{"three", "One"}}));
    const cos::Array values = *entry(f, multi, "V")->as_array();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(cos::decode_text_string(values[0].as_string()->bytes), "three");
    EXPECT_EQ(cos::decode_text_string(values[1].as_string()->bytes), "1");
    EXPECT_EQ(*entry(f, multi, "I"), (cos::Object(cos::Array{std::int64_t{0}, std::int64_t{2}})));
}

TEST(SetFieldValue, TextFieldsCheckLengthAndKind) {
    FormFixture f;
    const cos::ObjectId code =
        f.add_text_field("code", {{"MaxLen", std::int64_t{3}}, {"RV", str("<b>x</b>")}});
    f.set_fields({ref(code)});
    // Three characters but six bytes in UTF-8, so this passes only if MaxLen counts characters.
    // The rich text in RV is dropped because it would no longer match V.
    ASSERT_TRUE(set(f, "code", TextValue{"äöü"}));
    EXPECT_EQ(text_of(f, code, "V"), "äöü");
    EXPECT_EQ(entry(f, code, "RV"), nullptr);
    EXPECT_EQ(error_text(set(f, "code", TextValue{"äöüß"})), "\"code\" takes at most 3 characters");
    EXPECT_EQ(error_text(set(f, "code", CheckValue{true})),
              "\"code\" is a Text field and can't take Check(true)");
    // Empty text removes V instead of storing an empty string.
    ASSERT_TRUE(set(f, "code", TextValue{""}));
    EXPECT_EQ(entry(f, code, "V"), nullptr);

    EXPECT_EQ(set(f, "nope", TextValue{"x"}).error(), FormError::no_such_field("nope"));
    // With this flag value the field counts as read-only, and the next write is refused.
    f.edit(code, [](cos::Dictionary& d) { d.set("Ff", std::int64_t{1}); });
    EXPECT_EQ(set(f, "code", TextValue{"x"}).error(), FormError::read_only("code"));
}

TEST(SetFieldValue, SameNamedFieldsOfTheSameKindFollow) {
    FormFixture f;
    const cos::ObjectId first = f.add_text_field("name");
    const cos::ObjectId second = f.add_text_field("name");
    const cos::ObjectId box = add_check_box(f, "name");
    f.set_fields({ref(first), ref(second), ref(box)});
    ASSERT_TRUE(set(f, "name", TextValue{"Ada"}));
    EXPECT_EQ(text_of(f, first, "V"), "Ada");
    EXPECT_EQ(text_of(f, second, "V"), "Ada");
    // The second field needs a new appearance as well, or it would still show its old text. The
    // check box shares the name but not the kind and stays untouched.
    EXPECT_TRUE(entry(f, second, "AP"));
    EXPECT_EQ(entry(f, box, "V"), nullptr);
}

TEST(ResetFields, ChecksNamesFirstAndCountsOnlyChanges) {
    FormFixture f;
    const cos::ObjectId a = f.add_text_field("a", {{"V", str("x")}, {"DV", str("x")}});
    const cos::ObjectId b = f.add_text_field("b", {{"V", str("typed")}, {"DV", str("start")}});
    const cos::ObjectId c = f.add_text_field("c", {{"V", str("typed")}});
    f.set_fields({ref(a), ref(b), ref(c)});
    // The unknown name comes after b in the list, yet b keeps its typed value: names are checked
    // before anything is reset.
    EXPECT_EQ(reset_fields(f.doc, std::vector<std::string>{"b", "zz"}).error(),
              FormError::no_such_field("zz"));
    EXPECT_EQ(text_of(f, b, "V"), "typed");
    // An empty list resets nothing, while nullopt below resets the whole form.
    EXPECT_EQ(*reset_fields(f.doc, std::vector<std::string>{}), 0u);
    // Field a already equals its default and is not counted. Field b goes back to start and c,
    // which has no DV, loses its V, which makes 2.
    EXPECT_EQ(*reset_fields(f.doc, std::nullopt), 2u);
    EXPECT_EQ(text_of(f, b, "V"), "start");
    EXPECT_EQ(entry(f, c, "V"), nullptr);
}

TEST(FieldValues, ScriptChangesSetValuesFlagsAndDisplay) {
    FormFixture f;
    const cos::ObjectId other = f.add_text_field("other", {{"F", std::int64_t{4}}});
    const cos::ObjectId self = f.add_text_field("self");
    // Flags written as a whole real (locked and printed) keep their other bits.
    const cos::ObjectId locked = f.add_text_field("locked", {{"F", 132.0}});
    f.set_fields({ref(other), ref(self), ref(locked)});
    FieldChange change{"other", std::vector<std::string>{"42"}, 1, 1, 2};
    FieldChange own{"self", std::vector<std::string>{"ignored"}, std::nullopt, 2, 1};
    FieldChange hide{"locked", std::nullopt, 1};
    // The last argument names the field whose own value must not be changed, so the text for self
    // is ignored while its flags still apply. The unknown ghost is passed over without failing the
    // rest.
    ASSERT_TRUE(apply_field_changes(f.doc, {change, own, FieldChange{"ghost"}, hide}, "self"));
    // 132 plus the hidden bit 2 gives 134.
    EXPECT_EQ(*entry(f, locked, "F")->as_integer(), 134);
    EXPECT_EQ(text_of(f, other, "V"), "42");
    EXPECT_EQ(*entry(f, other, "Ff")->as_integer(), 1);
    EXPECT_EQ(*entry(f, other, "F")->as_integer(), 6);  // hidden and printed
    EXPECT_EQ(entry(f, self, "V"), nullptr);
    EXPECT_EQ(*entry(f, self, "Ff")->as_integer(), 2);
}

// A runner whose keystroke script refuses everything and changes another field first.
class RefusingScripts final : public FieldScriptRunner {
  public:
    // Ignores the event and the script text, so the outcome is the same for any call.
    EventOutcome run_event(FieldEventKind, std::string_view, const Field&, std::string_view,
                           const std::vector<Field>&) override {
        return EventOutcome{
            "", {FieldChange{"log", std::vector<std::string>{"tried"}}}, std::nullopt, false};
    }
};

TEST(FieldValues, RefusedEntryScriptKeepsValueButNotItsSideEffects) {
    FormFixture f;
    // The field needs a keystroke script for the runner to be asked; what the script says plays no
    // part.
    cos::Dictionary aa{{"K", testing::js_action("event.rc = false;")}};
    const cos::ObjectId guarded = f.add_text_field("guarded", {{"AA", aa}});
    const cos::ObjectId log = f.add_text_field("log");
    f.set_fields({ref(guarded), ref(log)});
    RefusingScripts scripts;
    const auto result = set_field_value(f.doc, "guarded", TextValue{"x"}, scripts);
    EXPECT_EQ(error_text(result),
              "The value entered does not match the format of the field [ guarded ]");
    EXPECT_EQ(entry(f, guarded, "V"), nullptr);
    // The refusal stops the value of guarded only; the change the script made to log is still
    // written.
    EXPECT_EQ(text_of(f, log, "V"), "tried");
}

TEST(FieldValues, ListTopIndexKeepsTheSelectionVisible) {
    // The window moves just far enough: selecting 12 with 5 rows gives 12 - 5 + 1 = 8. Top 4 of 6
    // entries is pulled back to 6 - 5 = 1 so no blank rows show. Entries 1 and 9 don't fit
    // together in 5 rows, so the first goes on top. Zero rows act like one, and the largest values
    // must not overflow.
    const struct {
        std::uint64_t top;
        std::vector<std::uint64_t> selected;
        std::uint64_t rows, count, expected;
    } cases[] = {{0, {12}, 5, 20, 8},
                 {10, {2}, 5, 20, 2},
                 {4, {4}, 5, 6, 1},
                 {0, {}, 5, 3, 0},
                 {0, {1, 9}, 5, 20, 1},
                 {3, {4}, 0, 20, 4},
                 {~0ull, {~0ull}, ~0ull, ~0ull, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(list_top_index(c.top, c.selected, c.rows, c.count), c.expected)
            << c.top << " " << c.rows << " " << c.count;
    }
}

TEST(FieldValues, LookupByNameGathersDescendantsOnly) {
    std::vector<Field> list(5);
    const char* names[] = {"a", "a.b", "ab", "a.c", "a.d"};
    const char* values[] = {"1", "2", "3", "4", ""};
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].name = names[i];
        if (*values[i])
            list[i].value = {values[i]};
    }
    // The field itself counts along with names that continue after a dot. So ab is left out
    // although it starts with a, and a.d adds nothing because it has no value.
    EXPECT_EQ(field_values_by_name(list, "a"), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(field_values_by_name(list, "a.b"), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace folionix::forms
