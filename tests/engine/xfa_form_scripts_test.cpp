// An XFA form's FormCalc and JavaScript scripts run as an edit: a button's click sets a value, the calculate
// script follows it, the message reaches the report, and the data and fields keep the values.
#include <gtest/gtest.h>

#include "cos/save_options.hpp"
#include "engine/commands/field_action.hpp"
#include "engine/document/form_script_query.hpp"
#include "engine/document/scripted_xfa_template.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/document_saving.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/layout_entry.hpp"
#include "xfa/overrides.hpp"

namespace folionix::engine {
namespace {

// A relative path, so the tests have to run from the directory that holds tests/data.
const std::filesystem::path kFixture = "tests/data/forms/xfa-scripts.pdf";

// Tells three states apart: the first value of the field, an empty string for a field without one,
// and "(missing)" when no field has that name. The layout tests use the last to see whether a
// field was laid out at all.
std::string value_of(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields)
        if (field.name == name) return field.value.empty() ? std::string() : field.value.front();
    return "(missing)";
}

// Reads the XFA data in the document and never the AcroForm field, so a test can check the two
// separately. Gives nullopt when the data can't be read or the path isn't there, and an empty
// string for a node that is there without a value.
std::optional<std::string> data_of(const Engine& engine, std::uint64_t id, std::string_view som) {
    const auto data = xfa::read_template_xml(*engine.find(id)->document);
    return data ? xfa::data_value_at(*data, xfa::split_som(som)) : std::nullopt;
}

TEST(XfaFormScripts, AClickScriptAndTheCalculationsReachDataAndFields) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    const auto before = engine.find(*id)->current_bytes();
    ASSERT_TRUE(before);

    // A run for an event that the button has no script for is an error that names both, not an
    // edit that quietly does nothing.
    const auto missing = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "exit"}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "form1[0].go[0] has no exit script");

    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    // The click sets qty to 4 and the calculation multiplies it by the price of 3, giving 12. Both
    // values are checked in the fields and again in the data, as each is stored on its own.
    EXPECT_EQ(value_of(engine, *id, "form1[0].qty[0]"), "4");
    EXPECT_EQ(value_of(engine, *id, "form1[0].total[0]"), "12");
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "4");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "12");
    // Takes the report out of the engine, so a later call sees only what came after.
    const js::ScriptReport report = engine.take_script_report(*id);
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Set four"});
    // The streamed front() is evaluated only when the expectation fails, and then the list has an
    // entry.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    // One step: undo gives the bytes back, redo the values.
    ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.find(*id)->current_bytes();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(std::equal((*undone)->bytes().begin(), (*undone)->bytes().end(),
                           (*before)->bytes().begin(), (*before)->bytes().end()));
    // Redo is checked after the byte comparison, so the save below writes the state with the
    // values in it.
    ASSERT_TRUE(engine.redo(*id));
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "4");

    const auto path = folionix::testing::unique_temp_path("xfa-scripts.pdf");
    ASSERT_TRUE(folionix::testing::save_to(engine, *id, path));
    // The 2>&1 adds the tool's error output to the captured text, so a failed check is part of
    // what is searched.
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    // Matches the name, flags and value as one run of lines, so a 4 that belongs to another field
    // can't satisfy it.
    EXPECT_NE(dump.find("FieldName: form1[0].qty[0]\nFieldFlags: 0\nFieldValue: 4"), std::string::npos) << dump;
    EXPECT_NE(dump.find("FieldName: form1[0].total[0]\nFieldFlags: 0\nFieldValue: 12"), std::string::npos);
    std::filesystem::remove(path);
}

// A button is pressed only when the form has a script for it; the others get the no-action notice.
TEST(XfaFormScripts, AScriptIsFoundWhereARunWouldFindIt) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    const cos::Document& document = *engine.find(*id)->document;
    // Covers the ways to miss: a button that has a script for another event, a field with no click
    // script, a path that leads nowhere, and a path without its last index. A name has to carry
    // the index, so form1[0].go is not taken for form1[0].go[0].
    const struct {
        std::string_view som, activity;
        bool found;
    } cases[] = {{"form1[0].go[0]", "click", true},   {"form1[0].js[0]", "click", true},
                 {"form1[0].go[0]", "exit", false},   {"form1[0].qty[0]", "click", false},
                 {"form1[0].nothing[0]", "click", false}, {"form1[0].go", "click", false}};
    for (const auto& c : cases)
        EXPECT_EQ(has_form_script(document, c.som, c.activity), c.found) << c.som << " " << c.activity;
    const auto plain = engine.open_bytes("minimal.pdf", std::nullopt,
                                         testing::read_file("../shared/corpus/structure/minimal.pdf"));
    ASSERT_TRUE(plain);
    // A document with no XFA form answers false; the question is allowed for whatever document is
    // open.
    EXPECT_FALSE(has_form_script(*engine.find(*plain)->document, "form1[0].go[0]", "click"));
}

TEST(XfaFormScripts, AJavaScriptClickReachesDataFieldsAndTheReport) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].js[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    // The script sets the price to 5, and the quantity of 2 in the file makes the total 10. The
    // calculation follows a JavaScript click just as it does a FormCalc one.
    EXPECT_EQ(data_of(engine, *id, "form1[0].price[0]"), "5");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "10");
    const js::ScriptReport report = engine.take_script_report(*id);
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Price 5 for js"});
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    const auto path = folionix::testing::unique_temp_path("xfa-scripts-js.pdf");
    ASSERT_TRUE(folionix::testing::save_to(engine, *id, path));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    EXPECT_NE(dump.find("FieldName: form1[0].price[0]\nFieldFlags: 0\nFieldValue: 5"), std::string::npos) << dump;
    EXPECT_NE(dump.find("FieldName: form1[0].total[0]\nFieldFlags: 0\nFieldValue: 10"), std::string::npos);
    std::filesystem::remove(path);
}

// A file taken again from disk is opened anew: its opening scripts run on the new bytes too.
TEST(XfaFormScripts, ReloadingRunsTheOpeningScriptsAgain) {
    Engine engine = testing::fixed_clock_engine();
    const auto bytes = testing::read_file(kFixture);
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, bytes);
    ASSERT_TRUE(id);
    // Empties the report of the first opening before the file is taken again.
    engine.take_script_report(*id);
    ASSERT_TRUE(engine.reload(*id, bytes));
    // The file itself has no stamp, so the value after the reload shows that the scripts ran over
    // the fresh bytes.
    EXPECT_EQ(data_of(engine, *id, "form1[0].stamp[0]"), "ready");
    EXPECT_TRUE(engine.find(*id)->opening_script_changes);
}

TEST(XfaFormScripts, OpeningAndFillingRunTheFormsOwnScripts) {
    Engine quiet = testing::fixed_clock_engine();
    // Has to be set before the file is opened, since the opening scripts run inside open_bytes.
    quiet.javascript_off = true;
    const auto off = quiet.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(off);
    // The path is absent and not merely empty, because no script ran to create the value.
    EXPECT_FALSE(data_of(quiet, *off, "form1[0].stamp[0]"));
    EXPECT_FALSE(quiet.find(*off)->opening_script_changes);

    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    EXPECT_EQ(data_of(engine, *id, "form1[0].stamp[0]"), "ready");
    ASSERT_TRUE(engine.find(*id)->opening_script_changes);
    // The notice counts the changed values; here the stamp is the only one.
    EXPECT_EQ(opening_script_notice(*engine.find(*id)->opening_script_changes),
              "This form's scripts changed it on opening (1 field value); saving keeps those "
              "changes");
    // The file lacks the stamp: its bytes are not the open state's, yet nothing is to undo.
    EXPECT_NE(engine.find(*id)->saved_state, engine.find(*id)->state);
    // The changes made on opening are no step of the user's, so there is nothing for undo to take
    // back.
    EXPECT_TRUE(engine.find(*id)->undo.empty());
    const js::ScriptReport opened = engine.take_script_report(*id);
    EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();

    FieldValue value;
    value.value = FieldValue::Text{"500"};
    const auto filled = engine.apply_change(*id, EditOp{EditOp::FillField{"form1[0].price[0]", value}});
    ASSERT_TRUE(filled) << filled.error().to_string();
    // The form's own script brings 500 down to 100, and the field and the data both hold the
    // corrected number. With a quantity of 2 the total becomes 200.
    EXPECT_EQ(value_of(engine, *id, "form1[0].price[0]"), "100");
    EXPECT_EQ(data_of(engine, *id, "form1[0].price[0]"), "100");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "200");
    EXPECT_EQ(value_of(engine, *id, "form1[0].total[0]"), "200");
    // 7 passes through as typed, so the total is 2 times 7, or 14.
    value.value = FieldValue::Text{"7"};
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::FillField{"form1[0].price[0]", value}}));
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "14");
    const js::ScriptReport filled_report = engine.take_script_report(*id);
    EXPECT_TRUE(filled_report.errors.empty()) << filled_report.errors.front();
}

// A validate script answering false shows the form's message (or the plain one) and keeps the value
// as entered; the calculations follow it as after any fill.
TEST(XfaFormScripts, AFailedValidationShowsItsMessageAndKeepsTheValue) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    (void)engine.take_script_report(*id);
    // The rows share one open document and build on each other, so their order matters. The price
    // of 3 gives -6 and then 15 as qty goes to -2 and to 5. That 5 stays for the price rows: 13
    // gives 65 and 12 gives 60. Only qty has a message of its own; price falls back to the plain
    // one.
    const struct {
        std::string_view field, value, total;
        std::vector<std::string> alerts;
    } cases[] = {
        {"form1[0].qty[0]", "-2", "-6", {"Quantity cannot be negative"}},
        {"form1[0].qty[0]", "5", "15", {}},
        {"form1[0].price[0]", "13", "65", {"The value entered is not valid for the field [ form1[0].price[0] ]"}},
        {"form1[0].price[0]", "12", "60", {}},
    };
    for (const auto& c : cases) {
        FieldValue value;
        value.value = FieldValue::Text{std::string(c.value)};
        const auto filled = engine.apply_change(*id, EditOp{EditOp::FillField{std::string(c.field), value}});
        ASSERT_TRUE(filled) << c.field << " " << c.value << ": " << filled.error().to_string();
        // The entered value stays in the field and the data even when the validation failed; the
        // alert is the only sign of it.
        EXPECT_EQ(value_of(engine, *id, c.field), c.value);
        EXPECT_EQ(data_of(engine, *id, c.field), c.value);
        EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), c.total) << c.field << " " << c.value;
        // Taken in each round, so the alerts compared below belong to this fill alone.
        const js::ScriptReport report = engine.take_script_report(*id);
        EXPECT_EQ(report.alerts, c.alerts) << c.field << " " << c.value;
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    }
}

TEST(XfaFormScripts, AddedRowsAndResetDataReachTheData) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].more[0]", "click"}}));
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[0].item[0]"), "pen");
    // An empty string means that the second row exists with no value, while nullopt for row[2]
    // shows that just one row was added.
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[1]"), "");
    EXPECT_FALSE(data_of(engine, *id, "form1[0].row[2]"));
    // The new row is in the data; this static form is not laid out anew to show it.
    const js::ScriptReport added = engine.take_script_report(*id);
    // The edit succeeds all the same: that the new row isn't shown is told in the report and does
    // not undo the data.
    ASSERT_EQ(added.errors.size(), 1u);
    EXPECT_NE(added.errors.front().find("only forms laid out when opened"), std::string::npos);

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].clear[0]", "click"}}));
    // Reset has to clear the fields and the data alike, including the item inside the row that the
    // file came with.
    EXPECT_EQ(value_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(value_of(engine, *id, "form1[0].row[0].item[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[0].item[0]"), "");
    // Compares the two stores with each other and not with a number: what counts is that the
    // calculated total is the same in both after the reset.
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), value_of(engine, *id, "form1[0].total[0]"));
}

// A form whose first initialize script loops forever, in FormCalc or JavaScript, and whose
// second would stamp a field.
cos::SharedBuffer form_with_looping_initialize(const std::string& content_type,
                                               const std::string& loop) {
    // Both strings go into the XML as they are, so a script passed in must not contain a less-than
    // sign or an ampersand. The scripts used here write their endless loops without either.
    cos::Document doc = cos::Document::new_document();
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><field name=\"a\" w=\"2in\" h=\"0.3in\"><event activity=\"initialize\">"
        "<script contentType=\"" + content_type + "\">" + loop + "</script></event></field>"
        "<field name=\"b\" w=\"2in\" h=\"0.3in\"><event activity=\"initialize\"><script "
        "contentType=\"application/x-formcalc\">$.rawValue = \"stamped\"</script></event></field>"
        "</subform></template><xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
        "<xfa:data><form1/></xfa:data></xfa:datasets></xdp:xdp>";
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    // Works on a copy of the catalog, so its other entries, such as the page tree, survive the
    // replacement.
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    // The AcroForm holds no fields of its own and NeedsRendering is not set, so the test checks
    // field b in the XFA data.
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    doc.replace_object(root.number, root.generation, std::move(catalog));
    auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(std::move(*bytes));
}

// An initialize script stopped by its loop limit or an error fails with its own error; the
// form's scripts stay on, so the script after it still stamps its field and nothing is reported
// as skipped. The message it showed before it failed reaches the report.
TEST(XfaFormScripts, AnInitializeScriptStoppedAsLoopingLeavesTheOthersOn) {
    // The error text is what follows the field path and event name in the report, so it differs
    // only by how the script ended.
    struct Case {
        const char* content_type;
        const char* script;
        const char* error;
    };
    const char* looped = "the script looped too many times";
    for (const Case& c :
         {Case{"application/x-formcalc",
               "xfa.host.messageBox(\"Starting\")\nwhile (1) do endwhile", looped},
          Case{"application/x-javascript", "xfa.host.messageBox('Starting'); while (true) {}",
               looped},
          Case{"application/x-javascript", "app.alert('Starting'); throw new Error('broken')",
               "Error: broken"}}) {
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("looping.pdf", std::nullopt,
                                          form_with_looping_initialize(c.content_type, c.script));
        ASSERT_TRUE(id) << c.script;
        // A script stopped by its own limit counts as that script's error. The timeout flag, which
        // would mean that the form's scripts were switched off, has to stay down.
        EXPECT_FALSE(engine.find(*id)->scripts_timed_out) << c.script;
        const js::ScriptReport report = engine.take_script_report(*id);
        // Exactly one entry: the failure itself, with no second line about scripts that were
        // skipped.
        ASSERT_EQ(report.errors.size(), 1u) << c.script;
        EXPECT_EQ(report.errors.front(), std::string("form1[0].a[0] (initialize): ") + c.error)
            << c.script;
        EXPECT_EQ(report.alerts, std::vector<std::string>{"Starting"}) << c.script;
        // Field b comes after a in the template, so its stamp shows that running went on past the
        // failure.
        EXPECT_EQ(data_of(engine, *id, "form1[0].b[0]"), "stamped") << c.script;
    }
}

// A dynamic form laid out once, with a comment on its page, whose buttons hide and show field
// a; with a signed signature field when asked.
cos::SharedBuffer laid_out_form_with_comment(bool signed_form = false) {
    // The order of the steps matters: the layout comes first, because the signature needs the
    // field it makes and the comment needs the page it leaves. The signature is optional and the
    // comment is always added.
    cos::Document doc = cos::Document::new_document();
    // Makes a push button whose click sets the presence of field a to the given word. Below, go
    // hides the field and back shows it again.
    const auto button = [](const char* name, const char* presence) {
        return std::string("<field name=\"") + name +
               "\" w=\"1in\" h=\"0.3in\"><ui><button/></ui><event activity=\"click\"><script "
               "contentType=\"application/x-formcalc\">a.presence = \"" + presence +
               "\"</script></event></field>";
    };
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><field name=\"a\" w=\"2in\" h=\"0.3in\"/><field name=\"b\" w=\"2in\" "
        "h=\"0.3in\"/>" + button("go", "hidden") + button("back", "visible") +
        (signed_form ? "<field name=\"sig\" w=\"2in\" h=\"0.5in\"><ui><signature/></ui></field>" : "") +
        "</subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1><b>kept</b>"
        "</form1></xfa:data></xfa:datasets></xdp:xdp>";
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    // Marks the form as a dynamic one, whose pages come from the template and not from the file.
    catalog.set("NeedsRendering", true);
    doc.replace_object(root.number, root.generation, std::move(catalog));
    // Laid out before saving, so the finished file already has pages and AcroForm fields when a
    // test opens it.
    EXPECT_TRUE(xfa::layout_form(doc, [](std::string_view) { return false; }));
    if (signed_form) {
        bool found = false;
        for (const forms::Field& field : forms::fields(doc).fields) {
            // Gives the signature field a value, which is what makes the form count as signed.
            // Nothing is really signed, so the bytes would not pass a signature check.
            if (field.kind != forms::FieldKind::Signature) continue;
            const cos::ObjectId value = doc.add_object(cos::Dictionary{
                {"Type", cos::Name{"Sig"}}, {"Filter", cos::Name{"Adobe.PPKLite"}},
                {"Contents", cos::String{std::string(16, '\0')}}});
            cos::Dictionary dict = *doc.get_object(field.id.number)->as_dict();
            dict.set("V", value);
            doc.replace_object(field.id.number, field.id.generation, std::move(dict));
            found = true;
        }
        // Without this, a layout that made no such field would leave an unsigned form, and the
        // signed test would fail for a reason hard to trace.
        EXPECT_TRUE(found) << "the layout made no signature field";
    }
    const pages::Page page = pages::catalog_pages(doc).at(0);
    const cos::ObjectId note = doc.add_object(cos::Dictionary{{"Type", cos::Name{"Annot"}},
                                                              {"Subtype", cos::Name{"Text"}},
                                                              {"Rect", cos::Array{300, 300, 320, 320}},
                                                              {"Contents", cos::String{"remember"}}});
    cos::Dictionary page_dict = page.dict;
    // Copies the page's annotation array and appends to it, so the widgets of the laid-out fields
    // stay. The array has to sit directly in the page dictionary, as it is read here without
    // resolving a reference.
    cos::Array annots = *page_dict.get("Annots")->as_array();
    annots.push_back(note);
    page_dict.set("Annots", std::move(annots));
    doc.replace_object(page.id.number, page.id.generation, std::move(page_dict));
    auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(std::move(*bytes));
}

// Counts the Text annotations only, so the fields' widgets in the same array are left out. The
// first page must exist and have an Annots entry; the entry and its items are resolved, as they
// may be references.
std::size_t comments_on_first_page(const cos::Document& doc) {
    const std::vector<pages::Page> laid_out = pages::catalog_pages(doc);
    std::size_t count = 0;
    const cos::SharedObject annots = doc.resolve(*laid_out.at(0).dict.get("Annots"));
    for (const cos::Object& annot : *annots->as_array()) {
        const cos::SharedObject dict = doc.resolve(annot);
        // Adds one or zero: an item that is no dictionary, or that has another subtype, leaves the
        // count as it is.
        count += dict->as_dict() && dict->as_dict()->get_name("Subtype") == "Text";
    }
    return count;
}

// Takes the button's short name, so "go" runs the click script of form1[0].go[0]. It also takes
// the script report and expects no errors, so a test that wants to read the report has to apply
// the change itself. A fatal failure here ends this helper and not the test that called it.
void click(Engine& engine, std::uint64_t id, const char* button) {
    const auto ran = engine.apply_change(id, EditOp{EditOp::RunFormScript{std::string("form1[0].") + button + "[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    const js::ScriptReport report = engine.take_script_report(id);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
}

// A dynamic form laid out on opening whose button's click starts `calculations` calculate
// scripts, each of which runs `script` (FormCalc) and so asks for a new layout.
cos::SharedBuffer form_with_layout_asking_calculations(int calculations, const std::string& script) {
    cos::Document doc = cos::Document::new_document();
    std::string fields;
    // Names the fields c0, c1 and so on, each with the same calculate script. The script is pasted
    // into the XML unescaped, so it must not contain a less-than sign or an ampersand.
    for (int i = 0; i < calculations; ++i)
        fields += "<field name=\"c" + std::to_string(i) +
                  "\" w=\"1in\" h=\"0.3in\"><calculate><script contentType=\"application/x-formcalc\">" +
                  script + "</script></calculate></field>";
    // The row may repeat without an upper bound, as max is -1, so the form itself never refuses an
    // added instance. The data starts with one row whose item is "first", which tells the original
    // row from the empty ones that scripts add.
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><field name=\"a\" w=\"2in\" h=\"0.3in\"/><subform name=\"row\" "
        "layout=\"tb\"><occur min=\"1\" max=\"-1\"/><field name=\"item\" w=\"2in\" "
        "h=\"0.3in\"/></subform>" + fields +
        "</subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1><row><item>first"
        "</item></row></form1></xfa:data></xfa:datasets></xdp:xdp>";
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    catalog.set("NeedsRendering", true);
    doc.replace_object(root.number, root.generation, std::move(catalog));
    // The file is saved already laid out with its single row; the extra rows in the tests come
    // from the scripts that run when it is opened.
    EXPECT_TRUE(xfa::layout_form(doc, [](std::string_view) { return false; }));
    auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(std::move(*bytes));
}

TEST(XfaFormScripts, EachResponseThatAsksLaysTheFormOutAgainUpToTheLimit) {
    // Compared as a whole string below, so the wording and the number 50 are both part of what is
    // checked.
    const std::string limit_note =
        "The form's scripts asked to lay it out again more than 50 times; the form is laid out "
        "once more when they finish";
    {
        // A chain: each calculation adds a row, so the next one finds the rows the layout made.
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes(
            "chain.pdf", std::nullopt,
            form_with_layout_asking_calculations(3, "row.instanceManager.addInstance(1)"));
        ASSERT_TRUE(id);
        // Three layouts are far below the limit, so the report must be empty.
        const js::ScriptReport opened = engine.take_script_report(*id);
        EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();
        // One row from the data and three added ones make four. The first keeps the plain name
        // item and the others get a number, from item_2 to item_4.
        for (const char* row : {"item_2", "item_3", "item_4"})
            EXPECT_EQ(value_of(engine, *id, row), "") << row << " is laid out as a field";
        EXPECT_EQ(value_of(engine, *id, "item"), "first");
        // Rules out a fourth added row, as would come from a calculation that ran again after a
        // later layout.
        EXPECT_EQ(value_of(engine, *id, "item_5"), "(missing)");
    }
    {
        // Sixty calculations that each switch a field's presence: fifty layouts, then the note
        // and one more layout at the end, which shows the final state (hidden after an even
        // number of switches from visible is visible).
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes(
            "forever.pdf", std::nullopt,
            form_with_layout_asking_calculations(
                60, "if (a.presence == \"hidden\") then a.presence = \"visible\" else "
                    "a.presence = \"hidden\" endif"));
        ASSERT_TRUE(id);
        const js::ScriptReport opened = engine.take_script_report(*id);
        // The limit is passed by ten requests, but the note must appear once and not once for each
        // of them.
        EXPECT_EQ(std::count(opened.errors.begin(), opened.errors.end(), limit_note), 1)
            << (opened.errors.empty() ? std::string() : opened.errors.front());
        EXPECT_EQ(value_of(engine, *id, "a"), "");
        ASSERT_TRUE(engine.find(*id)->form_session);
        // Sixty is even, so the switching ends where it began. The entry is there all the same,
        // because a script set the presence, and at() would throw if it were missing.
        EXPECT_EQ(engine.find(*id)->form_session->overrides.presence.at("form1[0].a[0]"), "visible");
    }
}

// A layout that leaves a field's value undrawn says so in the report, with that layout: a
// value no font here can draw (a private-use character) is told, one it can draw is not.
TEST(XfaFormScripts, ALayoutTellsOfTheFieldsItLeftUndrawn) {
    // The first value is U+10FFFD in UTF-8, from a private-use range. Its note quotes the
    // character between curly quotation marks, also written as bytes, and then gives the code
    // point.
    struct Case {
        const char* value;
        std::vector<std::string> notes;
    };
    for (const Case& c :
         {Case{"\xf4\x8f\xbf\xbd",
               {"a: this field's font can't draw \xe2\x80\x9c\xf4\x8f\xbf\xbd\xe2\x80\x9d "
                "(U+10FFFD), so Quib Pro shows ? in its place. The value is saved, and other PDF "
                "viewers redraw the field from it."}},
          Case{"plain", {}}}) {
        Engine engine = testing::fixed_clock_engine();
        // The script sets the value first and then adds a row. The added row is what asks for a
        // new layout, so the value is already in place when the fields are drawn.
        const auto id = engine.open_bytes(
            "undrawn.pdf", std::nullopt,
            form_with_layout_asking_calculations(
                1, std::string("a = \"") + c.value + "\"\nrow.instanceManager.addInstance(1)"));
        ASSERT_TRUE(id) << c.value;
        const js::ScriptReport opened = engine.take_script_report(*id);
        EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();
        // Proves that the form was laid out again. Without it, an empty list of notes in the
        // second case would show nothing.
        EXPECT_EQ(value_of(engine, *id, "item_2"), "") << c.value << ": no second layout";
        // The field keeps its true value even where the drawing shows a question mark.
        EXPECT_EQ(value_of(engine, *id, "a"), c.value);
        // The notes arrive as messages and not as errors, since no script failed.
        EXPECT_EQ(opened.messages, c.notes) << c.value;
    }
}

// Each layout goes on from the session the last one left: its overrides and its fields. Undo
// gives each state its own session back.
TEST(XfaFormScripts, AScriptThatHidesAFieldLaysTheFormOutAgain) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("laid-out.pdf", std::nullopt, laid_out_form_with_comment());
    ASSERT_TRUE(id);
    ASSERT_EQ(value_of(engine, *id, "a"), "");
    // Looks the session up anew on each call, because a click, undo or redo gives the document
    // another one and a kept pointer would show the old state.
    const auto session = [&] { return engine.find(*id)->form_session; };
    ASSERT_TRUE(session());
    EXPECT_EQ(session()->layout.pages, 1u);
    // som_fields leads from a template path to the name of the field that shows it, so an entry
    // means that the object is on the page.
    EXPECT_EQ(session()->som_fields.count("form1[0].a[0]"), 1u);
    EXPECT_TRUE(session()->overrides.presence.empty());

    click(engine, *id, "go");
    // Hiding removes the field from the AcroForm altogether. Field b, which no script touched, has
    // to come through the new layout with its value.
    EXPECT_EQ(value_of(engine, *id, "a"), "(missing)");
    EXPECT_EQ(value_of(engine, *id, "b"), "kept");
    // The new layout's widgets are drawn from their values, not left for readers to make.
    const cos::Document& relaid = *engine.find(*id)->document;
    for (const forms::Field& field : forms::fields(relaid).fields)
        for (const forms::Widget& widget : field.widgets) {
            // A widget without an AP entry would have no drawing of its own in the file.
            const auto dict = relaid.resolve_dict(cos::Object(widget.id));
            EXPECT_TRUE(dict && dict->contains_key("AP")) << field.name;
        }
    // The comment was put on the page after the first layout, so it is there only if the new
    // layout carries over annotations that are not its own.
    EXPECT_EQ(comments_on_first_page(*engine.find(*id)->document), 1u);
    ASSERT_TRUE(session());
    EXPECT_EQ(session()->overrides.presence,
              (std::map<std::string, std::string>{{"form1[0].a[0]", "hidden"}}));
    // The map follows the layout: a hidden object loses its entry, while that of b stays.
    EXPECT_EQ(session()->som_fields.count("form1[0].a[0]"), 0u);
    EXPECT_EQ(session()->som_fields.count("form1[0].b[0]"), 1u);

    click(engine, *id, "back");
    EXPECT_EQ(value_of(engine, *id, "a"), "");
    EXPECT_EQ(value_of(engine, *id, "b"), "kept");
    EXPECT_EQ(comments_on_first_page(*engine.find(*id)->document), 1u);
    // Showing the field again records "visible" and does not erase the entry, so the scripts' last
    // word is kept.
    EXPECT_EQ(session()->overrides.presence,
              (std::map<std::string, std::string>{{"form1[0].a[0]", "visible"}}));

    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(value_of(engine, *id, "a"), "(missing)");
    // Undo steps back to the state after the first click, so the override reads hidden again and
    // the field is gone from the pages.
    EXPECT_EQ(session()->overrides.presence.at("form1[0].a[0]"), "hidden");
    ASSERT_TRUE(engine.redo(*id));
    // Back to the state with the field shown, which is the one saved below.
    EXPECT_EQ(value_of(engine, *id, "a"), "");

    const auto path = folionix::testing::unique_temp_path("xfa-relayout.pdf");
    ASSERT_TRUE(folionix::testing::save_to(engine, *id, path));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    // Opened again, the form is not laid out anew and its session comes from what was stored.
    const auto reopened = engine.open_bytes("again.pdf", std::nullopt, testing::read_file(path));
    ASSERT_TRUE(reopened);
    // The saved file has its pages, so opening it must not lay it out from the template again,
    // which could lose the comment.
    EXPECT_FALSE(engine.find(*reopened)->xfa_laid_out);
    ASSERT_TRUE(engine.find(*reopened)->form_session);
    // The override was stored in the file; without that, a later layout would forget what the
    // scripts had decided.
    EXPECT_EQ(engine.find(*reopened)->form_session->overrides.presence.at("form1[0].a[0]"), "visible");
    EXPECT_EQ(comments_on_first_page(*engine.find(*reopened)->document), 1u);
    std::filesystem::remove(path);
}

// A renamed laid-out field still shows its template object: the session's map follows the new
// name, and undo gives the old map back with the old name.
TEST(XfaFormScripts, ARenamedFieldKeepsItsPlaceInTheFieldMap) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("laid-out.pdf", std::nullopt, laid_out_form_with_comment());
    ASSERT_TRUE(id);
    // Gives the name of the field that shows a template path. A path that is not in the map makes
    // at() throw and fails the test.
    const auto shown_by = [&](const char* som) { return engine.find(*id)->form_session->som_fields.at(som); };
    ASSERT_EQ(shown_by("form1[0].b[0]"), "b");
    FieldPatch patch;
    // Only the name is set in the patch; the value checked below has to survive the rename.
    patch.name = "renamed";
    const auto renamed = engine.apply_change(*id, EditOp{EditOp::ChangeFieldProperties{"b", patch}});
    ASSERT_TRUE(renamed) << renamed.error().to_string();
    EXPECT_EQ(value_of(engine, *id, "renamed"), "kept");
    // The path on the template side stays the same and only the field name it leads to changes. A
    // stale entry would send later scripts for b to a field that no longer exists.
    EXPECT_EQ(shown_by("form1[0].b[0]"), "renamed");
    EXPECT_EQ(shown_by("form1[0].a[0]"), "a");
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(shown_by("form1[0].b[0]"), "b");
}

// Laying the pages out anew would break the signature: the scripts' values stay, the pages and
// the stored overrides do not change, and the report says why.
TEST(XfaFormScripts, ASignedFormIsNotLaidOutAgain) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("signed.pdf", std::nullopt, laid_out_form_with_comment(true));
    ASSERT_TRUE(id);
    // Compared after the run: a new layout would replace the pages and with them their ids.
    const std::vector<cos::ObjectId> pages_before = engine.find(*id)->page_ids();
    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "click"}});
    // The edit itself succeeds; only the layout is refused, and the reason goes into the report.
    ASSERT_TRUE(ran) << ran.error().to_string();
    const js::ScriptReport report = engine.take_script_report(*id);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors.front().find("the form is signed"), std::string::npos) << report.errors.front();
    // Field a is still found, although the script set it to hidden.
    EXPECT_EQ(value_of(engine, *id, "a"), "");
    EXPECT_EQ(engine.find(*id)->page_ids(), pages_before);
    // Checked in the document and in the session. Were either to say hidden, it would no longer
    // match the pages, which still show the field.
    EXPECT_TRUE(xfa::read_overrides(*engine.find(*id)->document).presence.empty());
    EXPECT_TRUE(engine.find(*id)->form_session->overrides.presence.empty());
}

// Only a form whose template holds a script with text has anything run as it opens.
TEST(XfaFormScripts, OnlyAScriptedFormRunsScriptsAsItOpens) {
    FOLIONIX_REQUIRE_CORPUS();
    const struct {
        std::filesystem::path file;
        bool scripted;
    } cases[] = {
        {kFixture, true},
        {testing::kCorpus / "forms/xfa-simple.pdf", false},
    };
    for (const auto& c : cases) {
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes(c.file.filename().string(), std::nullopt, testing::read_file(c.file));
        ASSERT_TRUE(id) << c.file;
        const OpenDocument& doc = *engine.find(*id);
        // The template is found only for the form with scripts, and the record of opening changes
        // must be set or unset in step with it.
        EXPECT_EQ(scripted_xfa_template(*doc.document).has_value(), c.scripted) << c.file;
        EXPECT_EQ(doc.opening_script_changes.has_value(), c.scripted) << c.file;
        // Reads the report in place and does not take it, so it covers all that was collected
        // while opening.
        EXPECT_TRUE(doc.script_report.errors.empty()) << c.file;
    }
}

// Laying a form out on opening is no edit: the tab is not marked, there is nothing to undo,
// and yet a save writes the laid-out pages and fields.
TEST(XfaFormScripts, AFormLaidOutOnOpeningOpensUnmodified) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto file = testing::read_file(testing::kCorpus / "forms/xfa-simple.pdf");
    const auto id = engine.open_bytes("xfa-simple.pdf", std::nullopt, file);
    ASSERT_TRUE(id);
    // Finds the document again on every call, so each check below sees the state after the latest
    // edit, undo or redo.
    const auto doc = [&]() -> const OpenDocument& { return *engine.find(*id); };
    ASSERT_TRUE(doc().xfa_laid_out);
    EXPECT_FALSE(doc().modified);
    // Fails because the layout done while opening left no undo step.
    EXPECT_FALSE(engine.undo(*id));
    const auto size_of_current = [&] { return (*doc().current_bytes())->bytes().size(); };
    // The size differs from the file's even though nothing counts as modified: the current bytes
    // already hold the laid-out pages.
    EXPECT_NE(size_of_current(), file->bytes().size());

    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::FillField{"TextField1", {FieldValue::Text{"typed"}}}}));
    EXPECT_TRUE(doc().modified);
    ASSERT_TRUE(engine.undo(*id));
    // Undoing the only edit leads back to the opened state, which counts as unmodified.
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(value_of(engine, *id, "TextField1"), "");
    EXPECT_NE(size_of_current(), file->bytes().size()) << "the undone state is still laid out";
    ASSERT_TRUE(engine.redo(*id));
    EXPECT_TRUE(doc().modified);

    const auto path = folionix::testing::unique_temp_path("xfa-opened.pdf");
    ASSERT_TRUE(folionix::testing::save_to(engine, *id, path));
    // The save makes the filled state the saved one. Undoing from here therefore leaves it, and
    // the document is marked as modified.
    EXPECT_FALSE(doc().modified);
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_TRUE(doc().modified) << "the opened state is not the saved one any more";
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(testing::read_file(path)->bytes()));
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    // The file was written before the last undo, so it still holds the typed text while the open
    // document does not.
    EXPECT_NE(dump.find("FieldName: TextField1\nFieldFlags: 0\nFieldValue: typed"), std::string::npos) << dump;
    std::filesystem::remove(path);
}


// Pressing a button of a laid-out form runs the form's click script, not the AcroForm action;
// a field without a click script runs the action.
TEST(XfaFormScripts, AFieldActionGivesTheFormsClickScriptPrecedence) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("laid-out.pdf", std::nullopt, laid_out_form_with_comment());
    ASSERT_TRUE(id);
    // The call names the field as the AcroForm does, "go", and hands over the action's script. The
    // stub alert marks whether that script ran.
    const auto pressed = js::run_field_action(engine, *id, "app.alert('stub')", "go");
    ASSERT_TRUE(pressed) << pressed.error().to_string();
    // No alert means that the action was passed over, and the missing field a below shows that the
    // form's click script ran in its place.
    EXPECT_TRUE(pressed->report.alerts.empty());
    EXPECT_FALSE(pressed->script_error);
    EXPECT_EQ(value_of(engine, *id, "a"), "(missing)");
    // The press is one undo step, with the script's value and the new layout in it.
    EXPECT_EQ(engine.find(*id)->undo.size(), 1u);

    const auto plain = js::run_field_action(engine, *id, "app.alert('stub')", "b");
    ASSERT_TRUE(plain) << plain.error().to_string();
    // Field b has no click script, so the alert of the action comes through.
    EXPECT_EQ(plain->report.alerts, std::vector<std::string>{"stub"});

    // A caller that commits the run itself gets the click as the step to commit.
    const auto queued =
        js::run_field_action(engine, *id, "app.alert('stub')", "back", js::Commit::ByCaller);
    // The result holds an edit and not its outcome: the caller still has to apply it.
    ASSERT_TRUE(queued && queued->to_commit);
    const auto* click = std::get_if<EditOp::RunFormScript>(&queued->to_commit->data);
    ASSERT_NE(click, nullptr);
    // The short field name is turned into the full template path, which is what RunFormScript
    // takes.
    EXPECT_EQ(click->target, "form1[0].back[0]");
    EXPECT_EQ(click->event, "click");
    // The action's script isn't run in this mode either, so there is no stub alert.
    EXPECT_TRUE(queued->report.alerts.empty());
}

}  // namespace
}  // namespace folionix::engine
