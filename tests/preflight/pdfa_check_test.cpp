// The PDF/A rules on small documents made in memory, each showing one rule family, the
// declaration read from a corpus file, and the colour survey the colour rules rest on.
#include <gtest/gtest.h>

#include <algorithm>

#include "cos/text_string.hpp"
#include "preflight/check.hpp"
#include "preflight/conformance.hpp"
#include "preflight/document_access.hpp"
#include "preflight/xmp.hpp"
#include "support/corpus.hpp"

namespace folionix::preflight {
namespace {

cos::Object name(std::string_view text) { return cos::Object::name(text); }

cos::Stream stream(std::string_view data, cos::Dictionary dict = {}) {
    return cos::Stream::make(std::move(dict), cos::Bytes(data.begin(), data.end()));
}

// One page, its content `content`; the catalog stays object 2.
struct Fixture {
    // A new document brings object 1, the page tree root that the page names as its parent, and
    // object 2, the catalog. The helpers below rely on both numbers.
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId page;

    explicit Fixture(std::string_view content = "") {
        cos::Dictionary dict{{"Type", name("Page")}, {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", cos::Array{0, 0, 612, 792}}};
        // Without content the page gets no /Contents key at all, rather than an empty stream.
        if (!content.empty()) dict.set("Contents", doc.add_object(stream(content)));
        page = doc.add_object(std::move(dict));
        // /Kids can name the page only once it has an id, so object 1 is rewritten last.
        doc.replace_object(1, 0, cos::Dictionary{{"Type", name("Pages")}, {"Kids", cos::Array{page}},
                                                 {"Count", cos::Object(std::int64_t{1})}});
    }
    cos::Dictionary catalog() const { return *doc.get_object(2)->as_dict(); }
    // Edits a copy of the catalog and puts it back under the same number, so entries set by
    // earlier calls are kept and references to object 2 stay valid.
    void set_catalog(std::string_view key, cos::Object value) {
        cos::Dictionary dict = catalog();
        dict.set(key, std::move(value));
        doc.replace_object(2, 0, std::move(dict));
    }
    void metadata(const std::string& packet) { set_catalog("Metadata", doc.add_object(stream(packet))); }
    void page_entry(std::string_view key, cos::Object value) {
        cos::Dictionary dict = *doc.get_object(page.number)->as_dict();
        dict.set(key, std::move(value));
        doc.replace_object(page.number, page.generation, std::move(dict));
    }
    // Adds the annotation as an object of its own and extends a copy of the page's /Annots. The
    // array must stand directly in the page dictionary, as page_entry writes it here, not behind a
    // reference.
    void annotation(cos::Dictionary dict) {
        cos::Dictionary page_dict = *doc.get_object(page.number)->as_dict();
        cos::Array annots;
        if (const cos::Object* old = page_dict.get("Annots")) annots = *old->as_array();
        annots.push_back(doc.add_object(std::move(dict)));
        page_entry("Annots", std::move(annots));
    }
};

// Builds a small XMP packet with the identification as attributes of rdf:Description; `inside`
// becomes its child elements. The texts go in unescaped, so callers pass what is already valid
// XML.
std::string packet(std::string_view part, std::string_view conformance, std::string_view inside = "") {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"" + std::string(xmp::kRdf) +
           "\"><rdf:Description xmlns:pdfaid=\"" + std::string(xmp::kPdfaId) +
           "\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" pdfaid:part=\"" + std::string(part) +
           "\" pdfaid:conformance=\"" + std::string(conformance) + "\">" + std::string(inside) +
           "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// Flattens each finding to one line, so that a test compares the whole result at once, order
// included. A finding on page index 0 that can't be repaired ends in " @0 (not fixable)".
std::vector<std::string> messages(const cos::Document& doc, PdfaLevel level = PdfaLevel::A2b) {
    std::vector<std::string> out;
    for (const Issue& issue : check_pdfa(doc, level))
        out.push_back(issue.message + (issue.page ? " @" + std::to_string(*issue.page) : "") +
                      (issue.fixable ? "" : " (not fixable)"));
    return out;
}

using Lines = std::vector<std::string>;

TEST(PdfaCheck, IdentificationTitleAndEncryption) {
    // Without metadata this one line is expected, with no second one about the identification.
    Fixture none;
    EXPECT_EQ(messages(none.doc), Lines{"The document has no XMP metadata"});

    Fixture lower;
    // A lower-case letter is accepted as level B. The same packet fails for A-3b below, because
    // its part is 2.
    lower.metadata(packet("2", "b"));
    EXPECT_EQ(messages(lower.doc, PdfaLevel::A2b), Lines{});
    EXPECT_EQ(messages(lower.doc, PdfaLevel::A3b), Lines{"The metadata doesn't identify the file as PDF/A-3b"});
    // Conformance A doesn't count as B, the part "02" isn't read as 2, and an empty letter matches
    // nothing.
    for (const auto& [part, conformance] : {std::pair("2", "A"), std::pair("02", "B"), std::pair("2", "")}) {
        Fixture wrong;
        wrong.metadata(packet(part, conformance));
        EXPECT_EQ(messages(wrong.doc), Lines{"The metadata doesn't identify the file as PDF/A-2b"}) << part;
    }

    Fixture titled;
    titled.metadata(packet("2", "B", "<dc:title><rdf:Alt><rdf:li>Report</rdf:li></rdf:Alt></dc:title>"));
    // The trailing space is the whole difference: "Report " here against "Report" in the XMP.
    titled.doc.trailer.set("Info", titled.doc.add_object(cos::Dictionary{{"Title", cos::Object(cos::text_string("Report "))}}));
    // The key's presence is enough for the finding, even with nothing in the dictionary.
    titled.doc.trailer.set("Encrypt", cos::Dictionary{});
    EXPECT_EQ(messages(titled.doc), (Lines{"The title in the metadata and the document information differ",
                                           "The document is encrypted"}));
}

TEST(PdfaCheck, DeviceColourAgainstTheOutputIntent) {
    // Puts a GTS_PDFX intent ahead of the GTS_PDFA1 one, so the check has to look past the first
    // entry. The component count is read from the profile stream's /N; the stream itself is empty.
    const auto intent = [](Fixture& f, std::optional<std::int64_t> n) {
        cos::Dictionary profile;
        if (n) profile.set("N", cos::Object(*n));
        f.set_catalog("OutputIntents",
                      cos::Array{cos::Dictionary{{"S", name("GTS_PDFX")}},
                                 cos::Dictionary{{"S", name("GTS_PDFA1")},
                                                 {"DestOutputProfile", f.doc.add_object(stream("", profile))}}});
    };
    // RGB without an intent can be repaired by adding one; CMYK can't, and gives a second line.
    // With a 4-component profile `rg` is refused, while `g` and /DeviceCMYK pass. /CS0 isn't a
    // device space and gives nothing. The inline image shows that the short name /G counts as
    // device grey, so a colour operator isn't needed to use device colour.
    const struct {
        std::string content;
        std::optional<std::int64_t> components;  // none: no output intent
        bool with_intent;
        Lines expected;
    } cases[] = {
        {"1 0 0 rg", std::nullopt, false, {"Device colour is used, but there is no PDF/A output intent"}},
        {"0 0 0 1 k", std::nullopt, false,
         {"Device colour is used, but there is no PDF/A output intent (not fixable)",
          "DeviceCMYK is used: it needs a CMYK output intent (not added automatically) (not fixable)"}},
        {"1 0 0 rg", 3, true, {}},
        {"1 0 0 rg", 4, true, {"DeviceRGB is used, but the PDF/A output intent isn't an RGB profile (not fixable)"}},
        {"0.5 g", 4, true, {}},
        {"/CS0 cs", std::nullopt, false, {}},
        {"/DeviceCMYK cs", 4, true, {}},
        {"BI /CS /G /W 1 /H 1 /BPC 8 ID \x01 EI", std::nullopt, false,
         {"Device colour is used, but there is no PDF/A output intent"}},
    };
    for (const auto& c : cases) {
        Fixture f(c.content);
        // A valid identification keeps the metadata findings out, so the expected lines are about
        // colour alone.
        f.metadata(packet("2", "B"));
        if (c.with_intent) intent(f, c.components);
        EXPECT_EQ(messages(f.doc), c.expected) << c.content;
    }
}

TEST(PdfaCheck, CatalogPagesAndTheObjectWalk) {
    Fixture f;
    f.metadata(packet("2", "B"));
    f.set_catalog("AA", cos::Dictionary{});
    f.set_catalog("AcroForm", cos::Dictionary{{"NeedAppearances", cos::Object(true)}});
    f.page_entry("AA", cos::Dictionary{});
    f.doc.add_object(cos::Dictionary{{"S", name("Launch")}});                       // an action
    f.doc.add_object(cos::Dictionary{{"S", name("Hide")}, {"Type", name("Foo")}});  // not one
    // Hide is an action type too, but the /P and /K keys mark this dictionary as a structure
    // element, so it must give no finding.
    f.doc.add_object(cos::Dictionary{{"S", name("Hide")}, {"P", cos::Object()}, {"K", cos::Object()}});
    // A forbidden type is reported for that alone: no further line about its flags or its
    // appearance is expected.
    f.annotation(cos::Dictionary{{"Type", name("Annot")}, {"Subtype", name("Sound")}});
    // No width but a height of 10, so it still needs an appearance stream. The flags 260 are 256 +
    // 4: Print is set, yet the other bit is enough for a finding. They are written as a real
    // number, which the check has to read as well.
    f.annotation(cos::Dictionary{{"Type", name("Annot")}, {"Subtype", name("Square")},
                                 {"Rect", cos::Array{10, 10, 10, 20}}, {"F", cos::Object(260.0)}});
    // Both sides are zero, which frees it from needing an appearance, and 4 is Print alone, so
    // this one adds no line.
    f.annotation(cos::Dictionary{{"Type", name("Annot")}, {"Subtype", name("Square")},
                                 {"Rect", cos::Array{10, 10, 10, 10}}, {"F", cos::Object(4.0)}});
    // Three equal fonts must come out as one line, not three.
    for (int i = 0; i < 3; ++i)
        f.doc.add_object(cos::Dictionary{{"Type", name("Font")}, {"Subtype", name("TrueType")},
                                         {"BaseFont", name("Arial")}});
    // A Type3 font draws its glyphs from streams in the PDF, so it has no font program to embed
    // and gives no finding.
    f.doc.add_object(cos::Dictionary{{"Type", name("Font")}, {"Subtype", name("Type3")}});
    // LZW stands second in the filter array, so looking at the first filter would miss it. The
    // same stream also gives the interpolation finding.
    f.doc.add_object(stream("", cos::Dictionary{{"Filter", cos::Array{name("ASCII85Decode"), name("LZWDecode")}},
                                                {"Subtype", name("Image")},
                                                {"Interpolate", cos::Object(true)}}));
    f.doc.add_object(cos::Dictionary{{"Type", name("Filespec")}, {"EF", cos::Dictionary{}}});
    // The order is part of the expectation: catalog first, then the page, then the objects as they
    // were added.
    EXPECT_EQ(messages(f.doc),
              (Lines{"The document has additional actions (/AA)",
                     "The form asks viewers to make appearances (NeedAppearances)",
                     "Page 1 has additional actions @0", "A Launch action isn't allowed",
                     "Sound annotations aren't allowed @0",
                     // ToggleNoView (256) is not allowed either
                     "A Square annotation isn't set to print, or is hidden @0",
                     "A Square annotation has no appearance stream @0 (not fixable)",
                     "The font Arial isn't embedded (not fixable)",
                     "A stream uses LZW compression (not fixable)", "An image asks to be interpolated",
                     "Embedded files must be PDF/A files themselves (use PDF/A-3 for others) (not fixable)"}));
    // The same /EF entry is judged by another rule at A-3b, which allows other embedded files but
    // wants their relationship stated.
    const auto at_3b = messages(f.doc, PdfaLevel::A3b);
    EXPECT_NE(std::find(at_3b.begin(), at_3b.end(), "An embedded file has no AFRelationship"), at_3b.end());

    const std::vector<Issue> issues = check_pdfa(f.doc, PdfaLevel::A2b);
    const auto font = std::find_if(issues.begin(), issues.end(), [](const Issue& i) { return i.clause == "6.2.11.4"; });
    ASSERT_NE(font, issues.end());
    // The brackets stand in for a translation: they must surround the sentence, with the font's
    // name filled in.
    EXPECT_EQ(font->translated_message([](std::string_view t) { return "<" + std::string(t) + ">"; }),
              "<The font Arial isn't embedded>");
}

TEST(PdfaDeclaration, CorpusFileDeclaresItsLevels) {
    FOLIONIX_REQUIRE_CORPUS();
    auto document = cos::Document::open(
        cos::make_buffer(testing::read_file_bytes(testing::kCorpus / "tagged/pdfua-and-pdfa.pdf")),
        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    const DeclaredConformance declared = declared_conformance(*document);
    EXPECT_EQ(declared.pdfa, (std::pair<std::uint8_t, std::string>(3, "B")));
    EXPECT_EQ(declared.pdfua, 1);
    EXPECT_EQ(declared.output_conditions, std::vector<std::string>{"sRGB IEC61966-2.1"});
    // std::get throws if the variant holds something other than a component count, so a corpus
    // file without a usable intent fails here too.
    EXPECT_EQ(std::get<std::int64_t>(pdfa_output_intent(*document)), 3);
}

TEST(PdfaCheck, CorpusFilesShowTheirFaults) {
    FOLIONIX_REQUIRE_CORPUS();
    // Cases match on the template, not the finished message, so "{}" stands for the level. The
    // tagged file declares 3B, so checking it at A-2b has to give the identification finding.
    const struct {
        std::string file;
        std::string_view template_text;
    } cases[] = {
        {"filters/jpx-lzw.pdf", "A stream uses LZW compression"},
        {"structure/attachments.pdf", "The document has document-level JavaScript"},
        {"filters/cmyk-image.pdf",
         "DeviceCMYK is used: it needs a CMYK output intent (not added automatically)"},
        {"tagged/pdfua-and-pdfa.pdf", "The metadata doesn't identify the file as {}"},
    };
    for (const auto& c : cases) {
        auto document = cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / c.file)),
                                            cos::PasswordCredentials{});
        ASSERT_TRUE(document) << c.file;
        const std::vector<Issue> issues = check_pdfa(*document, PdfaLevel::A2b);
        // Collected for the failure text alone, to show what was found instead.
        std::string found;
        for (const Issue& i : issues) found += i.message + "; ";
        EXPECT_TRUE(std::any_of(issues.begin(), issues.end(),
                                [&](const Issue& i) { return i.template_text == c.template_text; }))
            << c.file << ": " << found;
    }
}

}  // namespace
}  // namespace folionix::preflight
