/*
 * Tests the way form values travel between PDF fields and the XFA datasets packet.
 * write_field_values changes the packet inside the document, data_field_values reads it back for
 * the same entries, and export_data and import_data carry the data through separate files. Entries
 * name fields by full path, and the template's bind rules decide which data node a path reaches.
 * The packet's text is compared exactly, and xmllint and qpdf serve as independent readers of the
 * results.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "cos/object.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/datasets_writer.hpp"
#include "xfa/data_exchange.hpp"
#include "xfa/packets.hpp"
#include "xfa/template_reader.hpp"
#include "xfa/text_encoding.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

using namespace testing;

// The decoded datasets packet of an XFA array.
std::string datasets_of(const cos::Document& doc) {
    // Follows the trailer's Root to the catalog, its AcroForm and the XFA array, resolving
    // references on the way. The lookups are dereferenced unchecked, so the document must have
    // this structure.
    const auto root = *doc.trailer.get_reference("Root");
    const auto catalog = doc.resolve_dict(*doc.get_object(root.number));
    const auto acroform = doc.resolve_dict(*catalog->get("AcroForm"));
    // Kept in a local because xfa below is a reference into the object it holds.
    const cos::SharedObject held = doc.resolve(*acroform->get("XFA"));
    const cos::Array& xfa = *held->as_array();
    // The position is that of the packet's name; its stream is the next element, hence the + 1
    // below.
    const auto at = xfa_array_datasets_position(xfa);
    if (!at) return {};
    const auto bytes = doc.resolve(xfa[*at + 1])->as_stream()->decode(1 << 26);
    return std::string(bytes->begin(), bytes->end());
}

// Binary mode keeps the bytes unchanged, and the stream closes before the path is returned, so
// another program can read the file at once. Removing the file is left to the caller.
std::string write_temp(std::string_view name, std::string_view bytes) {
    const auto path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Error output is merged into the result, so with --noout an empty string means that the file
// parsed without complaint.
std::string xmllint(const std::string& args) {
    std::string out = folionix::testing::command_output(fmt::format("xmllint {} 2>&1", args));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Filling the static form's empty list box writes its data node and nothing else: the
// packet stays well-formed, reads back with another parser and keeps every other byte.
TEST(XfaDataWrite, PacketNamesOfTheXfaArray) {
    const auto name = [](const char* text) { return cos::Object(cos::text_string(text)); };
    const cos::Object stream(cos::ObjectId{5, 0});
    // An XFA array alternates names and streams. In the second array "datasets" comes last with no
    // stream after it, so it counts as absent.
    const cos::Array with_postamble{name("template"), stream, name("postamble"), stream};
    const cos::Array trailing_datasets{name("template"), stream, name("datasets")};
    EXPECT_TRUE(xfa_array_has_postamble(with_postamble));
    EXPECT_FALSE(xfa_array_has_postamble(trailing_datasets));
    EXPECT_EQ(xfa_array_datasets_position(trailing_datasets), std::nullopt);
    // Names stand at even positions. The "datasets" at index 1 sits where a stream belongs and is
    // ignored, so the answer is 2.
    EXPECT_EQ(xfa_array_datasets_position(cos::Array{stream, name("datasets"), name("datasets"),
                                                     stream}),
              2u);
}

TEST(XfaDataWrite, StaticFormValueFillsItsEmptyDataNode) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document doc = open_corpus("forms/xfa-static-with-acroform.pdf");
    // Taken before the write, so the packet can be compared byte for byte around the one change.
    const std::string before = datasets_of(doc);
    // The ampersand makes the value need escaping: the packet must hold &amp; while readers get
    // the plain character back.
    const FieldEntry entry{"form1[0].#subform[0].ListBox1[0]", std::string("Two & more"),
                           cos::ObjectId{1, 0}};
    const auto report = write_field_values(doc, nullptr, {entry}, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_TRUE(report->changed);
    EXPECT_TRUE(report->notes.empty());
    const std::string after = datasets_of(doc);

    const std::string packet = write_temp("xfa-datasets.xml", after);
    EXPECT_EQ(xmllint("--noout " + packet), "");
    EXPECT_EQ(xmllint("--xpath \"string(//*[local-name()='ListBox1'])\" " + packet), "Two & more");
    std::filesystem::remove(packet);
    // Only the empty element's "/>" became its content and end tag.
    const std::size_t at = before.find("<ListBox1\n/>");
    ASSERT_NE(at, std::string::npos);
    const std::string inserted = ">Two &amp; more</ListBox1>";
    // "<ListBox1" is 9 characters and the newline is the tenth, so the slash of "/>" sits at
    // offset 10.
    const std::size_t slash = at + 10;
    EXPECT_EQ(after.substr(0, slash), before.substr(0, slash));
    EXPECT_EQ(after.substr(slash, inserted.size()), inserted);
    // The two bytes of "/>" were replaced by the inserted text, so the rest of the old packet
    // resumes at slash + 2.
    EXPECT_EQ(after.substr(slash + inserted.size()), before.substr(slash + 2));

    const auto saved = doc.save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*saved));
    // Reopened, the data gives the field its value back.
    auto reopened = cos::Document::open(cos::make_buffer(*saved), cos::PasswordCredentials{});
    ASSERT_TRUE(reopened);
    // Reads from the reopened bytes, so it shows that the value reached the saved file and not
    // just the document in memory.
    const auto values = data_field_values(*reopened, nullptr, {entry});
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(std::get<std::string>(values[0].second), "Two & more");

    // A second write with the first one's id replaces the same stream.
    const auto again = write_field_values(doc, nullptr, {{entry.full_name, std::string("3"), entry.id}},
                                          report->datasets_id);
    ASSERT_TRUE(again && again->changed);
    // Passing the first report's id makes the second write reuse that stream instead of adding
    // another one for the same packet.
    EXPECT_EQ(again->datasets_id, report->datasets_id);
}

// An export parses, carries the datasets as the writer left them, and imported into an
// unfilled copy gives the same values.
TEST(XfaDataWrite, ExportImportRoundTrip) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document doc = open_corpus("forms/xfa-static-with-acroform.pdf");
    std::vector<FieldEntry> entries;
    for (int i = 1; i <= 3; ++i)
        entries.push_back({fmt::format("form1[0].#subform[0].ListBox{}[0]", i),
                           std::string(fmt::format("v{}", i)), cos::ObjectId{1, 0}});
    ASSERT_TRUE(write_field_values(doc, nullptr, entries, std::nullopt));
    // The flag picks the format: an XDP wrapper that names the PDF, or the bare form data. The
    // quotes and the ampersand in the file name check escaping inside an attribute.
    const auto xdp = export_data(doc, true, "form \"a&b\".pdf");
    const auto plain = export_data(doc, false, "");
    ASSERT_TRUE(xdp && plain);
    const std::string xdp_file = write_temp("xfa-export.xdp", *xdp);
    const std::string xml_file = write_temp("xfa-export.xml", *plain);
    EXPECT_EQ(xmllint("--noout " + xdp_file + " " + xml_file), "");
    std::filesystem::remove(xdp_file);
    std::filesystem::remove(xml_file);
    // The packet is cut after its last ">", so white space behind the closing tag does not have to
    // appear in the export.
    EXPECT_NE(xdp->find(datasets_of(doc).substr(0, datasets_of(doc).rfind('>') + 1)), std::string::npos);
    EXPECT_NE(xdp->find("<pdf href=\"form &quot;a&amp;b&quot;.pdf\""), std::string::npos);
    EXPECT_TRUE(plain->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<form1"));

    // Each format goes into a freshly opened copy, so values found afterwards can't be left over
    // from the other import.
    for (const std::string* file : {&*xdp, &*plain}) {
        cos::Document copy = open_corpus("forms/xfa-static-with-acroform.pdf");
        const auto imported = import_data(copy, *file, std::string("form1"), std::nullopt);
        ASSERT_TRUE(imported) << imported.error().to_string();
        EXPECT_EQ(imported->nodes, 6u);
        // The entries are used here for their names and kinds; the values compared come from the
        // copy's imported data.
        const auto values = data_field_values(copy, nullptr, entries);
        ASSERT_EQ(values.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::get<std::string>(values[i].second), fmt::format("v{}", i + 1));
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*copy.save(cos::SaveOptions{})));
    }
    cos::Document copy = open_corpus("forms/xfa-static-with-acroform.pdf");
    // A file with another root element is refused, and the message names both the root found and
    // the one expected.
    EXPECT_EQ(import_data(copy, "<order/>", std::string("form1"), std::nullopt).error().to_string(),
              "the XFA template could not be read: the data file's root is <order>; this form's "
              "data root is <form1>");
}

// A form of hand-made fields whose packet is UTF-16LE with a mark and whose datasets use the
// xfa prefix without declaring it: dates, check boxes and radio groups go both ways.
TEST(XfaDataWrite, FieldKindsThroughAUtf16Packet) {
    cos::Document doc = cos::Document::new_document();
    const std::string datasets =
        "<xfa:datasets><xfa:data><form1><d>2024-03-07</d><c>0</c><r/><t>old</t></form1>"
        "</xfa:data></xfa:datasets>";
    // Stored as UTF-16LE with a byte-order mark, an encoding that the write further down has to
    // keep.
    const auto packet = add_stream(doc, encode_text(datasets, {TextEncoding::Form::Utf16Le, true}));
    // The prefixes are declared on the XDP root, in the preamble packet.
    const auto preamble = add_stream(doc, "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/' "
                                          "xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'>");
    const auto tmpl = add_stream(doc, "<template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'>"
                                      "<subform name='form1'/></template>");
    const auto postamble = add_stream(doc, "</xdp:xdp>");
    // The format script gives the display pattern. The data holds ISO dates, so 2024-03-07 reads
    // as 3/7/2024, and 12/31/2025 is written as 2025-12-31.
    const auto date_field = doc.add_object(cos::Dictionary{
        {"AA", cos::Dictionary{{"F", cos::Dictionary{{"JS", cos::text_string("AFDate_FormatEx(\"m/d/yyyy\");")}}}}}});
    // The items are the data's texts for checked and unchecked: "0" reads as false, and true is
    // written as "on".
    const auto check_field = doc.add_object(
        cos::Dictionary{{"FXItems", cos::Array{cos::text_string("on"), cos::text_string("0")}}});
    // The button's appearance state is "2" while its data value is "red". Choosing "2" therefore
    // has to write "red" into the packet.
    const auto widget = doc.add_object(cos::Dictionary{
        {"FXOn", cos::text_string("red")},
        {"AP", cos::Dictionary{{"N", cos::Dictionary{{"Off", cos::Null{}}, {"2", cos::Null{}}}}}}});
    const auto radio_field = doc.add_object(cos::Dictionary{{"Kids", cos::Array{widget}}});
    set_acroform(doc, {{"XFA", cos::Array{packet_name("preamble"), preamble, packet_name("template"), tmpl,
                                          packet_name("datasets"), packet,
                                          packet_name("postamble"), postamble}}});

    // The check box, radio and text entries hold other values than the packet does, so the reads
    // below must come from the data. The type held by an entry also decides the type of its
    // result.
    const std::vector<FieldEntry> entries = {
        {"form1.d", std::string("3/7/2024"), date_field},
        {"form1.c", true, check_field},
        {"form1.r", std::optional<std::string>("2"), radio_field},
        {"form1.t", std::string("new"), cos::ObjectId{999, 0}},
    };
    const auto read = data_field_values(doc, nullptr, entries);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(std::get<std::string>(read[0].second), "3/7/2024");
    EXPECT_EQ(std::get<bool>(read[1].second), false);
    // The empty <r/> element means that no button is chosen, which differs from a choice of empty
    // text.
    EXPECT_EQ(std::get<std::optional<std::string>>(read[2].second), std::nullopt);
    EXPECT_EQ(std::get<std::string>(read[3].second), "old");

    const std::vector<FieldEntry> filled = {
        {"form1.d", std::string("12/31/2025"), date_field},
        {"form1.c", true, check_field},
        {"form1.r", std::optional<std::string>("2"), radio_field},
        {"form1.t", std::string("new"), cos::ObjectId{999, 0}},
    };
    const auto report = write_field_values(doc, nullptr, filled, std::nullopt);
    ASSERT_TRUE(report && report->changed);
    // The stream holds encoded bytes, so they are decoded to text first; the encoding found on the
    // way is checked along with the content.
    const auto stored = doc.resolve(cos::Object(*report->datasets_id))->as_stream()->decode(1 << 26);
    const auto decoded = decode_text(std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->encoding, (TextEncoding{TextEncoding::Form::Utf16Le, true}));
    EXPECT_EQ(decoded->text,
              "<xfa:datasets><xfa:data><form1><d>2025-12-31</d><c>on</c><r>red</r><t>new</t>"
              "</form1></xfa:data></xfa:datasets>");
    const auto back = data_field_values(doc, nullptr, filled);
    EXPECT_EQ(std::get<std::string>(back[0].second), "12/31/2025");
    EXPECT_EQ(std::get<bool>(back[1].second), true);
    // Read back, the group gives the data's "red" and not the appearance name "2" that was passed
    // in.
    EXPECT_EQ(std::get<std::optional<std::string>>(back[2].second), "red");
}

// A data file is refused past a million XML nodes, with the reader's reason, before anything
// reaches the document; a small one behind two byte-order marks reads as its records.
TEST(XfaDataImport, DataFileNodeLimit) {
    // The root plus 1,000,000 empty elements makes 1,000,001 nodes, one over the limit.
    std::string text = "<data>";
    for (int i = 0; i < 1'000'000; ++i) text += "<a/>";
    text += "</data>";
    const auto refused = read_data_file(text, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              "the XFA template could not be read: the data file is not XML: it holds more than "
              "1000000 XML nodes");

    const auto records =
        read_data_file("\xEF\xBB\xBF\xEF\xBB\xBF<data><form1><a> 1 </a></form1></data>", std::nullopt);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    // Both byte-order marks are skipped, but the spaces around the 1 belong to the value and are
    // kept.
    EXPECT_EQ(records->front().children.at(0).text, " 1 ");
}

// Binding once the template question is settled: with the root subform the named area drops
// out of the path and the value is found; without one the area stays in the path and finds
// no data, and no template is read behind the caller's back.
TEST(XfaDataWrite, BindingWithAndWithoutTheTemplate) {
    cos::Document doc = cos::Document::new_document();
    const std::string form =
        "<template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'><subform name='form1'>"
        "<area name='area1'><field name='Total'/></area></subform></template>";
    const auto tmpl = add_stream(doc, form);
    const auto packet = add_stream(
        doc, "<xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data><form1>"
             "<Total>5</Total></form1></xfa:data></xfa:datasets>");
    const auto preamble = add_stream(doc, "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'>");
    const auto postamble = add_stream(doc, "</xdp:xdp>");
    set_acroform(doc, {{"XFA", cos::Array{packet_name("preamble"), preamble, packet_name("template"),
                                          tmpl, packet_name("datasets"), packet,
                                          packet_name("postamble"), postamble}}});
    // The field's path goes through area1, while the data holds Total directly under form1. The
    // two meet only when the template shows that area1 is an area.
    const std::vector<FieldEntry> entries = {
        {"form1.area1.Total", std::string("old"), cos::ObjectId{990, 0}}};
    const auto parsed = parse_template(form);
    ASSERT_TRUE(parsed);

    // A pointer into parsed is passed, so parsed has to outlive the call.
    const auto with_root = bind_field_values(doc, entries, &parsed->root);
    ASSERT_EQ(with_root.size(), 1u);
    EXPECT_EQ(std::get<std::string>(with_root[0].second), "5");
    // Null means here that there is no template to use, even though the document contains one.
    EXPECT_TRUE(bind_field_values(doc, entries, nullptr).empty());
    // For data_field_values null has another meaning: it still resolves the area, so it gives the
    // same result as binding with the parsed root.
    EXPECT_EQ(data_field_values(doc, nullptr, entries), with_root);
}

// Filling fields writes the data node each one's bind names: a subform bound to nothing leaves
// its field to the record's node, a field bound to nothing adds no node, a data reference and a
// global field reach nodes elsewhere. The saved file holds each value once, read back by qpdf.
TEST(XfaDataWrite, BoundFieldsFillTheNodeTheirBindNames) {
    cos::Document doc = cos::Document::new_document();
    // Page1 is bound to nothing, so it has no data node and its fields are looked up under form1.
    // Its five fields each take a different way: by name, not at all, by a path from the record,
    // by a global name, and by a reference that leads outside the record.
    const auto tmpl = add_stream(
        doc, "<template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'><subform name='form1'>"
             "<subform name='Page1'><bind match='none'/>"
             "<field name='YY_FECHA'/>"
             "<field name='Note'><bind match='none'/></field>"
             "<field name='Total'><bind match='dataRef' ref='$record.sums.total'/></field>"
             "<field name='Code'><bind match='global'/></field>"
             "<field name='Other'><bind match='dataRef' ref='!connection.x'/></field>"
             "</subform></subform></template>");
    // Nodes for the date, the total and the code exist but are empty, so they must be filled in
    // place. Code lies deeper than its path suggests, and there is no node for Other.
    const auto packet = add_stream(
        doc, "<xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data><form1>"
             "<YY_FECHA/><sums><total/></sums><deep><Code/></deep></form1></xfa:data></xfa:datasets>");
    const auto preamble = add_stream(doc, "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'>");
    const auto postamble = add_stream(doc, "</xdp:xdp>");
    set_acroform(doc, {{"XFA", cos::Array{packet_name("preamble"), preamble, packet_name("template"), tmpl,
                                          packet_name("datasets"), packet, packet_name("postamble"),
                                          postamble}}});

    const std::vector<FieldEntry> entries = {
        {"form1[0].Page1[0].YY_FECHA[0]", std::string("2024-12-25"), cos::ObjectId{990, 0}},
        {"form1[0].Page1[0].Note[0]", std::string("kept in the field"), cos::ObjectId{991, 0}},
        {"form1[0].Page1[0].Total[0]", std::string("42"), cos::ObjectId{992, 0}},
        {"form1[0].Page1[0].Code[0]", std::string("K7"), cos::ObjectId{993, 0}},
        {"form1[0].Page1[0].Other[0]", std::string("o"), cos::ObjectId{994, 0}},
    };
    const auto report = write_field_values(doc, nullptr, entries, std::nullopt);
    ASSERT_TRUE(report && report->changed);
    const std::string text = (*read_packets(doc))->text;
    // 15 is the length of "</xfa:datasets>", so the piece compared includes the closing tag.
    const std::size_t from = text.find("<xfa:datasets"), to = text.find("</xfa:datasets>") + 15;
    // Other's reference names a connection and not a node of the record, so its value goes into a
    // new node with the field's own name at the end of form1. Note's value appears nowhere in the
    // data.
    EXPECT_EQ(text.substr(from, to - from),
              "<xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data><form1>"
              "<YY_FECHA>2024-12-25</YY_FECHA><sums><total>42</total></sums><deep><Code>K7</Code></deep>"
              "<Other>o</Other></form1></xfa:data></xfa:datasets>");

    // Read back, each bound field finds its value and the unbound one finds none.
    const auto values = data_field_values(doc, nullptr, entries);
    std::vector<std::string> names;
    // Name and value are joined so that one comparison covers the order, the values and the
    // missing Note.
    for (const auto& [name, value] : values) names.push_back(name + "=" + std::get<std::string>(value));
    EXPECT_EQ(names, (std::vector<std::string>{"form1[0].Page1[0].YY_FECHA[0]=2024-12-25",
                                               "form1[0].Page1[0].Total[0]=42",
                                               "form1[0].Page1[0].Code[0]=K7",
                                               "form1[0].Page1[0].Other[0]=o"}));

    const auto saved = doc.save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*saved));
    const std::string path = write_temp("xfa-bound.pdf", std::string(saved->begin(), saved->end()));
    // qpdf writes the file to standard output with its streams unpacked and without object
    // streams, so a plain text search can see the packet.
    const std::string shown = folionix::testing::command_output(
        fmt::format("qpdf --qdf --object-streams=disable {} -", path));
    std::filesystem::remove(path);
    // Counts occurrences in qpdf's output, stepping on by one character after each match.
    auto count = [&](std::string_view needle) {
        std::size_t n = 0;
        for (std::size_t at = shown.find(needle); at != std::string::npos; at = shown.find(needle, at + 1)) ++n;
        return n;
    };
    // One occurrence means that the filled packet stands in the file once, with no second copy of
    // the data beside it.
    EXPECT_EQ(count("2024-12-25"), 1u);
    // The template mentions YY_FECHA as an attribute value and never as a tag, so this search
    // matches the data element alone.
    EXPECT_EQ(count("<YY_FECHA"), 1u);
    // Neither the subform nor the field bound to nothing may leave an element in the data.
    EXPECT_EQ(count("<Page1"), 0u);
    EXPECT_EQ(count("<Note"), 0u);
}

// A single-stream XDP without datasets gets a packet; a picture goes into a node made for it.
TEST(XfaDataWrite, SingleStreamXdpAndPictures) {
    cos::Document doc = cos::Document::new_document();
    // XFA is one stream here and not an array of packets, so the new datasets element has to be
    // placed inside the XDP's own text.
    set_acroform(doc, {{"XFA", add_stream(doc, "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'>"
                                               "<template><subform name='f'/></template></xdp:xdp>")}});
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    // Neither f nor photo exists in any data yet, so both are created. The content type loses its
    // semicolon, space and equals sign on the way into the attribute, and the four bytes become
    // iVBORw== in base64.
    const auto report = write_picture(doc, split_som("f[0].photo[0]"), "image/png; x=1", png, std::nullopt);
    ASSERT_TRUE(report && report->changed) << (report ? "" : report.error().to_string());
    const auto text = (*read_packets(doc))->text;
    EXPECT_NE(text.find("<f><photo xfa:contentType=\"image/pngx1\">iVBORw==</photo></f>"),
              std::string::npos)
        << text;
    // 8 MB is 8 * 1024 * 1024 = 8,388,608 bytes, so this picture is one byte too large and is
    // refused with an error.
    const std::vector<std::uint8_t> big(8'388'609);
    EXPECT_EQ(write_picture(doc, split_som("f[0].photo[0]"), "image/png", big, std::nullopt)
                  .error()
                  .to_string(),
              "the picture is larger than 8 MB");
}

}  // namespace
}  // namespace folionix::xfa
