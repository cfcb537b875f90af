/*
 * Checks calculated form fields at two levels: the expression and simple-operation evaluators get
 * their values from an in-memory map, while recalculation runs over whole documents built with
 * FormFixture. The document tests add fields first and register them with set_fields afterwards,
 * because the field list and CO hold references to ids that exist only then. Results are read back
 * from each field's V entry with value_of. The last test instead saves the document and has pdftk
 * read it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"
#include "form_fixture.hpp"
#include "forms/field_list.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/set_value.hpp"

namespace folionix::forms {
namespace {

using testing::FormFixture;
using testing::js_action;
using testing::ref;
using testing::str;

// The map moves into the closure, so the lookup owns its data and outlives the argument. An
// unknown name gives an empty vector, not an error, which is how the tests below model a field
// that does not exist.
ValueLookup lookup_of(std::map<std::string, std::vector<std::string>> values) {
    return [values = std::move(values)](std::string_view name) {
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::vector<std::string>{} : found->second;
    };
}

TEST(Calculation, FieldNotationFollowsPrecedenceAndRejectsBadInput) {
    // A space or a hyphen in a field name has to be escaped in the expression, so "a\-b + 1" reads
    // the field holding 4 and gives 5. The text "abc" is no number and counts as 0.
    const ValueLookup values = lookup_of({{"Unit Price", {"2.5"}}, {"a-b", {"4"}}, {"x", {"abc"}}});
    // An expected nullopt means the expression is refused or has no finite result. "7 - 2 - 1"
    // must give 4, since grouping from the right would give 6, and "x + missing + 1" gives 0 + 0 +
    // 1.
    const struct {
        std::string expression;
        std::optional<double> expected;
    } cases[] = {{"2 + 3 * 4", 14},       {"(2 + 3) * 4", 20},    {"-2 * -3", 6},
                 {"10 / 4", 2.5},         {"7 - 2 - 1", 4},       {"Unit\\ Price * 2", 5},
                 {"a\\-b + 1", 5},        {"x + missing + 1", 1}, {"1 / 0", std::nullopt},
                 {"0 / 0", std::nullopt}, {"+ 5", std::nullopt},  {"", std::nullopt},
                 {"1.2.3", std::nullopt}, {"2 3", std::nullopt},  {"(1", std::nullopt},
                 {"1)", std::nullopt},    {"1 +", std::nullopt},  {"1e5", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(evaluate_field_notation(c.expression, values), c.expected) << c.expression;
    }
    const auto nested = [](int depth) {
        return std::string(depth, '(') + "1" + std::string(depth, ')');
    };
    // The two depths pin the nesting limit from both sides: 64 brackets still evaluate, one more
    // is refused.
    EXPECT_EQ(evaluate_field_notation(nested(64), values), 1.0);
    EXPECT_EQ(evaluate_field_notation(nested(65), values), std::nullopt);
}

TEST(Calculation, SimpleOperationsOverNamedValues) {
    const ValueLookup values = lookup_of({{"a", {"4"}},
                                          {"b", {"abc"}},
                                          {"big", {"1e20"}},
                                          {"p", {"0.1"}},
                                          {"q", {"0.2"}},
                                          {"huge", {"1e308"}}});
    // The average separates two kinds of empty input: "b" is not numeric but still counts as a 0,
    // while "none" has no value and is left out, so the result is (4 + 0) / 2 = 2. Large sums are
    // written without an exponent. The product of 1e308 with itself overflows a double, and the
    // result is then "0".
    const struct {
        CalcOp op;
        std::vector<std::string> names;
        std::string expected;
    } cases[] = {{CalcOp::Average, {"a", "b", "none"}, "2"},
                 {CalcOp::Minimum, {"none"}, "0"},
                 {CalcOp::Maximum, {}, "0"},
                 {CalcOp::Product, {}, "1"},
                 {CalcOp::Sum, {}, "0"},
                 {CalcOp::Sum, {"big"}, "100000000000000000000"},
                 {CalcOp::Sum, {"p", "q"}, "0.30000000000000004"},
                 {CalcOp::Product, {"huge", "huge"}, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(evaluate_calculation(SimpleCalculation{c.op, c.names}, values), c.expected)
            << calc_op_code(c.op);
    }
    // A field without a calculation yields no result at all, which differs from the "0" of an
    // empty sum: a caller can leave such a field untouched.
    EXPECT_EQ(evaluate_calculation(NoCalculation{}, values), std::nullopt);
}

std::string value_of(const FormFixture& f, cos::ObjectId id) {
    const cos::Dictionary field = f.dict(id);
    const cos::Object* v = field.get("V");
    return v && v->as_string() ? cos::decode_text_string(v->as_string()->bytes) : "<none>";
}

// price = 2; tax = price * 10; total = tax + 1; CO decides who sees whose new value.
struct ChainedForm {
    FormFixture f;
    cos::ObjectId price, tax, total;

    explicit ChainedForm(bool total_first) {
        price = f.add_text_field("price", {{"V", str("2")}});
        // Tax starts without a V, so a calculation that reads it before its own script has run
        // sees nothing and counts it as 0.
        tax = f.add_text_field(
            "tax", {{"AA", cos::Dictionary{{"C", js_action("/** BVCALC price * 10 EVCALC **/")}}}});
        total = f.add_text_field(
            "total",
            {{"AA", cos::Dictionary{{"C", js_action("AFSimple_Calculate('SUM', 'tax, one');")}}}});
        const cos::ObjectId one = f.add_text_field("one", {{"V", str("1")}});
        // The total alone in CO runs first; tax, missing from CO, comes after it.
        cos::Array order = total_first ? cos::Array{ref(total)} : cos::Array{ref(tax), ref(total)};
        // The field list puts total before tax. With CO holding tax and then total, a correct
        // total after one pass can therefore come only from CO, not from the list order.
        f.set_fields({ref(total), ref(tax), ref(price), ref(one)}, {{"CO", order}});
    }
};

TEST(Calculation, OrderFollowsCoThenTheFieldList) {
    NoScripts no_scripts;
    {
        ChainedForm form(true);
        // The return value counts the fields whose value changed, not the calculations run. In the
        // first pass total becomes 0 + 1 = 1 and tax becomes 2 * 10 = 20, so it is 2. In the
        // second only total moves, to 20 + 1 = 21, and in the third nothing does.
        EXPECT_EQ(*recalculate(form.f.doc, no_scripts), 2u);
        EXPECT_EQ(value_of(form.f, form.total), "1");  // saw the old, empty tax
        EXPECT_EQ(value_of(form.f, form.tax), "20");
        EXPECT_EQ(*recalculate(form.f.doc, no_scripts), 1u);
        EXPECT_EQ(value_of(form.f, form.total), "21");
        EXPECT_EQ(*recalculate(form.f.doc, no_scripts), 0u);
    }
    {
        ChainedForm form(false);
        // With tax ahead of total in CO a single pass is enough: tax becomes 20 and total reads
        // that new value.
        EXPECT_EQ(*recalculate(form.f.doc, no_scripts), 2u);
        EXPECT_EQ(value_of(form.f, form.total), "21");
        // Setting a value recalculates through the same order.
        ASSERT_TRUE(set_field_value(form.f.doc, "price", TextValue{"3"}, no_scripts));
        EXPECT_EQ(value_of(form.f, form.tax), "30");
        EXPECT_EQ(value_of(form.f, form.total), "31");
    }
}

TEST(Calculation, OnlyTextAndComboFieldsTakeResults) {
    FormFixture f;
    const cos::Dictionary sum{{"C", js_action("AFSimple_Calculate('SUM', 'n');")}};
    const cos::ObjectId n = f.add_text_field("n", {{"V", str("7")}});
    // The Ff flag is what tells the combo from the list below; both are Ch fields with the same
    // calculation. No CO is set, so the combo is reached through the field list.
    const cos::ObjectId combo = f.add_text_field(
        "combo", {{"FT", testing::name("Ch")}, {"Ff", std::int64_t{kFlagCombo}}, {"AA", sum}});
    const cos::ObjectId list = f.add_text_field("list", {{"FT", testing::name("Ch")}, {"AA", sum}});
    f.set_fields({ref(n), ref(combo), ref(list)});
    NoScripts no_scripts;
    // The list box is skipped without an error and is not counted, so one change is reported for
    // two calculations.
    EXPECT_EQ(*recalculate(f.doc, no_scripts), 1u);
    EXPECT_EQ(value_of(f, combo), "7");
    EXPECT_EQ(value_of(f, list), "<none>");
}

// A stale value on the widget below a calculated field goes when the field gets its result, so
// pdftk lists the field with one value, the new one.
TEST(Calculation, TheResultReplacesAStaleValueOnTheFieldsWidget) {
    FormFixture f;
    const cos::ObjectId n = f.add_text_field("n", {{"V", str("7")}});
    // The field and its widget are separate objects here, so V can sit on both. The two refer to
    // each other, which is why Kids is added only once the widget has an id.
    const cos::ObjectId total = f.add(cos::Dictionary{
        {"FT", testing::name("Tx")},
        {"T", str("total")},
        {"V", str("1")},
        {"AA", cos::Dictionary{{"C", js_action("AFSimple_Calculate('SUM', 'n');")}}}});
    const cos::ObjectId widget = f.add(cos::Dictionary{{"Type", testing::name("Annot")},
                                                       {"Subtype", testing::name("Widget")},
                                                       {"Parent", ref(total)},
                                                       {"Rect", testing::rect(0, 40, 100, 60)},
                                                       {"V", str("stale")}});
    f.edit(total, [&](cos::Dictionary& d) { d.set("Kids", cos::Array{ref(widget)}); });
    const cos::ObjectId page = f.add_page({ref(n), ref(widget)});
    f.edit(n, [&](cos::Dictionary& d) { d.set("P", ref(page)); });
    f.edit(widget, [&](cos::Dictionary& d) { d.set("P", ref(page)); });
    f.set_fields({ref(n), ref(total)});
    NoScripts no_scripts;
    // Setting the source field triggers the recalculation, so total becomes 12 without a call to
    // recalculate.
    ASSERT_TRUE(set_field_value(f.doc, "n", TextValue{"12"}, no_scripts));

    auto bytes = f.doc.save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const auto path = folionix::testing::unique_temp_path("stale-kid.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    EXPECT_NE(dump.find("FieldName: total\nFieldFlags: 0\nFieldValue: 12\n"), std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("stale"), std::string::npos) << dump;
    // The newline belongs to the search text: without it the expected "FieldValue: 12" would match
    // as well.
    EXPECT_EQ(dump.find("FieldValue: 1\n"), std::string::npos) << dump;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::forms
