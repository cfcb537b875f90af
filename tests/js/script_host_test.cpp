// The AcroForm script host end to end: a script runs against field descriptions and hands back
// what it read, changed and asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "js/native_test_step.hpp"
#include "js/run_script.hpp"
#include "js/script_wait.hpp"

namespace folionix::js {
namespace {

FieldSnapshot text_field(std::string name, std::string value) {
    FieldSnapshot field;
    field.name = std::move(name);
    if (!value.empty()) field.values = {std::move(value)};
    return field;
}

FieldSnapshot choice_field(std::string name, FieldKind kind,
                           std::vector<std::string> on_states, std::vector<std::string> values) {
    FieldSnapshot field;
    field.name = std::move(name);
    field.kind = kind;
    for (const std::string& on : on_states) field.options.emplace_back(on, on);
    field.values = std::move(values);
    return field;
}

std::vector<FieldSnapshot> sample_fields() {
    std::vector<FieldSnapshot> fields = {
        text_field("a.b", "01234"),   text_field("a.c", " 42 "),
        text_field("ab", "+5"),       text_field("num", "1e3"),
        text_field("empty", ""),
        choice_field("box", FieldKind::CheckBox, {"Yes"}, {}),
        choice_field("radio", FieldKind::RadioButton, {"a", "b", "c"}, {"a"}),
        choice_field("list", FieldKind::ListBox, {"x", "y", "z", "w"}, {"y", "w"}),
    };
    fields[0].default_values = {"dflt"};
    return fields;
}

DocumentData sample_document() {
    DocumentData document;
    document.file_name = "form.pdf";
    document.info = {{"Title", "First"}, {"Author", "Ann"}, {"Title", "Last"}};
    document.page_count = 3;
    return document;
}

ScriptOutcome run(std::string_view script, const Event& event = Event::console()) {
    return run_script(script, event, sample_document(), sample_fields());
}

// What a script's last expression gives as text, or its error.
std::string completion_or_error(std::string_view script) {
    const ScriptOutcome outcome = run(script);
    if (outcome.error) return "error: " + *outcome.error;
    return outcome.completion.value_or("<undefined>");
}

struct HostCase {
    std::string_view script;
    std::string_view expected;
};

TEST(ScriptHost, ScriptsSeeTheDocumentAndItsFields) {
    const HostCase cases[] = {
        {"1+1", "2"},
        {"null", ""},
        {"undefined", "<undefined>"},
        {"this.getField === getField && this === globalThis", "true"},
        {"getField('a').name + '|' + getField('ab').name + '|' + getField('x')", "a.b|ab|null"},
        {"typeof getField('a.b').value + ':' + getField('a.b').value", "string:01234"},
        {"getField('a.c').value === 42", "true"},
        {"getField('ab').value", "+5"},
        {"getField('num').value === 1000", "true"},
        {"getField('empty').value === ''", "true"},
        {"getField('box').value + getField('box').valueAsString + getField('box').isBoxChecked(0)",
         "OffOfffalse"},
        {"getField('box').defaultValue === '' && getField('a.b').defaultValue", "dflt"},
        {"getField('radio').exportValues.join() + getField('radio').numItems", "a,b,c3"},
        {"JSON.stringify(getField('list').value) + getField('list').valueAsString",
         "[\"y\",\"w\"]y,w"},
        {"JSON.stringify(getField('list').currentValueIndices)", "[1,3]"},
        {"getField('radio').currentValueIndices", "0"},
        {"getField('radio').getItemAt(-1) + getField('radio').getItemAt()", "ca"},
        {"try { getField('a.b').getItemAt(0) } catch (e) { e.name + ': ' + e.message }",
         "TypeError: a.b has no item 0"},
        {"getField('a.b').type + getField('box').type + getField('list').type",
         "textcheckboxlistbox"},
        {"getField('a.b').textColor.join()", "T"},
        {"numFields + ':' + getNthFieldName(0) + ':' + getNthFieldName(1.9) + ':' + "
         "getNthFieldName(-1) + ':' + getNthFieldName(numFields)",
         "8:a.b:a.c:a.b:null"},
        {"numPages + documentFileName + info.Title + info.Author", "3form.pdfLastAnn"},
        {"Array.isArray(info.authors) + info.authors.join(', ') + info.authors.length",
         "trueAnn1"},
        {"app.viewerType = 'x'; app.viewerType + app.viewerVersion + Object.keys(app).length",
         "Exchange-Pro240"},
        {"app = 1; typeof app", "object"},
        {"display.hidden = 5; display.hidden", "1"},
        {"event.name + event.type + event.targetName + event.target + event.rc", "ConsoleDocnulltrue"},
        {"event.selStart + event.selEnd + event.commitKey + '' + event.modifier + event.shift",
         "0falsefalse"},
        {"color.red.join() + '|' + color.transparent.length + '|' + color.dkGray[1]",
         "RGB,1,0,0|1|0.25"},
        {"typeof app.setTimeOut('x()', 10) + app.response('Name?')", "objectnull"},
        {"var f = getField('radio'); var p = []; for (var k in f) p.push(k); p.length + p[0] + "
         "p[14]",
         "15valuefillColor"},
        {"AFNumber_Format(2)", "error: ReferenceError: AFNumber_Format is not defined"},
        {"getField('nothere-but').value", "error: TypeError: getField(...) is null"},
    };
    for (const HostCase& c : cases) {
        EXPECT_EQ(completion_or_error(c.script), c.expected) << c.script;
    }
}

TEST(ScriptHost, FieldChangesComeBackOncePerFieldInListOrder) {
    const ScriptOutcome outcome = run(
        "getField('list').value = [1, 2, 3];"
        "getField('box').value = ['Off', 'Yes', 'No'];"
        "getField('a.b').value = 'first'; getField('a.b').value = [7, 8];"
        "getField('radio').checkThisBox(2);"
        "getField('a.c').display = 7; getField('ab').hidden = true;"
        "getField('num').readonly = 1; getField('num').textColor = ['RGB', 1, 0, 0];"
        "getField('a.b').value + '|' + getField('num').textColor.join()");
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.completion, "7|RGB,1,0,0");
    std::vector<std::string> names;
    for (const FieldSnapshot& field : outcome.changed_fields) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.b", "a.c", "ab", "num", "box", "radio", "list"}));
    const auto& changed = outcome.changed_fields;
    EXPECT_EQ(changed[0].values, std::vector<std::string>{"7"});
    EXPECT_EQ(changed[1].display, 3);
    EXPECT_EQ(changed[2].display, 1);
    EXPECT_TRUE(changed[3].read_only);
    EXPECT_EQ(changed[3].text_color, (std::vector<std::string>{"RGB", "1", "0", "0"}));
    EXPECT_EQ(changed[4].values, std::vector<std::string>{"Yes"});
    EXPECT_EQ(changed[5].values, std::vector<std::string>{"c"});
    EXPECT_EQ(changed[6].values, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(ScriptHost, RequestsAreRecordedInCallOrder) {
    const ScriptOutcome outcome = run(
        "app.alert('a'); app.alert({cMsg: 'b'}); app.alert({}); app.alert([1, 2]);"
        "console.println('x'); console.clear(); console.println('y');"
        "resetForm(['a', null, 3]); resetForm(); print(); pageNum = 1e9; pageNum = '1';"
        "submitForm({cURL: 'target'}); app.launchURL('http://e x', true); app.beep();"
        "getField('a.b').setFocus(); pageNum");
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.completion, "1");
    EXPECT_EQ(outcome.alerts, (std::vector<std::string>{"a", "b", "", "1,2"}));
    EXPECT_EQ(outcome.console, std::vector<std::string>{"y"});
    const std::vector<Effect> expected = {
        {Effect::ResetFields{{"a", "", "3"}}}, {Effect::ResetFields{}}, {Effect::Print{}},
        {Effect::GoToPage{2}}, {Effect::GoToPage{1}}, {Effect::SubmitForm{"target"}},
        {Effect::OpenUrl{"http://e x"}}, {Effect::Beep{}}, {Effect::SetFocus{"a.b"}},
    };
    EXPECT_EQ(outcome.effects, expected);
}

TEST(ScriptHost, TheEventIsReadBackFromItsOwnObject) {
    struct EventCase {
        std::string_view script;
        std::string_view value;
        bool rc;
    };
    const EventCase cases[] = {
        {"event.value = getField('a.c').value * 2", "84", true},
        {"event.value = null", "", true},
        {"event.rc = 0", "typed", false},
        {"event.rc = 'x'", "typed", true},
        {"delete event.rc", "typed", false},
        {"event = {value: 'other', rc: false}", "typed", true},
        {"event.value = 'set'; throw new Error('late')", "typed", true},
    };
    for (const EventCase& c : cases) {
        const ScriptOutcome outcome = run(c.script, Event::field("Validate", "a.c", "typed"));
        EXPECT_EQ(outcome.value, c.value) << c.script;
        EXPECT_EQ(outcome.rc, c.rc) << c.script;
    }
    const ScriptOutcome target =
        run("event.target.name + event.targetName + event.name + event.type + event.willCommit",
            Event::field("Keystroke", "a.c", "v"));
    EXPECT_EQ(target.completion, "a.ca.cKeystrokeFieldtrue");
}

TEST(ScriptHost, FailuresKeepWhatWasRecordedBefore) {
    const ScriptOutcome thrown = run("app.alert('before'); getField('a.b').getItemAt(0)");
    EXPECT_EQ(thrown.error, "TypeError: a.b has no item 0");
    EXPECT_EQ(thrown.alerts, std::vector<std::string>{"before"});
    EXPECT_TRUE(thrown.rc);
    EXPECT_FALSE(thrown.completion);

    EXPECT_EQ(run("getField('x.y') || event.target.value", Event::field("Calculate", "zz", ""))
                  .error,
              "TypeError: no field named zz");
    EXPECT_EQ(run("x = ;").error->substr(0, 12), "SyntaxError:");

    // A document script that throws stops the event's script.
    DocumentData document = sample_document();
    document.scripts = {"function helper() { return 'h'; }", "app.alert(helper()); nope()"};
    const ScriptOutcome stopped = run_script("app.alert('event')", Event::console(), document, {});
    EXPECT_EQ(stopped.alerts, std::vector<std::string>{"h"});
    EXPECT_EQ(stopped.error, "ReferenceError: nope is not defined");

    document.scripts = {"function helper() { return 'h'; }"};
    EXPECT_EQ(run_script("helper()", Event::console(), document, {}).completion, "h");
}

// A document's several authors share its one Author entry, apart by semicolons.
TEST(ScriptHost, InfoAuthorsListsEveryAuthorOfTheEntry) {
    const HostCase cases[] = {
        {"Ann Lee; Bo Chan;Cy Dee ;  Di Eck;Ed Fox", "5:Ann Lee|Bo Chan|Cy Dee|Di Eck|Ed Fox"},
        {"Lee, Ann", "1:Lee, Ann"},
        {"Ann;; ", "1:Ann"},
        {"", "0:"},
    };
    for (const HostCase& c : cases) {
        DocumentData document;
        document.info = {{"Author", std::string(c.script)}};
        const ScriptOutcome outcome = run_script(
            "info.authors.length + ':' + info.authors.join('|')", Event::console(), document, {});
        EXPECT_EQ(outcome.completion.value_or("-"), c.expected) << c.script;
    }
}

TEST(ScriptHost, EachRunStartsFromAFreshGlobal) {
    EXPECT_EQ(run("var leftOver = 1; color.red = 5; 0").completion, "0");
    EXPECT_EQ(run("typeof leftOver + color.red.length").completion, "undefined4");
    // A failed run rebuilds the engine; the next one runs as usual.
    EXPECT_TRUE(run("throw 1").error);
    EXPECT_EQ(run("2 * 3").completion, "6");
}

// The loop limit counts the script's own loops: one call of a built-in over millions
// of elements is not the script looping, and a loop of the script around a built-in still is.
TEST(ScriptHost, BuiltInsOverManyElementsAreNotTheScriptsLoops) {
    const HostCase cases[] = {
        {"new Float64Array(2e6).fill(1.5)[1999999]", "1.5"},
        {"new Array(3e6).fill(0.5).lastIndexOf(0.5)", "2999999"},
        {"Array.from(new Int8Array(3e6).fill(7).subarray(1e6)).length", "2000000"},
        {"new Array(2e6).fill(1).join(',').length", "3999999"},
        {"JSON.stringify(new Array(2e6).fill(1)).length", "4000001"},
        {"var a = new Array(10).fill(0); for (;;) a.fill(1);",
         "error: the script looped too many times"},
        {"var a = new Array(10).fill(0); for (;;) a.join();",
         "error: the script looped too many times"},
        // What such a built-in calls back is the script's own code again.
        {"[{toString: function () { for (;;) {} }}].join()",
         "error: the script looped too many times"},
        {"JSON.stringify([1], function (k, v) { for (;;) {} })",
         "error: the script looped too many times"},
        {"var o = {}; o.o = o; JSON.stringify(o)", "error: TypeError: cyclic object value"},
        {"[].join.name + [].join.length + JSON.stringify.name + JSON.stringify.length",
         "join1stringify3"},
    };
    // A limit far below the elements' count, so that the script's own loop ends soon.
    RunLimits limits;
    limits.loop_limit = 10'000;
    for (const HostCase& c : cases) {
        const ScriptOutcome outcome =
            run_script(c.script, Event::console(), sample_document(), {}, limits);
        const std::string answer =
            outcome.error ? "error: " + *outcome.error : outcome.completion.value_or("-");
        EXPECT_EQ(answer, c.expected) << c.script;
    }
}

TEST(ScriptHost, RunawayScriptsEndWithinTheirBudgets) {
    const HostCase cases[] = {
        {"app.alert('kept'); while (true) {}", "error: the script looped too many times"},
        {"for (var i = 0; i < 2e6; i++) {}", "error: the script looped too many times"},
        {"function f() { f(); } f()", "error: InternalError: too much recursion"},
        {"function g(n) { return n ? g(n - 1) + 1 : 0; } g(200)", "200"},
        // Calls deeper than the run's limit of 256 end the run, however much stack is left.
        {"function g(n) { return n ? g(n - 1) + 1 : 0; } g(300)",
         "error: InternalError: too much recursion"},
        {"function h(n) { return n ? [n].map(function (m) { return h(m - 1); })[0] + 1 : 0; }"
         "h(150)",
         "error: InternalError: too much recursion"},
    };
    for (const HostCase& c : cases) {
        EXPECT_EQ(completion_or_error(c.script), c.expected) << c.script;
    }
    // Stopped by the loop count: the outcome keeps the alerts and says it looped, and it is not
    // taken for a time-out, which would turn the document's other scripts off.
    const ScriptOutcome looping = run("app.alert('kept'); while (true) {}");
    EXPECT_EQ(looping.alerts, std::vector<std::string>{"kept"});
    EXPECT_EQ(looping.error, "the script looped too many times");
    EXPECT_FALSE(looping.timed_out);

    // Allocation past the heap budget ends the run, and the engine serves the next one.
    const ScriptOutcome heap = run("var a = []; for (;;) a.push(new Array(100000).fill(1.5));");
    ASSERT_TRUE(heap.error);
    EXPECT_EQ(run("1").completion, "1");

    // A single long native step is stopped by the clock, not the loop count.
    RunLimits short_clock;
    short_clock.time_limit_ms = 200;
    short_clock.loop_limit = std::numeric_limits<std::uint64_t>::max();
    const ScriptOutcome slow = run_script(
        "var s = 'x'.repeat(1 << 20); for (;;) s.split('').reverse().join('');",
        Event::console(), sample_document(), {}, short_clock);
    EXPECT_EQ(slow.error, "the script ran too long");
    EXPECT_TRUE(slow.timed_out);
}

// A regular expression that has to backtrack answers like any other, and one that backtracks
// without end is broken off inside its match by the stop, within the grace (not given up on).
TEST(ScriptHost, RegularExpressionsBacktrackAndAStopEndsTheirMatch) {
    const HostCase cases[] = {
        {"/(a+)+b/.test('aaaaaaaaaaaaaaaaaaaa')", "false"},
        {"/^\\d{3}-\\d{4}$/.test('555-12x4')", "false"},
        {"/^([a-z]+\\.)*[a-z]+@x$/.test('ab.cd.ef.gh@y')", "false"},
        {"'2024-01-02'.replace(/(\\d+)-(\\d+)-(\\d+)/, '$3.$2.$1')", "02.01.2024"},
    };
    for (const HostCase& c : cases) {
        EXPECT_EQ(completion_or_error(c.script), c.expected) << c.script;
    }
    RunLimits limits;
    limits.time_limit_ms = 200;
    limits.stop_grace_ms = 10'000;
    const ScriptOutcome endless = run_script("/(a+)+b/.test('a'.repeat(40))", Event::console(),
                                             sample_document(), {}, limits);
    EXPECT_EQ(endless.error, "the script ran too long");
    EXPECT_TRUE(endless.timed_out);
    EXPECT_EQ(run("6 * 7").completion, "42");
}

// One native step of about a second that does not look at the interrupt, the tests' own: the
// program's steps all look at it or are ended from inside.
const std::string kLongStep = "nativeTestStep()";

void sleep_a_second() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

// Sets the long step for the runs a test starts while it lasts.
struct LongStepSet {
    LongStepSet() { set_native_test_step(&sleep_a_second); }
    ~LongStepSet() { set_native_test_step(nullptr); }
    LongStepSet(const LongStepSet&) = delete;
    LongStepSet& operator=(const LongStepSet&) = delete;
};

TEST(ScriptHost, AScriptStuckInOneNativeStepIsAbandoned) {
    // The step never reaches the interrupt: the caller gives the run up once the grace after
    // the stop is over.
    const LongStepSet long_step;
    RunLimits limits;
    limits.time_limit_ms = 100;
    limits.stop_grace_ms = 100;
    const ScriptOutcome stuck = run_script("app.alert('x'); " + kLongStep,
                                           Event::field("Keystroke", "a", "kept"),
                                           sample_document(), sample_fields(), limits);
    EXPECT_EQ(stuck.error, "the script ran longer than 0.1 s and was abandoned");
    EXPECT_TRUE(stuck.timed_out);
    EXPECT_TRUE(stuck.rc);
    EXPECT_EQ(stuck.value, "kept");
    // The next run is served by a new context while the abandoned one finishes.
    EXPECT_EQ(run("6 * 7").completion, "42");
}

// A stop that comes before the script thread has started the run (a clock of nothing here; the
// engine still loading in the window) ends the run as it starts instead of being lost.
TEST(ScriptHost, AStopBeforeTheRunStartsEndsItAsItStarts) {
    RunLimits limits;
    limits.loop_limit = std::numeric_limits<std::uint64_t>::max();
    limits.time_limit_ms = 0;
    limits.stop_grace_ms = 10'000;
    const ScriptOutcome endless =
        run_script("for (;;) {}", Event::console(), sample_document(), {}, limits);
    EXPECT_EQ(endless.error, "the script ran too long");
    EXPECT_TRUE(endless.timed_out);
    EXPECT_EQ(run("6 * 7").completion, "42");
}

// A wait that stops the run once it has lasted `stop_after`, and records what it was told.
class StoppingWait : public ScriptWait {
  public:
    explicit StoppingWait(std::chrono::milliseconds stop_after) : stop_after_(stop_after) {}
    bool waiting(std::chrono::milliseconds ran) override {
        ++calls;
        last = ran;
        return ran >= stop_after_;
    }
    void ended() override { ++ends; }

    int calls = 0;
    int ends = 0;
    std::chrono::milliseconds last{0};

  private:
    std::chrono::milliseconds stop_after_;
};

TEST(ScriptHost, TheWaitingThreadIsCalledBackAndCanStopTheRun) {
    RunLimits endless;
    endless.loop_limit = std::numeric_limits<std::uint64_t>::max();
    endless.time_limit_ms = 20'000;
    endless.stop_grace_ms = 150;
    const auto run_waiting = [&](StoppingWait& wait, std::string_view script) {
        set_script_wait(&wait);
        const auto started = std::chrono::steady_clock::now();
        ScriptOutcome outcome = run_script(script, Event::field("Keystroke", "a", "kept"),
                                           sample_document(), sample_fields(), endless);
        set_script_wait(nullptr);
        return std::pair{std::move(outcome), std::chrono::steady_clock::now() - started};
    };

    // A loop the interrupt reaches: stopped at once, told as a stop, and turned off like a
    // script that ran too long.
    StoppingWait looping(std::chrono::milliseconds(300));
    const auto [stopped, took] = run_waiting(looping, "app.alert('kept'); for (;;) {}");
    EXPECT_EQ(stopped.error, kStoppedText);
    EXPECT_TRUE(stopped.timed_out);
    EXPECT_EQ(stopped.value, "kept");
    EXPECT_EQ(stopped.alerts, std::vector<std::string>{"kept"});
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_GT(looping.calls, 20) << "called back every few milliseconds";
    EXPECT_EQ(looping.ends, 1);

    // One native step the interrupt does not reach: the caller gives it up after the grace,
    // still drawing meanwhile, and the next run is served. The stop comes late enough that a
    // loaded machine has begun the step by then (a stop before it ends the run at once), and the
    // run is given up well before the step ends even on a fast one.
    StoppingWait native(std::chrono::milliseconds(250));
    const auto [abandoned, waited] = [&] {
        const LongStepSet long_step;
        return run_waiting(native, kLongStep + "; for (;;) {}");
    }();
    EXPECT_EQ(abandoned.error, kStoppedText);
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_GE(native.last, std::chrono::milliseconds(350)) << "called during the grace too";
    EXPECT_EQ(native.ends, 1);
    EXPECT_EQ(run("6 * 7").completion, "42");

    // A long BigInt literal, which the engine reads as it compiles the eval's source: told as a
    // stop once the stop comes, well within the grace.
    StoppingWait compiling(std::chrono::milliseconds(100));
    const ScriptOutcome literal =
        run_waiting(compiling, "var d = '9'.repeat(300000); eval(d + 'n')").first;
    EXPECT_EQ(literal.error, kStoppedText);
    EXPECT_LT(compiling.last, std::chrono::milliseconds(250)) << "ended before the grace's end";
    EXPECT_EQ(compiling.ends, 1);

    // A wait that never asks to stop changes nothing of a run.
    StoppingWait patient(std::chrono::hours(1));
    EXPECT_EQ(run_waiting(patient, "var n = 0; for (var i = 0; i < 1e5; i++) n += i; n")
                  .first.completion,
              "4999950000");
}

TEST(ScriptHost, OutputIsCappedAndCounted) {
    const ScriptOutcome outcome = run(
        "for (var i = 0; i < 150; i++) app.alert('a' + i);"
        "for (var i = 0; i < 1200; i++) console.println(i);"
        "for (var i = 0; i < 10050; i++) app.beep();"
        "app.launchURL('u'.repeat(5000)); 0");
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.alerts.size(), kMaxAlerts);
    EXPECT_EQ(outcome.alerts.back(), "a99");
    EXPECT_EQ(outcome.console.size(), kMaxConsoleLines);
    EXPECT_EQ(outcome.effects.size(), kMaxEffects);
    EXPECT_EQ(outcome.dropped, 50u + 200u + 50u + 1u);

    // A longer message is cut on a character boundary and ends in an ellipsis; one of exactly
    // the limit is kept whole.
    std::string limit_text;
    for (std::size_t i = 0; i < kMaxTextChars; ++i) limit_text += "\u00e9";
    for (const auto& [count, expected] : {std::pair{5000, limit_text + "\u2026"},
                                          std::pair{4096, limit_text}}) {
        const ScriptOutcome long_text =
            run("app.alert('\u00e9'.repeat(" + std::to_string(count) + "))");
        ASSERT_EQ(long_text.alerts.size(), 1u);
        EXPECT_EQ(long_text.alerts[0], expected) << count;
    }
}

}  // namespace
}  // namespace folionix::js
