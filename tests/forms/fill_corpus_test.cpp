/*
 * Fills a corpus form with one value of each field kind, saves it and has other programs judge the
 * result. The values go into the open document one after another and are saved once to a temporary
 * file. qpdf then checks that file's structure and reports its field values, pdftotext reads the
 * drawn text, and the library reopens it to list the fields itself. The test is skipped when qpdf
 * gives no version text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "forms/field_list.hpp"
#include "forms/values/set_value.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::forms {
namespace {

// Field name to qpdf's value of its first widget ("u:" text or "/" name).
std::map<std::string, std::string> qpdf_values(const std::filesystem::path& path) {
    // With exceptions switched off, output that is not JSON gives a discarded value instead of
    // throwing, so a failing qpdf ends in an empty map.
    const auto parsed = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=acroform '" + path.string() +
                                          "' 2>/dev/null"),
        nullptr, false);
    std::map<std::string, std::string> values;
    if (parsed.is_discarded())
        return values;
    for (const auto& field : parsed["acroform"]["fields"]) {
        const auto& value = field["value"];
        // emplace keeps the first entry for a name, so later widgets of the same field do not
        // overwrite it. A value that is no string is stored as its JSON text, for example null as
        // "null".
        values.emplace(field["fullname"].get<std::string>(),
                       value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
}

TEST(FillCorpusForm, EveryKindIsReadBackByOtherTools) {
    FOLIONIX_REQUIRE_CORPUS();
    if (folionix::testing::command_output("qpdf --version 2>/dev/null").empty())
        GTEST_SKIP() << "qpdf is not installed";
    const auto source = folionix::testing::kCorpus / "forms" / "field-types.pdf";
    auto document = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(source)), cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    NoScripts no_scripts;
    // The alternative held by each FieldValue has to suit the field's kind. The state "3" of r1 is
    // read back below as the name /3, while text and choices come back with the "u:" prefix.
    const std::vector<std::pair<std::string, FieldValue>> entries{
        {"text", TextValue{"Quarterly figures"}},
        {"checkbox1", CheckValue{true}},
        {"checkbox2", CheckValue{false}},
        {"r1", RadioValue{"3"}},
        {"list1", TextValue{"seven"}},
        {"drop1", ChoiceValue{{"ten"}}},
        {"combolist1", TextValue{"own words"}}};
    for (const auto& [name, value] : entries) {
        // Each call changes the same open document, so the single save below carries all seven
        // values.
        const auto set = set_field_value(*document, name, value, no_scripts);
        ASSERT_TRUE(set) << name << ": " << set.error().to_string();
    }
    const auto bytes = document->save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const auto out = folionix::testing::unique_temp_path("folionix-filled-form.pdf");
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));

    // The shell merges stderr into stdout here, so the sentence is found whichever stream qpdf
    // writes it to.
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + out.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    const auto values = qpdf_values(out);
    // at throws for a name that is absent, so an empty map from qpdf_values fails the test here.
    EXPECT_EQ(values.at("text"), "u:Quarterly figures");
    EXPECT_EQ(values.at("checkbox1"), "/Yes");
    EXPECT_EQ(values.at("checkbox2"), "/Off");
    EXPECT_EQ(values.at("r1"), "/3");
    EXPECT_EQ(values.at("list1"), "u:seven");
    EXPECT_EQ(values.at("drop1"), "u:ten");
    EXPECT_EQ(values.at("combolist1"), "u:own words");

    // The new appearances carry the texts.
    const std::string text =
        folionix::testing::command_output("pdftotext -layout '" + out.string() + "' - 2>/dev/null");
    for (const char* shown : {"Quarterly figures", "own words", "ten"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;

    // Reopened, our own list reads the same values.
    auto reopened = cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(out)),
                                        cos::PasswordCredentials{});
    ASSERT_TRUE(reopened);
    std::map<std::string, std::vector<std::string>> ours;
    for (const Field& field : fields(*reopened).fields)
        ours.emplace(field.name, field.value);
    // The library's list gives button states without the slash that qpdf prints.
    EXPECT_EQ(ours.at("r1"), std::vector<std::string>{"3"});
    EXPECT_EQ(ours.at("checkbox1"), std::vector<std::string>{"Yes"});
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace folionix::forms
