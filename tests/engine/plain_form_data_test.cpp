// Form data that is neither FDF nor XFDF: comma- and tab-separated text and XML of any root,
// and the limits every XML data file is held to before and while it is parsed.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/exchange/field_data.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine::exchange {
namespace {

// Writes form data files as strings, reads them with read_field_data and compares the entries,
// each a field name with its values, or the error text with what a table expects. Separate tests
// cover the choice of separator by file name and the turning of UTF-16 into UTF-8. The last test
// takes entries on into a real document, first straight through import_field_data and then as a
// change applied by an engine, where the same reading happens from raw bytes.
cos::ByteView plain_data_view(std::string_view text) {
    // The view borrows the text's bytes, so the string behind it has to live until the read is
    // done. The cast is needed because strings hold char and the view holds unsigned bytes.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Two levels around x give <e><e>x</e></e>, and zero levels give just `inside`. The count covers
// these elements alone: a caller that wraps the result in a root of its own gets a tree one
// deeper.
std::string nested_elements(std::size_t levels, std::string_view inside = {}) {
    std::string out;
    for (std::size_t i = 0; i < levels; ++i) out += "<e>";
    out += inside;
    for (std::size_t i = 0; i < levels; ++i) out += "</e>";
    return out;
}

// Space is reserved up front because the results run to tens of megabytes, and growing the string
// step by step would copy it again and again.
std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// An FDF file whose one field has the value written as `value`, with `objects` after it.
std::string fdf_with(const std::string& value, const std::string& objects) {
    // `value` is pasted in as PDF syntax, so it brings its own brackets: (v) for a literal string,
    // <41> for hex. `objects` must end with a line break when it isn't empty, since the trailer
    // keyword follows it directly. There is no cross-reference table in the file.
    return "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (a) /V " + value +
           " >>] >> >>\nendobj\n" + objects + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

using Entries = std::vector<FieldData>;

// The first line holds names and the second values, paired by position until either runs out: a,
// b, c over 1, 2 gives a=1 and b=2, and a, b over 1, 2, 3 drops the 3. Rows after the second are
// ignored.
TEST(PlainFormData, TextReadsNamesRowAndValuesRow) {
    // The two separators follow different rules. With tabs a blank second line is a row, so a gets
    // one empty value and 1, 2 below it is never reached; with commas blank lines are skipped,
    // though a row holding just "" is not blank. Quotes are syntax between commas even in
    // mid-cell: x"1,2"y is the one cell x1,2y. A single name over a value holding a comma isn't
    // split at all.
    const struct {
        const char* what;
        std::string contents;
        Entries entries;
    } cases[] = {
        // Tab-separated: quotes are letters, nothing is trimmed, blank lines count.
        {"tab, CR LF line ends", "a\tb\r\n1\t2\r\n", {{"a", {"1"}}, {"b", {"2"}}}},
        {"tab, quotes stay in the text", "\"a\"\tb\n\"1,2\"\t\"x\n",
         {{"\"a\"", {"\"1,2\""}}, {"b", {"\"x"}}}},
        {"tab, spaces kept and empty cells paired", " a \tb\tc\n 1 \t\t3\n",
         {{" a ", {" 1 "}}, {"b", {""}}, {"c", {"3"}}}},
        {"tab, fewer values drop the extra names", "a\tb\tc\n1\t2\n", {{"a", {"1"}}, {"b", {"2"}}}},
        {"tab, blank second line is one empty value", "a\tb\n\n1\t2\n", {{"a", {""}}}},
        {"tab, a lone carriage return ends a line", "a\tb\r1\t2\r",
         {{"a", {"1"}}, {"b", {"2"}}}},
        {"tab, carriage returns and line feeds mixed", "a\tb\r\n1\t2\r3\t4\n",
         {{"a", {"1"}}, {"b", {"2"}}}},
        // Comma-separated.
        {"comma rows", "a,b\n1,2", {{"a", {"1"}}, {"b", {"2"}}}},
        {"comma, blank lines skipped and a third row ignored", "\r\n\na,b\n\r\n1,2\n3,4\n",
         {{"a", {"1"}}, {"b", {"2"}}}},
        {"comma, quoted comma and doubled quote", "a,b\n\"x, \"\"y\"\"\",2\n",
         {{"a", {"x, \"y\""}}, {"b", {"2"}}}},
        {"comma, quoted cell across lines", "a,b\r\n\"one\r\ntwo\",2\r\n",
         {{"a", {"one\r\ntwo"}}, {"b", {"2"}}}},
        {"comma, quote opening inside a cell", "a,b\nx\"1,2\"y,3\n",
         {{"a", {"x1,2y"}}, {"b", {"3"}}}},
        {"comma, quoted empty names row is not blank", "\"\"\n\n1\n", {{"", {"1"}}}},
        {"comma, lone carriage return stays in the cell", "a,b\n1\r2,3\r",
         {{"a", {"1\r2"}}, {"b", {"3\r"}}}},
        {"comma, extra values dropped", "a,b\n1,2,3\n", {{"a", {"1"}}, {"b", {"2"}}}},
        {"one name over values with commas reads as one tab column", "Name\nSmith, John\n",
         {{"Name", {"Smith, John"}}}},
        {"byte-order marks before the names", "\xEF\xBB\xBF\xEF\xBB\xBF" "a,b\n1,2\n",
         {{"a", {"1"}}, {"b", {"2"}}}},
        {"bytes that are not UTF-8", "a,b\n\xFF,2\n", {{"a", {"\xEF\xBF\xBD"}}, {"b", {"2"}}}},
    };
    for (const auto& c : cases) {
        // No reading is passed here, so the separator has to come from the content alone.
        const auto read = read_field_data(plain_data_view(c.contents));
        // A failed read holds no entries to compare, so the test has to stop before the result is
        // dereferenced.
        ASSERT_TRUE(read) << c.what << ": " << read.error().to_string();
        EXPECT_EQ(*read, c.entries) << c.what;
    }
}

// Each child element of the root becomes one entry, in file order, and deeper elements add neither
// entries nor text. In the direct text case " x", the CDATA's <y> and the final space join to "
// x<y> ", while inner is left out because it belongs to b.
TEST(PlainFormData, XmlOfAnyRootListsItsChildElements) {
    // A field's name is the element's local name unless an original attribute replaces it. The
    // attribute counts without a prefix or in the export's namespace, so c takes C from original
    // and not D from x:original. xmlns:original only declares a prefix, and that element stays a.
    const struct {
        const char* what;
        std::string contents;
        Entries entries;
    } cases[] = {
        {"any root", "<person><name>John</name><age>42</age></person>",
         {{"name", {"John"}}, {"age", {"42"}}}},
        {"marks and spaces before the root", "\xEF\xBB\xBF \r\n<r><a>1</a></r>", {{"a", {"1"}}}},
        {"original attribute of the export's namespace names the field",
         "<fields xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">"
         "<A_B xfdf:original=\"A/B\">v</A_B><c original=\"C\" x:original=\"D\">w</c></fields>",
         {{"A/B", {"v"}}, {"C", {"w"}}}},
        {"a namespace declaration is no name", "<r><a xmlns:original=\"u\">1</a></r>",
         {{"a", {"1"}}}},
        {"prefix dropped from the element's name", "<r xmlns:p=\"u\"><p:a>1</p:a></r>",
         {{"a", {"1"}}}},
        {"direct text only, untrimmed, CDATA included",
         "<r><a> x<b>inner</b><![CDATA[<y>]]> </a></r>", {{"a", {" x<y> "}}}},
        {"empty element is an empty value", "<r><a/><b></b></r>", {{"a", {""}}, {"b", {""}}}},
        {"text, comments and instructions under the root are passed over",
         "<r>loose<!-- <c>1</c> --><?pi x?><a>1</a></r>", {{"a", {"1"}}}},
        {"root without children", "<r/>", {}},
    };
    for (const auto& c : cases) {
        const auto read = read_field_data(plain_data_view(c.contents));
        ASSERT_TRUE(read) << c.what << ": " << read.error().to_string();
        EXPECT_EQ(*read, c.entries) << c.what;
    }
}

// Only the first <fields> is read; a <field> without a plain name is dropped with all it
// holds, and a value is its own text, not its children's.
TEST(PlainFormData, XfdfFieldsFollowTheFieldTree) {
    // The parent's value is written after its child here, yet a has to come out before a.b. The
    // group element shows that a field is found only directly under fields or another field: e is
    // passed over although it has a plain name and a value.
    const std::string xfdf =
        "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
        "<field name=\"a\"><field name=\"b\"><value>1</value></field><value>top</value></field>"
        "<field x:name=\"hidden\" xmlns:x=\"u\"><field name=\"c\"><value>2</value></field></field>"
        "<field name=\"d\"><value>ab<i>c</i>d</value><value> </value><value/></field>"
        "<group><field name=\"e\"><value>3</value></field></group>"
        "</fields><fields><field name=\"f\"><value>4</value></field></fields></xfdf>";
    const auto read = read_field_data(plain_data_view(xfdf));
    ASSERT_TRUE(read) << read.error().to_string();
    // Names on the way down are joined with dots. Each value element adds one string, blank or
    // empty ones included, so d has three: abd, a space and an empty one.
    const Entries expected{{"a", {"top"}}, {"a.b", {"1"}}, {"d", {"abd", " ", ""}}};
    EXPECT_EQ(*read, expected);

    // With xfdf and fields around them the 65 fields make a tree only 67 elements deep, far below
    // the 1024 allowed for XML in general, so it is the tighter limit on fields that answers.
    std::string deep = "<xfdf><fields>";
    for (int i = 0; i < 65; ++i) deep += "<field name=\"n\">";
    for (int i = 0; i < 65; ++i) deep += "</field>";
    deep += "</fields></xfdf>";
    const auto too_deep = read_field_data(plain_data_view(deep));
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error().to_string(),
              "the file can't be read: XFDF fields nest more than 64 deep");
}

// Limits are tested from both sides where that is practical: a file exactly at the limit must
// read, and one step past it must give the exact message.
TEST(PlainFormData, RefusedFilesSayWhy) {
    // Within one field, so that the count of nodes and not of fields is what stops it.
    std::string many_nodes = "<r><a>";
    // Together with r and a these make 2,000,002 elements, just over the limit, in a tree only
    // three deep.
    for (std::size_t i = 0; i < 2'000'000; ++i) many_nodes += "<b/>";
    many_nodes += "</a></r>";
    // The depth counts the root. 1025 nested elements reach it by themselves, and 1024 of them
    // inside xfdf reach the same depth, so plain XML and XFDF share this message.
    const std::string too_deep =
        "the file can't be read: the file nests XML elements 1025 deep, past the 1024 the "
        "reader accepts";
    // The declaration alone is enough for a refusal: the plain XML case declares no entity and is
    // turned away with the same words as the XFDF that does.
    const std::string doctype = "the file can't be read: it carries a document type declaration";
    // Text needs a names row and a values row to count as form data, so a names row by itself gets
    // the same answer as an empty file.
    const std::string not_data = "this file isn't XFDF, FDF, XML or text form data";
    const std::string too_long =
        "this file has a value longer than 10 MiB, the most form data may give a field";
    // The sizes are picked to land on the limit or one byte past it. Two halves joined by a comma
    // are the limit plus one, so the quoted cell is refused, while a half of commas and a half of
    // letters is exactly the limit and reads.
    const struct {
        const char* what;
        // Several files are far larger than the value they hold. Half the limit in &amp;
        // references plus half in letters takes 30 MiB of file for a value of 10 MiB, and the hex
        // string uses 20 MiB of digits for the same. In the UTF-16 case each \000v is five
        // characters in the file and two bytes once unescaped, 15 MiB in all, but one byte as
        // UTF-8, which comes to 7.5 MiB and passes.
        std::string contents;
        std::string error;  // empty: the file reads
    } cases[] = {
        {"empty", "", not_data},
        {"one blank line", " ", not_data},
        {"line breaks only", "\r\n\n", not_data},
        {"names row only", "a,b\r\n", not_data},
        {"one tab line", "a\tb\n", not_data},
        {"plain words", "just some words", not_data},
        {"XML with a document type", "<!DOCTYPE r><r><a>1</a></r>", doctype},
        {"XFDF with a document type",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><xfdf><fields>"
         "<field name=\"a\"><value>&e;</value></field></fields></xfdf>",
         doctype},
        {"XML nested 1024 deep", nested_elements(1024), ""},
        {"XML nested 1025 deep", nested_elements(1025), too_deep},
        {"XFDF nested 1025 deep", "<xfdf>" + nested_elements(1024) + "</xfdf>", too_deep},
        {"more than 2,000,000 nodes", many_nodes,
         "the file can't be read: it holds more than 2000000 XML nodes"},
        // The longest value a field takes, and one byte more in each kind of data.
        {"tab, a value at the limit", "a\tb\n" + std::string(kMaxDataValueBytes, 'v') + "\t2\n",
         ""},
        {"tab, a value past the limit",
         "a\tb\n" + std::string(kMaxDataValueBytes + 1, 'v') + "\t2\n", too_long},
        {"comma, a quoted value past the limit with commas inside",
         "a,b\n\"" + std::string(kMaxDataValueBytes / 2, 'v') + "," +
             std::string(kMaxDataValueBytes / 2, 'v') + "\",2\n",
         too_long},
        {"XML, a value past the limit",
         "<r><a>" + std::string(kMaxDataValueBytes + 1, 'v') + "</a></r>", too_long},
        // A value is measured as its reader gives it: references and escapes resolved, stream
        // data no value at all.
        {"one column, a value at the limit holding commas",
         "Name\n" + std::string(kMaxDataValueBytes / 2, ',') +
             std::string(kMaxDataValueBytes / 2, 'v') + "\n",
         ""},
        {"XML, a value at the limit written with references",
         "<r><a>" + repeated("&amp;", kMaxDataValueBytes / 2) +
             std::string(kMaxDataValueBytes / 2, 'v') + "</a></r>",
         ""},
        {"XML, an attribute past the limit",
         "<r><a original=\"" + std::string(kMaxDataValueBytes + 1, 'n') + "\">1</a></r>", too_long},
        // XFDF's values are under <fields>: a stamp's appearance data is no value, however long.
        {"XFDF, a comment's appearance past the limit",
         "<xfdf><annots><stamp page=\"0\" rect=\"0,0,10,10\"><appearance>" +
             std::string(kMaxDataValueBytes + 1, 'A') +
             "</appearance></stamp></annots><fields><field name=\"a\"><value>1</value></field>"
             "</fields></xfdf>",
         ""},
        {"XFDF, a value past the limit",
         "<xfdf><fields><field name=\"a\"><value>" + std::string(kMaxDataValueBytes + 1, 'v') +
             "</value></field></fields></xfdf>",
         too_long},
        {"XFDF, a field name past the limit",
         "<xfdf><fields><field name=\"" + std::string(kMaxDataValueBytes + 1, 'n') +
             "\"><value>1</value></field></fields></xfdf>",
         too_long},
        {"FDF, a value at the limit written in hex",
         fdf_with("<" + repeated("41", kMaxDataValueBytes) + ">", ""), ""},
        {"FDF, a value past the limit",
         fdf_with("(" + std::string(kMaxDataValueBytes + 1, 'v') + ")", ""), too_long},
        {"FDF, UTF-16 under the limit in more bytes than the limit, its mark escaped",
         fdf_with("(\\376\\377" + repeated("\\000v", kMaxDataValueBytes / 4 * 3) + ")", ""), ""},
        {"FDF, stream data past the limit",
         fdf_with("(1)", "2 0 obj\n<< >>\nstream\n(" + std::string(kMaxDataValueBytes + 1, 'v') +
                             "\nendstream\nendobj\n"),
         ""},
    };
    for (const auto& c : cases) {
        const auto read = read_field_data(plain_data_view(c.contents));
        // A successful read is turned into an empty string, so one comparison covers both outcomes
        // and an unexpected refusal prints its message. Just the label is printed with it, as the
        // contents can be many megabytes.
        EXPECT_EQ(read ? std::string() : read.error().to_string(), c.error) << c.what;
    }
    // The end tag doesn't match the open element. This case stands outside the table because only
    // the start of the message is fixed here, and the table compares whole messages.
    const auto broken = read_field_data(plain_data_view("<r><a>1</b></r>"));
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().to_string().starts_with("the file can't be read: "))
        << broken.error().to_string();
}

// A file named as tab-separated text is split at tabs, so a one-column file's quotes stay text,
// unless its first line is plainly comma-separated names; other names leave it to the content.
TEST(PlainFormData, TextFileNamesMeanTabs) {
    // The same bytes under two names show the difference: "Bob" Smith keeps its quotes in a .txt
    // file and loses them in a .csv file. The case of the extension doesn't matter, as .TSV shows.
    // In a line that has a tab, a comma is plain text, so a,b is one name.
    const struct {
        const char* file_name;
        std::string contents;
        Entries entries;
    } cases[] = {
        {"values.txt", "Name\n\"Bob\" Smith\n", {{"Name", {"\"Bob\" Smith"}}}},
        {"values.TSV", "Name\n\"\n", {{"Name", {"\""}}}},
        {"values.tab", "a,b\tc\n1,2\t\"3\"\n", {{"a,b", {"1,2"}}, {"c", {"\"3\""}}}},
        {"values.txt", "Name\n\"Smith, John\"\n", {{"Name", {"\"Smith, John\""}}}},
        // Several comma-separated names: a CSV file saved under a text name.
        {"values.txt", "a,\"b\"\n1,\"x, y\"\n", {{"a", {"1"}}, {"b", {"x, y"}}}},
        {"values.csv", "Name\n\"Bob\" Smith\n", {{"Name", {"Bob Smith"}}}},
        // XML stays XML whatever the name.
        {"values.txt", "<r><a>1</a></r>", {{"a", {"1"}}}},
    };
    for (const auto& c : cases) {
        // text_reading_for turns the file name into the reading that read_field_data then follows,
        // so the name itself plays no part in the parsing.
        const auto read = read_field_data(plain_data_view(c.contents), text_reading_for(c.file_name));
        ASSERT_TRUE(read) << c.file_name << ": " << read.error().to_string();
        // Several rows share the name values.txt, so the contents are printed too to tell them
        // apart.
        EXPECT_EQ(*read, c.entries) << c.file_name << " " << c.contents;
    }
}

// The same text is encoded in both byte orders, with and without a byte-order mark, and must
// decode to the same UTF-8. Without a mark the byte order has to be worked out from the bytes.
TEST(PlainFormData, Utf16TextBecomesUtf8) {
    const auto utf16 = [](std::u16string_view text, bool big_endian, bool marked) {
        std::string out = marked ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
        // The loop goes over code units, not characters, so U+1F600 is written as its two
        // surrogates D83D and DE00, each in the chosen byte order. The decoder has to join them
        // again into one four-byte character.
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            // Building the pair from a list of two chars keeps the zero byte that each ASCII
            // letter has; a C string would end there.
            out += big_endian ? std::string{high, low} : std::string{low, high};
        }
        return out;
    };
    const std::u16string text = u"Name\tCity\r\nZo\u00eb\tK\u00f8benhavn \U0001F600\r\n";
    // The literal is split before benhavn because b and e are hex digits and would otherwise be
    // read as part of the \xB8 escape.
    const std::string expected = "Name\tCity\r\nZo\xC3\xAB\tK\xC3\xB8" "benhavn \xF0\x9F\x98\x80\r\n";
    for (const bool big_endian : {false, true})
        for (const bool marked : {false, true}) {
            const std::string bytes = utf16(text, big_endian, marked);
            const auto decoded = utf16_as_utf8(plain_data_view(bytes));
            ASSERT_TRUE(decoded) << big_endian << marked;
            // The expected text has no mark in front and keeps its CR LF line ends: decoding
            // changes the encoding and leaves the lines to the reader.
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), expected) << big_endian << marked;
        }
    // UTF-8, FDF and one-letter texts are left alone.
    for (const std::string_view other : {"a\tb\n1\t2\n", "%FDF-1.2\n", "a", "\xEF\xBB\xBFx\ty"})
        EXPECT_FALSE(utf16_as_utf8(plain_data_view(other))) << other;
}

// Refused values are listed, not fatal; repeated names set the field again; only a file that
// shares nothing with the document is refused.
TEST(PlainFormData, ImportSummaryAndFinalCheck) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto form = testing::kCorpus / "forms/field-types.pdf";
    auto document = cos::Document::open(testing::read_file(form), cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    ImportSummary summary;
    // One entry for each outcome: text is set twice, r1 is a field that refuses its value, and
    // absent names no field.
    const Entries entries{{"text", {"first"}}, {"r1", {"no such state"}}, {"absent", {"x"}},
                          {"text", {"second"}}};
    ASSERT_TRUE(import_field_data(*document, entries, summary));
    // r1 is listed because the field exists and its value was refused. absent isn't listed, since
    // a name the document doesn't have is passed over.
    EXPECT_EQ(summary.not_set, std::vector<std::string>{"r1"});
    // Settings are counted, not distinct fields: text counts once for first and once for second.
    EXPECT_EQ(summary.fields_set, 2u);
    for (const FieldData& field : collect_field_data(*document))
        if (field.name == "text") { EXPECT_EQ(field.values, std::vector<std::string>{"second"}); }

    Engine engine = testing::fixed_clock_engine();
    // The engine opens the file afresh, so nothing set in the document above carries over to the
    // imports below.
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt, testing::read_file(form));
    ASSERT_TRUE(id);
    // The contents are copied into bytes that the change shares, so the view passed in needs to
    // last only for this call. The result tells whether the change as a whole was accepted, not
    // whether each value was.
    const auto import = [&](std::string_view contents) {
        return engine.apply_change(
            *id, EditOp{EditOp::ImportFormData{
                     "data", share_bytes(cos::Bytes(contents.begin(), contents.end()))}});
    };
    // The only value is refused, yet the file matched the form.
    EXPECT_TRUE(import("r1\nno such state\n"));
    // Spreadsheets' "Unicode text": UTF-16 with its mark, tab-separated, CR LF line ends.
    const std::string unicode_text("\xFF\xFEt\0e\0x\0t\0\r\0\n\0\xEB\0\r\0\n\0", 20);
    // The length 20 is given with the literal because a string built without it would end at the
    // first zero byte. Decoded, the bytes are the name text over the value ë, a single column
    // without a tab.
    EXPECT_TRUE(import(unicode_text));
    for (const FieldData& field : collect_field_data(*engine.find(*id)->document)) {
        if (field.name == "text") {
            EXPECT_EQ(field.values, std::vector<std::string>{"\xC3\xAB"});
        }
    }
    // Each of these fails to match in its own way: XFDF without fields, XML whose child names no
    // field, and a table of unknown names. The r1 import above differs in that its name was found,
    // and that was enough for it to be accepted.
    for (const std::string_view nothing :
         {"<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"/>", "<r><elsewhere>1</elsewhere></r>",
          "elsewhere\tother\n1\t2\n"}) {
        const auto refused = import(nothing);
        ASSERT_FALSE(refused) << nothing;
        EXPECT_EQ(refused.error().to_string(), "nothing in the file matches this document");
    }
}

}  // namespace
}  // namespace folionix::engine::exchange
