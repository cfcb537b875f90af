// An XFA form's FormCalc and JavaScript scripts run as an edit: a button's click sets a value, the calculate
// script follows it, the message reaches the report, and the data and fields keep the values.
#include <gtest/gtest.h>

#include "cos/save_options.hpp"
#include "engine/document/form_script_query.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/layout_entry.hpp"

namespace folionix::engine {
namespace {

const std::filesystem::path kFixture = "tests/data/forms/xfa-scripts.pdf";

std::string value_of(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields)
        if (field.name == name) return field.value.empty() ? std::string() : field.value.front();
    return "(missing)";
}

std::optional<std::string> data_of(const Engine& engine, std::uint64_t id, std::string_view som) {
    const auto data = xfa::read_data_tree(*engine.find(id)->document);
    return data ? xfa::data_value_at(*data, xfa::split_som(som)) : std::nullopt;
}

TEST(XfaFormScripts, AClickScriptAndTheCalculationsReachDataAndFields) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    const auto before = engine.find(*id)->current_bytes();
    ASSERT_TRUE(before);

    const auto missing = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "exit"}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "form1[0].go[0] has no exit script");

    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    EXPECT_EQ(value_of(engine, *id, "form1[0].qty[0]"), "4");
    EXPECT_EQ(value_of(engine, *id, "form1[0].total[0]"), "12");
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "4");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "12");
    const js::ScriptReport report = engine.take_script_report(*id);
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Set four"});
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    // One step: undo gives the bytes back, redo the values.
    ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.find(*id)->current_bytes();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(std::equal((*undone)->bytes().begin(), (*undone)->bytes().end(),
                           (*before)->bytes().begin(), (*before)->bytes().end()));
    ASSERT_TRUE(engine.redo(*id));
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "4");

    const auto path = folionix::testing::unique_temp_path("xfa-scripts.pdf");
    ASSERT_TRUE(engine.save_to_file(*id, path, SaveMode::Incremental));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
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
    EXPECT_FALSE(has_form_script(*engine.find(*plain)->document, "form1[0].go[0]", "click"));
}

TEST(XfaFormScripts, AJavaScriptClickReachesDataFieldsAndTheReport) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].js[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    EXPECT_EQ(data_of(engine, *id, "form1[0].price[0]"), "5");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "10");
    const js::ScriptReport report = engine.take_script_report(*id);
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Price 5 for js"});
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    const auto path = folionix::testing::unique_temp_path("xfa-scripts-js.pdf");
    ASSERT_TRUE(engine.save_to_file(*id, path, SaveMode::Incremental));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string dump =
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8");
    EXPECT_NE(dump.find("FieldName: form1[0].price[0]\nFieldFlags: 0\nFieldValue: 5"), std::string::npos) << dump;
    EXPECT_NE(dump.find("FieldName: form1[0].total[0]\nFieldFlags: 0\nFieldValue: 10"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(XfaFormScripts, OpeningAndFillingRunTheFormsOwnScripts) {
    Engine quiet = testing::fixed_clock_engine();
    quiet.javascript_off = true;
    const auto off = quiet.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(off);
    EXPECT_FALSE(data_of(quiet, *off, "form1[0].stamp[0]"));

    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    EXPECT_EQ(data_of(engine, *id, "form1[0].stamp[0]"), "ready");
    // The file lacks the stamp: its bytes are not the open state's, yet nothing is to undo.
    EXPECT_NE(engine.find(*id)->saved_state, engine.find(*id)->state);
    EXPECT_TRUE(engine.find(*id)->undo.empty());
    const js::ScriptReport opened = engine.take_script_report(*id);
    EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();

    FieldValue value;
    value.value = FieldValue::Text{"500"};
    const auto filled = engine.apply_change(*id, EditOp{EditOp::FillField{"form1[0].price[0]", value}});
    ASSERT_TRUE(filled) << filled.error().to_string();
    EXPECT_EQ(value_of(engine, *id, "form1[0].price[0]"), "100");
    EXPECT_EQ(data_of(engine, *id, "form1[0].price[0]"), "100");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "200");
    EXPECT_EQ(value_of(engine, *id, "form1[0].total[0]"), "200");
    value.value = FieldValue::Text{"7"};
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::FillField{"form1[0].price[0]", value}}));
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), "14");
    const js::ScriptReport filled_report = engine.take_script_report(*id);
    EXPECT_TRUE(filled_report.errors.empty()) << filled_report.errors.front();
}

TEST(XfaFormScripts, AddedRowsAndResetDataReachTheData) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("xfa-scripts.pdf", std::nullopt, testing::read_file(kFixture));
    ASSERT_TRUE(id);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].more[0]", "click"}}));
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[0].item[0]"), "pen");
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[1]"), "");
    EXPECT_FALSE(data_of(engine, *id, "form1[0].row[2]"));
    // The new row is in the data; this static form is not laid out anew to show it.
    const js::ScriptReport added = engine.take_script_report(*id);
    ASSERT_EQ(added.errors.size(), 1u);
    EXPECT_NE(added.errors.front().find("only forms laid out when opened"), std::string::npos);

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].clear[0]", "click"}}));
    EXPECT_EQ(value_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(value_of(engine, *id, "form1[0].row[0].item[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[0].item[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), value_of(engine, *id, "form1[0].total[0]"));
}

// A dynamic form laid out once, with a comment on its page, whose button hides a field.
cos::SharedBuffer laid_out_form_with_comment() {
    cos::Document doc = cos::Document::new_document();
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><field name=\"a\" w=\"2in\" h=\"0.3in\"/><field name=\"b\" w=\"2in\" "
        "h=\"0.3in\"/><field name=\"go\" w=\"1in\" h=\"0.3in\"><ui><button/></ui><event "
        "activity=\"click\"><script contentType=\"application/x-formcalc\">a.presence = "
        "\"hidden\"</script></event></field></subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1><b>kept</b>"
        "</form1></xfa:data></xfa:datasets></xdp:xdp>";
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    catalog.set("NeedsRendering", true);
    doc.replace_object(root.number, root.generation, std::move(catalog));
    EXPECT_TRUE(xfa::layout_form(doc, [](std::string_view) { return false; }));
    const pages::Page page = pages::catalog_pages(doc).at(0);
    const cos::ObjectId note = doc.add_object(cos::Dictionary{{"Type", cos::Name{"Annot"}},
                                                              {"Subtype", cos::Name{"Text"}},
                                                              {"Rect", cos::Array{300, 300, 320, 320}},
                                                              {"Contents", cos::String{"remember"}}});
    cos::Dictionary page_dict = page.dict;
    cos::Array annots = *page_dict.get("Annots")->as_array();
    annots.push_back(note);
    page_dict.set("Annots", std::move(annots));
    doc.replace_object(page.id.number, page.id.generation, std::move(page_dict));
    auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(std::move(*bytes));
}

TEST(XfaFormScripts, AScriptThatHidesAFieldLaysTheFormOutAgain) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("laid-out.pdf", std::nullopt, laid_out_form_with_comment());
    ASSERT_TRUE(id);
    ASSERT_EQ(value_of(engine, *id, "a"), "");
    const auto ran = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "click"}});
    ASSERT_TRUE(ran) << ran.error().to_string();
    const js::ScriptReport report = engine.take_script_report(*id);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(value_of(engine, *id, "a"), "(missing)");
    EXPECT_EQ(value_of(engine, *id, "b"), "kept");
    const cos::Document& doc = *engine.find(*id)->document;
    const std::vector<pages::Page> laid_out = pages::catalog_pages(doc);
    ASSERT_EQ(laid_out.size(), 1u);
    bool comment = false;
    const cos::SharedObject annots = doc.resolve(*laid_out[0].dict.get("Annots"));
    for (const cos::Object& annot : *annots->as_array()) {
        const cos::SharedObject dict = doc.resolve(annot);
        comment |= dict->as_dict() && dict->as_dict()->get_name("Subtype") == "Text";
    }
    EXPECT_TRUE(comment);
    const auto saved = engine.write_document(*id);
    ASSERT_TRUE(saved);
    const auto path = folionix::testing::unique_temp_path("xfa-relayout.pdf");
    ASSERT_TRUE(engine.save_to_file(*id, path, SaveMode::Incremental));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::engine
