// An XFA form's FormCalc and JavaScript scripts run as an edit: a button's click sets a value, the calculate
// script follows it, the message reaches the report, and the data and fields keep the values.
#include <gtest/gtest.h>

#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"
#include "xfa/data_tree.hpp"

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
    // The new row is in the data; a form laid out anew would show it.
    const js::ScriptReport added = engine.take_script_report(*id);
    ASSERT_EQ(added.errors.size(), 1u);
    EXPECT_NE(added.errors.front().find("not available yet"), std::string::npos);

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].clear[0]", "click"}}));
    EXPECT_EQ(value_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(value_of(engine, *id, "form1[0].row[0].item[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].qty[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].row[0].item[0]"), "");
    EXPECT_EQ(data_of(engine, *id, "form1[0].total[0]"), value_of(engine, *id, "form1[0].total[0]"));
}

}  // namespace
}  // namespace folionix::engine
