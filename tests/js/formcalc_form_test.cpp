// FormCalc against a form: names and SOM searches, indexes, members, assignments, instance
// managers and the methods of the scripting objects, with the effects they record.
#include <gtest/gtest.h>

#include "js/formcalc_run.hpp"

namespace folionix::js::formcalc {
namespace {

using testing::FormDouble;

// form(0) > form1(1) > three Item subforms (2, 5, 8) each with qty and price fields, a total
// field (11), a draw (12) and a subform sub (13) holding two fields named total (14, 15). The
// script runs in the qty field of the second Item (6).
class FormCalcForm : public ::testing::Test {
  protected:
    // The order of the add calls fixes the node numbers that the tests spell out. Each pass of the
    // loop adds three nodes, so the Items land on 2, 5 and 8; a node put in earlier would shift
    // the numbers behind it and break those expectations.
    FormCalcForm() {
        const std::size_t form1 = form.add(0, "form1", NodeClass::Subform);
        // Quantity and price per Item. The first has both, the second lacks a price and the third
        // has neither, so that lists show what becomes of empty fields.
        const char* values[3][2] = {{"2", "10"}, {"3", ""}, {"", ""}};
        for (const auto& pair : values) {
            const std::size_t item = form.add(form1, "Item", NodeClass::Subform);
            // Four leaves room for one more than the three Items, and is the bound that the
            // Instances test runs into.
            form.at(item).max_occur = 4;
            form.add(item, "qty", NodeClass::Field, pair[0]);
            form.add(item, "price", NodeClass::Field, pair[1]);
        }
        form.add(form1, "total", NodeClass::Field);
        form.add(form1, "note", NodeClass::Draw, "text");
        const std::size_t sub = form.add(form1, "sub", NodeClass::Subform);
        form.add(sub, "total", NodeClass::Field);
        form.add(sub, "total", NodeClass::Field);
        // Node 6 is what "this" names, and the Item around it, the second one, is where Item[-1]
        // and Item[+1] count from.
        form.set_current(6);
    }

    // A new Interp per call means that script variables do not outlive one source, while changes
    // to the form do. The last expression is left undereferenced, so a field shows as its node and
    // not as its value.
    std::string run(const std::string& source) {
        Interp interp(form);
        interp.event = {"change", "new text", "old text"};
        return testing::run_raw(source, interp);
    }

    // The cases run in order on one form, so a later case sees what an earlier one assigned. A
    // mismatch prints its source and the loop goes on.
    void expect_all(std::initializer_list<std::pair<std::string, std::string>> cases) {
        for (const auto& [source, expected] : cases) {
            EXPECT_EQ(run(source), expected) << source;
        }
    }

    // GoogleTest builds a new fixture for each test, so edits and recorded effects do not carry
    // over to the next.
    FormDouble form;
};

TEST_F(FormCalcForm, Names) {
    // An index written as a signed number is relative: from the second Item, Item[-1] is node 2. A
    // computed one such as 0 - 1 is absolute and, being out of range, gives null. A fraction is
    // cut off, so 1.9 finds the same Item as 1. Item without an index means the first one, not the
    // one around the script, hence Item.qty is node 3.
    expect_all({
        {"this", "node 6"},
        {"this.value", "3"},
        {"THIS", "node 6"},
        {"$FORM", "node 0"},
        {"$record", "node 1"},
        {"var this = 5 this", "5"},
        {"total", "node 11"},
        {"Item[*]", "[node 2, node 5, node 8]"},
        {"Item[1]", "node 5"},
        {"Item[1.9]", "node 5"},
        {"Item[5]", "null"},
        {"Item[0 - 1]", "null"},
        {"Item[-1]", "node 2"},
        {"Item[+1]", "node 8"},
        {"$form..total", "[node 11, node 14, node 15]"},
        {"Item.qty", "node 3"},
        {"_Item", "manager Item of 1"},
        {"_Item.count", "3"},
        {"_Missing", "error: unknown name Missing"},
        {"missing", "error: unknown name missing"},
        {"var Total = 1 Ref(total)", "node 11"},
        {"Exists(missing)", "0"},
        {"Exists(total)", "1"},
        {"HasValue(total)", "0"},
        {"HasValue(Item.qty)", "1"},
    });
}

TEST_F(FormCalcForm, IndexesFromOutsideTheInstances) {
    // Node 11 lies in no Item, so relative indexes count from zero: 0 - 1 is out of range and
    // gives null, 0 + 1 gives the second Item.
    form.set_current(11);
    expect_all({{"Item[-1]", "null"}, {"Item[+1]", "node 5"}});
}

TEST_F(FormCalcForm, Members) {
    // Values read through a list leave out empty fields: the three qty fields give [2, 3], the
    // three prices a bare 10 because one value is left, and the two empty totals null. Sum and
    // Count skip the empty qty too, so 5 + 2 makes 7. A field's property names are matched by case
    // (RawValue gives null), while NAME on xfa.host is found.
    expect_all({
        {"Item[*].qty", "[node 3, node 6, node 9]"},
        {"Item[*].qty.value", "[2, 3]"},
        {"Item[*].price.rawValue", "10"},
        {"sub.total.value", "null"},
        {"Sum(Item[*].qty) + Count(Item[*].qty)", "7"},
        {"this.parent.name", "\"Item\""},
        {"this.parent.index", "1"},
                {"this.className", "\"field\""},
        {"this.somExpression", "\"form1[0].Item[1].qty[0]\""},
        {"$form.parent", "null"},
        {"$form.all", "node 0"},
        {"this.all", "[node 6]"},
        {"this.parent.nodes", "[node 6, node 7]"},
        {"this.parent.instanceManager.count", "3"},
        {"form1._Item", "manager Item of 1"},
        {"form1._qty", "null"},
                {"Concat(_Item.max, \"/\", _Item.min, \"/\", _Item.className)", "\"4/0/instanceManager\""},
        {"this.RawValue", "null"},
        {"this.font", "object"},
        {"xfa.host.NAME", "\"Acrobat\""},
        {"xfa.HOST.name", "\"Acrobat\""},
        {"$host.numPages + $host.currentPage", "7"},
        {"$host.title", "\"Order form\""},
                {"Concat($event.name, $event.fullText, $event.prevText)", "\"changenew textold text\""},
        {"$event.target", "node 6"},
        {"xfa.record", "node 1"},
        {"(5).x", "error: 5 has no property x"},
        {"null.x", "error: no object to take x from"},
        {"xfa.form.form1.total", "node 11"},
    });
}

TEST_F(FormCalcForm, Assignments) {
    // An accepted assignment yields the value as the script wrote it, even where the form keeps
    // another spelling, as with "Hidden". A refused one yields its message, and the cases after it
    // still run on the same form.
    expect_all({
        {"total = Item[0].qty * Item[0].price", "20"},
        {"note = 1", "error: form1[0].note[0] is not a field"},
        {"form1.rawValue = 1", "error: form1[0] is not a field"},
        {"form1.nothing = 1", "error: form1[0] has no nothing to assign to"},
        {"$form.nothing = 1", "error: the form has no nothing to assign to"},
        {"sub.total = 7", "7"},
        {"form1.presence = \"hidden\"", "\"hidden\""},
        {"form1.presence = \"Hidden\"", "\"Hidden\""},
        {"form1.access = \"readonly\"", "\"readonly\""},
        {"form1.access = \"readOnly\"", "\"readOnly\""},
        {"xfa.host.name = 1", "1"},
        {"var v = 1 v = 2 v", "2"},
    });
    // The product 2 * 10 is stored as text. One assignment to sub.total reached both fields of
    // that name, 14 and 15.
    EXPECT_EQ(form.at(11).value, "20");
    EXPECT_EQ(form.at(14).value, "7");
    EXPECT_EQ(form.at(15).value, "7");
    EXPECT_EQ(form.at(1).presence, "hidden");
    EXPECT_EQ(form.at(1).access, "readOnly");
    // Effects stand in the order of the cases. The refused assignments, the one to xfa.host.name
    // and the variables add none, and each pair of presence or access spellings leaves a single
    // entry.
    const std::vector<Effect> expected = {
        {Effect::Kind::Value, "form1[0].total[0]", "20", {}},
        {Effect::Kind::Value, "form1[0].sub[0].total[0]", "7", {}},
        {Effect::Kind::Value, "form1[0].sub[0].total[1]", "7", {}},
        {Effect::Kind::Presence, "form1[0]", "hidden", {}},
        {Effect::Kind::Access, "form1[0]", "readOnly", {}},
    };
    EXPECT_EQ(form.effects, expected);
}

TEST_F(FormCalcForm, Instances) {
    // The steps build on each other. A count of 2.9 is cut to 2, which removes the last Item.
    EXPECT_EQ(run("_Item.count = 2.9 _Item.count"), "2");
    EXPECT_TRUE(form.at(8).removed);
    // The removed node 8 keeps its number, so the new Item takes the next unused one after 15.
    EXPECT_EQ(run("Ref(_Item.addInstance())"), "node 16");
    EXPECT_EQ(run("_Item.count"), "3");
    // Neither a negative count nor NaN changes the number of instances.
    EXPECT_EQ(run("_Item.setInstances(-1) _Item.setInstances(nan) _Item.count"), "3");
    EXPECT_EQ(run("_Item.count = 5000 _Item.count"), "4");  // the form's maximum
    EXPECT_EQ(run("_Item.removeInstance(0) _Item.count"), "3");
    EXPECT_EQ(run("form1._Item = 1 _Item.count"), "1");
    // An unknown manager is an error when it stands alone, but assigning to one as a member of
    // form1 passes quietly and yields the value.
    EXPECT_EQ(run("_missing.count = 3"), "error: unknown name missing");
    EXPECT_EQ(run("form1._missing = 3"), "3");
}

TEST_F(FormCalcForm, Methods) {
    // Blank pieces of the resetData list are dropped, and no argument gives an empty list.
    // setFocus records the full path of a node it finds and the plain text otherwise. An unknown
    // method gives null on the host or a field and 0 on the layout, but is an error on null or a
    // text.
    expect_all({
        {"$host.messageBox(\"hi\", 1 / 0)", "1"},
        {"xfa.host.messageBox(\"there\")", "1"},
        {"$host.resetData(\"A, ,B,\")", "null"},
        {"$host.resetData()", "null"},
        {"$host.setFocus(\"nothing\")", "null"},
        {"$host.setFocus(total)", "null"},
        {"$host.setFocus(\"Item[2]\")", "null"},
        {"$host.gotoURL(\"https://example.org\")", "null"},
        {"$host.print() $host.beep() $host.foo()", "null"},
                {"Concat($layout.page(1/0), \"/\", $layout.absPage(), \"/\", $layout.pageCount())",
         "\"3/2/5\""},
        {"$layout.foo()", "0"},
        {"$layout.relayout() xfa.form.form1.recalculate() this.remerge()", "null"},
        {"xfa.resolveNode(\"total\")", "node 11"},
        {"this.resolveNodes(\"total\")", "[node 11]"},
        {"$form.resolveNode(\"form1.Item[*]\")", "[node 2, node 5, node 8]"},
        {"this.foo()", "null"},
        {"null.foo()", "error: no object to call foo on"},
        {"\"abc\".length()", "error: abc has no method length"},
    });
    // One entry per effect in call order; remerge is recorded as a Relayout, which is why that
    // kind stands on both sides of Recalculate.
    const std::vector<Effect> expected = {
        {Effect::Kind::Message, "hi", {}, {}},
        {Effect::Kind::Message, "there", {}, {}},
        {Effect::Kind::ResetData, {}, {}, {"A", "B"}},
        {Effect::Kind::ResetData, {}, {}, {}},
        {Effect::Kind::SetFocus, "nothing", {}, {}},
        {Effect::Kind::SetFocus, "form1[0].total[0]", {}, {}},
        {Effect::Kind::SetFocus, "form1[0].Item[2]", {}, {}},
        {Effect::Kind::GotoUrl, "https://example.org", {}, {}},
        {Effect::Kind::Print, {}, {}, {}},
        {Effect::Kind::Beep, {}, {}, {}},
        {Effect::Kind::Relayout, {}, {}, {}},
        {Effect::Kind::Recalculate, {}, {}, {}},
        {Effect::Kind::Relayout, {}, {}, {}},
    };
    EXPECT_EQ(form.effects, expected);
}

TEST_F(FormCalcForm, ForeachKeepsReferences) {
    // The null gets no turn of the loop, while the empty third qty does and adds the final "<>".
    EXPECT_EQ(run("var s = \"\" foreach v in (1, null, Item[*].qty) do "
                  "s = Concat(s, \"<\", v, \">\") endfor s"),
              "\"<1><2><3><>\"");
    // The variable holds the Item itself and not a copy, so v.qty writes to the form: 3 * 9 = 27.
    EXPECT_EQ(run("var n = 0 foreach v in (Item[*]) do v.qty = 9 endfor Sum(Item[*].qty)"),
              "27");
}

TEST_F(FormCalcForm, ListAssignmentsAreCharged) {
    // One statement copying a large text into every field pays for each copy.
    Interp interp(form);
    // 25600 bytes, which is 100 steps a copy if 256 bytes cost one step; three qty fields then
    // make the 300 expected below.
    const std::string big(256 * 100, 'x');
    // The closing 1 becomes the script's result, so that the large text is not what gets compared.
    EXPECT_EQ(testing::run(form, "var t = \"" + big + "\" Item[*].qty = t 1", &interp), "1");
    EXPECT_GE(interp.steps, 300u);
}

// The node lists that name lookups build: each node once, bounded, one step per lookup, and only
// live nodes when they become values.
TEST_F(FormCalcForm, NodeListsStayUniqueAndLive) {
    Interp interp(form);
    NodeSet set;
    // Node 7 is marked as seen without being in the set, which shows that the marks decide what is
    // skipped.
    SeenNodes seen{7};
    ASSERT_TRUE(append_unique_nodes(interp, set, seen, {2, 5, 2, 7}));
    EXPECT_EQ(set, (NodeSet{2, 5}));
    ASSERT_TRUE(append_unique_nodes(interp, set, seen, {}));
    EXPECT_EQ(set.size(), 2u);
    // Two calls, two steps: the empty list was charged as well.
    EXPECT_EQ(interp.steps, 2u);

    NodeSet full(kMaxListLength);
    SeenNodes all;
    // The set and its marks must agree, so both get the numbers 0 to kMaxListLength - 1.
    for (std::size_t i = 0; i < kMaxListLength; ++i) all.insert(full[i] = i);
    // A full list still accepts nodes it already holds, since nothing is added.
    EXPECT_TRUE(append_unique_nodes(interp, full, all, {0, 1}));
    // kMaxListLength is the first number not yet in the list, so it is the node that exceeds the
    // bound.
    const auto over = append_unique_nodes(interp, full, all, {1, kMaxListLength});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().to_string(), "a list is too long");

    form.remove_instance(1, "Item", 0);
    // Node 2 was just removed and 999 does not exist; both are left out without an error.
    EXPECT_TRUE(node_values({2, 999}, form).empty());
    // Duplicates survive here, because uniqueness is the work of append_unique_nodes.
    const auto twice = node_values({5, 5}, form);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].node, 5u);
    EXPECT_EQ(twice[1].node, 5u);

    EXPECT_EQ(split_comma_list(" a , ,b ,"), (std::vector<std::string>{"a", "b"}));
    for (const char* empty : {"", ",", "  "}) {
        EXPECT_TRUE(split_comma_list(empty).empty()) << empty;
    }
}

}  // namespace
}  // namespace folionix::js::formcalc
