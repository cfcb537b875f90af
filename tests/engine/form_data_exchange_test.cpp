// Form data out of one copy of a form and into a fresh one, in every format the exchange writes,
// and hostile data files that must end in an error rather than a crash or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/set_value.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/pdf_text.hpp"

namespace folionix::engine::exchange {
namespace {

// Reads the corpus form anew at each call, so two documents from it share no edits. It relies on
// the corpus being there, which is why the tests that call it run FOLIONIX_REQUIRE_CORPUS first.
cos::Document open_form() {
    auto document = cos::Document::open(
        testing::read_file(testing::kCorpus / "forms/field-types.pdf"),
        cos::PasswordCredentials{});
    EXPECT_TRUE(document);
    return std::move(*document);
}

// Maps each field's name to its list of values, so two documents compare equal whatever order
// their fields come in. Fields that share a name overwrite one another here and the last one
// collected stays, so a test about duplicate names has to look at the objects themselves.
std::map<std::string, std::vector<std::string>> values_of(const cos::Document& document) {
    std::map<std::string, std::vector<std::string>> out;
    for (const FieldData& field : collect_field_data(document)) out[field.name] = field.values;
    return out;
}

// Built from the text's own pointer and length, so the string behind it has to outlive the view.
// The callers below pass strings that stay in scope until the read or import has returned.
cos::ByteView view(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Fills one copy, exports it in five formats and imports each export into an untouched copy. The
// yardstick is what the filled copy itself reports, not the list of entries, because a field may
// store a value in another form than it was given.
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
    // Stops at the first field that refuses its value. If the loop went on, that field would be
    // equally unfilled in the expected values and in the import, and the comparison would prove
    // nothing about it.
    for (const auto& [name, value] : entries)
        ASSERT_TRUE(forms::set_field_value(filled, name, value, no_scripts)) << name;
    const auto expected = values_of(filled);
    // Ticking the box with true stores the name of its on state, so what travels through the files
    // is the text "Yes" and not a boolean. This also shows that the filled copy differs from a
    // blank one before anything is compared.
    ASSERT_EQ(expected.at("checkbox1"), std::vector<std::string>{"Yes"});

    const std::vector<std::pair<DataFormat, std::string>> formats{
        {DataFormat::Xfdf, "data.xfdf"}, {DataFormat::Fdf, "data.fdf"},
        {DataFormat::Xml, "data.xml"},   {DataFormat::Csv, "data.csv"},
        {DataFormat::Text, "data.txt"}};
    // The file name serves just as the trace label here. The reader below is handed the bytes
    // alone, so each format also has to be recognised from its content.
    for (const auto& [format, file_name] : formats) {
        SCOPED_TRACE(file_name);
        // The first flag asks for comments and the second for field values. The comment test
        // further down passes them the other way round and gets annotations with no fields.
        auto bytes = export_form_data(filled, format, false, true, "field-types.pdf");
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        auto data = read_field_data(*bytes);
        ASSERT_TRUE(data) << data.error().to_string();
        // Opened inside the loop, because a copy reused from the round before would already hold
        // the right values and hide a format that had lost them.
        cos::Document fresh = open_form();
        ImportSummary summary;
        auto imported = import_field_data(fresh, *data, summary);
        ASSERT_TRUE(imported) << imported.error().to_string();
        EXPECT_TRUE(summary.not_set.empty());
        // Compares the whole form, so an import must also leave the fields that were not filled in
        // above as they were.
        EXPECT_EQ(values_of(fresh), expected);
    }
}

// A radio group whose /Opt names its widgets' export values, and a multi-line text field.
cos::Document radio_and_note_form() {
    // The strings become objects 1, 2, 3 and so on in this order, and the references inside them
    // depend on it. Object 4 is the radio group and 5 and 6 are its widgets, with on states named
    // 0 and 1. The group's /V /1 therefore stands for the second entry of /Opt, "Choice2". The
    // doubled backslash in the note leaves a PDF escape that reads as one line feed.
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 7 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R 6 0 R 7 0 R] >>",
        "<< /FT /Btn /Ff 32768 /T (choice) /V /1 /Opt [(Choice1) (Choice2)] /Kids [5 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Rect [10 10 30 30] /AS /Off "
        "/AP << /N << /0 8 0 R /Off 8 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Rect [40 10 60 30] /AS /1 "
        "/AP << /N << /1 8 0 R /Off 8 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 4096 /T (note) /Rect [10 50 200 90] "
        "/V (two lines\\nof text) >>",
        "<< /Length 0 >>\nstream\n\nendstream",
    });
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document) << document.error().to_string();
    return std::move(*document);
}

TEST(FormDataExchange, RadioExportValuesAndLineBreaksSurviveEveryFormat) {
    const cos::Document form = radio_and_note_form();
    // The group's stored value is the state name 1, yet the expected value is the export value at
    // that index in /Opt. The values are written out here because they have to hold for the
    // untouched form before any format is tried.
    const std::map<std::string, std::vector<std::string>> exported{
        {"choice", {"Choice2"}}, {"note", {"two lines\nof text"}}};
    EXPECT_EQ(values_of(form), exported);
    for (const DataFormat format :
         {DataFormat::Xfdf, DataFormat::Fdf, DataFormat::Xml, DataFormat::Csv, DataFormat::Text}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto bytes = export_form_data(form, format, false, true, "form.pdf");
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        const std::string text(bytes->begin(), bytes->end());
        // Looks into the exported text itself. A writer and a reader that both used the state name
        // "1" would agree with each other, and the round trip alone would not show that other
        // programs get the wrong value.
        EXPECT_NE(text.find("Choice2"), std::string::npos) << text;
        auto data = read_field_data(*bytes);
        ASSERT_TRUE(data) << data.error().to_string();
        // Tab-separated text has no room for a line break: it comes back as a space.
        std::map<std::string, std::vector<std::string>> expected = exported;
        if (format == DataFormat::Text) expected["note"] = {"two lines of text"};
        std::map<std::string, std::vector<std::string>> read;
        // Checks what was read from the file before it goes into a form, so a failure tells
        // whether the file or the import lost the value.
        for (const FieldData& field : *data) read[field.name] = field.values;
        EXPECT_EQ(read, expected);
        // Back into a copy whose fields were cleared: the group picks its second widget again.
        cos::Document fresh = radio_and_note_form();
        forms::NoScripts no_scripts;
        // The fixture already holds both values, so without clearing them an import that did
        // nothing would pass. A radio value with no name in it deselects the group.
        ASSERT_TRUE(forms::set_field_value(fresh, "choice", forms::RadioValue{}, no_scripts));
        ASSERT_TRUE(forms::set_field_value(fresh, "note", forms::TextValue{""}, no_scripts));
        ImportSummary summary;
        ASSERT_TRUE(import_field_data(fresh, *data, summary));
        EXPECT_TRUE(summary.not_set.empty());
        // Matching again means the text "Choice2" was turned back into the second widget's state,
        // since the values are collected through /Opt as they were for the export.
        EXPECT_EQ(values_of(fresh), expected);
    }
}

// Tab-separated text quotes and escapes nothing: a tab, line feed or carriage return in a name
// or a value becomes one space, a double quote stays where it is, and on the way in quotes mean
// nothing, so a cell that starts with one ends at the next tab like any other.
TEST(FormDataExchange, TabSeparatedTextIsNeverQuoted) {
    // Each row gives a value and the cell it becomes. Characters are replaced one for one, so a
    // carriage return followed by a line feed turns into two spaces, not one.
    const struct {
        std::string value, written;
    } cells[] = {
        {"tab\there", "tab here"},
        {"two\nlines", "two lines"},
        {"old\rmac", "old mac"},
        {"crlf\r\n", "crlf  "},
        {"\"quoted at start", "\"quoted at start"},
        {"\"all quoted\"", "\"all quoted\""},
        {"say \"hi\" inside", "say \"hi\" inside"},
        {"", ""},
    };
    std::vector<FieldData> fields;
    std::vector<FieldData> expected;
    std::string names;
    std::string values;
    // Builds the two expected rows beside the data: names in the first, values in the second, with
    // a tab before each cell but the first. Field 1, for example, adds a tab and "f1" above a tab
    // and "two lines".
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        const std::string name = "f" + std::to_string(i);
        fields.push_back({name, {cells[i].value}, false});
        expected.push_back({name, {cells[i].written}, false});
        names += (i ? "\t" : "") + name;
        values += (i ? "\t" : "") + cells[i].written;
    }
    // A tab in a name would shift the columns after it, so names go through the same replacement
    // as values. This entry comes back under the changed name, since entries read from the bytes
    // alone have no form to be matched with.
    fields.push_back({"name\twith tab", {"v"}, false});
    expected.push_back({"name with tab", {"v"}, false});
    names += "\tname with tab";
    values += "\tv";
    const cos::Bytes tab = write_delimited(fields, '\t');
    EXPECT_EQ(std::string(tab.begin(), tab.end()), names + "\n" + values + "\n");
    auto back = read_field_data(tab);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, expected);

    // Files written by hand: an unclosed quote opens nothing, a closed one keeps its quotes, and
    // a tab inside quotes still splits the cell.
    const struct {
        // Rows 1 and 3 show a quote staying part of the cell that the next tab ends. Row 2 shows
        // that a carriage return before the line feed belongs to the line ending, not to the last
        // cell. In row 4 the value line is one cell short, so "b" gets no entry at all, while in
        // row 5 an empty value line still gives "a" one empty value.
        std::string text;
        std::vector<FieldData> entries;
    } reads[] = {
        {"a\tb\n\"x\ty\"\n", {{"a", {"\"x"}, false}, {"b", {"y\""}, false}}},
        {"a\tb\r\n\"1\"\t\"\"2\r\n", {{"a", {"\"1\""}, false}, {"b", {"\"\"2"}, false}}},
        {"\"a\tb\n1\t2", {{"\"a", {"1"}, false}, {"b", {"2"}, false}}},
        {"a\tb\n\"only one", {{"a", {"\"only one"}, false}}},
        {"a\n\n", {{"a", {""}, false}}},
    };
    for (const auto& r : reads) {
        auto entries = read_tab_separated(r.text);
        ASSERT_TRUE(entries) << r.text;
        EXPECT_EQ(*entries, r.entries) << r.text;
    }
    // A line of names with no line of values below it is refused; it does not count as a form
    // whose values are all empty.
    EXPECT_FALSE(read_tab_separated("names\tonly\n"));
}

// Form data CSV is quoted only where the cell needs it and never guarded against formulas:
// a guard would be part of the value when the file comes back.
TEST(FormDataExchange, CsvCellsComeBackExactly) {
    // One field for each side of the quoting rule. Spaces and a leading equals sign need no
    // quotes; a tab, a comma, a double quote or a line break does. Inside a quoted cell the quotes
    // are doubled and the line break is kept byte for byte.
    const std::vector<FieldData> fields{{"plain", {"words and spaces"}, false},
                                        {"formula", {"=SUM(A1:A3)"}, false},
                                        {"tabbed", {"a\tb"}, false},
                                        {"quoted, name", {"say \"hi\"\r\nthen go"}, false}};
    const cos::Bytes bytes = write_delimited(fields, ',');
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text,
              "plain,formula,tabbed,\"quoted, name\"\n"
              "words and spaces,=SUM(A1:A3),\"a\tb\",\"say \"\"hi\"\"\r\nthen go\"\n");
    // Calls the CSV reader directly, so the result does not hang on how the format of a text file
    // is recognised.
    auto back = read_csv(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, fields);
}

TEST(FormDataExchange, PlainXmlNamesElementsAfterFields) {
    // Two rules are at work. A character that no element name may hold becomes an underscore, so
    // "First Name" gives "First_Name" and three spaces give three underscores. A character that
    // may stand in a name but not begin one is kept behind an added underscore, so "1st" gives
    // "_1st". The colon falls under the first rule, hence "_x" and not "__x".
    const struct {
        std::string name, element;
    } names[] = {{"Name", "Name"},     {"a.b", "a.b"}, {"First Name", "First_Name"},
                 {"1st", "_1st"},      {"-x", "_-x"},  {":x", "_x"},
                 {"", "_"},            {"   ", "___"},  {"Address/Street", "Address_Street"},
                 {"\u65e5\u4ed8", "\u65e5\u4ed8"}};
    for (const auto& n : names) EXPECT_EQ(xml_element_name(n.name), n.element) << n.name;

    // The third member marks a field that is off: "box" has no value and is still written, as Off.
    // "Address/Street" needs a changed element name, and "list" has more than one value.
    const std::vector<FieldData> fields{{"Address/Street", {"1 Main St"}, false},
                                        {"box", {}, true},
                                        {"list", {"A", "B"}, false},
                                        {"note", {"say \"hi\"\nbye"}, false}};
    const cos::Bytes bytes = write_field_values_xml(fields);
    const std::string xml(bytes.begin(), bytes.end());
    // Starts behind the fixed opening of the file, so the elements and the closing tag are what is
    // compared. Only the element whose name had to change carries the original name as an
    // attribute. The line break is written as a character reference so that it survives parsing.
    EXPECT_EQ(xml.substr(98),
              "<Address_Street xfdf:original=\"Address/Street\">1 Main St</Address_Street>\n"
              "<box>Off</box>\n<list>A, B</list>\n<note>say &quot;hi&quot;&#10;bye</note>\n"
              "</fields>\n");
    // Read back under the real names; several values stay the one text they were written as.
    auto back = read_field_values_xml(xml);
    ASSERT_TRUE(back) << back.error().to_string();
    // Reading back does not restore all that was written. The off flag comes back as the plain
    // text "Off", and the two list values as the single text "A, B", because nothing in the file
    // tells a joined list from a value with a comma in it.
    const std::vector<FieldData> expected{{"Address/Street", {"1 Main St"}, false},
                                          {"box", {"Off"}, false},
                                          {"list", {"A, B"}, false},
                                          {"note", {"say \"hi\"\nbye"}, false}};
    EXPECT_EQ(*back, expected);
}

TEST(FormDataExchange, XdpIsRefusedForAPlainForm) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document form = open_form();
    const auto xdp = export_form_data(form, DataFormat::Xdp, false, true, "field-types.pdf");
    ASSERT_FALSE(xdp);
    EXPECT_EQ(xdp.error().to_string(),
              "XDP holds XFA form data; this document is not an XFA form (use .xml, .csv or .txt)");
    // The same form exports as XML, which shows that the refusal above is about the format and not
    // about the form.
    EXPECT_TRUE(export_form_data(form, DataFormat::Xml, false, true, "field-types.pdf"));
}

TEST(FormDataExchange, CommentsBecomeOneXfdfLineEach) {
    FOLIONIX_REQUIRE_CORPUS();
    auto document = cos::Document::open(
        testing::read_file(testing::kCorpus / "annots/highlight-square-popup.pdf"),
        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    // Comments without field values. The quotes in the file name are there to show that it is
    // escaped when it is put into the href attribute at the end.
    auto bytes = export_form_data(*document, DataFormat::Xfdf, true, false, "a \"b\".pdf");
    ASSERT_TRUE(bytes);
    const std::string xfdf(bytes->begin(), bytes->end());
    EXPECT_EQ(xfdf.substr(101, 9), "<annots>\n");
    EXPECT_TRUE(xfdf.ends_with("</annots>\n<f href=\"a &quot;b&quot;.pdf\"/>\n</xfdf>\n"));
    // Popups are written inside their parent, never as comments of their own.
    EXPECT_EQ(xfdf.find("<popup page"), xfdf.find("<popup"));
    EXPECT_NE(xfdf.find("<highlight page=\"0\""), std::string::npos) << xfdf;
    EXPECT_NE(xfdf.find("<square page=\"0\""), std::string::npos) << xfdf;
    EXPECT_NE(xfdf.find(" coords=\""), std::string::npos);
    EXPECT_NE(xfdf.find(" interior-color=\"#"), std::string::npos);
}

// The comment elements are appended to the text being built; the popup is written only inside
// its note, its rect as stored and the note's rect ordered.
TEST(FormDataExchange, CommentElementsAreAppendedOneLineEach) {
    // The note's rectangle has its upper edge first, 700 before 680, so the expected text below
    // shows the corners put in order. Flag value 4 is the print bit and the colour 1 0 0 is
    // #FF0000. The popup is listed on the page as well as named by the note, so a writer that went
    // through the page's list without skipping it would write it twice.
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 680] /NM (note-1) /T (Ann) /F 4 "
        "/C [1 0 0] /Contents (Hi <all>) /Popup 5 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Rect [200 600 400 700] /Parent 4 0 R /Open false >>"});
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())),
                                        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    // Starts from text that is already there, since an empty string could not show whether the
    // function appends or overwrites.
    std::string out = "<annots>\n";
    write_annotations(*document, out);
    EXPECT_EQ(out,
              "<annots>\n<text page=\"0\" rect=\"100,680,120,700\" name=\"note-1\" title=\"Ann\" "
              "flags=\"print\" color=\"#FF0000\"><contents>Hi &lt;all&gt;</contents>"
              "<popup page=\"0\" rect=\"200,600,400,700\" open=\"no\"/></text>\n");
}

TEST(FormDataExchange, XfdfNumberListsSkipWhatIsNotAFiniteNumber) {
    // Commas, semicolons and spaces separate the numbers, and empty pieces between two of them are
    // passed over. A tab separates nothing, so "1\t2" is one piece that is no number. "1e" lacks
    // its exponent digits and 1e999 overflows; both are left out while their neighbours stay. This
    // matters for rectangles, where a dropped number leaves too few.
    const struct {
        std::string text;
        std::vector<double> numbers;
    } cases[] = {{"1, 2;3  4", {1, 2, 3, 4}}, {"1\t2", {}},         {"nan,x,5", {5}},
                 {"", {}},                   {"10, 20 ;30,40", {10, 20, 30, 40}},
                 {"-.5e1,+2.,1e", {-5, 2}},  {"inf,1e999,7", {7}}};
    for (const auto& c : cases) EXPECT_EQ(parse_numbers(c.text), c.numbers) << c.text;
}

TEST(FormDataExchange, XfdfNumbersKeepFourDecimals) {
    // Values are rounded to four decimals and trailing zeros go, so 1.23456 gives 1.2346 and
    // 2.50000001 gives 2.5. A negative number that rounds to nothing is written as 0, without its
    // sign. Values that are not finite come out as words.
    const std::pair<double, const char*> cases[] = {
        {1, "1"},          {0.5, "0.5"},   {1.23456, "1.2346"}, {2.50000001, "2.5"},
        {0.00004, "0"},    {-0.00004, "0"}, {100, "100"},        {-12.3, "-12.3"},
        {std::nan(""), "NaN"}, {HUGE_VAL, "inf"}, {-HUGE_VAL, "-inf"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number(value), text) << text;
}

// Looks through the pages in order for the first annotation of this name and returns a copy of its
// dictionary, so the result stays valid when the document changes afterwards. The entries of each
// page's list have to be references, as they are in the documents used here.
std::optional<cos::Dictionary> imported_annotation(const cos::Document& document,
                                                   std::string_view nm) {
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Object* annots = page.dict.get("Annots");
        if (annots == nullptr) continue;
        // The list may stand in the page itself or be an object of its own; resolving covers both.
        const cos::SharedObject list = document.resolve(*annots);
        for (const cos::Object& item : *list->as_array()) {
            const cos::SharedObject held = document.get_object(item.as_reference()->number);
            const cos::Object* name = held->as_dict() ? held->as_dict()->get("NM") : nullptr;
            // Compares decoded text, so the name is found in whichever text encoding the import
            // stored it.
            if (name && name->as_string() && cos::decode_text_string(name->as_string()->bytes) == nm)
                return *held->as_dict();
        }
    }
    return std::nullopt;
}

TEST(FormDataExchange, XfdfCommentsImportWithRepliesPopupsAndReplacement) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document document = open_form();
    // Each attribute has something to tolerate: a byte order mark and a space before the
    // declaration, a page number with a plus sign, mixed separators in the rectangle, an unknown
    // flag, a doubled hash sign and an opacity above 1. The last three elements each break one
    // rule and have to be left out without stopping the others.
    const std::string xfdf =
        "\xEF\xBB\xBF <?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><annots>"
        // The reply comes first: it is linked once its parent exists.
        "<text page=\"0\" rect=\"1,1,2,2\" name=\"reply\" inreplyto=\"root\"/>"
        "<FreeText page=\"+0\" rect=\"10, 20 ;30,40\" name=\"root\" flags=\"Print, Hidden,bogus\" "
        "color=\"##FF8000\" opacity=\"1.5\" callout=\"1,2,3,4\" fringe=\"1,2,3,4\" tail=\"OpenArrow\">"
        "<contents>a\r\nb\nc</contents><defaultappearance>/Helv 12 Tf</defaultappearance>"
        "<popup rect=\"10;20,30 40\" open=\"yes\"/></FreeText>"
        "<square page=\"1\" rect=\"0,0,1,1\" name=\"past the last page\"/>"
        "<square page=\"0\" rect=\"0,0,100\" name=\"three numbers\"/>"
        "<link page=\"0\" rect=\"0,0,1,1\" name=\"not a comment\"/>"
        "</annots></xfdf>";
    const cos::ByteView bytes = view(xfdf);
    auto count = import_xfdf_comments(document, bytes);
    ASSERT_TRUE(count) << count.error().to_string();
    // The reply and its parent are counted. The popup came in as part of its parent and adds
    // nothing to the number.
    EXPECT_EQ(*count, 2u);
    const std::optional<cos::Dictionary> root = imported_annotation(document, "root");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->get("Subtype")->is_name("FreeText"));
    // Print is 4 and Hidden is 2, which makes 6. The unknown word adds nothing and does not spoil
    // the flags beside it.
    EXPECT_EQ(root->get("F")->as_integer(), 6);
    // FF8000 is 255, 128 and 0, each divided by 255, so the middle part is 128/255 and not a
    // rounded one half.
    EXPECT_EQ(*root->get("C"), cos::Object(cos::Array{1.0, 128.0 / 255, 0.0}));
    EXPECT_EQ(root->get("CA")->as_number(), 1.0);
    EXPECT_TRUE(root->get("IT")->is_name("FreeTextCallout"));
    EXPECT_FALSE(root->contains_key("LE"));  // a callout without a head drops the line ending
    // Both kinds of line ending in the file end up as a single carriage return, so the pair after
    // "a" must not turn into two breaks.
    EXPECT_EQ(cos::decode_text_string(root->get("Contents")->as_string()->bytes), "a\rb\rc");
    EXPECT_EQ(*root->get("DA"), cos::Object::string("/Helv 12 Tf"));
    const cos::SharedObject popup = document.get_object(root->get("Popup")->as_reference()->number);
    EXPECT_EQ(popup->as_dict()->get("Open")->as_bool(), true);
    const std::optional<cos::Dictionary> reply = imported_annotation(document, "reply");
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->get("IRT"));
    // Keeps the number of the parent's object, taken from the reply's link. The check after the
    // second import needs it, to show that the replaced comment kept its object and that links to
    // it still lead somewhere.
    const cos::ObjectId root_id = *reply->get("IRT")->as_reference();
    EXPECT_FALSE(imported_annotation(document, "three numbers"));

    // The same file again replaces each comment by its name instead of adding a second one.
    ASSERT_TRUE(import_xfdf_comments(document, bytes));
    // Counting by hand is needed here, because the lookup above stops at the first match and would
    // not notice a second comment with the same name.
    std::size_t named_root = 0;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Object* annots = page.dict.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        for (const cos::Object& item : *list->as_array()) {
            const cos::SharedObject object = document.get_object(item.as_reference()->number);
            const cos::Object* nm = object->as_dict() ? object->as_dict()->get("NM") : nullptr;
            if (nm && nm->as_string() && nm->as_string()->bytes == cos::text_string("root").bytes) {
                ++named_root;
                EXPECT_EQ(*item.as_reference(), root_id);
            }
        }
    }
    EXPECT_EQ(named_root, 1u);
}

// Only a comment gives way to an imported comment of its name: a widget sharing the name stays
// the field's, and the comment is added beside it.
// Opacity and border width take the whole value as a number, words included: an infinity is
// held to the range and a NaN or negative width is 0. A NaN opacity and an infinite width set
// nothing, as no PDF reader takes a non-finite number.
TEST(FormDataExchange, XfdfOpacityAndWidthHoldEveryNumberToItsRange) {
    FOLIONIX_REQUIRE_CORPUS();
    // The columns are the two attribute texts and the numbers expected in the file; an empty
    // optional means the entry must be missing altogether. A leading space or an overflow makes
    // the text no number, so " 0.5" and "1e999" set nothing, while "-inf" is a number and is held
    // to 0. The words are taken in either case.
    const struct {
        const char* opacity;
        const char* width;
        std::optional<double> ca;
        std::optional<double> w;
    } cases[] = {{"1.5", "-2", 1.0, 0.0},         {"-1", "nan", 0.0, 0.0},
                 {"-inf", "-Infinity", 0.0, 0.0}, {"INF", "2.5", 1.0, 2.5},
                 {"nan", "inf", std::nullopt, std::nullopt},
                 {" 0.5", "1e999", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        cos::Document document = open_form();
        const std::string xfdf = std::string("<xfdf><annots><square page=\"0\" rect=\"1,1,20,20\" "
                                             "name=\"s\" opacity=\"") +
                                 c.opacity + "\" width=\"" + c.width + "\"/></annots></xfdf>";
        ASSERT_TRUE(import_xfdf_comments(document, view(xfdf)));
        const std::optional<cos::Dictionary> square = imported_annotation(document, "s");
        ASSERT_TRUE(square) << xfdf;
        const cos::Object* ca = square->get("CA");
        EXPECT_EQ(ca ? ca->as_number() : std::nullopt, c.ca) << xfdf;
        // The width has its place in the border style dictionary, so a missing dictionary and a
        // dictionary without a width both count as no width set.
        const cos::Object* bs = square->get("BS");
        const cos::Object* w = bs && bs->as_dict() ? bs->as_dict()->get("W") : nullptr;
        EXPECT_EQ(w ? w->as_number() : std::nullopt, c.w) << xfdf;
    }
}

TEST(FormDataExchange, AnImportedCommentNeverTakesOverAWidget) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document document = open_form();
    const pages::Page page = pages::catalog_pages(document).front();
    const cos::SharedObject list = document.resolve(*page.dict.get("Annots"));
    std::optional<cos::ObjectId> widget;
    // Any widget will do, so the search ends at the first one. Its object number is kept because
    // later steps look at the same object again after the import.
    for (const cos::Object& item : *list->as_array()) {
        const cos::SharedObject object = document.get_object(item.as_reference()->number);
        if (object->as_dict() && object->as_dict()->get("Subtype")->is_name("Widget")) {
            widget = *item.as_reference();
            break;
        }
    }
    ASSERT_TRUE(widget);
    // The object held by the document is shared and read-only here, so the name is set on a copy,
    // which is then put back under the same number and generation. References from the page and
    // from the form keep pointing at it.
    cos::Object named = *document.get_object(widget->number);
    named.as_dict()->set("NM", cos::text_string("w"));
    document.replace_object(widget->number, widget->generation, std::move(named));
    const std::string xfdf =
        "<xfdf><annots><text page=\"0\" rect=\"0,0,1,1\" name=\"w\"/></annots></xfdf>";
    ASSERT_TRUE(import_xfdf_comments(document, view(xfdf)));
    EXPECT_TRUE(document.get_object(widget->number)->as_dict()->get("Subtype")->is_name("Widget"));
    // The page list is fetched again because the import adds to it. The list taken earlier still
    // shows the state before, which is what makes the comparison of the two sizes possible.
    const cos::SharedObject after =
        document.resolve(*pages::catalog_pages(document).front().dict.get("Annots"));
    ASSERT_EQ(after->as_array()->size(), list->as_array()->size() + 1);
    const cos::SharedObject added = document.get_object(after->as_array()->back().as_reference()->number);
    EXPECT_TRUE(added->as_dict()->get("Subtype")->is_name("Text"));
    EXPECT_NE(after->as_array()->back().as_reference()->number, widget->number);
}

// A child's text is its first node's, when that node is text: a comment or a processing
// instruction first leaves it empty.
TEST(FormDataExchange, XfdfChildTextIsItsFirstNode) {
    FOLIONIX_REQUIRE_CORPUS();
    // A CDATA section counts as text, and its markup characters come through as they are. In the
    // two empty cases the text after the comment or instruction is not picked up in its place.
    const std::pair<const char*, const char*> cases[] = {
        {"<contents>plain</contents>", "plain"},
        {"<contents><!-- c -->after</contents>", ""},
        {"<contents><?x y?>after</contents>", ""},
        {"<contents><![CDATA[a<b]]></contents>", "a<b"},
    };
    for (const auto& [child, expected] : cases) {
        SCOPED_TRACE(child);
        cos::Document document = open_form();
        const std::string xfdf = std::string("<xfdf><annots><text page=\"0\" rect=\"0,0,1,1\" "
                                             "name=\"n\">") +
                                 child + "</text></annots></xfdf>";
        ASSERT_TRUE(import_xfdf_comments(document, view(xfdf)));
        const std::optional<cos::Dictionary> note = imported_annotation(document, "n");
        ASSERT_TRUE(note);
        // The entry is read without a check for null because it has to be there even when its text
        // is empty.
        EXPECT_EQ(cos::decode_text_string(note->get("Contents")->as_string()->bytes), expected);
    }
}

TEST(FormDataExchange, ExportedCommentsImportIntoAnotherDocumentAsOneEdit) {
    FOLIONIX_REQUIRE_CORPUS();
    auto source = cos::Document::open(
        testing::read_file(testing::kCorpus / "annots/highlight-square-popup.pdf"),
        cos::PasswordCredentials{});
    ASSERT_TRUE(source);
    auto xfdf = export_form_data(*source, DataFormat::Xfdf, true, false, "source.pdf");
    ASSERT_TRUE(xfdf);
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt,
                                      testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    // Writes down the kinds of all annotations except widgets, in page order and then list order.
    // The document is looked up in the engine at each call, so the result follows the import and
    // the undo instead of a reference taken before them.
    const auto listed = [&] {
        std::string out;
        const cos::Document& document = *engine.find(*id)->document;
        for (const pages::Page& page : pages::catalog_pages(document)) {
            const cos::Object* annots = page.dict.get("Annots");
            if (annots == nullptr) continue;
            const cos::SharedObject list = document.resolve(*annots);
            for (const cos::Object& item : *list->as_array()) {
                const cos::SharedObject object = document.get_object(item.as_reference()->number);
                const cos::Object* subtype = object->as_dict()->get("Subtype");
                if (!subtype->is_name("Widget")) out += std::string(*subtype->as_name()) + " ";
            }
        }
        return out;
    };
    const std::string before = listed();
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::ImportFormData{"notes.xfdf", share_bytes(cos::Bytes(*xfdf))}}));
    // The order counts too: each popup stands right behind the comment it belongs to, and what
    // came with the file goes after what the page had already.
    EXPECT_EQ(listed(), before + "Highlight Popup Square Popup ");
    // One undo has to take away all four annotations, which holds only if the import was recorded
    // as a single change.
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(listed(), before);
}

TEST(FormDataExchange, ImportIsOneUndoableEditThatRefusesForeignData) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt,
                                      testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    // The third field does not exist in the form. It must not make the import fail, since the two
    // others match; a file in which nothing matches is the case that is refused further down.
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
    // The form's text field starts without a value, so undoing brings back an empty list, not a
    // list with one empty text.
    EXPECT_TRUE(values_of(*engine.find(*id)->document)["text"].empty());

    const auto foreign = import(
        "other.xfdf",
        "<xfdf><fields><field name=\"Elsewhere\"><value>1</value></field></fields></xfdf>");
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error().to_string(), "nothing in the file matches this document");
    // The content belongs to none of the known formats: it is not markup, and it is one line where
    // text data needs a line of names and a line of values.
    const auto not_data = import("notes.bin", "just some words");
    ASSERT_FALSE(not_data);
    EXPECT_EQ(not_data.error().to_string(), "this file isn't XFDF, FDF, XML or text form data");
}

// Each of these must come back, quickly, with an error or with the entries it could read.
TEST(FormDataExchange, MalformedFilesEndInErrorsNotCrashes) {
    // Builds 500 fields, one inside the other, around a single field with a value. The levels are
    // closed in a second loop, so the file is well formed and its depth is the one thing unusual
    // about it.
    std::string deep = "%FDF-1.2\n1 0 obj << /FDF << /Fields [";
    for (int i = 0; i < 500; ++i) deep += "<< /T (a) /Kids [";
    deep += "<< /T (b) /V (x) >>";
    for (int i = 0; i < 500; ++i) deep += "] >>";
    deep += "] >> >> endobj\ntrailer << /Root 1 0 R >>";
    // The same 200 levels end differently in the two XML forms. In XFDF a nested field is part of
    // the field's name and has to be followed down, so the depth leads to an error; in plain XML
    // the elements below a field's own are skipped and the file can be read.
    std::string nested_xml = "<xfdf><fields>";
    for (int i = 0; i < 200; ++i) nested_xml += "<field name=\"n\">";
    nested_xml += "<value>v</value>";
    for (int i = 0; i < 200; ++i) nested_xml += "</field>";
    nested_xml += "</fields></xfdf>";
    std::string nested_plain_xml = "<fields>";
    for (int i = 0; i < 200; ++i) nested_plain_xml += "<a>";
    for (int i = 0; i < 200; ++i) nested_plain_xml += "</a>";
    nested_plain_xml += "</fields>";
    struct Case {
        const char* what;
        std::string file_name;
        std::string contents;
        // Tells whether the read gives a result at all. A readable file may still yield no
        // entries, as with markup that has no fields in it.
        bool readable;
    };
    const std::vector<Case> cases{
        {"empty FDF", "a.fdf", "", false},
        {"FDF without its catalogue", "a.fdf", "%FDF-1.2\n1 0 obj << /X 1 >> endobj", false},
        {"FDF cut short", "a.fdf", "%FDF-1.2\n1 0 obj << /FDF << /Fields [ << /T (a) /V (", false},
        // Nesting past the object parser's limit leaves the form without fields.
        {"FDF nested past the limit", "a.fdf", deep, true},
        // The content decides: another root is plain XML whatever the file is called.
        {"XFDF of another root", "a.xfdf", "<html><body/></html>", true},
        {"XFDF not well formed", "a.xfdf", "<xfdf><fields><field name=\"a\"><value>", false},
        {"XFDF with an external entity",
         "a.xfdf",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><xfdf><fields>"
         "<field name=\"a\"><value>&e;</value></field></fields></xfdf>",
         false},
        {"XFDF nested past the limit", "a.xfdf", nested_xml, false},
        {"XML of another root", "a.xml", "<form1><a>x</a></form1>", true},
        {"XML not well formed", "a.xml", "<fields><a>x</b></fields>", false},
        {"XML with an external entity", "a.xml",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><fields><a>&e;</a></fields>",
         false},
        // Elements below a field's are passed over, however deep, short of the depth check.
        {"XML nested below a field", "a.xml", nested_plain_xml, true},
        {"XML holding XFDF", "a.xml",
         "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields><field name=\"a\"><value>v</value>"
         "</field></fields></xfdf>",
         true},
        {"CSV with one row", "a.csv", "name,other\r\n", false},
        // Kids pointing back at their own field are walked once.
        {"FDF kids referring to themselves", "a.fdf",
         "%FDF-1.2\n1 0 obj << /FDF << /Fields [2 0 R] >> >> endobj\n"
         "2 0 obj << /T (loop) /V (v) /Kids [2 0 R 2 0 R] >> endobj\ntrailer << /Root 1 0 R >>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = read_field_data(view(c.contents));
        EXPECT_EQ(read.has_value(), c.readable) << (read ? std::to_string(read->size()) : read.error().to_string());
        if (read) {
            // No case holds more than one field that can be read. For the field that names itself
            // twice among its kids, this catches a walk that goes round again and collects it more
            // than once.
            EXPECT_LE(read->size(), 1u);
            for (const FieldData& field : *read)
                for (const std::string& value : field.values)
                    EXPECT_EQ(value.find("root:"), std::string::npos) << "entity was expanded";
        }
    }
}

TEST(FormDataExchange, FileNamesChooseTheFormat) {
    // Only the last part of the path counts, so "dir.fdf/a" has no extension. Upper and lower case
    // are the same. An unknown or missing extension falls back to XFDF, since a file name has to
    // lead to some format.
    const std::vector<std::pair<std::string, DataFormat>> cases{
        {"a.XFDF", DataFormat::Xfdf}, {"a.Fdf", DataFormat::Fdf},  {"a.xml", DataFormat::Xml},
        {"a.XDP", DataFormat::Xdp},   {"a.csv", DataFormat::Csv},  {"a.txt", DataFormat::Text},
        {"a.TSV", DataFormat::Text},  {"a.tab", DataFormat::Text}, {"a.pdf", DataFormat::Xfdf},
        {"noext", DataFormat::Xfdf},  {"dir.fdf/a", DataFormat::Xfdf},
        // A name that starts with its only dot has no extension.
        {".fdf", DataFormat::Xfdf},   {"dir/.csv", DataFormat::Xfdf}, {"..fdf", DataFormat::Fdf}};
    for (const auto& [name, format] : cases) EXPECT_EQ(format_for_file_name(name), format) << name;
    // Here the extension is given without its dot, and an unknown one gives no value instead of
    // the XFDF fallback above, so a caller can tell the two apart.
    const std::vector<std::pair<std::string, std::optional<DataFormat>>> extensions{
        {"XFDF", DataFormat::Xfdf}, {"Fdf", DataFormat::Fdf}, {"tsv", DataFormat::Text},
        {"pdf", std::nullopt},      {"", std::nullopt},       {"x fdf", std::nullopt}};
    for (const auto& [extension, format] : extensions)
        EXPECT_EQ(format_from_extension(extension), format) << extension;
}

}  // namespace
}  // namespace folionix::engine::exchange

namespace folionix::engine::exchange {
namespace {

// A PDF literal string of the text, with the escapes a line break, a tab and parentheses need.
std::string pdf_literal(std::string_view text) {
    std::string out = "(";
    for (const char c : text) {
        // A bare carriage return inside a PDF literal string, alone or with a line feed after it,
        // is read as one line feed. Escaping both characters is what keeps "two\r\nlines" as it
        // was given. A NUL byte needs no escape and is copied as it is.
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '(' || c == ')' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + ")";
}

// A form of text fields, one widget each, with these names and values in this order.
cos::SharedBuffer form_of_text_fields(
    const std::vector<std::pair<std::string, std::string>>& fields) {
    // The catalogue, page tree and page take numbers 1 to 3, so field i is object 4 + i. Tests
    // below fetch fields by that number, so nothing may be put in between. One list of references
    // serves both the form and the page, as each object is a field and its own widget.
    std::string refs;
    for (std::size_t i = 0; i < fields.size(); ++i)
        refs += std::to_string(4 + i) + " 0 R ";
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs + "] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>"};
    // Each box is 20 units high and starts 30 above the one before: the first runs from 10 to 30,
    // the second from 40 to 60. On a page 300 units high, ten fields fit.
    for (std::size_t i = 0; i < fields.size(); ++i)
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T " +
                          pdf_literal(fields[i].first) + " /V " + pdf_literal(fields[i].second) +
                          " /Rect [10 " + std::to_string(10 + 30 * i) + " 200 " +
                          std::to_string(30 + 30 * i) + "] /P 3 0 R >>");
    const std::string pdf = folionix::testing::pdf_of(objects);
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

cos::SharedBuffer form_with_one_field(std::string_view name, std::string_view value) {
    return form_of_text_fields({{std::string(name), std::string(value)}});
}

// A one-field form's own export, in each format, imports back into the empty form, whatever its
// field's name holds: names a format can't carry exactly (a tab or a line break in text, a NUL
// in XML) still find their field.
TEST(FormDataExchange, AOneFieldFormReadsBackItsOwnExport) {
    // The comma in the value is what makes a single column hard to read back: with no tab in the
    // text, "Last, first" over "Smith, John" could just as well be two columns of CSV.
    const std::string value = "Smith, John";
    // The last name is given with its length, because a string made from the bare literal would
    // end at the NUL and the case would test a plain "a".
    const struct {
        const char* what;
        std::string name;
    } names[] = {
        {"comma", "Last, first"},
        {"comma and quotes", "\"a\",\"b\""},
        {"quote", "say \"hi\""},
        {"parentheses and backslash", "x (y) \\z"},
        {"tab", "a\tb"},
        {"line break", "two\nlines"},
        {"carriage return", "two\r\nlines"},
        {"nul", std::string("a\0b", 3)},
    };
    const std::pair<DataFormat, const char*> formats[] = {
        {DataFormat::Xfdf, "data.xfdf"}, {DataFormat::Fdf, "data.fdf"},
        {DataFormat::Xml, "data.xml"},   {DataFormat::Csv, "data.csv"},
        {DataFormat::Text, "data.txt"}};
    Engine engine = testing::fixed_clock_engine();
    for (const auto& n : names) {
        // The filled form is opened once per name and exported five times, while the form that
        // takes the import is new for each format, so no value can stay behind from the format
        // before.
        const auto filled = engine.open_bytes("filled.pdf", std::nullopt,
                                              form_with_one_field(n.name, value));
        ASSERT_TRUE(filled) << n.what;
        for (const auto& [format, file_name] : formats) {
            SCOPED_TRACE(std::string(n.what) + " " + file_name);
            auto bytes = engine.export_form_data(*filled, format, false, true);
            ASSERT_TRUE(bytes) << bytes.error().to_string();
            const auto empty =
                engine.open_bytes("empty.pdf", std::nullopt, form_with_one_field(n.name, ""));
            ASSERT_TRUE(empty);
            const auto imported = engine.apply_change(
                *empty, EditOp{EditOp::ImportFormData{file_name, share_bytes(std::move(*bytes))}});
            ASSERT_TRUE(imported) << imported.error().to_string();
            // Looks the value up under the field's true name, tab or NUL included. The import has
            // to find the field through the altered name in the file without renaming it.
            EXPECT_EQ(values_of(*engine.find(*empty)->document)[n.name],
                      std::vector<std::string>{value});
            // qpdf reads the value in the saved file.
            const auto saved = engine.save_rewritten(*empty);
            ASSERT_TRUE(saved) << saved.error().to_string();
            const auto json = testing::qpdf_objects(*saved);
            EXPECT_TRUE(json.sound);
            // The JSON that qpdf writes puts "u:" in front of text strings, so this matches the
            // whole value with its quotes and not some longer text that contains it.
            EXPECT_NE(json.json.find("\"/V\": \"u:" + value + "\""), std::string::npos);
            EXPECT_TRUE(engine.close(*empty));
        }
    }
}

// Names that one format writes alike ("a b" and "a<tab>b" in text, "a" and "a<NUL>" in XML) come
// back each to its own field, in whichever order the form lists them; a file written by hand
// with one such name means the field of exactly that name.
TEST(FormDataExchange, NamesAFormatWritesAlikeComeBackToTheirOwnFields) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // In the first case the line of names reads "a b" twice, above "one" and "two". The names
    // cannot tell the columns apart, so the values must go to the fields by their order. The pairs
    // come in both orders, so a rule that favours the exact name for each column would put both
    // values in one field and fail.
    const struct {
        const char* what;
        Fields fields;
        DataFormat format;
        const char* file_name;
    } cases[] = {
        {"space, then tab", {{"a b", "one"}, {"a\tb", "two"}}, DataFormat::Text, "data.txt"},
        {"tab, then space", {{"a\tb", "one"}, {"a b", "two"}}, DataFormat::Text, "data.txt"},
        {"tab and line break", {{"a\nb", "one"}, {"a\tb", "two"}}, DataFormat::Text, "data.txt"},
        {"nul, then none",
         {{std::string("a\0", 2), "one"}, {"a", "two"}},
         DataFormat::Xfdf,
         "data.xfdf"},
        {"none, then nul",
         {{"a", "one"}, {std::string("a\0", 2), "two"}},
         DataFormat::Xml,
         "data.xml"},
    };
    Engine engine = testing::fixed_clock_engine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto filled =
            engine.open_bytes("filled.pdf", std::nullopt, form_of_text_fields(c.fields));
        ASSERT_TRUE(filled);
        auto bytes = engine.export_form_data(*filled, c.format, false, true);
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        // Same names in the same order with the values taken out, so whatever is found in the
        // target afterwards came from the file.
        Fields empty = c.fields;
        for (auto& field : empty)
            field.second.clear();
        const auto target =
            engine.open_bytes("empty.pdf", std::nullopt, form_of_text_fields(empty));
        ASSERT_TRUE(target);
        ASSERT_TRUE(engine.apply_change(
            *target, EditOp{EditOp::ImportFormData{c.file_name, share_bytes(std::move(*bytes))}}));
        const cos::Document& document = *engine.find(*target)->document;
        // Goes by object number, 4 for the first field and 5 for the second, so a swap of the two
        // values shows up at the field where it happened.
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const cos::Object* value = document.get_object(4 + i)->as_dict()->get("V");
            ASSERT_TRUE(value && value->as_string()) << i;
            EXPECT_EQ(cos::decode_text_string(value->as_string()->bytes), c.fields[i].second) << i;
        }
        EXPECT_TRUE(engine.close(*target));
    }
    // By hand: "a b" alone over both fields, whichever the form lists first.
    const auto target = engine.open_bytes("empty.pdf", std::nullopt,
                                          form_of_text_fields({{"a\tb", ""}, {"a b", ""}}));
    ASSERT_TRUE(target);
    const std::string text = "a b\nmine\n";
    ASSERT_TRUE(engine.apply_change(
        *target, EditOp{EditOp::ImportFormData{
                     "data.txt", share_bytes(cos::Bytes(text.begin(), text.end()))}}));
    const cos::Document& document = *engine.find(*target)->document;
    // The field listed first has a name that would be written the same way, and it must stay
    // empty: a single column named "a b" belongs to the field with exactly that name, which is
    // object 5.
    EXPECT_EQ(document.get_object(4)->as_dict()->get("V")->as_string()->bytes.size(), 0u);
    EXPECT_EQ(
        cos::decode_text_string(document.get_object(5)->as_dict()->get("V")->as_string()->bytes),
        "mine");
}

// Entries the form has no field for are named in the document's notes, so an import that fills
// some fields does not read as having filled them all.
TEST(FormDataExchange, AnImportNamesTheEntriesNoFieldMatched) {
    // The wording follows the number of entries left over. One is named in the singular, and up to
    // five are listed in full. In the third case seven are left over, A to G, so five are named
    // and the rest become "and 2 more".
    const struct {
        std::string file;
        std::string note;  // empty: no note
    } cases[] = {
        {"Name\tCity\nAnn\tOslo\n",
         "No field of this form is named \u201CCity\u201D: its value was not imported"},
        {"Name\tCity\tZip\nAnn\tOslo\t0150\n",
         "No fields of this form are named \u201CCity\u201D, \u201CZip\u201D: their values were "
         "not imported"},
        {"Name\tA\tB\tC\tD\tE\tF\tG\nAnn\t1\t2\t3\t4\t5\t6\t7\n",
         "No fields of this form are named \u201CA\u201D, \u201CB\u201D, \u201CC\u201D, "
         "\u201CD\u201D, \u201CE\u201D and 2 more: their values were not imported"},
        {"Name\nAnn\n", ""},
    };
    Engine engine = testing::fixed_clock_engine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto id =
            engine.open_bytes("form.pdf", std::nullopt, form_with_one_field("Name", ""));
        ASSERT_TRUE(id);
        ASSERT_TRUE(engine.apply_change(
            *id, EditOp{EditOp::ImportFormData{
                     "data.txt", share_bytes(cos::Bytes(c.file.begin(), c.file.end()))}}));
        const std::vector<std::string>& notes = engine.find(*id)->conversion_notes;
        // Compares the complete list, so a second note, or an empty one where all entries matched,
        // would fail as well.
        EXPECT_EQ(notes,
                  c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
        EXPECT_EQ(values_of(*engine.find(*id)->document)["Name"], std::vector<std::string>{"Ann"});
        EXPECT_TRUE(engine.close(*id));
    }
}

// A stamp whose appearance is megabytes of base64 travels beside short values: the appearance is
// no field's value, so the file imports, and the saved form holds the value and the stamp.
TEST(FormDataExchange, AStampsLongAppearanceIsNoValue) {
    // 12u << 20 is 12,582,912 characters. That is a multiple of four and Q is a base64 letter, so
    // the appearance is well-formed base64 and its length is the one thing that could get the file
    // refused.
    const std::string xfdf =
        "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><annots>"
        "<stamp page=\"0\" rect=\"20,100,120,150\" name=\"s1\" icon=\"Approved\"><appearance>" +
        std::string(12u << 20, 'Q') +
        "</appearance></stamp></annots><fields><field name=\"Name\"><value>Ann</value></field>"
        "</fields></xfdf>\n";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("form.pdf", std::nullopt, form_with_one_field("Name", ""));
    ASSERT_TRUE(id);
    const auto imported = engine.apply_change(
        *id, EditOp{EditOp::ImportFormData{"data.xfdf",
                                           share_bytes(cos::Bytes(xfdf.begin(), xfdf.end()))}});
    ASSERT_TRUE(imported) << imported.error().to_string();
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved) << saved.error().to_string();
    const auto json = testing::qpdf_objects(*saved);
    EXPECT_TRUE(json.sound);
    // Both halves of the file are checked in the saved form, because an import that dropped the
    // stamp to get at the fields would still store the value.
    EXPECT_NE(json.json.find("\"/V\": \"u:Ann\""), std::string::npos);
    EXPECT_NE(json.json.find("\"/Subtype\": \"/Stamp\""), std::string::npos);
}

// Two field objects under one name (as combining forms leaves them) both take an imported value.
TEST(FormDataExchange, AnImportedValueReachesEveryFieldOfItsName) {
    // Two separate objects, 4 and 5, each a complete field named "a" with the same old value. They
    // are not two widgets of one field, so setting the value on one does not change the other.
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /V (old) /Rect [10 10 200 30] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /V (old) /Rect [10 50 200 70] /P 3 0 R >>",
    });
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("two.pdf", std::nullopt,
                                      cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
    ASSERT_TRUE(id);
    const std::string xfdf = "<xfdf><fields><field name=\"a\"><value>new</value></field></fields></xfdf>";
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::ImportFormData{"data.xfdf", share_bytes(cos::Bytes(xfdf.begin(), xfdf.end()))}}));
    const cos::Document& document = *engine.find(*id)->document;
    // Reads each object by number. Collecting the values by name would leave a single entry for
    // "a" and could not show that one of the two had kept "old".
    for (const std::uint32_t number : {4u, 5u}) {
        const cos::Object* value = document.get_object(number)->as_dict()->get("V");
        ASSERT_TRUE(value && value->as_string()) << number;
        EXPECT_EQ(cos::decode_text_string(value->as_string()->bytes), "new") << number;
    }
}

// The empty column that keeps a comma-named single column tab-separated is dropped on the way
// in, and only that one: columns without a name that the data really had come back.
TEST(FormDataExchange, TabTextColumnsComeBackWhateverTheyAreNamed) {
    // In the first case the writer adds an empty column, and the reader has to take it away again.
    // The second and third cases have such columns of their own, which must all come back. The
    // fourth has no comma in its name, so its empty column is real data. The last is a single
    // column with neither name nor value.
    const std::vector<FieldData> cases[] = {
        {{"Last, first", {"Smith, John"}, false}},
        {{"Last, first", {"1"}, false}, {"", {""}, false}},
        {{"Last, first", {""}, false}, {"", {""}, false}, {"", {""}, false}},
        {{"a", {"1"}, false}, {"", {""}, false}},
        {{"", {""}, false}},
    };
    for (const std::vector<FieldData>& fields : cases) {
        const cos::Bytes bytes = write_delimited(fields, '\t');
        const std::string text(bytes.begin(), bytes.end());
        // The reading as tabs is asked for outright, so a failure here lies in how the columns are
        // handled and not in the choice between tabs and commas.
        const auto back = read_field_data(bytes, TextReading::Tabs);
        ASSERT_TRUE(back) << text << ": " << back.error().to_string();
        EXPECT_EQ(*back, fields) << text;
    }
}

}  // namespace
}  // namespace folionix::engine::exchange
