// Form data out of one copy of a form and into a fresh one, in every format the exchange writes,
// and hostile data files that must end in an error rather than a crash or a hang.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/set_value.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine::exchange {
namespace {

cos::Document open_form() {
    auto document = cos::Document::open(
        testing::read_file(testing::kCorpus / "forms/field-types.pdf"),
        cos::PasswordCredentials{});
    EXPECT_TRUE(document);
    return std::move(*document);
}

std::map<std::string, std::vector<std::string>> values_of(const cos::Document& document) {
    std::map<std::string, std::vector<std::string>> out;
    for (const FieldData& field : collect_field_data(document)) out[field.name] = field.values;
    return out;
}

cos::ByteView view(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FormDataExchange, EveryFormatCarriesTheValuesIntoAFreshCopy) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document filled = open_form();
    forms::NoScripts no_scripts;
    // Quotes, separators, markup and non-Latin text are where writers go wrong.
    const std::vector<std::pair<std::string, forms::FieldValue>> entries{
        {"text", forms::TextValue{"Ünïcode <b>&\"quoted\", semi;colon \u65e5\u672c"}},
        {"checkbox1", forms::CheckValue{true}},
        {"r1", forms::RadioValue{"3"}},
        {"list1", forms::TextValue{"seven"}},
        {"drop1", forms::ChoiceValue{{"ten"}}},
        {"combolist1", forms::TextValue{"own words"}}};
    for (const auto& [name, value] : entries)
        ASSERT_TRUE(forms::set_field_value(filled, name, value, no_scripts)) << name;
    const auto expected = values_of(filled);
    ASSERT_EQ(expected.at("checkbox1"), std::vector<std::string>{"Yes"});

    const std::vector<std::pair<DataFormat, std::string>> formats{
        {DataFormat::Xfdf, "data.xfdf"}, {DataFormat::Fdf, "data.fdf"},
        {DataFormat::Csv, "data.csv"},   {DataFormat::Text, "data.txt"}};
    for (const auto& [format, file_name] : formats) {
        SCOPED_TRACE(file_name);
        auto bytes = export_field_data(filled, format, "field-types.pdf");
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        auto data = read_field_data(*bytes, file_name);
        ASSERT_TRUE(data) << data.error().to_string();
        cos::Document fresh = open_form();
        auto imported = import_field_data(fresh, *data);
        ASSERT_TRUE(imported) << imported.error().to_string();
        EXPECT_EQ(values_of(fresh), expected);
        // The content decides when the extension names no format.
        if (format == DataFormat::Fdf || format == DataFormat::Xfdf) {
            auto sniffed = read_field_data(*bytes, "data.dat");
            ASSERT_TRUE(sniffed);
            EXPECT_EQ(*sniffed, *data);
        }
    }
}

TEST(FormDataExchange, ImportIsOneUndoableEditThatRefusesForeignData) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt,
                                      testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    const std::string xfdf =
        "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
        "<field name=\"text\"><value>Imported</value></field>"
        "<field name=\"checkbox2\"><value>Yes</value></field>"
        "<field name=\"not.in.form\"><value>x</value></field></fields></xfdf>";
    const auto import = [&](std::string name, std::string_view contents) {
        return engine.apply_change(
            *id, EditOp{EditOp::ImportFormData{
                     std::move(name),
                     share_bytes(std::vector<std::uint8_t>(contents.begin(), contents.end()))}});
    };
    ASSERT_TRUE(import("data.xfdf", xfdf));
    auto values = values_of(*engine.find(*id)->document);
    EXPECT_EQ(values["text"], std::vector<std::string>{"Imported"});
    EXPECT_EQ(values["checkbox2"], std::vector<std::string>{"Yes"});
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_TRUE(values_of(*engine.find(*id)->document)["text"].empty());

    const auto foreign = import(
        "other.xfdf",
        "<xfdf><fields><field name=\"Elsewhere\"><value>1</value></field></fields></xfdf>");
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error().to_string(), "nothing in the file matches this document");
    const auto not_data = import("notes.bin", "just some words");
    ASSERT_FALSE(not_data);
    EXPECT_EQ(not_data.error().to_string(), "this file isn't XFDF, FDF, XML or text form data");
}

// Each of these must come back, quickly, with an error or with the entries it could read.
TEST(FormDataExchange, MalformedFilesEndInErrorsNotCrashes) {
    std::string deep = "%FDF-1.2\n1 0 obj << /FDF << /Fields [";
    for (int i = 0; i < 500; ++i) deep += "<< /T (a) /Kids [";
    deep += "<< /T (b) /V (x) >>";
    for (int i = 0; i < 500; ++i) deep += "] >>";
    deep += "] >> >> endobj\ntrailer << /Root 1 0 R >>";
    std::string nested_xml = "<xfdf><fields>";
    for (int i = 0; i < 200; ++i) nested_xml += "<field name=\"n\">";
    nested_xml += "<value>v</value>";
    for (int i = 0; i < 200; ++i) nested_xml += "</field>";
    nested_xml += "</fields></xfdf>";
    struct Case {
        const char* what;
        std::string file_name;
        std::string contents;
        bool readable;
    };
    const std::vector<Case> cases{
        {"empty FDF", "a.fdf", "", false},
        {"FDF without its catalogue", "a.fdf", "%FDF-1.2\n1 0 obj << /X 1 >> endobj", false},
        {"FDF cut short", "a.fdf", "%FDF-1.2\n1 0 obj << /FDF << /Fields [ << /T (a) /V (", false},
        // Nesting past the object parser's limit leaves the form without fields.
        {"FDF nested past the limit", "a.fdf", deep, true},
        {"XFDF of another root", "a.xfdf", "<html><body/></html>", false},
        {"XFDF not well formed", "a.xfdf", "<xfdf><fields><field name=\"a\"><value>", false},
        {"XFDF with an external entity",
         "a.xfdf",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><xfdf><fields>"
         "<field name=\"a\"><value>&e;</value></field></fields></xfdf>",
         true},
        {"XFDF nested past the limit", "a.xfdf", nested_xml, false},
        {"CSV with one row", "a.csv", "name,other\r\n", false},
        // Kids pointing back at their own field are walked once.
        {"FDF kids referring to themselves", "a.fdf",
         "%FDF-1.2\n1 0 obj << /FDF << /Fields [2 0 R] >> >> endobj\n"
         "2 0 obj << /T (loop) /V (v) /Kids [2 0 R 2 0 R] >> endobj\ntrailer << /Root 1 0 R >>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = read_field_data(view(c.contents), c.file_name);
        EXPECT_EQ(read.has_value(), c.readable) << (read ? std::to_string(read->size()) : read.error().to_string());
        if (read) {
            EXPECT_LE(read->size(), 1u);
            for (const FieldData& field : *read)
                for (const std::string& value : field.values)
                    EXPECT_EQ(value.find("root:"), std::string::npos) << "entity was expanded";
        }
    }
}

TEST(FormDataExchange, FileNamesChooseTheFormat) {
    const std::vector<std::pair<std::string, DataFormat>> cases{
        {"a.XFDF", DataFormat::Xfdf}, {"a.Fdf", DataFormat::Fdf},  {"a.xml", DataFormat::Xml},
        {"a.XDP", DataFormat::Xdp},   {"a.csv", DataFormat::Csv},  {"a.txt", DataFormat::Text},
        {"a.TSV", DataFormat::Text},  {"a.tab", DataFormat::Text}, {"a.pdf", DataFormat::Xfdf},
        {"noext", DataFormat::Xfdf},  {"dir.fdf/a", DataFormat::Xfdf}};
    for (const auto& [name, format] : cases) EXPECT_EQ(format_for_file_name(name), format) << name;
}

TEST(FormDataExchange, MergingMakesOneRowPerFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string first =
        "<xfdf><fields><field name=\"a\"><value>1</value></field></fields></xfdf>";
    const std::string second = "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (b) /V (x,y) >> "
                               "<< /T (a) /V (2) >>] >> >> endobj trailer << /Root 1 0 R >>";
    const auto pdf = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    const std::vector<DataFile> files{
        {"one.xfdf", view(first)}, {"two.fdf", view(second)}, {"form.pdf", pdf->bytes()}};
    auto table = merge_data_files(files);
    ASSERT_TRUE(table) << table.error().to_string();
    const auto rows = split_delimited(*table, ',');
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "File");
    EXPECT_EQ(rows[0][1], "a");
    EXPECT_EQ(rows[0][2], "b");
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[2][1], "2");
    EXPECT_EQ(rows[2][2], "x,y");
    EXPECT_EQ(rows[3][0], "form.pdf");
    EXPECT_EQ(rows[0].size(), rows[3].size());

    const auto broken = merge_data_files({{"bad.fdf", view("%FDF-1.2 nothing")}});
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().to_string().find("bad.fdf"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine::exchange
