// The scripting node arena of an XFA run: building it, SOM resolution, instances, the effect
// list with its caps, and a FormCalc script run against it.
#include "js/xfa/dom.hpp"

#include <gtest/gtest.h>

#include "js/xfa/run_formcalc.hpp"

namespace folionix::js::xfa {
namespace {

// Builds a small form tree by hand, turns it into a Dom and checks how paths, repeated instances
// and recorded effects behave. Nodes are addressed by position, and the tests compare SOM
// expressions, which change as instances come and go. Each test builds its own arena, so positions
// and effects do not carry over between them. The FormCalc test passes the same tree in a Request
// and reads the outcome from the Answer.
FormNode node(std::string name, std::string som, NodeClass kind, std::string value = {},
              std::uint64_t index = 0) {
    FormNode n;
    n.name = std::move(name);
    n.som = std::move(som);
    n.node_class = kind;
    n.value = std::move(value);
    n.instance_index = index;
    return n;
}

// form1 with a field total, a repeatable row (two instances, each with qty and an inner
// repeatable item) and an unnamed subform holding b.
FormNode order_form() {
    FormNode form1 = node("form1", "form1[0]", NodeClass::Subform);
    // Has to stay the first child of form1: EffectsMergeAndAreCapped addresses it as position 2,
    // after the root at 0 and form1 at 1.
    form1.children.push_back(node("total", "form1[0].total[0]", NodeClass::Field, "5"));
    for (std::uint64_t i = 0; i < 2; ++i) {
        const std::string som = "form1[0].row[" + std::to_string(i) + "]";
        FormNode row = node("row", som, NodeClass::Subform, {}, i);
        row.repeatable = true;
        // With two rows present, this leaves room for exactly one more.
        row.occur_max = 3;
        // The quantities are 1 and 2, which the FormCalc test sums to 3.
        row.children.push_back(node("qty", som + ".qty[0]", NodeClass::Field, std::to_string(i + 1)));
        for (std::uint64_t k = 0; k < 2; ++k) {
            FormNode item = node("item", som + ".item[" + std::to_string(k) + "]", NodeClass::Subform, {}, k);
            item.repeatable = true;
            row.children.push_back(item);
        }
        form1.children.push_back(row);
    }
    // Carries its parent's expression, so b is form1[0].b[0] with no trace of the level between.
    FormNode unnamed = node("#subform", "form1[0]", NodeClass::Subform);
    unnamed.children.push_back(node("b", "form1[0].b[0]", NodeClass::Field));
    form1.children.push_back(unnamed);
    return form1;
}

std::vector<std::string> soms(const Dom& dom, const std::vector<std::size_t>& positions) {
    std::vector<std::string> out;
    // Dereferenced without a check, so every position must exist in this dom.
    for (const std::size_t p : positions) out.push_back(dom.node(p)->som_expression);
    return out;
}

TEST(XfaDom, BuildAndResolveSom) {
    const Dom dom = Dom::build(order_form(), "form1[0].row[1].qty[0]", {"T", 2, 5});
    // build puts a root named "form" above the given tree, which is why form1 is at position 1.
    EXPECT_EQ(dom.node(0)->name, "form");
    EXPECT_EQ(dom.node(0)->presence, "visible");
    EXPECT_EQ(dom.node(1)->name, "form1");
    EXPECT_EQ(dom.node(dom.current())->som_expression, "form1[0].row[1].qty[0]");
    // A target that matches no node makes form1 the current node.
    EXPECT_EQ(Dom::build(order_form(), "nothing", {}).current(), 1u);

    const std::size_t qty = dom.current();
    // Paths start from row[1].qty. The root's expression is empty, so "$form" gives one empty
    // string, while {} means nothing was found. An index on parent is ignored, and an index may
    // have spaces, a plus sign or no closing bracket, but not be empty, negative or fractional. A
    // plain step after row[*] gives one qty per row, whereas "..item" without an index gives a
    // single node.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {"form1[0].row[1].qty[0]"}},
        {"  $form  ", {""}},
        {"xfa.form.form1.total", {"form1[0].total[0]"}},
        {"$record.form1.total", {"form1[0].total[0]"}},
        {"total", {"form1[0].total[0]"}},  // found by the upward search
        {"$.total", {"form1[0].total[0]"}},
        {"parent.parent.total", {"form1[0].total[0]"}},
        {"parent[3]", {"form1[0].row[1]"}},
        {"$form.parent", {}},
        {"$formX", {}},
        {"$data.form1", {}},
        {"$form.form1.row[*].qty", {"form1[0].row[0].qty[0]", "form1[0].row[1].qty[0]"}},
        {"$form.form1.row[*].item[*]",
         {"form1[0].row[0].item[0]", "form1[0].row[0].item[1]", "form1[0].row[1].item[0]",
          "form1[0].row[1].item[1]"}},
        {"$form.form1.row[ +1 ].qty", {"form1[0].row[1].qty[0]"}},
        {"$form.form1.row[1", {"form1[0].row[1]"}},
        {"$form.form1.row[2]", {}},
        {"$form.form1.row[-1]", {}},
        {"$form.form1.row[]", {}},
        {"$form.form1.row[1.0]", {}},
        {"$form.form1.b", {}},  // a plain step does not look through unnamed subforms
        {"$form..b", {"form1[0].b[0]"}},
        {"$form.form1.total.qty", {}},
        {"$form.form1.[0]", {}},
        {"$form..item", {"form1[0].row[0].item[0]"}},  // the first of the nearest
        {"$form..item[*]",
         {"form1[0].row[0].item[0]", "form1[0].row[0].item[1]", "form1[0].row[1].item[0]",
          "form1[0].row[1].item[1]"}},
    };
    for (const auto& [som, expected] : cases) EXPECT_EQ(soms(dom, dom.resolve_som(qty, som)), expected) << som;
    EXPECT_TRUE(dom.children_named(1, "TOTAL").empty());
    EXPECT_FALSE(dom.first_child_named(1, "TOTAL"));
    EXPECT_EQ(dom.node(*dom.first_child_named(1, "row"))->som_expression, "form1[0].row[0]");
    // node_count() is one past the last position and must give nothing.
    EXPECT_FALSE(dom.first_child_named(dom.node_count(), "row"));
    Dom fewer = Dom::build(order_form(), "", {});
    const std::optional<std::size_t> first_row = fewer.first_child_named(1, "row");
    fewer.remove_instance(1, "row", 0);  // removed rows are passed over
    const std::optional<std::size_t> now_first = fewer.first_child_named(1, "row");
    ASSERT_TRUE(now_first);
    // The surviving row keeps its own position but is renumbered from row[1] to row[0], so a
    // position, unlike an expression, still names the same node after a removal.
    EXPECT_NE(now_first, first_row);
    EXPECT_EQ(fewer.node(*now_first)->som_expression, "form1[0].row[0]");
}

TEST(XfaDom, InstancesAddRemoveAndCount) {
    Dom dom = Dom::build(order_form(), "", {});
    const std::size_t form1 = 1;
    const auto added = dom.add_instance(form1, "row");
    ASSERT_TRUE(added);
    const auto row2 = dom.node(*added);
    EXPECT_EQ(row2->som_expression, "form1[0].row[2]");
    // Empty values, one instance of the inner repeated part.
    EXPECT_EQ(soms(dom, row2->children), (std::vector<std::string>{"form1[0].row[2].qty[0]",
                                                                    "form1[0].row[2].item[0]"}));
    EXPECT_EQ(dom.node(row2->children[0])->value, "");
    EXPECT_FALSE(dom.add_instance(form1, "row"));  // the maximum is 3

    // Removes the middle of three rows; row[2] then closes up and becomes row[1].
    dom.remove_instance(form1, "row", 1);
    EXPECT_EQ(soms(dom, dom.resolve_som(0, "$form.form1.row[*].qty")),
              (std::vector<std::string>{"form1[0].row[0].qty[0]", "form1[0].row[1].qty[0]"}));
    dom.set_instance_count(form1, "row", 0);
    EXPECT_EQ(dom.children_named(form1, "row").size(), 1u);  // the last one stays
    ASSERT_EQ(dom.effects().size(), 3u);
    EXPECT_EQ(dom.effects()[0], (Effect{Effect::Kind::InstanceAdded, "form1[0].row[2]", {}, {}}));
    EXPECT_EQ(dom.effects()[1], (Effect{Effect::Kind::InstanceRemoved, "form1[0].row[1]", {}, {}}));
    // Same expression as the entry before, but another row: this one was added as row[2] and had
    // been renumbered by the time the count was lowered. The refused add left no entry.
    EXPECT_EQ(dom.effects()[2], (Effect{Effect::Kind::InstanceRemoved, "form1[0].row[1]", {}, {}}));
    EXPECT_FALSE(dom.add_instance(form1, "total"));  // not repeatable
}

TEST(XfaDom, EffectsMergeAndAreCapped) {
    Dom dom = Dom::build(order_form(), "", {});
    const std::size_t total = 2;
    EXPECT_FALSE(dom.set_raw_value(1, "x"));  // a subform takes no value
    EXPECT_TRUE(dom.set_raw_value(total, "1"));
    EXPECT_TRUE(dom.set_raw_value(total, "2"));
    // An added instance ends the merging: the two values before it share entry 0, and the next
    // value for the same field opens entry 2.
    dom.add_instance(1, "row");
    EXPECT_TRUE(dom.set_raw_value(total, std::string(70'000, 'x')));
    dom.record_effect({Effect::Kind::Presence, "form1[0].total[0]", "hidden", {}});
    ASSERT_EQ(dom.effects().size(), 4u);
    EXPECT_EQ(dom.effects()[0].detail, "2");
    EXPECT_EQ(dom.effects()[2].detail.size(), 65'536u);
    EXPECT_EQ(dom.node(total)->value.size(), 65'536u);
    for (int i = 0; i < 101; ++i) dom.record_effect({Effect::Kind::Message, "m", {}, {}});
    // Four entries and 100 of the 101 messages make 104, so 9,896 beeps fit below 10,000 and 104
    // are left out. The dropped message is counted separately.
    for (int i = 0; i < 10'000; ++i) dom.record_effect({Effect::Kind::Beep, {}, {}, {}});
    EXPECT_EQ(dom.effects().size(), 10'000u);
    // The list is full, but a merge needs no new entry, and the presence, message and beep entries
    // since then do not prevent it.
    EXPECT_TRUE(dom.set_raw_value(total, "last"));  // still merges into its entry
    EXPECT_EQ(dom.effects()[2].detail, "last");
    EXPECT_EQ(effects_summary(dom.counters()),
              (std::vector<std::string>{
                  "the script made more than 10000 changes; 104 more were left out",
                  "the script showed more than 100 messages; 1 more were left out",
                  "the script set 1 value(s) longer than 65536 characters; they were cut"}));
}

TEST(XfaDom, FormCalcRunsAgainstTheArena) {
    Request request;
    request.form = order_form();
    request.target = "form1[0].total[0]";
    // $ is the target field. The sum 1 + 2 is stored as 3, and the last expression, 3 * 2, is the
    // result.
    request.source = "$.rawValue = Sum(form1.row[*].qty)\nxfa.host.messageBox(\"done\")\n$ * 2";
    Answer answer = run_formcalc(request, {});
    ASSERT_FALSE(answer.error) << *answer.error;
    EXPECT_EQ(answer.result, "6");
    EXPECT_EQ(answer.truth, true);
    ASSERT_EQ(answer.changes.size(), 2u);
    EXPECT_EQ(answer.changes[0], (Effect{Effect::Kind::Value, "form1[0].total[0]", "3", {}}));
    EXPECT_EQ(answer.changes[1].kind, Effect::Kind::Message);

    // Changes made before a failure are still reported; a null value has no truth.
    request.source = "$.rawValue = 7\nnoSuchFunction()";
    answer = run_formcalc(request, {});
    EXPECT_TRUE(answer.error);
    EXPECT_EQ(answer.changes.size(), 1u);
    request.source = "null";
    answer = run_formcalc(request, {});
    EXPECT_EQ(answer.result, "");
    // An empty result alone does not tell null apart from an empty text; the absent truth value
    // does.
    EXPECT_EQ(answer.truth, std::nullopt);
    request.source = std::string(262'145, ' ');
    EXPECT_EQ(run_formcalc(request, {}).error, "the script is too long (256 KiB; the limit is 256 KiB)");
}

TEST(XfaDom, AResultPastTheLimitIsCutByCharactersWithANote) {
    // One character short of the limit. Adding one two-byte letter gives 65,536 characters in
    // 65,537 bytes, which passes only if characters are counted; adding two makes the cut drop a
    // whole letter, not a byte.
    const std::string kept(65'535, 'a');
    Answer whole;
    whole.result = kept + "\u00e9";  // exactly the limit, the last character two bytes long
    whole.cap_result();
    EXPECT_EQ(whole.result, kept + "\u00e9");
    EXPECT_TRUE(whole.notes.empty());
    Answer cut;
    cut.result = kept + "\u00e9\u00e9";
    cut.cap_result();
    EXPECT_EQ(cut.result, kept + "\u00e9");
    EXPECT_EQ(cut.notes, (std::vector<std::string>{
                             "the script's result was longer than 65536 characters; it was cut"}));
    // A missing result must stay missing and not turn into an empty text.
    Answer none;
    none.cap_result();
    EXPECT_FALSE(none.result);
}

}  // namespace
}  // namespace folionix::js::xfa
