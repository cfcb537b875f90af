// JavaScript in XFA forms: the node objects, instance managers, host objects and methods a
// script sees, and the session that runs scripts one after the other on the script thread.
#include <gtest/gtest.h>

#include <chrono>

#include "js/script_wait.hpp"
#include "js/xfa/scope_names.hpp"
#include "js/xfa/session.hpp"

namespace folionix::js::xfa {
namespace {

// Builds a node with no children and with FormNode's own defaults for the numeric, repeat and
// index fields, which the caller sets afterwards. The SOM path is taken as given and not worked
// out from the tree, so it has to match the place where the caller hangs the node.
FormNode form_node(std::string name, std::string som, NodeClass kind, std::string value = {}) {
    FormNode n;
    n.name = std::move(name);
    n.som = std::move(som);
    n.node_class = kind;
    n.value = std::move(value);
    return n;
}

// form1 > page1 > {total (numeric), note, label (draw), row[0..1] (repeatable, max 3) > qty}.
FormNode scripted_order_form() {
    FormNode page = form_node("page1", "form1[0].page1[0]", NodeClass::Subform);
    FormNode total = form_node("total", "form1[0].page1[0].total[0]", NodeClass::Field, "12.50");
    // Makes the text "12.50" read as the number 12.5 through rawValue, while note, which holds
    // "12" without this flag, stays a string. The first table of cases relies on that contrast.
    total.numeric = true;
    page.children.push_back(total);
    page.children.push_back(form_node("note", "form1[0].page1[0].note[0]", NodeClass::Field, "12"));
    page.children.push_back(form_node("label", "form1[0].page1[0].label[0]", NodeClass::Draw, "Total"));
    // Paths and instance indexes count from 0 but the quantities from 1: row[1] holds the qty "2",
    // which is what resolveNode('row[1].qty') is expected to give.
    for (std::uint64_t i = 0; i < 2; ++i) {
        const std::string som = "form1[0].page1[0].row[" + std::to_string(i) + "]";
        FormNode row = form_node("row", som, NodeClass::Subform);
        row.repeatable = true;
        // Two rows under a maximum of 3 leave room for exactly one more, so a script that asks for
        // more than one new row meets the limit.
        row.occur_max = 3;
        row.occur_min = 1;
        row.instance_index = i;
        row.children.push_back(form_node("qty", som + ".qty[0]", NodeClass::Field, std::to_string(i + 1)));
        page.children.push_back(row);
    }
    FormNode form1 = form_node("form1", "form1[0]", NodeClass::Subform);
    // The page is copied in here, so it has to be complete by now: a child added to `page`
    // afterwards would not be in the returned tree.
    form1.children.push_back(page);
    return form1;
}

// Each request carries its own copy of the order form. The target is the node the script sees as
// `this`, and the activity is what event.name gives. Tests that need FormCalc, other limits or
// another form change the request after this returns.
Request script(std::string source, std::string target = "form1[0].page1[0].total[0]") {
    Request request;
    request.form = scripted_order_form();
    request.source = std::move(source);
    request.activity = "click";
    request.target = std::move(target);
    request.formcalc = false;
    return request;
}

// A new session for each call, so no case sees what an earlier one left. The page is counted from
// 0 here: with 2 of 5, xfa.layout.page() gives 3 and absPage() gives 2.
Answer run(std::string source, std::string target = "form1[0].page1[0].total[0]") {
    Session session({"Order", 2, 5});
    return session.run(script(std::move(source), std::move(target)));
}

std::string result_of(std::string source) {
    const Answer answer = run(std::move(source));
    EXPECT_FALSE(answer.error) << *answer.error;
    return answer.result.value_or("<none>");
}

// Results are compared as text, and join() writes null and undefined alike as nothing: three
// item() calls out of range and one index of 1 give ",,,1". The five nodes of page1 are total,
// note, label and the two rows. Each lookup of page1.row makes a new object, so it is not
// identical to itself.
TEST(XfaJavaScript, ScriptsReadTheFormThroughNodeObjects) {
    const struct {
        const char* source;
        const char* result;
    } cases[] = {
        {"[this.name, event.target.name, total.name, page1.name, form1.name].join()",
         "total,total,total,page1,form1"},
        {"xfa.form.className + ' ' + (xfa.form.parent === null) + ' ' + xfa.form.instanceManager",
         "form true undefined"},
        {"typeof this.rawValue + ' ' + this.rawValue", "number 12.5"},
        {"typeof note.rawValue + ' ' + note.rawValue + ' ' + this.formattedValue", "string 12 12.50"},
        {"label.className + ' ' + label.value + ' ' + label.isNull", "draw Total false"},
        {"this.somExpression", "form1[0].page1[0].total[0]"},
        {"this.mandatory + ' ' + this.length + ' ' + ('anything' in this)", "disabled undefined true"},
        {"this.border.color.value === '' && xfa.template.a.b.value === ''", "true"},
        {"String(this)", "12.50"},
        {"page1.row === page1.row", "false"},
        {"page1.row.all.length + ' ' + page1.nodes.length", "2 5"},
        {"page1.resolveNode('row[1].qty').rawValue", "2"},
        {"xfa.resolveNodes('page1.row[*]').length", "2"},
        {"var l = xfa.resolveNodes('page1.row[*]'); [l.item(-1), l.item(NaN), l.item(2), "
         "l.item(1).index].join()",
         ",,,1"},
        {"this.resolveNode() .name + ' ' + xfa.resolveNode('nothing.here')", "total null"},
        {"var m = page1._row; [m.className, m.min, m.max, m.count].join()", "instanceManager,1,3,2"},
        {"page1._nothing + ' ' + _row.count", "undefined 2"},
        {"[xfa.layout.page(), xfa.layout.absPage(), xfa.layout.pageCount(), xfa.host.numPages, "
         "xfa.host.title].join()",
         "3,2,5,5,Order"},
        {"app.alert('x') + ' ' + xfa.host.name + ' ' + app.viewerType", "1 Acrobat Exchange-Pro"},
        {"event.name + ' ' + xfa.event.newText.length", "click 0"},
        {"util.printf('%.2f', 3.14159)", "3.14"},
    };
    for (const auto& c : cases) EXPECT_EQ(result_of(c.source), c.result) << c.source;
}

// Runs one script and compares its whole list of effects, in order, so a write that should be
// ignored shows up as an extra entry. No effect comes from the write to the draw, the capitalised
// 'Hidden', the unknown property foo or the 'print' menu item. Setting count to 3 and then calling
// addInstance() gives a single new row, since the maximum is 3. The reset list 'a , ,b,' is cut at
// commas, trimmed and rid of blanks, leaving a and b.
TEST(XfaJavaScript, WritesAndRequestsBecomeChanges) {
    const Answer answer = run(
        "this.rawValue = 7; label.rawValue = 5; this.presence = 'Hidden'; note.presence = 'hidden';"
        "note.access = 'readOnly'; this.foo = 1; page1._row.count = 3; page1._row.addInstance();"
        "xfa.host.messageBox('hi'); xfa.host.resetData('a , ,b,'); app.execMenuItem('SaveAs');"
        "app.execMenuItem('print'); xfa.host.setFocus(note); xfa.host.setFocus('no.such');"
        "xfa.host.gotoURL(); console.println('line'); typeof this.foo");
    ASSERT_FALSE(answer.error) << *answer.error;
    // This is the text that typeof returns, not a missing result: the value written to this.foo
    // was not kept.
    EXPECT_EQ(answer.result, "undefined");
    using K = Effect::Kind;
    const std::vector<Effect> expected = {
        {K::Value, "form1[0].page1[0].total[0]", "7", {}},
        {K::Presence, "form1[0].page1[0].note[0]", "hidden", {}},
        {K::Access, "form1[0].page1[0].note[0]", "readOnly", {}},
        {K::InstanceAdded, "form1[0].page1[0].row[2]", {}, {}},
        {K::Message, "hi", {}, {}},
        {K::ResetData, {}, {}, {"a", "b"}},
        {K::Save, {}, {}, {}},
        {K::SetFocus, "form1[0].page1[0].note[0]", {}, {}},
        {K::SetFocus, "no.such", {}, {}},
        {K::GotoUrl, {}, {}, {}},
    };
    EXPECT_EQ(answer.changes, expected);
    EXPECT_EQ(answer.console, std::vector<std::string>{"line"});
}

TEST(XfaJavaScript, ResultsTruthAndErrors) {
    Answer answer = run("1 == 1");
    EXPECT_EQ(answer.result, "true");
    EXPECT_EQ(answer.truth, true);
    // null gives a result that is present but empty, whereas the lone var statement below
    // completes without a value and gives no result at all.
    answer = run("null");
    EXPECT_EQ(answer.result, "");
    EXPECT_FALSE(answer.truth);
    answer = run("var x = 1;");
    EXPECT_FALSE(answer.result);
    // The parentheses make this an object rather than a block. Turning it into text throws, and
    // that ends as an empty result, not as a script error.
    answer = run("({toString() { throw 1; }})");
    EXPECT_EQ(answer.result, "");
    EXPECT_FALSE(answer.error);
    // What ran before the failure is still reported.
    answer = run("this.rawValue = 1; note.rawValue = 2; undefinedName.x");
    ASSERT_TRUE(answer.error);
    EXPECT_NE(answer.error->find("undefinedName is not defined"), std::string::npos) << *answer.error;
    // The two writes made before the undefined name was reached. A thrown error ends only that
    // script, so the answer is not marked abandoned.
    EXPECT_EQ(answer.changes.size(), 2u);
    EXPECT_FALSE(answer.abandoned);
    // Neither looking up the node's inner key nor calling a host method without its object and
    // with a plain object as argument may throw, or the final 'ok' would not be reached.
    answer = run("Object.getOwnPropertyDescriptor(xfa.form, '__xfaNode') ? 1 : 0; "
                 "xfa.host.setFocus.call(null, {}); 'ok'");
    EXPECT_EQ(answer.result, "ok");
}

TEST(XfaJavaScript, FormNamesCannotBreakTheRun) {
    FormNode form = scripted_order_form();
    // The nodes are siblings of the target, so their names are in scope for the script as bare
    // words and compete with the language's and the host's own.
    for (const char* name : {"eval", "Proxy", "__xfa_src", "event"})
        form.children.front().children.push_back(
            form_node(name, std::string("form1[0].page1[0].") + name + "[0]", NodeClass::Field, "v"));
    Session session({});
    Request request = script("[typeof eval, Proxy.className, event.name, this.name].join()");
    // Replaces the standard form that script() put in. With a field called event in scope,
    // event.name is that field's name and no longer "click".
    request.form = form;
    const Answer answer = session.run(request);
    ASSERT_FALSE(answer.error) << *answer.error;
    // The script itself still sees the language's eval; the other names are the form's.
    EXPECT_EQ(answer.result, "function,field,event,total");
}

TEST(XfaJavaScript, BindableNames) {
    // `do` and `class` count as bindable although JavaScript reserves them, while `function` and
    // `typeof` in the list below do not.
    for (const char* name : {"total", "_x", "$a1", "do", "class"}) EXPECT_TRUE(is_bindable_name(name)) << name;
    for (const char* name : {"", "1st", "a-b", "function", "undefined", "typeof", "#subform", "é"})
        EXPECT_FALSE(is_bindable_name(name)) << name;
    // Names come from the target outwards: qty itself, the children of page1, then page1 and
    // form1. The two rows give one entry, and it alone carries the manager mark, being the
    // repeatable one; scripts reach that manager as _row.
    const Dom dom = Dom::build(scripted_order_form(), "form1[0].page1[0].row[1].qty[0]", {});
    std::vector<std::string> names;
    for (const ScopeName& name : scope_names(dom))
        names.push_back(name.name + (name.manager_parent ? "+" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"qty", "total", "note", "label", "row+", "page1", "form1"}));
}

TEST(XfaJavaScript, OneSessionRunsScriptsApartAndGivesUpOnAnOverrun) {
    Session session({});
    EXPECT_EQ(session.run(script("var leaked = 1; globalThis.other = 2; 'a'")).result, "a");
    // typeof does not throw for an undeclared name, so two missing globals read as "undefined"
    // twice. Both the var and the property set on globalThis must be gone.
    Answer answer = session.run(script("typeof leaked + typeof other"));
    EXPECT_EQ(answer.result, "undefinedundefined");

    Request formcalc = script("1 + 2");
    formcalc.formcalc = true;
    EXPECT_EQ(session.run(formcalc).result, "3");

    Request loop = script("while (true) {}");
    loop.time_limit = std::chrono::milliseconds(500);
    // Set far out of reach so that the clock, not the count, ends the loop.
    loop.step_limit = 1'000'000'000'000ull;
    const auto before = std::chrono::steady_clock::now();
    answer = session.run(loop);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(answer.error, "the script ran longer than 0.5 s and was abandoned");
    EXPECT_TRUE(answer.abandoned);
    EXPECT_TRUE(session.abandoned());
    // An abandoned session runs nothing more: even this harmless script gets the earlier error
    // back, and no result.
    answer = session.run(script("'later'"));
    EXPECT_EQ(answer.error, "the script ran longer than 0.5 s and was abandoned");
    EXPECT_TRUE(answer.abandoned);
    EXPECT_FALSE(answer.result);

    // The thread itself was stopped, not left running: a new session runs at once.
    Session next({});
    EXPECT_EQ(next.run(script("'again'")).result, "again");
    // Now the count ends the loop before its 500 ms are over. Unlike an overrun this leaves the
    // session usable, as the next run on it shows.
    loop.step_limit = 1000;
    answer = next.run(loop);
    EXPECT_EQ(answer.error, "the script looped too many times");
    EXPECT_FALSE(answer.abandoned);
    EXPECT_FALSE(answer.overran);
    // One call of a built-in over far more elements than that is not the script looping.
    Request join = script("JSON.stringify(new Array(2e5).fill(1).join()).length");
    join.step_limit = 1000;
    // 200,000 ones and 199,999 commas make 399,999 characters, and the quotes that JSON adds make
    // 400,001.
    EXPECT_EQ(next.run(join).result, "400001");
}

// A form's script is read from its own text as the AcroForm host's is: a spread's walk and the
// calls it makes are not its loops, under a calculation's budget too.
TEST(XfaJavaScript, TheLoopLimitCountsTheFormScriptsOwnLoops) {
    // The limit is 100,000. The spread walks 300,000 elements and the second script makes over
    // 150,000 calls, yet its own loop turns only 3,000 times, so both finish. The last loop would
    // turn 200,000 times and is stopped.
    const std::pair<const char*, const char*> cases[] = {
        {"[...new Array(3e5).fill(1)].length", "300000"},
        {"function d(n) { return n ? d(n - 1) + 1 : 0; } var k = 0;"
         "for (var i = 0; i < 3000; i++) k += d(50); k",
         "150000"},
        {"for (var i = 0; i < 2e5; i++) {}", "the script looped too many times"},
    };
    for (const auto& [source, expected] : cases) {
        Session session({});
        Request request = script(source);
        request.step_limit = 100'000;
        // The budget under test is the count; the clock only keeps a loaded machine from ending
        // the run first.
        request.time_limit = std::chrono::seconds(20);
        const Answer answer = session.run(request);
        // An error takes precedence over a result, so one column of expected text serves both
        // outcomes.
        EXPECT_EQ(answer.error.value_or(answer.result.value_or("-")), expected) << source;
    }
}

// The window's wait, pressing Stop once the run has lasted a moment.
class StopAfter : public ScriptWait {
  public:
    explicit StopAfter(std::chrono::milliseconds after) : after_(after) {}
    // Returning true asks for the stop; once the time is reached, each later call gives the same
    // answer.
    bool waiting(std::chrono::milliseconds ran) override { return ran >= after_; }
    void ended() override {}

  private:
    std::chrono::milliseconds after_;
};

TEST(XfaJavaScript, AStoppedFormCalcLoopEndsAtOnceWithTheStopMessage) {
    // Each call searches its rate: the loop takes seconds to reach its step limit.
    Request loop = script("while (1) do Apr(35000, 269.50, 360) endwhile");
    loop.formcalc = true;
    // Both limits lie far beyond the 200 ms of the stop, so neither can end the run first.
    loop.time_limit = std::chrono::seconds(20);
    loop.step_limit = 1'000'000'000'000ull;
    StopAfter stop(std::chrono::milliseconds(200));
    set_script_wait(&stop);
    Session session({});
    const auto before = std::chrono::steady_clock::now();
    const Answer answer = session.run(loop);
    const auto took = std::chrono::steady_clock::now() - before;
    // The hook points at a local object and is not tied to the session. It has to be cleared
    // before `stop` goes out of scope and before the next session runs. No ASSERT may stand
    // between setting and clearing it, as that would return early.
    set_script_wait(nullptr);
    EXPECT_EQ(answer.error, kStoppedText);
    // Ended by the stop itself, well before the grace after which the thread is given up on.
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    Session next({});
    Request again = script("6 * 7");
    again.formcalc = true;
    EXPECT_EQ(next.run(again).result, "42");
}

}  // namespace
}  // namespace folionix::js::xfa
