/*
 * Checks that changing a field's script through set_field_script keeps the rest of the form
 * consistent: the calculation order, scripts already held by a widget, and the action of each
 * widget. The tests build a small form with FormFixture, register its top fields through
 * set_fields, change scripts by field name and then read the dictionaries back by object id.
 */
#include <gtest/gtest.h>

#include "form_fixture.hpp"
#include "forms/field_list.hpp"
#include "forms/values/field_script.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::js_action;
using testing::ref;

TEST(FieldScript, CalculateScriptsKeepTheCalculationOrder) {
    FormFixture f;
    const cos::ObjectId a = f.add_text_field("a");
    const cos::ObjectId b = f.add_text_field("b");
    f.set_fields({ref(a), ref(b)});
    // Looks the form up again on each call, so it sees the latest change, and gives nullopt both
    // without a form and without a CO entry.
    const auto order = [&]() -> std::optional<cos::Object> {
        const auto form = f.doc.resolve_dict(*f.dict(f.catalog).get("AcroForm"));
        const cos::Object* co = form ? form->get("CO") : nullptr;
        return co ? std::optional(*co) : std::nullopt;
    };
    ASSERT_TRUE(set_field_script(f.doc, "a", "calculate", "AFSimple_Calculate('SUM', 'b');"));
    ASSERT_TRUE(set_field_script(f.doc, "b", "calculate", "event.value = 1;"));
    // Setting a second time must not list a twice: CO ends as b, a, so b has its value before a
    // sums it.
    ASSERT_TRUE(set_field_script(f.doc, "a", "calculate", "AFSimple_Calculate('SUM', 'b');"));
    EXPECT_EQ(order(), cos::Object(cos::Array{ref(b), ref(a)}));
    ASSERT_TRUE(set_field_script(f.doc, "a", "calculate", std::nullopt));
    ASSERT_TRUE(set_field_script(f.doc, "b", "calculate", std::nullopt));
    // With the last calculate script gone, CO itself is removed rather than left as an empty
    // array.
    EXPECT_EQ(order(), std::nullopt);
    EXPECT_FALSE(f.dict(a).contains_key("AA"));

    // Event names are matched by exact case, so Calculate is refused.
    EXPECT_EQ(set_field_script(f.doc, "a", "Calculate", "x").error().to_string(),
              "unknown field event Calculate (keystroke, format, validate, calculate, mouse_up)");
    // Field and event are both wrong here; the missing field is the one reported.
    EXPECT_EQ(set_field_script(f.doc, "zz", "nonsense", "x").error(),
              FormError::no_such_field("zz"));
}

TEST(FieldScript, ScriptsFoundOnTheOnlyWidgetAreKept) {
    FormFixture f;
    // Parent and widget refer to each other, so the parent goes in empty to get an id and is
    // filled once the widget exists.
    const cos::ObjectId parent = f.add(cos::Dictionary{});
    const cos::ObjectId widget = f.add(cos::Dictionary{
        {"Subtype", testing::name("Widget")},
        {"Parent", ref(parent)},
        {"Rect", testing::rect(0, 0, 100, 20)},
        {"AA", cos::Dictionary{{"F", js_action("AFNumber_Format(2, 0, 0, 0, '', true);")},
                               {"Fo", js_action("app.beep();")}}}});
    f.set(parent, cos::Dictionary{{"FT", testing::name("Tx")},
                                  {"T", testing::str("total")},
                                  {"Kids", cos::Array{ref(widget)}}});
    f.set_fields({ref(parent)});
    // The format script sits on the widget, not on the field. Adding a calculate script must not
    // hide it, so both are read back below.
    ASSERT_TRUE(set_field_script(f.doc, "total", "calculate", "AFSimple_Calculate('SUM', 'x');"));
    const Field total = fields(f.doc).fields.at(0);
    EXPECT_TRUE(std::holds_alternative<NumberFormat>(total.format)) << "format lost";
    ASSERT_TRUE(total.calculation);
    EXPECT_TRUE(std::holds_alternative<SimpleCalculation>(*total.calculation));
    // The widget keeps its own focus trigger.
    EXPECT_TRUE(f.dict(widget).get("AA")->as_dict()->contains_key("Fo"));
}

TEST(FieldScript, MouseUpGivesEachWidgetItsOwnAction) {
    FormFixture f;
    const cos::ObjectId parent = f.add(cos::Dictionary{});
    cos::Array kids;
    for (int i = 0; i < 2; ++i) {
        kids.push_back(ref(f.add(cos::Dictionary{{"Subtype", testing::name("Widget")},
                                                 {"Parent", ref(parent)},
                                                 {"Rect", testing::rect(0, 0, 50, 20)}})));
    }
    f.set(parent, cos::Dictionary{{"FT", testing::name("Btn")},
                                  {"Ff", std::int64_t{kFlagPushButton}},
                                  {"T", testing::str("go")},
                                  {"Kids", kids}});
    f.set_fields({ref(parent)});
    ASSERT_TRUE(set_field_script(f.doc, "go", "mouse_up", "app.beep();"));
    const cos::Dictionary first = f.dict(*kids[0].as_reference());
    const cos::Dictionary second = f.dict(*kids[1].as_reference());
    ASSERT_TRUE(first.get("A") && second.get("A"));
    // Both widgets run the same script, so one shared action object would compare equal here.
    EXPECT_NE(*first.get("A"), *second.get("A"));
    ASSERT_TRUE(set_field_script(f.doc, "go", "mouse_up", std::nullopt));
    EXPECT_FALSE(f.dict(*kids[0].as_reference()).contains_key("A"));
}

}  // namespace
}  // namespace folionix::forms
