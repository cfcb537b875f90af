// The byte layout of the form-data exports, their values read back by other programs, and the
// spreadsheet merge of several data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/field_tree.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "engine/session/engine.hpp"
#include "forms/field_list.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/set_value.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::exchange {
namespace {

using folionix::testing::command_output;

std::string text_of(const cos::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

cos::Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Returns a path that no other call shares and leaves the file for the caller to remove. The
// stream is a temporary, closed at the end of its statement, so the bytes are on disk before
// another program is given the path.
std::filesystem::path write_temp(const std::string& name, const cos::Bytes& bytes) {
    const std::filesystem::path path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and don't compile in a function
// that returns one.
cos::Document open_corpus(const std::string& name) {
    auto document = cos::Document::open(testing::read_file(testing::kCorpus / name),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document) << name;
    return std::move(*document);
}

constexpr std::string_view kXfdfPrefix =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n";

TEST(FormDataExport, XfdfAndFdfFramesHoldTheirPartsInOrder) {
    const cos::Document empty = cos::Document::new_document();
    // Pins the literal itself: 39 bytes for the XML declaration with its line break and 62 for the
    // opening tag with its own. A slip in the constant shows up here and not as four puzzling
    // mismatches below.
    ASSERT_EQ(kXfdfPrefix.size(), 101u);
    // Control characters and U+FFFE are dropped, DEL and the apostrophe kept.
    const std::string href = "a & \"b\"\x01\x7F'\xEF\xBF\xBE.pdf";
    // What is left of the name once U+0001 and the three bytes of U+FFFE are gone, with & and the
    // quotes written as entities. DEL and the apostrophe stand as they are. The line closes the
    // file, after any comments and fields.
    const std::string href_line = "<f href=\"a &amp; &quot;b&quot;\x7F'.pdf\"/>\n</xfdf>\n";
    // The four settings of the two switches on a document with neither comments nor fields. A part
    // that was asked for is written as an empty element, one that wasn't leaves no trace, and
    // comments come before fields.
    const struct {
        bool comments, fields;
        std::string body;
    } xfdf_cases[] = {{false, false, ""},
                      {true, false, "<annots>\n</annots>\n"},
                      {false, true, "<fields>\n</fields>\n"},
                      {true, true, "<annots>\n</annots>\n<fields>\n</fields>\n"}};
    for (const auto& c : xfdf_cases)
        EXPECT_EQ(export_xfdf(empty, c.comments, c.fields, href),
                  std::string(kXfdfPrefix) + c.body + href_line);

    auto fdf = export_fdf(empty, false, false, "a.pdf");
    ASSERT_TRUE(fdf) << fdf.error().to_string();
    const std::string text = text_of(*fdf);
    EXPECT_EQ(text.substr(0, 58),
              "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /FDF << /F (a.pdf) >> >>\nendobj\n");
    EXPECT_EQ(text.substr(58, 9), "xref\n0 2\n");
    EXPECT_NE(text.find("startxref\n58\n%%EOF\n"), std::string::npos);
    auto both = export_fdf(empty, true, true, "a.pdf");
    ASSERT_TRUE(both);
    // The order here differs from XFDF: fields come first, then comments, and the file name last.
    // Parts that were asked for but are empty appear as empty arrays.
    EXPECT_NE(text_of(*both).find("<< /FDF << /Fields [] /Annots [] /F (a.pdf) >> >>"),
              std::string::npos);
}

// Names are split at the dots and each part becomes a node under its parent, so six entries give
// three roots: a, x and the empty name. The second "a" puts its value 4 in place of 1, but the
// node keeps its first position and the child b it gained in between.
TEST(FormDataExport, FieldTreeKeepsFirstMetOrderAndTheLastValue) {
    const std::vector<FieldData> fields{{"a", {"1"}, false},  {"x.y", {"2"}, false},
                                        {"a.b", {"3"}, false}, {"x.z", {}, false},
                                        {"a", {"4"}, false},  {"..", {"5"}, false}};
    const FieldNode root = field_tree(fields);
    ASSERT_EQ(root.children.size(), 3u);
    const FieldNode& a = *root.children[0];
    EXPECT_EQ(a.part, "a");
    EXPECT_EQ(a.data->values, std::vector<std::string>{"4"});
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_EQ(a.children[0]->part, "b");
    const FieldNode& x = *root.children[1];
    ASSERT_EQ(x.children.size(), 2u);
    EXPECT_EQ(x.children[0]->part, "y");
    EXPECT_EQ(x.children[1]->part, "z");
    // Empty partial names are names too: ".." is three empty parts deep.
    const FieldNode& empty = *root.children[2];
    EXPECT_EQ(empty.part, "");
    ASSERT_EQ(empty.children.size(), 1u);
    ASSERT_EQ(empty.children[0]->children.size(), 1u);
    EXPECT_EQ(empty.children[0]->children[0]->data->values, std::vector<std::string>{"5"});
}

// The values of a changed copy, exported, fill the original file in pdftk as they were.
TEST(FormDataExport, ExportedValuesFillTheFormInPdftk) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document form = open_corpus("forms/field-types.pdf");
    forms::NoScripts no_scripts;
    // Sets each field of that name in the copy held in memory. The lambda returns nothing, which
    // ASSERT needs, and a failed ASSERT leaves the lambda but not the test. An unknown name sets
    // nothing and raises no failure here; the dump read back further down would show the missing
    // value.
    const auto set = [&](std::string_view name, const forms::FieldValue& value) {
        for (const forms::Field& field : forms::fields(form).fields)
            if (field.name == name) {
                ASSERT_TRUE(forms::apply_value(form, field, value, no_scripts));
            }
    };
    set("text", forms::TextValue{"line one\nsaid \"hi\" & <left>"});
    set("checkbox1", forms::CheckValue{true});
    set("checkbox2", forms::CheckValue{false});
    // pdftk fills the file on disk, which the calls above did not touch. The changed values in its
    // dump can therefore have come only through the exported data.
    const std::string original = (testing::kCorpus / "forms/field-types.pdf").string();
    for (const DataFormat format : {DataFormat::Xfdf, DataFormat::Fdf}) {
        auto data = export_form_data(form, format, false, true, "field-types.pdf");
        ASSERT_TRUE(data) << data.error().to_string();
        const auto data_file = write_temp(format == DataFormat::Fdf ? "data.fdf" : "data.xfdf", *data);
        if (format == DataFormat::Xfdf) {
            // xmllint prints nothing for well-formed XML, and 2>&1 brings its complaints into the
            // compared text. The quotes, & and < in the text value make this a check of the
            // escaping as well.
            EXPECT_EQ(command_output("xmllint --noout '" + data_file.string() + "' 2>&1"), "");
        }
        const auto filled = folionix::testing::unique_temp_path("filled.pdf");
        // The && runs the dump only if the filling succeeded. If it failed, the dump lacks the
        // fields and the searches below fail, printing what there was.
        const std::string dump = command_output("pdftk '" + original + "' fill_form '" +
                                                data_file.string() + "' output '" +
                                                filled.string() + "' && pdftk '" +
                                                filled.string() + "' dump_data_fields_utf8");
        EXPECT_NE(dump.find("FieldName: checkbox1\nFieldFlags: 0\nFieldValue: Yes"),
                  std::string::npos)
            << dump;
        EXPECT_NE(dump.find("FieldName: checkbox2\nFieldFlags: 0\nFieldValue: Off"),
                  std::string::npos)
            << dump;
        // Looks only for the text before the line break, so the check doesn't depend on how the
        // dump writes the break.
        EXPECT_NE(dump.find("FieldValue: line one"), std::string::npos) << dump;
        // This value was not set above; the form holds it from the start. Its two characters
        // outside ASCII must survive the export and the filling unharmed.
        EXPECT_NE(dump.find("FieldValue: salad \u03c0\u02ac"), std::string::npos) << dump;
        std::filesystem::remove(data_file);
        std::filesystem::remove(filled);
    }
}

TEST(FormDataExport, FlatFormatsGiveOneCellPerField) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document form = open_corpus("forms/field-types.pdf");
    const std::string csv = text_of(export_values(form, DataFormat::Csv));
    const auto file = write_temp("values.csv", bytes_of(csv));
    // Python's reader is the spreadsheet stand-in: names and values as we wrote them.
    const std::string read = command_output(
        "python3 -c 'import csv,sys; r=list(csv.reader(open(sys.argv[1], newline=\"\")));"
        " print(len(r)); print(dict(zip(r[0], r[1]))[\"checkbox1\"]);"
        " print(dict(zip(r[0], r[1]))[\"text2\"])' '" +
        file.string() + "'");
    // Two rows: the names and one row of values. The script pairs them by position, so a comma or
    // quote left unescaped in any cell would shift the later values away from their names. Opening
    // with newline="" leaves line breaks inside cells to the csv reader.
    EXPECT_EQ(read, "2\nOff\nsalad \u03c0\u02ac\n");
    std::filesystem::remove(file);
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    const std::string tab = text_of(export_values(form, DataFormat::Text));
    // One line break ends the names and one ends the values. A value written with a raw line break
    // would raise the count.
    EXPECT_EQ(std::count(tab.begin(), tab.end(), '\n'), 2);
    EXPECT_NE(tab.find("Off\tYes"), std::string::npos) << tab;
    // The comments switch means nothing to the flat formats.
    auto also = export_form_data(form, DataFormat::Csv, true, false, "field-types.pdf");
    ASSERT_TRUE(also);
    // The fields switch is off in this call too, yet the bytes equal those of export_values: the
    // flat formats heed neither switch.
    EXPECT_EQ(text_of(*also), csv);
}

TEST(FormDataExport, MergeTableFollowsTheFirstMetOrder) {
    const std::vector<std::vector<FieldData>> files{
        {{"a", {"1"}, false}, {"b", {"x", "y"}, false}, {"b", {"ignored"}, false}},
        {{"b", {"say \"hi\""}, false}, {"c,d", {}, false}}};
    // Columns stand in the order names are first met: a and b from the first file, then "c,d",
    // quoted for its comma. Several values of a field share a cell, joined by a comma and a space.
    // Within one file the first entry of a name wins, so "ignored" is dropped, the opposite of
    // field_tree. A name a file lacks, or has without values, gives an empty cell.
    EXPECT_EQ(merge_to_csv(files), "a,b,\"c,d\"\n1,\"x, y\",\n,\"say \"\"hi\"\"\",\n");
    // With no files there is still a header row, without cells, so the result is a lone line
    // break.
    EXPECT_EQ(merge_to_csv({}), "\n");
}

TEST(FormDataExport, MergeReadsFdfXfdfAndPdfFormsAndStopsAtTheFirstOtherFile) {
    FOLIONIX_REQUIRE_CORPUS();
    // A byte order mark and a line break come before the root, and an extra element stands between
    // the root and the fields. None of them may keep the reader from finding field a.
    const std::string xfdf =
        "\xEF\xBB\xBF\n<xfdf><ex><fields><field name=\"a\"><value>1</value></field></fields></ex>"
        "</xfdf>";
    // Has no cross-reference table, so the object must be found without one. The fields come as b,
    // then a, the reverse of the first file, which shows below that cells follow the header and
    // not the order in the file.
    const std::string fdf = "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (b) /V (x) >> "
                            "<< /T (a) /V (2) >>] >> >> endobj trailer << /Root 1 0 R >>";
    const cos::SharedBuffer pdf = testing::read_file(testing::kCorpus / "forms/field-types.pdf");
    const cos::Bytes pdf_bytes(pdf->bytes().begin(), pdf->bytes().end());
    auto table = engine::merge_data_files(
        {{"one.xfdf", bytes_of(xfdf)}, {"two.fdf", bytes_of(fdf)}, {"form.pdf", pdf_bytes}});
    ASSERT_TRUE(table) << table.error().to_string();
    const std::vector<CsvRow> rows = csv_rows(*table);
    // The header, one row for each of the three files, and the blank row.
    ASSERT_EQ(rows.size(), 5u);  // the last line break ends a blank row
    EXPECT_EQ(rows[0].cells[0], "a");
    EXPECT_EQ(rows[0].cells[1], "b");
    EXPECT_EQ(rows[1].cells[0], "1");
    EXPECT_EQ(rows[2].cells[0], "2");
    EXPECT_EQ(rows[2].cells[1], "x");
    // The form's row must span the whole header, including the columns that the two data files
    // brought in.
    EXPECT_EQ(rows[3].cells.size(), rows[0].cells.size());

    // The second file is XML with field values but not XFDF, so it is refused. The result is the
    // error alone, led by the file's name: the good file before it yields no partial table, and
    // the one after it makes no difference.
    const auto stopped = engine::merge_data_files({{"one.xfdf", bytes_of(xfdf)},
                                                   {"two.xml", bytes_of("<fields><a>1</a></fields>")},
                                                   {"three.fdf", bytes_of(fdf)}});
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().to_string(), "two.xml: this file isn't XFDF, FDF, XML or text form data");
    // The header is enough to take this for FDF, so the failure is a reading error with its reason
    // and not the message for files of another kind.
    const auto no_root = engine::merge_data_files({{"bad.fdf", bytes_of("%FDF-1.2 nothing")}});
    ASSERT_FALSE(no_root);
    EXPECT_EQ(no_root.error().to_string(), "bad.fdf: the file can't be read: no /Root");

    // A PDF header is looked for in the first 1,024 bytes only.
    for (const std::size_t offset : {std::size_t{1023}, std::size_t{1024}}) {
        // With 1,023 blanks in front, the file's first byte is the last one inside the window, so
        // the header has to start there but needn't end there. One blank more puts it outside. The
        // blanks also shift every offset stored in the PDF, and it must still be read.
        cos::Bytes shifted(offset, ' ');
        shifted.insert(shifted.end(), pdf_bytes.begin(), pdf_bytes.end());
        const auto read = read_field_values(shifted);
        EXPECT_EQ(read.has_value(), offset == 1023) << offset;
    }
}

// Every file with values has its row; one without values is passed over.
TEST(FormDataExport, MergeGivesEveryFileWithValuesItsRow) {
    const std::string ab = "<xfdf><fields><field name=\"a\"><value>1</value></field>"
                           "<field name=\"b\"><value>2</value></field></fields></xfdf>";
    const std::string bc = "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (b) /V (3) >> "
                           "<< /T (c) /V (4) >> ] >> >> endobj trailer << /Root 1 0 R >>";
    // The middle file is valid XFDF with no fields: it adds no row and is no error. The others
    // share column b, giving 1, 2 and an empty cell, then an empty cell, 3 and 4.
    const auto table = engine::merge_data_files({{"ab.xfdf", bytes_of(ab)},
                                                 {"none.xfdf", bytes_of("<xfdf><fields/></xfdf>")},
                                                 {"bc.fdf", bytes_of(bc)}});
    ASSERT_TRUE(table) << table.error().to_string();
    EXPECT_EQ(*table, "a,b,c\n1,2,\n,3,4\n");
}

// The merge takes XFDF only: XML it cannot parse is no form data to it, while the nesting check
// runs on any text and the fields' own limit stays a reason the file can't be read.
TEST(FormDataExport, MergeReadsBrokenXmlAsNoFormData) {
    // Writes opening tags only. The nesting check must answer before a parser could object to the
    // missing end tags or to the lead text.
    const auto nested = [](std::string_view lead, std::size_t depth) {
        std::string text(lead);
        for (std::size_t i = 0; i < depth; ++i) text += "<a>";
        return text;
    };
    // One field more than the limit of 64. These tags are left open too, yet the expected error is
    // the limit and not not_data, so the depth has to be counted while reading, before the end of
    // the text is reached.
    std::string deep_fields = "<xfdf><fields>";
    for (int i = 0; i < 65; ++i) deep_fields += "<field name=\"f\">";
    // The same words as in the merge's error, without a file name in front: read_field_values is
    // given only bytes, and merge_data_files adds the name.
    const std::string not_data = "this file isn't XFDF, FDF, XML or text form data";
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"tags left open", "<xfdf><fields><field name=\"a\"><value>1</value></fields></xfdf>",
         not_data},
        {"document type", "<!DOCTYPE xfdf []><xfdf><fields/></xfdf>", not_data},
        {"text before the tags", nested("x", 1025),
         "the file can't be read: the file nests XML elements 1025 deep, past the 1024 the "
         "reader accepts"},
        {"fields too deep", deep_fields,
         "the file can't be read: XFDF fields nest more than 64 deep"},
    };
    for (const auto& c : cases) {
        const auto read = read_field_values(bytes_of(c.text));
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().to_string(), c.error) << c.what;
    }
}

TEST(FormDataExport, FdfFieldsAreWalkedOnceAndNeedATextName) {
    // Object 2 lists itself twice as its own kid, which would recurse without end if visited
    // objects weren't remembered. The reference 4 3 R asks for generation 3 of an object written
    // as generation 0, and 9 0 R points to no object.
    const std::string fdf =
        "%FDF-1.2\n1 0 obj << /FDF << /Fields [2 0 R << /T /named /V (gone) /Kids [<< /T (k) "
        "/V (kid) >>] >> << /T (list) /V [(a) 3 (b)] >> << /T (five) /V 5 >> 4 3 R << /T (lost) /V 9 0 R >>] >> >> endobj\n"
        "2 0 obj << /T (a) /V (x) /Kids [2 0 R 2 0 R] >> endobj\n"
        "4 0 obj << /T (other generation) /V (y) >> endobj\ntrailer << /Root 1 0 R >>";
    const auto read = read_fdf(bytes_of(fdf));
    ASSERT_TRUE(read) << read.error().to_string();
    // Object 2 gives a single entry. The field whose /T is a name and not a string is left out
    // together with its kid k. From the array only the strings stay, so the 3 is dropped. A number
    // or a dangling reference as /V keeps the field, without values, and the wrong generation
    // still finds object 4.
    const std::vector<FieldData> expected{
        {"a", {"x"}, false}, {"list", {"a", "b"}, false}, {"five", {}, false},
        {"other generation", {"y"}, false}, {"lost", {}, false}};
    EXPECT_EQ(*read, expected);
}

TEST(FormDataExport, EngineExportsFromACopyAndNamesWhatIsMissing) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    EXPECT_EQ(engine.export_form_data(7, DataFormat::Xfdf, false, true).error().to_string(),
              Error::no_such_document().to_string());
    auto id = engine.open_bytes("field-types.pdf", std::nullopt,
                                testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    auto xfdf = engine.export_form_data(*id, DataFormat::Xfdf, true, true);
    ASSERT_TRUE(xfdf) << xfdf.error().to_string();
    // The name in the export is the one the document was opened under.
    EXPECT_NE(text_of(*xfdf).find("<f href=\"field-types.pdf\"/>"), std::string::npos);
    const auto xdp = engine.export_form_data(*id, DataFormat::Xdp, false, true);
    ASSERT_FALSE(xdp);
    EXPECT_EQ(xdp.error().to_string(),
              "XDP holds XFA form data; this document is not an XFA form (use .xml, .csv or .txt)");
}

TEST(FormDataExport, ClickKeyGivesAButtonWithoutValueAnEmptyText) {
    cos::Document document = cos::Document::new_document();
    // The fields below are built by hand; the document only has to hold the two objects their ids
    // point to, one with the key and one without.
    const cos::ObjectId keyed =
        document.add_object(cos::Dictionary{{"FXXfaClick", cos::Object(true)}});
    const cos::ObjectId plain = document.add_object(cos::Dictionary{});
    std::vector<forms::Field> fields(4);
    for (forms::Field& field : fields) field.kind = forms::FieldKind::PushButton;
    fields[0].id = keyed;                                  // key on the field
    fields[1].id = plain;                                  // key on its second widget
    fields[1].widgets = {forms::Widget{}, forms::Widget{}};
    fields[1].widgets[0].id = plain;
    fields[1].widgets[1].id = keyed;
    fields[2].id = keyed;                                  // already has a value
    fields[2].value = {"pressed"};
    fields[3].id = plain;                                  // no key anywhere
    // Fills in one empty text, which differs from having no value: {""} against {}. A key on any
    // one widget is enough, and a value already there is kept.
    mark_xfa_click_buttons(document, fields);
    EXPECT_EQ(fields[0].value, std::vector<std::string>{""});
    EXPECT_EQ(fields[1].value, std::vector<std::string>{""});
    EXPECT_EQ(fields[2].value, std::vector<std::string>{"pressed"});
    EXPECT_TRUE(fields[3].value.empty());
}

// Reads the fields anew from the document, so it sees what an import left there. A missing field
// gives a marker text and not an empty list, which a check for a cleared field would take for
// success.
std::vector<std::string> value_of(const cos::Document& document, std::string_view name) {
    for (const forms::Field& field : forms::fields(document).fields)
        if (field.name == name) return field.value;
    return {"(no such field)"};
}

// What an entry's texts turn into, field kind by field kind.
TEST(FormDataImport, EntriesBecomeValuesOfTheFieldsKind) {
    FOLIONIX_REQUIRE_CORPUS();
    // A check box is ticked by any text but the exact "Off", so "off" ticks it, while an entry
    // without texts clears it. For the list, one text with commas is split into choices, empty
    // texts are dropped, and the space in "Indian Fig" splits nothing.
    const struct {
        std::string file, field;
        std::vector<std::string> entry, value;
    } cases[] = {
        {"forms/field-types.pdf", "checkbox1", {"off"}, {"Yes"}},  // only "Off" turns it off
        {"forms/field-types.pdf", "checkbox1", {"On"}, {"Yes"}},
        {"forms/field-types.pdf", "checkbox2", {"Off"}, {}},
        {"forms/field-types.pdf", "checkbox2", {}, {}},
        {"forms/listbox.pdf", "Listbox_MultiSelect", {"Apple, Cherry"}, {"Apple", "Cherry"}},
        {"forms/listbox.pdf", "Listbox_MultiSelect", {"Apple", "", "Fig"}, {"Apple", "Fig"}},
        {"forms/listbox.pdf", "Listbox_MultiSelect", {"Indian Fig"}, {"Indian Fig"}},
    };
    for (const auto& c : cases) {
        // Each case opens the file afresh, so a value set by one can't make a later one pass.
        cos::Document document = open_corpus(c.file);
        ImportSummary summary;
        ASSERT_TRUE(import_field_data(document, {{c.field, c.entry, false}}, summary));
        // Clearing a field counts as setting it, so the count is 1 for the empty cases as well.
        EXPECT_EQ(summary.fields_set, 1u) << c.field;
        const std::vector<std::string> now = value_of(document, c.field);
        // A cleared box may read back either as no value or as "Off"; both mean unticked.
        if (c.value.empty())
            EXPECT_TRUE(now.empty() || now == std::vector<std::string>{"Off"}) << c.field;
        else
            EXPECT_EQ(now, c.value) << c.field;
    }
}

// A comment that shares its name with a field's widget is added beside it, never in its place.
TEST(FormDataImport, ACommentNeverTakesOverAWidgetOfTheSameName) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document form = open_corpus("forms/field-types.pdf");
    // Takes a copy of the field, so it stays usable after the document changes. If text2 is
    // missing, the default field has no widgets and the ASSERT below stops the test before front()
    // is called on an empty list.
    const forms::Field text = [&] {
        for (const forms::Field& field : forms::fields(form).fields)
            if (field.name == "text2") return field;
        return forms::Field{};
    }();
    ASSERT_FALSE(text.widgets.empty());
    const cos::ObjectId widget = text.widgets.front().id;
    // Edits a copy of the widget's dictionary; the document changes only with replace_object. /NM
    // is the annotation's name, which XFDF carries in the name attribute, so the comment below
    // collides with this widget.
    cos::Dictionary dict = *annot::dictionary_of(*form.get_object(widget.number));
    dict.set("NM", cos::Object(cos::text_string("shared")));
    form.replace_object(widget.number, widget.generation, dict);
    const std::string xfdf =
        "<xfdf><annots><text page=\"0\" rect=\"1,1,20,20\" name=\"shared\"/></annots></xfdf>";
    auto placed = import_xfdf_comments(form, bytes_of(xfdf));
    ASSERT_TRUE(placed) << placed.error().to_string();
    EXPECT_EQ(*placed, 1u);
    // Fetched again after the import. Matching on the name alone would have put a text comment in
    // this object, losing both the widget's subtype and the field's value.
    const cos::SharedObject kept = form.get_object(widget.number);
    EXPECT_TRUE(annot::dictionary_of(*kept)->get("Subtype")->is_name("Widget"));
    EXPECT_EQ(value_of(form, "text2"), std::vector<std::string>{"salad \u03c0\u02ac"});
}

}  // namespace
}  // namespace folionix::engine::exchange
