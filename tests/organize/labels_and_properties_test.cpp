/*
 * Runs page-label, XMP and document-property edits and reads the results back. The label cases
 * store ranges in a ten-page document, apply one edit and compare the complete range list, so
 * pages outside the edit are checked too. The XMP cases work on plain strings and compare the
 * resulting packet. The property cases edit Info keys; where PropertiesDoc also holds a metadata
 * packet, Title and Author edits have to show up in both places.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "organize/document_properties.hpp"
#include "organize/info_entries.hpp"
#include "organize/label_range_edit.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_writer.hpp"
#include "organize/xmp_editing.hpp"
#include "organize/xmp_property.hpp"
#include "outline_fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::name;
using testing::OutlineDoc;
using Ranges = std::vector<PageLabelRange>;

// One-letter styles keep the range rows short: {"", 4, 5, D} is a range that starts at page index
// 4 and counts in decimals from 5.
constexpr LabelStyle D = LabelStyle::Decimal;
constexpr LabelStyle R = LabelStyle::UpperRoman;
constexpr LabelStyle r = LabelStyle::LowerRoman;

struct LabelCase {
    const char* what;
    Ranges stored;
    // Page indexes count from 0 and last is included, so 0 to 3 covers the first four pages.
    std::uint64_t first, last;
    LabelStyle style;
    std::string prefix;
    std::uint32_t number;
    Ranges expected;
};

TEST(PageLabelEditing, LaterPagesKeepTheirLabels) {
    // An edit that stops short of the last page is followed by a range that resumes the old
    // labels. In the last row page index 3 is I, so index 7 was V and the range there starts with
    // 5. With nothing stored, pages count 1, 2, 3 from index 0, so the first row resumes index 4
    // at 5. A result equal to that plain count is stored as no ranges.
    const std::vector<LabelCase> cases = {
        {"roman front matter", {}, 0, 3, r, "", 1, {{"", 0, 1, r}, {"", 4, 5, D}}},
        {"numbers they already have", {}, 3, 5, D, "", 4, {}},
        {"all pages plain", {{"", 0, 1, r}}, 0, 9, D, "", 1, {}},
        {"first number 0 is 1", {}, 0, 9, r, "", 0, {{"", 0, 1, r}}},
        {"prefixed run", {}, 2, 3, D, "A-", 1, {{"", 0, 1, D}, {"A-", 2, 1, D}, {"", 4, 5, D}}},
        {"inside a later range",
         {{"", 3, 1, R}},
         5,
         6,
         D,
         "x",
         1,
         {{"", 0, 1, D}, {"", 3, 1, R}, {"x", 5, 1, D}, {"", 7, 5, R}}},
    };
    for (const LabelCase& c : cases) {
        OutlineDoc doc(10);
        if (!c.stored.empty()) {
            ASSERT_TRUE(write_page_labels(doc.b.doc, c.stored)) << c.what;
        }
        const auto result =
            set_page_labels(doc.b.doc, c.first, c.last, c.style, c.prefix, c.number);
        ASSERT_TRUE(result) << c.what << ": " << result.error().to_string();
        EXPECT_EQ(read_page_labels(doc.b.doc), c.expected) << c.what;
        if (c.expected.empty()) {
            EXPECT_FALSE(testing::dict_of(doc.b.doc, {2, 0}).contains_key("PageLabels")) << c.what;
        }
    }
}

// Indexes go in from 0 while messages count from 1: with ten pages, index 10 is reported as page
// 11. A reversed range names its first page, so 4 to 2 gives page 5. The prefix has 1025 bytes,
// one over the limit.
TEST(PageLabelEditing, RangesOutsideTheDocumentAreRefused) {
    OutlineDoc doc(10);
    const auto past = set_page_labels(doc.b.doc, 0, 10, D, "", 1);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().to_string(), "page 11 does not exist");
    const auto reversed = set_page_labels(doc.b.doc, 4, 2, D, "", 1);
    ASSERT_FALSE(reversed);
    EXPECT_EQ(reversed.error().to_string(), "page 5 does not exist");
    const auto long_prefix = set_page_labels(doc.b.doc, 0, 1, D, std::string(1025, 'x'), 1);
    ASSERT_FALSE(long_prefix);
    EXPECT_EQ(long_prefix.error().to_string(),
              "Page labels could not be processed: a prefix exceeds 1024 UTF-8 bytes");
}

TEST(PageLabelEditing, NumbersAndTextsForTheDialog) {
    // Letter labels repeat the letter after Z: 26 is Z, 27 is AA and 28 is BB.
    EXPECT_EQ(label_number_text_or_decimal(LabelStyle::UpperLetters, 28), "BB");
    EXPECT_EQ(label_number_text_or_decimal(R, 4'000'000), "4000000");
    EXPECT_EQ(label_range_at({}, 7), kDefaultLabelRange);
    const Ranges two = {{"", 0, 1, D}, {"", 4, 1, r}};
    EXPECT_EQ(label_range_at(two, 4), two[1]);
    // Page index 3 is one past the range's start at 2, and 4294967295 + 1 does not fit in 32 bits.
    EXPECT_EQ(label_number_at({"", 2, 4'294'967'295u, D}, 3).error().to_string(),
              "Page labels could not be processed: a page number overflows");
    EXPECT_EQ(label_number_at({"", 5, 1, D}, 3).error().to_string(),
              "Page labels could not be processed: a page number is too large");
    // A prefix-only range is not counted, so its stored 9 comes back even for a page before the
    // range.
    EXPECT_EQ(label_number_at({"", 5, 9, LabelStyle::PrefixOnly}, 3), 9u);
}

TEST(XmpEditing, Escaping) {
    EXPECT_EQ(xmp_escape("<a & \"b\" 'c'>"), "&lt;a &amp; &quot;b&quot; 'c'&gt;");
    // U+0001 and U+FFFE, here the bytes EF BF BE, are not allowed in XML 1.0 even as references,
    // so they are dropped; tab, line feed and carriage return stay.
    EXPECT_EQ(xmp_escape("x\x01y\xEF\xBF\xBEz\t\n\r"), "xyz\t\n\r");
    // One pass: an escaped ampersand does not become the start of another reference.
    EXPECT_EQ(xmp_unescape("&amp;lt; &quot;&apos;"), "&lt; \"'");
}

const std::string kAttributePacket =
    "<?xpacket begin=\"\"?><x:xmpmeta><rdf:RDF>\n"
    "<rdf:Description rdf:about=\"uuid:1\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
    "pdf:Producer=\"X\"/>\n</rdf:RDF></x:xmpmeta>";

TEST(XmpEditing, SetReplaceAndRemoveProperties) {
    using K = XmpValueKind;
    struct Case {
        const char* what;
        std::string packet;
        std::string name;
        K kind;
        std::string value;
        // No value means the call has no new packet to give, because there is nothing to remove or
        // no rdf:RDF to add to.
        std::optional<std::string> expected;
    };
    const std::string tail = "</rdf:RDF></x:xmpmeta>";
    const std::string self_closing =
        "<rdf:RDF><rdf:Description><dc:title/></rdf:Description>" + tail;
    // dc:titles comes first, so a search for dc:title that ignored where the name ends would
    // change the wrong element.
    const std::string titles =
        "<rdf:RDF><dc:titles>a</dc:titles><dc:title xml:lang=\"en\">b</dc:title>" + tail;
    // A simple value stays in its attribute, with the ampersand escaped. A language alternative
    // needs child elements, so the attribute goes and a new rdf:Description is put just before the
    // closing rdf:RDF tag. It repeats the rdf:about of the existing one, so that both describe the
    // same resource.
    const std::vector<Case> cases = {
        {"attribute value replaced", kAttributePacket, "pdf:Producer", K::Simple, "Y&",
         std::string(kAttributePacket).replace(kAttributePacket.find("\"X\"") + 1, 1, "Y&amp;")},
        {"attribute becomes an element", kAttributePacket, "pdf:Producer", K::LangAlt, "Y",
         "<?xpacket begin=\"\"?><x:xmpmeta><rdf:RDF>\n"
         "<rdf:Description rdf:about=\"uuid:1\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"/>\n"
         "<rdf:Description rdf:about=\"uuid:1\" xmlns:pdf=\"P\"><pdf:Producer><rdf:Alt>"
         "<rdf:li xml:lang=\"x-default\">Y</rdf:li></rdf:Alt></pdf:Producer></rdf:Description>\n" +
             tail},
        {"self-closing element filled", self_closing, "dc:title", K::LangAlt, "T",
         "<rdf:RDF><rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li>"
         "</rdf:Alt></dc:title></rdf:Description>" +
             tail},
        {"a longer name is another element", titles, "dc:title", K::Seq, "c",
         "<rdf:RDF><dc:titles>a</dc:titles><dc:title><rdf:Seq><rdf:li>c</rdf:li></rdf:Seq>"
         "</dc:title>" +
             tail},
        {"element removed", titles, "dc:title", K::Seq, "",
         "<rdf:RDF><dc:titles>a</dc:titles>" + tail},
        {"absent and removed", titles, "pdf:Keywords", K::Simple, "", std::nullopt},
        {"nowhere to add", "<x:xmpmeta/>", "pdf:Keywords", K::Simple, "k", std::nullopt},
        {"added in a new block", "<rdf:RDF>" + tail, "pdf:Keywords", K::Simple, "k",
         "<rdf:RDF><rdf:Description rdf:about=\"\" xmlns:pdf=\"P\"><pdf:Keywords>k</pdf:Keywords>"
         "</rdf:Description>\n" +
             tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xmp_set_property(c.packet, c.name, "P", c.kind, c.value), c.expected) << c.what;
    }
}

TEST(XmpEditing, ReadingSimpleValues) {
    EXPECT_EQ(xmp_property("<pdf:Trapped> True </pdf:Trapped>", "pdf:Trapped"), "True");
    EXPECT_EQ(xmp_property("<d pdf:Producer=\"a &amp; b\"/>", "pdf:Producer"), "a & b");
}

// A metadata packet stored compressed under the catalog, with Info holding a title.
struct PropertiesDoc : OutlineDoc {
    cos::ObjectId metadata;
    PropertiesDoc() {
        const std::string packet =
            "<x:xmpmeta><rdf:RDF><rdf:Description rdf:about=\"\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li "
            "xml:lang=\"x-default\">Old</rdf:li></rdf:Alt></dc:title></rdf:Description>"
            "</rdf:RDF></x:xmpmeta>";
        metadata = b.add(cos::Stream::new_flate(
            cos::Dictionary{{"Type", name("Metadata")}, {"Subtype", name("XML")}},
            cos::ByteView(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size())));
        set_catalog("Metadata", metadata);
        const cos::ObjectId info = b.add(cos::Dictionary{{"Title", cos::text_string("Old")}});
        b.doc.trailer.set("Info", info);
    }
    std::string packet() const { return *xmp::catalog_packet(b.doc); }
};

TEST(DocumentProperties, InfoAndPacketChangeTogether) {
    PropertiesDoc doc;
    ASSERT_TRUE(set_document_property(doc.b.doc, "Title", "  \u00c9t\u00e9 & co "));
    EXPECT_EQ(info_string(doc.b.doc, "Title"), "\u00c9t\u00e9 & co");
    EXPECT_EQ(xmp_property(doc.packet(), "rdf:li"), "\u00c9t\u00e9 & co");
    EXPECT_NE(doc.packet().find(">\u00c9t\u00e9 &amp; co<"), std::string::npos);
    // The rewritten packet is stored uncompressed; a Filter left behind would make readers try to
    // decode plain text.
    EXPECT_FALSE(testing::dict_of(doc.b.doc, doc.metadata).contains_key("Filter"));

    ASSERT_TRUE(set_document_property(doc.b.doc, "Author", "Ann"));
    EXPECT_NE(doc.packet().find("<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>"),
              std::string::npos);
    // A value of blanks only is trimmed to nothing and removes the key from Info and the creator
    // element from the packet.
    ASSERT_TRUE(set_document_property(doc.b.doc, "Author", "   "));
    EXPECT_EQ(info_string(doc.b.doc, "Author"), std::nullopt);
    EXPECT_EQ(doc.packet().find("dc:creator"), std::string::npos);

    ASSERT_TRUE(set_document_property(doc.b.doc, "Company", "ACME"));
    EXPECT_EQ(info_string(doc.b.doc, "Company"), "ACME");
}

TEST(DocumentProperties, WithoutInfoOrWithADirectOne) {
    OutlineDoc none;
    ASSERT_TRUE(set_document_property(none.b.doc, "Title", "T"));
    const auto info = none.b.doc.trailer.get_reference("Info");
    ASSERT_TRUE(info);
    EXPECT_EQ(testing::dict_of(none.b.doc, *info),
              (cos::Dictionary{{"Title", cos::text_string("T")}}));

    OutlineDoc direct;
    direct.b.doc.trailer.set("Info", cos::Dictionary{{"Author", cos::text_string("A")}});
    // The removal leaves a direct Info untouched; Author still reads as A further down.
    ASSERT_TRUE(set_document_property(direct.b.doc, "Author", ""));
    EXPECT_TRUE(direct.b.doc.trailer.get("Info")->as_dict()) << "removing changes nothing";
    // Setting a value moves the entries into an object of their own, so Author has to come along.
    ASSERT_TRUE(set_document_property(direct.b.doc, "Title", "T"));
    EXPECT_EQ(info_string(direct.b.doc, "Author"), "A");
    EXPECT_TRUE(direct.b.doc.trailer.get_reference("Info"));
}

TEST(DocumentProperties, RepeatedInfoKeysGoWhole) {
    OutlineDoc doc;
    // Built from a list of entries so that both Subject keys stay in the dictionary. Removing just
    // one of them would let the other value show through.
    const cos::ObjectId info = doc.b.add(cos::Dictionary{std::vector<cos::DictEntry>{
        {"Subject", cos::text_string("a")}, {"Subject", cos::text_string("b")}}});
    doc.b.doc.trailer.set("Info", info);
    ASSERT_TRUE(set_document_property(doc.b.doc, "Subject", ""));
    EXPECT_EQ(info_string(doc.b.doc, "Subject"), std::nullopt);
}

TEST(DocumentProperties, CustomNamesChecked) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "a custom property needs a name"},
        {std::string(128, 'a'), "a custom property name is at most 127 bytes"},
        {"my name", "a custom property name can't contain ' '"},
        {"a/b", "a custom property name can't contain '/'"},
        {"tab\there", "a custom property name can't contain '\\t'"},
        {"nb\u00a0sp", "a custom property name can't contain '\\u{a0}'"},
    };
    for (const auto& [key, text] : cases) {
        const auto result = check_custom_property_name(key);
        ASSERT_FALSE(result) << key;
        EXPECT_EQ(result.error().to_string(), text);
    }
    EXPECT_TRUE(check_custom_property_name("Stra\u00dfe"));
}

}  // namespace
}  // namespace folionix::organize
