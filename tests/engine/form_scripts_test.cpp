// Field scripts through the session: calculate and validate scripts run on the script host while
// values are set, a field's JavaScript action commits what it changed as one step, and scripts
// stay off when JavaScript is turned off.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <span>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/field_action.hpp"
#include "engine/commands/field_scripts.hpp"
#include "forms/field_list.hpp"
#include "js/script_wait.hpp"
#include "session_fixtures.hpp"
#include "support/document_saving.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"

namespace folionix::engine {
namespace {

// Runs form scripts through the engine and checks field values, script reports and the undo stack.
// Setting a value can set off keystroke, validate and calculate scripts inside apply_change, while
// the js::run_ functions start a script directly and return its value, error text and report. The
// later tests feed the helpers below that level: author lists from generated PDFs, the comparison
// of field snapshots, and the display state read from widget flags. The fixture paths are
// relative, so the working directory must be the one they start from.
const std::filesystem::path kFixture = "tests/data/forms/form-scripts.pdf";

// Gives the first value alone. A field without values reads as an empty string, while a missing
// field reads as "<no field>", so a wrong name can't pass for an empty field.
std::string script_field_text(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields) {
        if (field.name == name) return field.value.empty() ? std::string() : field.value.front();
    }
    return "<no field>";
}

EditOp fill_text(std::string name, std::string text) {
    return EditOp{EditOp::FillField{std::move(name), {FieldValue::Text{std::move(text)}}}};
}

// GoogleTest builds a new fixture object for each test, so the engine, the undo stack and the flag
// that turns scripts off start fresh. A fatal failure in SetUp skips the test body, which may
// therefore use id without checking it.
class FormScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto opened = engine.open_bytes("form-scripts.pdf", std::nullopt,
                                              testing::read_file(kFixture));
        ASSERT_TRUE(opened) << opened.error().to_string();
        id = *opened;
    }
    Engine engine = testing::fixed_clock_engine();
    std::uint64_t id = 0;
};

TEST_F(FormScripts, CalculateScriptsUseDocumentFunctionsAndTheTotalIsSaved) {
    // The totals follow qty times price. The document starts with qty 2 and total 6, so price is
    // 3: 5 * 3 = 15, then 5 * 2.5 = 12.5.
    ASSERT_TRUE(engine.apply_change(id, fill_text("qty", "5")));
    EXPECT_EQ(script_field_text(engine, id, "total"), "15");
    ASSERT_TRUE(engine.apply_change(id, fill_text("price", "2.5")));
    EXPECT_EQ(script_field_text(engine, id, "total"), "12.5");
    EXPECT_TRUE(engine.take_script_report(id).empty());

    // The process id in the name keeps test processes running at the same time out of one
    // another's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("form-scripts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path saved = dir / "saved.pdf";
    ASSERT_TRUE(folionix::testing::save_to(engine, id, saved));
    // Tools outside the engine read the saved file, so qpdf and pdftk must be on the path. 2>&1
    // puts their error output into the searched text as well.
    EXPECT_NE(::folionix::testing::command_output("qpdf --check '" + saved.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string dump =
        ::folionix::testing::command_output("pdftk '" + saved.string() + "' dump_data_fields_utf8 2>&1");
    // Matching the three lines as one string ties the value to this field. Flags of 1 mean
    // read-only: the calculation may write where a user may not type.
    EXPECT_NE(dump.find("FieldName: total\nFieldFlags: 1\nFieldValue: 12.5"), std::string::npos)
        << dump;
    std::filesystem::remove_all(dir);
}

TEST_F(FormScripts, AValidateScriptRefusesWithItsAlert) {
    // The alert shown by the validate script becomes the error text of the refused change. The
    // alert also stays in the session's report, although the change itself was dropped.
    const auto refused = engine.apply_change(id, fill_text("limit", "500"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "at most 100");
    EXPECT_EQ(script_field_text(engine, id, "limit"), "");
    EXPECT_EQ(engine.take_script_report(id).alerts, std::vector<std::string>{"at most 100"});
    // A refusal doesn't lock the field: 50 is within the limit of 100 and is accepted next.
    ASSERT_TRUE(engine.apply_change(id, fill_text("limit", "50")));
    EXPECT_EQ(script_field_text(engine, id, "limit"), "50");
}

TEST_F(FormScripts, AButtonActionCommitsItsChangesAsOneStep) {
    const auto run = js::run_field_action(engine, id,
                                          "app.alert('Hello from the form'); "
                                          "getField('qty').value = 4; app.launchURL('https://e.org')",
                                          "hello");
    ASSERT_TRUE(run) << run.error().to_string();
    EXPECT_FALSE(run->script_error);
    EXPECT_EQ(run->report.alerts, std::vector<std::string>{"Hello from the form"});
    // The link comes back as a requested effect in the report. The alert isn't counted here,
    // because alerts have a list of their own.
    ASSERT_EQ(run->report.effects.size(), 1u) << "a push button's click may open a link";
    EXPECT_EQ(script_field_text(engine, id, "qty"), "4");
    EXPECT_EQ(script_field_text(engine, id, "total"), "12") << "the change is recalculated";
    // A single undo restores qty to 2, so the script's assignment and the recalculation it caused
    // don't need separate undos.
    ASSERT_TRUE(engine.undo(id));
    EXPECT_EQ(script_field_text(engine, id, "qty"), "2");

    // A reset by name clears that field; a run that changes nothing commits nothing.
    ASSERT_TRUE(js::run_field_action(engine, id, "resetForm(['qty'])", "clear"));
    // The reset leaves qty empty; it doesn't bring back the 2 the document was opened with.
    EXPECT_EQ(script_field_text(engine, id, "qty"), "");
    // Noted after the reset has been committed, so the comparison below covers the console run
    // alone.
    const std::size_t steps = engine.find(id)->undo.size();
    const auto console = js::run_field_action(engine, id, "console.println('hi'); 1+1", std::nullopt);
    ASSERT_TRUE(console);
    // The result is the value of the last expression as text, here 1+1; printed lines go to the
    // messages instead.
    EXPECT_EQ(console->value, "2");
    EXPECT_EQ(console->report.messages, std::vector<std::string>{"hi"});
    EXPECT_EQ(engine.find(id)->undo.size(), steps);

    const auto failed = js::run_field_action(engine, id, "nope()", std::nullopt);
    // A script that throws still counts as a completed run: the call succeeds and the exception's
    // text is in script_error. The call itself fails when the script isn't run at all, as when
    // JavaScript is turned off.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->script_error, "ReferenceError: nope is not defined");
}

// What a script the user typed asks for is the user's own request; the same script opening a
// page asks without the user and is refused.
TEST_F(FormScripts, TheUsersConsoleScriptMayPrintAndOpenALink) {
    const char* script = "this.print(); app.launchURL('https://e.org')";
    const auto typed = js::run_console_script(engine, id, script);
    ASSERT_TRUE(typed) << typed.error().to_string();
    // The effects keep the order of the calls in the script: print first, then the link. The size
    // is asserted because both entries are indexed next.
    ASSERT_EQ(typed->report.effects.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<js::ScriptEffect::Print>(typed->report.effects[0].request));
    EXPECT_TRUE(std::holds_alternative<js::ScriptEffect::OpenLink>(typed->report.effects[1].request));
    EXPECT_TRUE(typed->report.messages.empty());

    // A refused request doesn't stop the script. Both calls are passed over, and each leaves a
    // message, in call order, that starts with where the script came from and its trigger.
    const auto opening = js::run_action_script(engine, id, script, std::nullopt, "Open", "Page");
    ASSERT_TRUE(opening) << opening.error().to_string();
    EXPECT_TRUE(opening->report.effects.empty());
    EXPECT_EQ(opening->report.messages,
              (std::vector<std::string>{
                  "document (Open): a script may only print when a button is clicked; ignored",
                  "document (Open): a script may only open a link when a button is clicked; ignored"}));
}

// A button's script stopped by its loop limit ends with its error; the document's other scripts
// stay on: another action runs, and so does the calculation its change sets off.
TEST_F(FormScripts, AScriptStoppedByItsLoopLimitLeavesTheOthersOn) {
    const auto looping =
        js::run_field_action(engine, id, "while (true) {}", "hello");
    ASSERT_TRUE(looping) << looping.error().to_string();
    // No stop is registered in this test, so the endless loop can end only by the host's own
    // limit. That limit is reported as a script error and, unlike a stop by the user, leaves
    // scripts_timed_out unset.
    EXPECT_EQ(looping->script_error, "the script looped too many times");
    EXPECT_FALSE(engine.find(id)->scripts_timed_out);
    EXPECT_TRUE(engine.scripts_may_run(*engine.find(id)));

    const auto next = js::run_field_action(engine, id, "getField('qty').value = 4", "hello");
    ASSERT_TRUE(next) << next.error().to_string();
    EXPECT_FALSE(next->script_error);
    EXPECT_EQ(script_field_text(engine, id, "qty"), "4");
    EXPECT_EQ(script_field_text(engine, id, "total"), "12") << "the calculation ran";
}

// Stands for the user pressing Stop once a run has lasted a moment.
class StopAtOnce : public ::folionix::js::ScriptWait {
  public:
    // Registers this object as the wait hook by its address, and the destructor sets the hook back
    // to null. Keep it in a block around the one run it should stop: a run after the block must
    // not find it, and a nested second one would clear the hook for the first.
    StopAtOnce() { ::folionix::js::set_script_wait(this); }
    ~StopAtOnce() override { ::folionix::js::set_script_wait(nullptr); }
    // Returning true asks for the stop. At 99 ms the run goes on, and from 100 ms it is ended, so
    // short scripts finish untouched while the slow one is cut off.
    bool waiting(std::chrono::milliseconds ran) override { return ran.count() >= 100; }
    void ended() override {}
};

// Long native steps far below the loop limit: only the stop ends them.
constexpr std::string_view kSlowScript =
    "var s = '\\u00e9'.repeat(1e6); for (var k = 0; k < 5000; k++) s.normalize('NFD');";

// The console is the user's own tool: a console script the user stopped leaves the console and
// the form's scripts on, and a form script the user stopped turns the form's scripts off but
// not the console.
TEST_F(FormScripts, AStoppedRunTurnsOffTheFormsScriptsButNeverTheConsole) {
    {
        // The inner block removes the hook before the next run, so the runs that follow end by
        // themselves.
        StopAtOnce stop;
        const auto stopped = js::run_console_script(engine, id, kSlowScript);
        ASSERT_TRUE(stopped) << stopped.error().to_string();
        EXPECT_EQ(stopped->script_error, ::folionix::js::kStoppedText);
    }
    // This flag is what separates the two halves of the test: it stays unset after a stopped
    // console script and is set after a stopped field action.
    EXPECT_FALSE(engine.find(id)->scripts_timed_out);
    const auto answer = js::run_console_script(engine, id, "1+1");
    ASSERT_TRUE(answer) << answer.error().to_string();
    EXPECT_EQ(answer->value, "2");
    ASSERT_TRUE(js::run_field_action(engine, id, "getField('qty').value = 2", "hello"));
    EXPECT_EQ(script_field_text(engine, id, "total"), "6") << "the calculation ran";

    {
        StopAtOnce stop;
        const auto stopped = js::run_field_action(engine, id, kSlowScript, "hello");
        ASSERT_TRUE(stopped) << stopped.error().to_string();
        EXPECT_EQ(stopped->script_error, ::folionix::js::kStoppedText);
    }
    EXPECT_TRUE(engine.find(id)->scripts_timed_out);
    // The field action is now refused outright, so the call itself fails instead of returning a
    // result with a script_error.
    EXPECT_FALSE(js::run_field_action(engine, id, "1", "hello"));
    // Though the form's scripts are off, the console script still runs and its change to qty is
    // committed. The value is again that of the last expression, 1+1.
    const auto after = js::run_console_script(engine, id, "getField('qty').value = 7; 1+1");
    ASSERT_TRUE(after) << after.error().to_string();
    EXPECT_EQ(after->value, "2");
    EXPECT_EQ(script_field_text(engine, id, "qty"), "7");
}

TEST_F(FormScripts, TurnedOffJavaScriptRunsNothing) {
    // The switch belongs to the engine, not to the document, and is read when a script is due, so
    // setting it after opening is enough.
    engine.javascript_off = true;
    ASSERT_TRUE(engine.apply_change(id, fill_text("qty", "5")));
    // The fill itself goes through, but no calculation follows: total keeps the 6 it was opened
    // with, where a run would have given 5 * 3 = 15.
    EXPECT_EQ(script_field_text(engine, id, "total"), "6");
    const auto refused = js::run_field_action(engine, id, "1", std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "JavaScript is turned off (Preferences ▸ JavaScript)");
}

TEST(FormScriptsCorpus, ScriptsReadThePageTheWindowShows) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "rotated.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "forms/manual-appearances-rotated.pdf"));
    ASSERT_TRUE(id);
    // Gives the error text when the run fails, so that a failure shows up in the comparison
    // instead of reading a missing result.
    const auto page_number = [&] {
        const auto run = js::run_field_action(engine, *id, "pageNum + '/' + numPages", std::nullopt);
        return run ? run->value : run.error().to_string();
    };
    // Pages count from zero and the document has nine, so the last reads as 8. Noting page 4 gives
    // "4/9", and noting page 40 is held to 8. Before a page has been noted, scripts see page 0.
    EXPECT_EQ(page_number(), "0/9");
    engine.note_shown_page(*id, 4);
    EXPECT_EQ(page_number(), "4/9");
    engine.note_shown_page(*id, 40);
    EXPECT_EQ(page_number(), "8/9") << "a page past the end reads as the last";
}

TEST(ChoiceFieldScripts, KeystrokeAndValidateScriptsRunForDropDownsAndLists) {
    Engine engine = testing::fixed_clock_engine();
    const auto opened = engine.open_bytes(
        "choice-scripts.pdf", std::nullopt,
        testing::read_file("tests/data/forms/choice-scripts.pdf"));
    ASSERT_TRUE(opened) << opened.error().to_string();
    const std::uint64_t id = *opened;
    // Wraps one item in the list that a choice value holds, and returns the result of apply_change
    // so the caller can test either outcome.
    const auto choose = [&](std::string name, std::string item) {
        return engine.apply_change(
            id, EditOp{EditOp::FillField{std::move(name), {FieldValue::Choice{{std::move(item)}}}}});
    };
    ASSERT_TRUE(choose("size", "M"));
    ASSERT_TRUE(choose("colour", "Green"));
    // The validate script's refusal keeps the list as it was and shows its alert.
    const auto refused = choose("colour", "b");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "no blue");
    // The accepted choice was given as the item's text, Green, but the field stores its export
    // value, g. After the refusal it still holds g.
    EXPECT_EQ(script_field_text(engine, id, "colour"), "g");

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("choice-scripts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path saved = dir / "saved.pdf";
    ASSERT_TRUE(folionix::testing::save_to(engine, id, saved));
    const std::string dump = ::folionix::testing::command_output(
        "pdftk '" + saved.string() + "' dump_data_fields_utf8 2>&1");
    // The expected strings include the line break after the name, so "colour" can't match
    // "colour_note". The other fields were written by scripts: size_copy from the choice M, and
    // colour_note and colour_keys from Green. They show nothing of the refused b, so a refused
    // choice also drops what its scripts wrote.
    for (const std::string_view expected :
         {"FieldName: size_copy\nFieldFlags: 0\nFieldValue: size M",
          "FieldName: colour_note\nFieldFlags: 0\nFieldValue: picked g",
          "FieldName: colour\nFieldFlags: 0\nFieldValue: g",
          // The keystroke of the list's last accepted choice: the item's text as the change,
          // its export value as changeEx, and the Info's Author as `info.authors`.
          "FieldName: colour_keys\nFieldFlags: 0\nFieldValue: "
          "change=Green,changeEx=g,value=g,authors=Ann Author"}) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    }
    std::filesystem::remove_all(dir);
}

TEST(FormScriptsCorpus, DocumentActionsAndDocumentScriptsOfRealFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto compacted = engine.open_bytes(
        "compacted-syntax.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "structure/compacted-syntax.pdf"));
    ASSERT_TRUE(compacted);
    // Looks the script up in the document by the action's key without running it; the run is a
    // separate call. A key the document doesn't have, as WC below, gives nothing.
    const auto will_print =
        js::document_action_script(*engine.find(*compacted)->document, "WP");
    ASSERT_TRUE(will_print);
    const auto printed = js::run_field_action(engine, *compacted, *will_print, std::nullopt);
    ASSERT_TRUE(printed) << printed.error().to_string();
    EXPECT_EQ(printed->report.alerts, std::vector<std::string>{"Document Will Print Action!!"});
    EXPECT_FALSE(js::document_action_script(*engine.find(*compacted)->document, "WC"));

    // A designer's version check: one alert, then a member the host does not offer.
    const auto designer = engine.open_bytes(
        "xfa-dynamic-designer.pdf", std::nullopt,
        testing::read_file(testing::kCorpus / "forms/xfa-dynamic-designer.pdf"));
    ASSERT_TRUE(designer);
    // The script passed in is empty, so the alert and the error can come only from the document's
    // own scripts, which run ahead of it in the same call. Their failure is reported in
    // script_error just as one in the passed script would be.
    const auto checked = js::run_field_action(engine, *designer, "", std::nullopt);
    ASSERT_TRUE(checked) << checked.error().to_string();
    EXPECT_EQ(checked->report.alerts.size(), 1u);
    EXPECT_EQ(checked->script_error, "TypeError: app.findComponent is not a function");
}

// A one-page document with an optional XMP packet naming `creators` and an optional Info Author.
std::string authored_pdf(std::optional<std::string> creators, std::optional<std::string> author) {
    // An object's number is its position here plus one: catalog 1, page tree 2, page 3. The
    // metadata added next must be 4 and the Info dictionary 5, since the references are written as
    // fixed text.
    std::vector<std::string> objects = {
        creators ? "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>"
                 : "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
    // `creators` goes into the packet unescaped, so a case must pass well-formed XML and may pass
    // an element other than a creator. The prefix d is bound to the Dublin Core namespace in place
    // of the usual dc, so a reader must go by the namespace.
    const std::string packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:d=\"http://purl.org/dc/elements/1.1/\">" +
        creators.value_or("") + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"r\"?>";
    // Added even when the catalog doesn't refer to it, because leaving it out would move the Info
    // dictionary to number 4. Length counts the packet alone, without the line breaks around it.
    objects.push_back(fmt::format("<< /Type /Metadata /Subtype /XML /Length {} >>\nstream\n{}\n"
                                  "endstream",
                                  packet.size(), packet));
    // The name is put between the parentheses of a PDF string as it stands, so a case must avoid
    // backslashes and unbalanced parentheses.
    objects.push_back(fmt::format("<< /Author ({}) >>", author.value_or("")));
    std::string pdf = folionix::testing::pdf_of(objects);
    // 11 is the length of "/Root 1 0 R", so the text is replaced by itself plus the Info
    // reference. pdf_of must write it in exactly this form: if find gave npos, replace would throw
    // std::out_of_range.
    if (author) pdf.replace(pdf.find("/Root 1 0 R"), 11, "/Root 1 0 R /Info 5 0 R");
    return pdf;
}

// `info.authors` is the list of the XMP metadata where it has one (its names kept whole, the
// metadata's own prefix for the namespace), else the Info Author split at semicolons.
TEST(FormScriptInfo, AuthorsComeFromTheMetadataListBeforeTheInfoEntry) {
    struct AuthorCase {
        std::optional<std::string> creators;
        std::optional<std::string> author;
        std::string expected;
    };
    // In order: a comma doesn't split a name and outer spaces are trimmed; the list wins over the
    // Info entry and its entities are decoded; an unordered Bag works like a Seq; a list holding
    // just a blank name counts as none, so Info is used; without metadata Info is used; and with
    // neither source the list is empty.
    const AuthorCase cases[] = {
        {"<d:creator><rdf:Seq><rdf:li>Lee, Ann</rdf:li><rdf:li> Bo Chan </rdf:li>"
         "</rdf:Seq></d:creator>",
         std::nullopt, "Lee, Ann|Bo Chan"},
        {"<d:creator><rdf:Seq><rdf:li>Ann Lee</rdf:li><rdf:li>Smith &amp; Sons</rdf:li>"
         "</rdf:Seq></d:creator>",
         "Old Name; Other", "Ann Lee|Smith & Sons"},
        {"<d:creator><rdf:Bag><rdf:li>Ann</rdf:li></rdf:Bag></d:creator>", std::nullopt, "Ann"},
        {"<d:creator><rdf:Seq><rdf:li> </rdf:li></rdf:Seq></d:creator>", "Ann; Bo", "Ann|Bo"},
        {std::nullopt, "Ann; Bo", "Ann|Bo"},
        {"<d:title>no creator</d:title>", std::nullopt, ""},
    };
    for (const AuthorCase& c : cases) {
        Engine engine = testing::fixed_clock_engine();
        const std::string pdf = authored_pdf(c.creators, c.author);
        const auto id = engine.open_bytes("authors.pdf", std::nullopt,
                                          cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
        ASSERT_TRUE(id) << id.error().to_string();
        // Joining with | shows where one name ends: "Lee, Ann|Bo Chan" is two authors, which a
        // join with commas would hide. An empty list joins to an empty string.
        const auto run =
            js::run_field_action(engine, *id, "this.info.authors.join('|')", std::nullopt);
        ASSERT_TRUE(run) << run.error().to_string();
        EXPECT_EQ(run->value, c.expected) << c.creators.value_or("-") << " " << c.author.value_or("-");
    }
}

// The host hands back the fields in its own order: the changes keep it, each field compared
// with the first of its name before the script; a field unknown before is no change.
TEST(FieldScriptChanges, FollowTheHostsOrderAgainstTheFirstFieldOfEachName) {
    const auto snap = [](std::string name, std::vector<std::string> values, bool read_only) {
        ::folionix::js::FieldSnapshot s;
        s.name = std::move(name);
        s.values = std::move(values);
        s.read_only = read_only;
        return s;
    };
    // The name b occurs twice with different values, so that the lookup has to settle on one of
    // them, the first, with the value 2.
    const std::vector<::folionix::js::FieldSnapshot> before{
        snap("a", {"1"}, false), snap("b", {"2"}, false), snap("b", {"9"}, false)};
    // b goes from 2 to 3 and is reported with its new values; "new" has no counterpart and is
    // passed over; a keeps its value 1 but becomes read-only. Two changes remain, b before a as in
    // the second list, although `before` has a first.
    const std::vector<js::FieldChange> changes = js::field_changes(
        before, {snap("b", {"3"}, false), snap("new", {"x"}, true), snap("a", {"1"}, true)});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].name, "b");
    EXPECT_EQ(changes[0].values, (std::vector<std::string>{"3"}));
    // An unset optional means that the property didn't change, which differs from a change to
    // false.
    EXPECT_FALSE(changes[0].read_only.has_value());
    EXPECT_EQ(changes[1].name, "a");
    EXPECT_FALSE(changes[1].values.has_value());
    EXPECT_EQ(changes[1].read_only, true);
}

// Walking the fields after a script one change at a time: unchanged and unknown fields are
// passed over, each change carries only what differs, and the end gives nothing, again.
TEST(FieldScriptChanges, TheNextChangedFieldCarriesOnlyWhatDiffered) {
    // The value is the same "v" in all snapshots, so the differences can come only from display
    // and required.
    const auto snap = [](std::string name, std::int32_t display, bool required) {
        ::folionix::js::FieldSnapshot s;
        s.name = std::move(name);
        s.values = {"v"};
        s.display = display;
        s.required = required;
        return s;
    };
    const std::vector<::folionix::js::FieldSnapshot> before{
        snap("same", 0, false), snap("hidden", 0, false), snap("needed", 0, false)};
    std::vector<::folionix::js::FieldSnapshot> after{snap("same", 0, false), snap("ghost", 1, true),
                                                     snap("hidden", 1, false),
                                                     snap("needed", 0, true)};
    // next_changed_field takes this view by reference and moves its start forward, which is how
    // the walk remembers its place. It refers to the elements of `after`, so that vector must stay
    // alive and keep its size.
    std::span<::folionix::js::FieldSnapshot> rest(after);

    const auto hidden = js::next_changed_field(rest, before);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->name, "hidden");
    EXPECT_TRUE(hidden->display_changed);
    EXPECT_EQ(hidden->display, 1u);
    EXPECT_FALSE(hidden->values || hidden->read_only || hidden->required);
    // The call went past "same" and "ghost" and consumed "hidden" as well; of four fields,
    // "needed" is left.
    EXPECT_EQ(rest.size(), 1u);

    const auto needed = js::next_changed_field(rest, before);
    ASSERT_TRUE(needed);
    EXPECT_EQ(needed->name, "needed");
    EXPECT_EQ(needed->required, true);
    EXPECT_FALSE(needed->values || needed->display_changed || needed->read_only);

    EXPECT_FALSE(js::next_changed_field(rest, before));
    EXPECT_TRUE(rest.empty());
    // Calling again on the empty view must still give nothing, so a loop may test the end more
    // than once.
    EXPECT_FALSE(js::next_changed_field(rest, before));
}

// The display state of a widget whose flags are written as a whole real reads those flags.
TEST(FieldScriptChanges, AWholeRealFlagWordGivesTheDisplayState) {
    struct Case {
        std::string_view flags;
        std::int32_t display;
    };
    // In the PDF annotation flags 2 is hidden, 4 is print and 32 is no view. So 4 is shown and
    // printed (0), 6 = 4 + 2 is hidden (1), 36 = 32 + 4 prints but isn't shown (3), and 0 lacks
    // the print flag (2). 4.5 isn't a whole number and reads like 0, not like 4.
    for (const Case& c : {Case{"4.0", 0}, Case{"6.0", 1}, Case{"36", 3}, Case{"4.5", 2}, Case{"0", 2}}) {
        cos::Document document = cos::Document::new_document();
        cos::Dictionary widget{{"Type", cos::Object::name("Annot")},
                               {"Subtype", cos::Object::name("Widget")}};
        // The dot decides how the number is stored: "4.0" becomes a real object and "36" an
        // integer, so both forms are covered.
        if (c.flags.find('.') != std::string_view::npos)
            widget.set("F", cos::Object(std::stod(std::string(c.flags))));
        else
            widget.set("F", cos::Object(static_cast<std::int64_t>(std::stoll(std::string(c.flags)))));
        forms::Field field;
        field.name = "f";
        field.widgets.push_back(forms::Widget{});
        // The field carries just the widget's object id, and the snapshot finds the flags through
        // the document. The dictionary must therefore be added to the same document that is passed
        // to field_snapshot.
        field.widgets.back().id = document.add_object(cos::Object(std::move(widget)));
        EXPECT_EQ(js::field_snapshot(field, document).display, c.display) << c.flags;
    }
}

}  // namespace
}  // namespace folionix::engine
