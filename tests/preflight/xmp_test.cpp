// Reading identification properties out of XMP packets, the text search that stands in when the
// parser may not see a packet, and the identification packet PDF/A fixes write.
#include <gtest/gtest.h>

#include <string>

#include "cos/text_string.hpp"
#include "preflight/xmp.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

#include <fstream>

namespace folionix::preflight::xmp {
namespace {

// Builds a well-formed packet in which the rdf, pdfaid, pdfuaid and dc prefixes are all declared,
// so a case can use them in either place: `attributes` lands inside the rdf:Description start tag,
// `inside` becomes its content.
std::string description(const std::string& inside, const std::string& attributes = "") {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"" + std::string(kRdf) +
           "\"><rdf:Description xmlns:pdfaid=\"" + std::string(kPdfaId) + "\" xmlns:pdfuaid=\"" +
           std::string(kPdfuaId) + "\" xmlns:dc=\"" + std::string(kDublinCore) + "\" " + attributes +
           ">" + inside + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(XmpProperty, ParsedPacketsMatchByNamespaceAndTextSearchStandsIn) {
    // One element with the property and 1025 more inside it, none closed. The pdfaid prefix is
    // never declared here, so a match by namespace cannot give the expected A; it has to come from
    // the text search by prefix.
    std::string deep = "<a pdfaid:conformance='A'>";
    for (int i = 0; i < 1025; ++i) deep += "<e>";
    // A single element with 130 attributes, the property first and then a0 to a128, again with
    // pdfaid undeclared.
    std::string attributes = "<t pdfaid:conformance='A'";
    for (int i = 0; i < 129; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "/>";
    const struct {
        std::string what, packet, ns, local;
        std::optional<std::string> value;
    } cases[] = {
        {"attribute", description("", "pdfaid:part=\"2\""), std::string(kPdfaId), "part", "2"},
        {"element trimmed", description("<pdfaid:part> 3 </pdfaid:part>"), std::string(kPdfaId), "part", "3"},
        {"list element is no value", description("<pdfaid:part><rdf:Alt/></pdfaid:part><pdfaid:part>2</pdfaid:part>"),
         std::string(kPdfaId), "part", std::nullopt},
        {"other prefix, same namespace",
         "<r xmlns:q=\"" + std::string(kPdfaId) + "\"><q:part>2</q:part></r>", std::string(kPdfaId), "part", "2"},
        {"too deep: text search", deep, std::string(kPdfaId), "conformance", "A"},
        {"too many attributes: text search", attributes, std::string(kPdfaId), "conformance", "A"},
        {"too deep, not an identification", deep, std::string(kDublinCore), "title", std::nullopt},
        {"not well-formed", "<pdfuaid:part>1</pdfuaid:part><", std::string(kPdfuaId), "part", "1"},
        {"list in the text search", "<pdfuaid:part><rdf:Seq><rdf:li> 2 </rdf:li></rdf:Seq></pdfuaid:part><",
         std::string(kPdfuaId), "part", "2"},
        {"unclosed attribute", "<x pdfaid:part=\"2 <pdfaid:part>2</pdfaid:part>", std::string(kPdfaId), "part",
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(property_value(c.packet, c.ns, c.local), c.value) << c.what;

    // The first case's packet padded with spaces to 8388609 bytes, one more than 8 MiB. Trailing
    // spaces keep it well-formed and the small packet yields 2, so size alone makes the answer
    // none, and the text search must not step in.
    std::string huge = description("", "pdfaid:part=\"2\"");
    huge.append((8u << 20) + 1 - huge.size(), ' ');
    EXPECT_EQ(property_value(huge, kPdfaId, "part"), std::nullopt);
}

TEST(XmpProperty, EscapingAndDates) {
    // One pass only: &amp; becomes & and the lt; behind it stays text. A second pass would give
    // a<b.
    EXPECT_EQ(unescape("a&amp;lt;b"), "a&lt;b");
    // The control character 0x01 is dropped because XML 1.0 cannot hold it even escaped; the tab
    // is allowed and stays, as does the apostrophe.
    EXPECT_EQ(escape("<&\"'\x01\t"), "&lt;&amp;&quot;'\t");
    // These three bytes are U+FFFE, also barred from XML. The literal is split because \xBE
    // followed by b would be read as one longer hex escape.
    EXPECT_EQ(escape("a\xEF\xBF\xBE" "b"), "ab");
    // A missing month or day becomes 01 and a missing time zeros; no offset gives Z. An offset
    // whose hour is not two digits falls back to +00:00, text after the seconds is ignored, and a
    // year under four digits gives no date at all.
    const struct {
        std::string date;
        std::optional<std::string> xmp;
    } dates[] = {
        {"D:2024", "2024-01-01T00:00:00Z"},
        {"D:20240315093000+01'00'", "2024-03-15T09:30:00+01:00"},
        {"D:20240315093000-05", "2024-03-15T09:30:00-05:00"},
        {"D:20240315093000+5'", "2024-03-15T09:30:00+00:00"},
        {"D:20240315093000Z00'00'", "2024-03-15T09:30:00Z"},
        {"D:20240315093000 x", "2024-03-15T09:30:00Z"},
        {" D:D:202403", "2024-03-01T00:00:00Z"},
        {"D:202", std::nullopt},
        {"D:", std::nullopt},
    };
    for (const auto& d : dates) EXPECT_EQ(pdf_date_to_xmp(d.date), d.xmp) << d.date;
}

TEST(XmpPacket, IdentificationPacketCarriesTheInfoAndParses) {
    cos::Document bare = cos::Document::new_document();
    const std::string fixed = identification_packet(bare, 2);
    EXPECT_TRUE(fixed.starts_with("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"));
    EXPECT_EQ(std::count(fixed.begin(), fixed.end(), '\n'), 13);  // lines 1-10 and four closing lines
    EXPECT_TRUE(fixed.ends_with("</x:xmpmeta>\n<?xpacket end=\"w\"?>"));

    cos::Document document = cos::Document::new_document();
    const cos::ObjectId info = document.add_object(cos::Dictionary{
        {"Title", cos::Object(cos::text_string("A <b> & \"c\"\x01"))},
        {"Author", cos::Object(cos::text_string("Ann, Bob"))},
        {"Producer", cos::Object(cos::text_string(""))},
        {"CreationDate", cos::Object(cos::String{"D:20240315093000+01'00'"})},
        {"ModDate", cos::Object(cos::String{"garbage"})}});
    document.trailer.set("Info", info);
    const std::string packet = identification_packet(document, 3);
    // The expected text runs unbroken from pdfaid:part to the closing rdf:Description, so anything
    // written for the empty Producer or the unreadable ModDate would break the match.
    EXPECT_NE(packet.find("<pdfaid:part>3</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                          "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">A &lt;b&gt; &amp; "
                          "&quot;c&quot;</rdf:li></rdf:Alt></dc:title>\n"
                          "   <dc:creator><rdf:Seq><rdf:li>Ann, Bob</rdf:li></rdf:Seq></dc:creator>\n"
                          "   <xmp:CreateDate>2024-03-15T09:30:00+01:00</xmp:CreateDate>\n  </rdf:Description>"),
              std::string::npos)
        << packet;
    EXPECT_EQ(property_value(packet, kPdfaId, "part"), "3");
    // The scan takes the prefixed name, goes down through rdf:Alt and rdf:li and undoes the
    // escaping; only the 0x01 of the original title is lost.
    EXPECT_EQ(scan_property(packet, "dc:title"), "A <b> & \"c\"");
    const auto path = testing::unique_temp_path("packet.xml");
    // The temporary stream closes at the end of this statement, so the whole packet is on disk
    // before xmllint opens it.
    std::ofstream(path) << packet;
    EXPECT_EQ(testing::command_output("xmllint --noout '" + path.string() + "' 2>&1"), "");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::preflight::xmp
