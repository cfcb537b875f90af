/*
 * Follows a PDF's print identity (its output intents, the PDF/X version and conformance, and the
 * Trapped word) from one document to another. read_output_intents gathers it from the catalog, the
 * information dictionary and the metadata packet, and copy_output_intents writes what was gathered
 * to a target, while one test goes the whole way through page extraction. The documents are built
 * in memory: a test takes the catalog dictionary as a local value, edits it and stores it with
 * replace_object, and without that last step the document would not see the edit. The packet
 * reader, the packet writer and the comparison of two sources are also tested on their own.
 */
#include "organize/output_intents.hpp"

#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/extract.hpp"
#include "organize/info_entries.hpp"
#include "organize/xmp_property.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::dict_of;
using testing::name;

TEST(OutputIntents, ExtractionKeepsTheSourcesPrintIdentity) {
    Builder b;
    // The page draws with the profile the output intent names, so the page import copies it
    // first and the intents must reuse that copy.
    const cos::ObjectId profile =
        b.add(cos::Stream::make(cos::Dictionary{{"N", 4}}, cos::Bytes{1, 2, 3}));
    const cos::ObjectId page = b.add(cos::Dictionary{
        {"Type", name("Page")},
        {"Parent", b.tree},
        {"MediaBox", cos::Array{0, 0, 10, 10}},
        {"Resources",
         cos::Dictionary{
             {"ColorSpace", cos::Dictionary{{"CS0", cos::Array{name("ICCBased"), profile}}}}}}});
    b.set_root({page});
    // The intents array is an object of its own, so reading and copying both have to follow a
    // reference from the catalog before they reach the intent.
    const cos::ObjectId intents = b.add(
        cos::Array{cos::Dictionary{{"Type", name("OutputIntent")},
                                   {"S", name("GTS_PDFX")},
                                   {"OutputConditionIdentifier", cos::Object::string("FOGRA39")},
                                   {"DestOutputProfile", profile}}});
    cos::Dictionary catalog = dict_of(b.doc, *b.doc.root_id());
    catalog.set("OutputIntents", intents);
    b.doc.replace_object(b.doc.root_id()->number, 0, catalog);
    // The blanks around the version are there to be stripped: " PDF/X-1:2001 " has to arrive in
    // the extracted document as "PDF/X-1:2001". Trapped is a name here, and must still be a name
    // after the copy.
    b.doc.trailer.set("Info",
                      cos::Dictionary{{"GTS_PDFXVersion", cos::text_string(" PDF/X-1:2001 ")},
                                      {"Trapped", name("False")},
                                      {"Title", cos::text_string("T")}});

    const OutputIntentInfo read = read_output_intents(b.doc);
    // Stops the test on a wrong size, because the next line indexes the first entry.
    ASSERT_EQ(read.intents.size(), 1u);
    EXPECT_EQ(read.intents[0], (OutputIntentEntry{"GTS_PDFX", "FOGRA39", cos::Bytes{1, 2, 3}}));

    auto extracted = extract_pages_to_document(b.shared(), {0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const auto new_catalog = dict_of(*extracted, *extracted->root_id());
    ASSERT_TRUE(new_catalog.get("OutputIntents"));
    // The intents may be stored in place or behind a reference; resolving accepts either. The
    // handle has to stay in scope because intent below refers into the array it holds.
    const cos::SharedObject copied = extracted->resolve(*new_catalog.get("OutputIntents"));
    ASSERT_TRUE(copied->as_array() && copied->as_array()->size() == 1);
    const cos::Dictionary& intent = *copied->as_array()->front().as_dict();
    EXPECT_EQ(*intent.get("OutputConditionIdentifier"), cos::Object::string("FOGRA39"));

    // This is the root of the new page tree, and the extracted page is its first kid.
    const auto new_page = dict_of(*extracted, *new_catalog.get_reference("Pages"));
    const auto page_id = *new_page.get("Kids")->as_array()->front().as_reference();
    // Held as a local value so that icc, which refers into it, stays valid for the comparison
    // below.
    const auto resources = *dict_of(*extracted, page_id).get("Resources")->as_dict();
    const auto& icc = *resources.get("ColorSpace")->as_dict()->get("CS0")->as_array();
    // Compares object references, not bytes: a second stream with the same three bytes would fail.
    // Index 1 is the profile, after the ICCBased name.
    EXPECT_EQ(intent.get_reference("DestOutputProfile"), icc[1].as_reference());

    EXPECT_EQ(info_string(*extracted, "GTS_PDFXVersion"), "PDF/X-1:2001");
    EXPECT_EQ(info_string(*extracted, "Title"), "T");
    // Compared as an object rather than through info_string, so a Trapped entry rewritten as a
    // text string would not pass.
    auto info = extracted->resolve_dict(*extracted->trailer.get("Info"));
    EXPECT_EQ(*info->get("Trapped"), name("False"));
}

TEST(OutputIntents, SimplePropertiesOfAPacket) {
    // One property is written as an attribute and the others as elements, since both forms have to
    // be found.
    const std::string packet =
        "<x:xmpmeta><rdf:RDF><rdf:Description pdf:Trapped=\"True\" "
        "xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">"
        "<pdfxid:GTS_PDFXVersion> PDF/X-4 &amp; more </pdfxid:GTS_PDFXVersion>"
        "<my:pdfxid:GTS_PDFXConformance>no</my:pdfxid:GTS_PDFXConformance>"
        "<pdf:Empty>  </pdf:Empty><pdf:Nested><rdf:Alt/></pdf:Nested>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // Values come back with entities decoded and outer blanks removed, so " PDF/X-4 &amp; more "
    // gives "PDF/X-4 & more". An element with only blanks, or with markup inside, reads as absent
    // and not as an empty string, which lets callers fall back to another source.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"pdf:Trapped", "True"},
        {"pdfxid:GTS_PDFXVersion", "PDF/X-4 & more"},
        {"pdfxid:GTS_PDFXConformance", std::nullopt},  // only as part of a longer name
        {"pdf:Empty", std::nullopt},
        {"pdf:Nested", std::nullopt},
        {"pdf:Absent", std::nullopt},
    };
    for (const auto& [property, expected] : cases) {
        EXPECT_EQ(xmp_property(packet, property), expected) << property;
    }
}

TEST(OutputIntents, PacketStandsInForMissingInformationEntries) {
    Builder b;
    // There are no namespace declarations and no enclosing RDF element, and the attribute uses
    // single quotes. Properties are therefore found by their prefixed name as written, without
    // resolving the prefix.
    const std::string packet =
        "<rdf:Description pdf:Trapped='Unknown'><pdfxid:GTS_PDFXVersion>PDF/X-3:2002"
        "</pdfxid:GTS_PDFXVersion></rdf:Description>";
    const cos::ObjectId metadata = b.add(
        cos::Stream::make(cos::Dictionary{{"Type", name("Metadata")}, {"Subtype", name("XML")}},
                          cos::Bytes(packet.begin(), packet.end())));
    cos::Dictionary catalog = dict_of(b.doc, *b.doc.root_id());
    catalog.set("Metadata", metadata);
    b.doc.replace_object(b.doc.root_id()->number, 0, catalog);
    // Blanks in the information dictionary count as absent; a lower-case word is no word.
    b.doc.trailer.set("Info", cos::Dictionary{{"GTS_PDFXVersion", cos::text_string("  ")},
                                              {"Trapped", name("true")}});

    // Neither information entry is usable, the version because it is blank and Trapped because
    // "true" is not "True", so both values have to come from the packet.
    const OutputIntentInfo info = read_output_intents(b.doc);
    EXPECT_TRUE(info.has_metadata);
    EXPECT_EQ(info.pdfx_version, "PDF/X-3:2002");
    EXPECT_EQ(info.trapped, "Unknown");

    // The source has no output intents at all, yet the version and the trapping word must still be
    // carried over.
    Builder target;
    ASSERT_TRUE(copy_output_intents(target.doc, b.shared(), info, {}));
    // The target states the identification in a packet of its own.
    const auto written = xmp::catalog_packet(target.doc);
    ASSERT_TRUE(written);
    EXPECT_EQ(xmp_property(*written, "pdfxid:GTS_PDFXVersion"), "PDF/X-3:2002");
    EXPECT_EQ(xmp_property(*written, "pdf:Trapped"), "Unknown");
    // The version goes into the information dictionary as well as the packet, so readers of either
    // one find it.
    EXPECT_EQ(info_string(target.doc, "GTS_PDFXVersion"), "PDF/X-3:2002");
}

TEST(OutputIntents, NothingToCarryLeavesTheTargetAlone) {
    Builder source;
    const OutputIntentInfo info = read_output_intents(source.doc);
    EXPECT_FALSE(info.raw_intents);
    EXPECT_FALSE(info.pdfx_version);
    Builder target;
    // Taken after the builder has set up the document, so that only changes made by the copy
    // itself can alter the count.
    const auto before = target.doc.changes.size();
    ASSERT_TRUE(copy_output_intents(target.doc, source.shared(), info, {}));
    EXPECT_EQ(target.doc.changes.size(), before);
    // With the same empty information the copy now fails: a target needs a catalog even when there
    // is nothing to write to it.
    target.doc.trailer.remove("Root");
    EXPECT_FALSE(copy_output_intents(target.doc, source.shared(), info, {}));
}

// Reading keeps what it can: profiles decoded or else as stored, the intents array behind a
// reference, elements that are no intent as empty entries.
TEST(OutputIntents, ReadingTakesWhatEachIntentHolds) {
    Builder b;
    // The zero byte sits inside the data, so a reader that treated the profile as a C string would
    // return three bytes instead of five.
    const cos::Bytes profile_bytes{'I', 'C', 'C', 0, 7};
    const cos::ObjectId flate_profile =
        b.add(cos::Stream::new_flate(cos::Dictionary{{"N", 3}}, profile_bytes));
    const cos::Bytes stored{9, 8, 7};
    // No decoder exists for this filter name. The intent still counts, and its profile is the
    // stored bytes 9, 8, 7 rather than an empty value.
    const cos::ObjectId undecodable_profile = b.add(
        cos::Stream::make(cos::Dictionary{{"Filter", name("NoSuchDecode")}}, stored));
    // The last element is a number, not a dictionary. It keeps its place as an empty entry, so
    // three elements give three entries and the indexes match those of the array.
    const cos::ObjectId intents = b.add(cos::Array{
        cos::Dictionary{{"S", name("GTS_PDFX")},
                        {"OutputConditionIdentifier", cos::Object::string("CGATS TR 001")},
                        {"DestOutputProfile", flate_profile}},
        cos::Dictionary{{"S", name("GTS_PDFA1")}, {"DestOutputProfile", undecodable_profile}},
        7});
    cos::Dictionary catalog = dict_of(b.doc, *b.doc.root_id());
    catalog.set("OutputIntents", intents);
    b.doc.replace_object(b.doc.root_id()->number, 0, catalog);

    const OutputIntentInfo info = read_output_intents(b.doc);
    // The raw value is the catalog's entry as it stands, here the reference and not the array it
    // leads to.
    EXPECT_EQ(info.raw_intents, cos::Object(intents));
    ASSERT_EQ(info.intents.size(), 3u);
    EXPECT_EQ(info.intents[0], (OutputIntentEntry{"GTS_PDFX", "CGATS TR 001", profile_bytes}));
    // A missing condition identifier reads as an empty string and does not discard the entry.
    EXPECT_EQ(info.intents[1], (OutputIntentEntry{"GTS_PDFA1", "", stored}));
    EXPECT_EQ(info.intents[2], OutputIntentEntry{});
}

// The information dictionary's trapping word counts only when it is exactly one of the three
// words, as a name or a string; otherwise the packet decides. A document without a catalog still
// reports its information entries.
TEST(OutputIntents, TrappedWordsAndDocumentsWithoutCatalog) {
    struct Case {
        const char* label;
        cos::Object info_value;
        // Null means that the document gets no metadata packet at all.
        const char* packet_word;
        std::optional<std::string> expected;
    };
    // A valid word in the information dictionary wins over the packet: Unknown beats False.
    // "Maybe" is passed over, so the packet's False is used. Lower-case "true" is refused in both
    // places, which leaves nothing. The padded " True" is refused too, since this word is not
    // trimmed, unlike the version text.
    const std::vector<Case> cases = {
        {"string True", cos::Object::string("True"), nullptr, "True"},
        {"name Unknown", name("Unknown"), "False", "Unknown"},
        {"other word yields to packet", name("Maybe"), "False", "False"},
        {"lower case nowhere", name("true"), "true", std::nullopt},
        {"padded string", cos::Object::string(" True"), nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        Builder b;
        if (c.packet_word) {
            const std::string packet =
                std::string("<rdf:Description pdf:Trapped='") + c.packet_word + "'/>";
            const cos::ObjectId metadata = b.add(cos::Stream::make(
                cos::Dictionary{{"Type", name("Metadata")}, {"Subtype", name("XML")}},
                cos::Bytes(packet.begin(), packet.end())));
            cos::Dictionary catalog = dict_of(b.doc, *b.doc.root_id());
            catalog.set("Metadata", metadata);
            b.doc.replace_object(b.doc.root_id()->number, 0, catalog);
        }
        b.doc.trailer.set("Info", cos::Dictionary{{"Trapped", c.info_value}});
        EXPECT_EQ(read_output_intents(b.doc).trapped, c.expected) << c.label;
    }

    // Without a catalog there is no way to the intents or the packet, but the information
    // dictionary hangs off the trailer and can still be read.
    Builder rootless;
    rootless.doc.trailer.remove("Root");
    rootless.doc.trailer.set(
        "Info", cos::Dictionary{{"Trapped", name("True")},
                                {"GTS_PDFXVersion", cos::text_string("PDF/X-1a:2001")},
                                {"GTS_PDFXConformance", cos::text_string("PDF/X-1a:2001")}});
    const OutputIntentInfo info = read_output_intents(rootless.doc);
    EXPECT_TRUE(info.intents.empty());
    EXPECT_FALSE(info.raw_intents);
    EXPECT_FALSE(info.has_metadata);
    EXPECT_EQ(info.trapped, "True");
    EXPECT_EQ(info.pdfx_version, "PDF/X-1a:2001");
    EXPECT_EQ(info.pdfx_conformance, "PDF/X-1a:2001");
}

// The packet of a document built from pages: exact lines, the title escaped, and well-formed
// XML for xmllint when it is installed.
TEST(OutputIntents, PacketOfTheNewDocument) {
    Builder target;
    target.doc.trailer.set("Info", cos::Dictionary{{"Title", cos::text_string("A & B")}});
    // The version field stays unset on purpose of the check: the packet's PDF/X-4 has to come from
    // the third argument, while the conformance and the trapping word come from this structure.
    OutputIntentInfo info;
    info.trapped = "False";
    info.pdfx_conformance = "PDF/X-4p";
    const std::string packet = pdfx_xmp_packet(target.doc, info, "PDF/X-4");
    // The whole text is compared, so the order of the properties, the indentation and the line
    // ends are all part of what is expected. The title shows the escaping: "A & B" is written as
    // "A &amp; B".
    EXPECT_EQ(packet,
              "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
              "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
              "<rdf:Description rdf:about=\"\"\n"
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
              "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
              "xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
              "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">A &amp; B</rdf:li></rdf:Alt>"
              "</dc:title>\n"
              "   <pdf:Trapped>False</pdf:Trapped>\n"
              "   <pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
              "   <pdfxid:GTS_PDFXConformance>PDF/X-4p</pdfxid:GTS_PDFXConformance>\n"
              "  </rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    if (testing::have_tool("xmllint --version")) {
        const testing::TempFile file(cos::Bytes(packet.begin(), packet.end()));
        EXPECT_EQ(std::system(("xmllint --noout '" + file.path() + "' 2>/dev/null").c_str()), 0);
    }
    // A title of blanks counts as no title, so the element is left out instead of being written
    // empty.
    target.doc.trailer.set("Info", cos::Dictionary{{"Title", cos::text_string("   ")}});
    EXPECT_EQ(pdfx_xmp_packet(target.doc, {}, "X").find("dc:title"), std::string::npos);
}

TEST(OutputIntents, SourcesAgreeOnTheConditionNotOnHowItIsStored) {
    OutputIntentInfo base;
    base.intents = {OutputIntentEntry{"GTS_PDFX", "FOGRA39", cos::Bytes{1, 2, 3}}};
    base.pdfx_version = "PDF/X-4";
    base.trapped = "False";
    // Stored otherwise: a different raw value and no readable packet.
    OutputIntentInfo restored = base;
    restored.raw_intents = cos::Object(cos::Array{});
    restored.has_metadata = true;
    EXPECT_TRUE(OutputIntentInfo::eq(base, restored));

    // Changes one thing in a fresh copy of base and asks eq in both directions, so a comparison
    // that only looked at what its first argument holds would be caught.
    const auto differs = [&](auto change) {
        OutputIntentInfo other = base;
        change(other);
        return !OutputIntentInfo::eq(base, other) && !OutputIntentInfo::eq(other, base);
    };
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.intents[0].profile = {1, 2}; }));
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.intents[0].subtype = "GTS_PDFA1"; }));
    // A repeated intent makes a difference: the lists must match in length, not just in the
    // distinct entries they hold.
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.intents.push_back(o.intents[0]); }));
    // An unset version is not a wildcard; it differs from a version that is set.
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.pdfx_version.reset(); }));
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.pdfx_conformance = "PDF/X-1a:2001"; }));
    EXPECT_TRUE(differs([](OutputIntentInfo& o) { o.trapped = "Unknown"; }));
}

}  // namespace
}  // namespace folionix::organize
