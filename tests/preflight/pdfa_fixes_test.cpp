// The automatic PDF/A repairs: what they change, what they leave, and that the check finds
// nothing fixable afterwards in a saved file that other programs read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "preflight/check.hpp"
#include "preflight/conformance.hpp"
#include "preflight/document_access.hpp"
#include "preflight/fixes.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::preflight {
namespace {

// Makes a one-page document on objects 1 and 2 of a new one. The page carries an empty /AA, so
// even a page without content gives the repairs something to remove. The content stream is added
// even when it is empty, but /Annots is left out when there are no annotations.
cos::Document one_page(std::string_view content, cos::Array annots = {}) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary page{{"Type", cos::Object::name("Page")}, {"Parent", cos::ObjectId{1, 0}},
                         {"MediaBox", cos::Array{0, 0, 612, 792}},
                         {"AA", cos::Dictionary{}}};
    page.set("Contents", doc.add_object(cos::Stream::make({}, cos::Bytes(content.begin(), content.end()))));
    if (!annots.empty()) page.set("Annots", std::move(annots));
    const cos::ObjectId id = doc.add_object(std::move(page));
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")}, {"Kids", cos::Array{id}},
                                             {"Count", cos::Object(std::int64_t{1})}});
    return doc;
}

// Gives nullopt when /F is absent, so a missing entry can't pass for flags of 0. The id must name
// a dictionary.
std::optional<std::int64_t> flags_of(const cos::Document& doc, cos::ObjectId id) {
    const cos::Object* f = doc.get_object(id.number)->as_dict()->get("F");
    return f ? f->as_integer() : std::nullopt;
}

TEST(PdfaFixes, AnnotationFlagsActionsAndMultimedia) {
    cos::Document doc = cos::Document::new_document();
    std::vector<cos::ObjectId> notes;
    // In 6 the Hidden bit (2) has to go and Print (4) stay; 4 is right already; the absent entry
    // and 2.5 have to become 4; 36 loses NoView (32).
    for (const std::optional<double> f : {std::optional(6.0), std::optional(4.0), std::optional<double>(),
                                          std::optional(2.5), std::optional(36.0), std::optional(260.0)}) {
        cos::Dictionary dict{{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Text")}, {"Rect", cos::Array{0, 0, 1, 1}}};
        // Whole values are written as integers and 2.5 as a real, so the repair meets both number
        // types as well as a missing key.
        if (f) dict.set("F", *f == std::floor(*f) ? cos::Object(static_cast<std::int64_t>(*f)) : cos::Object(*f));
        notes.push_back(doc.add_object(std::move(dict)));
    }
    // A popup is exempt from the flag rule, so its Hidden bit must come through the repair
    // unchanged.
    const cos::ObjectId popup = doc.add_object(
        cos::Dictionary{{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Popup")}, {"F", cos::Object(std::int64_t{2})}});
    const cos::ObjectId sound = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Sound")}});
    const cos::ObjectId screen = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Screen")}});
    // The action refers to an object that doesn't exist. The link's flags are already right, so
    // what is left to repair on it is this /A entry.
    const cos::ObjectId linked = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Link")}, {"F", cos::Object(std::int64_t{4})},
        {"A", cos::ObjectId{999, 0}}});
    const cos::ObjectId launch = doc.add_object(cos::Dictionary{{"S", cos::Object::name("Launch")}});
    // Its /S is Sound, which is also an action type, but /P and /K make it a structure element.
    // Clearing it along with the Launch object above would damage the structure tree.
    const cos::ObjectId element = doc.add_object(
        cos::Dictionary{{"S", cos::Object::name("Sound")}, {"P", cos::Object()}, {"K", cos::Object()}});
    // The two forbidden annotations stand apart, first and fourth, with ones to keep between and
    // after them, so a removal that shifts the entries would show.
    cos::Array annots{sound, popup, linked, screen};
    for (const cos::ObjectId& id : notes) annots.push_back(id);
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")}, {"Parent", cos::ObjectId{1, 0}}, {"MediaBox", cos::Array{0, 0, 10, 10}},
        {"Annots", annots}});
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")}, {"Kids", cos::Array{page}},
                                             {"Count", cos::Object(std::int64_t{1})}});
    cos::Dictionary catalog = *doc.get_object(2)->as_dict();
    catalog.set("OpenAction", cos::Dictionary{{"S", cos::Object::name("JavaScript")}});
    catalog.set("AcroForm", cos::Dictionary{{"NeedAppearances", cos::Object(true)}});
    doc.replace_object(2, 0, std::move(catalog));

    ASSERT_TRUE(fix_pdfa(doc, PdfaLevel::A2b));
    const std::int64_t expected[] = {4, 4, 4, 4, 4, 4};  // 260 loses ToggleNoView too
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(flags_of(doc, notes[i]), expected[i]) << i;
    EXPECT_EQ(flags_of(doc, popup), 2);
    EXPECT_EQ(doc.get_object(linked.number)->as_dict()->get("A"), nullptr);
    // An action that is an object of its own is replaced by null and keeps its number, so
    // references to it resolve to nothing.
    EXPECT_TRUE(doc.get_object(launch.number)->is_null());
    EXPECT_FALSE(doc.get_object(element.number)->is_null());
    // This refers into the document, so the document must not be changed while `left` is in use.
    const cos::Array& left = *doc.get_object(page.number)->as_dict()->get("Annots")->as_array();
    // Both multimedia annotations are off the page: the second removal starts from the first's result.
    EXPECT_EQ(left.size(), annots.size() - 2);
    // The size alone could hide a wrong removal. Ten entries went in, eight are left, and neither
    // of the two forbidden ones may be among them.
    for (const cos::Object& item : left) {
        EXPECT_NE(item.as_reference(), sound);
        EXPECT_NE(item.as_reference(), screen);
    }
    // Only the page lets go of the annotation; its object stays in the document.
    EXPECT_FALSE(doc.get_object(sound.number)->is_null());
    const cos::Dictionary after = catalog_dict(doc);
    EXPECT_FALSE(after.contains_key("OpenAction"));
    // The form dictionary itself has to survive, without the one key.
    EXPECT_FALSE(after.get("AcroForm")->as_dict()->contains_key("NeedAppearances"));
}

TEST(PdfaFixes, OutputIntentOnlyWithoutCmykAndTheCheckAfterwards) {
    cos::Document rgb = one_page("1 0 0 rg 0 0 10 10 re f");
    // The title stands only in the document information. For the check below to come out empty,
    // the metadata written by the repair must not disagree with it.
    rgb.trailer.set("Info", rgb.add_object(cos::Dictionary{{"Title", cos::Object(cos::text_string("Plain"))}}));
    ASSERT_TRUE(fix_pdfa(rgb, PdfaLevel::A3b));
    EXPECT_EQ(std::get<std::int64_t>(pdfa_output_intent(rgb)), 3);
    // No finding at all may be left, fixable or not; this is the case in which the document may
    // claim its level.
    EXPECT_TRUE(check_pdfa(rgb, PdfaLevel::A3b).empty());
    EXPECT_EQ(declared_conformance(rgb).pdfa, (std::pair<std::uint8_t, std::string>{3, "B"}));
    const std::optional<std::string> packet = metadata_text(rgb);
    ASSERT_TRUE(packet);
    const auto xml = testing::unique_temp_path("pdfa-xmp.xml");
    // The stream is a temporary, closed at the end of this statement, so the packet is on disk
    // before xmllint opens it.
    std::ofstream(xml) << *packet;
    // xmllint with --noout prints nothing for well-formed XML. Its error output is captured as
    // well, so a parse error or a tool that can't be run makes the comparison fail.
    EXPECT_EQ(testing::command_output("xmllint --noout '" + xml.string() + "' 2>&1"), "");
    std::filesystem::remove(xml);

    // CMYK needs a profile the repairs don't add. The repair still succeeds, but it leaves the
    // document without any output intent rather than with an RGB one.
    cos::Document cmyk = one_page("0 0 0 1 k 0 0 10 10 re f");
    ASSERT_TRUE(fix_pdfa(cmyk, PdfaLevel::A2b));
    EXPECT_TRUE(std::holds_alternative<NoOutputIntent>(pdfa_output_intent(cmyk)));
    std::vector<std::string_view> left;
    for (const Issue& issue : check_pdfa(cmyk, PdfaLevel::A2b)) left.push_back(issue.template_text);
    // What the fixes can't do stays, so the file makes no claim.
    EXPECT_FALSE(declared_conformance(cmyk).pdfa);
    // The identification comes first and has its own template giving the reason, unlike the plain
    // one for a document that could still be marked.
    EXPECT_EQ(left, (std::vector<std::string_view>{
                        "The metadata doesn't identify the file as {}: the file can't claim it "
                        "while findings that can't be fixed here remain",
                        "Device colour is used, but there is no PDF/A output intent",
                        "DeviceCMYK is used: it needs a CMYK output intent (not added automatically)"}));

    cos::Document direct = cos::Document::new_document();
    // The root has to be a reference to an object. A dictionary written directly in the trailer
    // counts as no catalog, and the repair returns an error.
    direct.trailer.set("Root", cos::Dictionary{});
    EXPECT_EQ(fix_pdfa(direct, PdfaLevel::A2b).error().to_string(),
              cos::Error::syntax("no catalog", 0).to_string());
}

// A file that claimed PDF/A-1a with a font it doesn't embed: the fixes can't embed the font, so
// the saved file claims nothing any more (as pdfinfo reads its metadata), and the identification
// left is marked not fixable, with the reason; fixing again leaves the findings as they were.
TEST(PdfaFixes, AClaimTheFileDoesNotMeetIsWithdrawn) {
    cos::Document doc = one_page("BT /F1 12 Tf 72 720 Td (Hello) Tj ET");
    // The claim is written as child elements of rdf:Description, a form XMP allows beside
    // attributes, so both the reading and the withdrawal have to handle it.
    const std::string claim =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"><pdfaid:part>1</pdfaid:part>"
        "<pdfaid:conformance>A</pdfaid:conformance></rdf:Description></rdf:RDF></x:xmpmeta>"
        "<?xpacket end=\"w\"?>";
    const cos::ObjectId metadata = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("Metadata")}, {"Subtype", cos::Object::name("XML")}},
        cos::Bytes(claim.begin(), claim.end())));
    const cos::ObjectId font = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("Font")},
                                                              {"Subtype", cos::Object::name("Type1")},
                                                              {"BaseFont", cos::Object::name("Helvetica")}});
    const cos::ObjectId page_id = pages::catalog_pages(doc).at(0).id;
    cos::Object page = *doc.get_object(page_id.number);
    // The key has to be F1, the name the content's Tf operator selects, so that the page really
    // uses the font.
    page.as_dict()->set("Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}});
    doc.replace_object(page_id.number, page_id.generation, std::move(page));
    cos::Object root = *doc.get_object(doc.root_id()->number);
    root.as_dict()->set("Metadata", metadata);
    doc.replace_object(doc.root_id()->number, 0, std::move(root));
    // Makes sure the claim can be read before the repair; otherwise its absence afterwards would
    // prove nothing.
    ASSERT_EQ(declared_conformance(doc).pdfa, (std::pair<std::uint8_t, std::string>{1, "A"}));

    ASSERT_TRUE(fix_pdfa(doc, PdfaLevel::A2b));
    EXPECT_FALSE(declared_conformance(doc).pdfa);
    const std::vector<Issue> left = check_pdfa(doc, PdfaLevel::A2b);
    // Searches by clause through a projection. The findings are held in a named vector because the
    // iterator points into it.
    const auto identification = std::ranges::find(left, std::string_view("6.6.4"), &Issue::clause);
    ASSERT_NE(identification, left.end());
    EXPECT_FALSE(identification->fixable);
    EXPECT_EQ(identification->message,
              "The metadata doesn't identify the file as PDF/A-2b: the file can't claim it while "
              "findings that can't be fixed here remain");
    // The second run starts from metadata whose claim is already gone. It must neither bring the
    // claim back nor add a finding.
    ASSERT_TRUE(fix_pdfa(doc, PdfaLevel::A2b));
    EXPECT_EQ(check_pdfa(doc, PdfaLevel::A2b).size(), left.size());

    auto saved = doc.write_full(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    const auto path = testing::unique_temp_path("pdfa-withdrawn.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved->data()), static_cast<std::streamsize>(saved->size()));
    const std::string meta = testing::command_output("pdfinfo -meta '" + path.string() + "' 2>&1");
    // The metadata has to be there first: if pdfinfo failed or printed nothing, the missing
    // "pdfaid" on the next line would pass for the wrong reason.
    EXPECT_NE(meta.find("rdf:Description"), std::string::npos) << meta;
    EXPECT_EQ(meta.find("pdfaid"), std::string::npos) << meta;
    EXPECT_NE(testing::command_output("qpdf --check '" + path.string() + "' 2>&1").find("No syntax or stream encoding errors"),
              std::string::npos);
    std::filesystem::remove(path);
}

// An action written inline is no object of its own: the check finds it where it is written, and
// the fixes remove it there, so the saved file holds none (qpdf reads it back uncompressed).
TEST(PdfaFixes, ActionsWrittenInlineAreFoundAndRemovedWhereverTheyAre) {
    // Every type gets a /JS entry, which is harmless to the test: the finding is expected to name
    // the type in /S.
    const auto action = [](std::string_view type) {
        return cos::Dictionary{{"S", cos::Object::name(type)}, {"JS", cos::Object::string("app.alert(1)")}};
    };
    // GoTo is allowed, so the forbidden action can be reached only through /Next, which may hold
    // one action or an array of them.
    const auto go_to = [](cos::Object next) {
        return cos::Dictionary{{"S", cos::Object::name("GoTo")}, {"D", cos::Array{0, cos::Object::name("Fit")}},
                               {"Next", std::move(next)}};
    };
    // Flags of 4 are already right, which leaves the action as the thing to repair on the link.
    const auto link = [](cos::Dictionary a) {
        return cos::Object(cos::Dictionary{{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Link")},
                                           {"Rect", cos::Array{0, 0, 10, 10}}, {"F", cos::Object(std::int64_t{4})},
                                           {"A", std::move(a)}});
    };
    struct Case {
        const char* place;
        // Places the action. It may add objects to the document directly, but it changes the
        // catalog and the annotation list as local copies, which the loop writes back afterwards.
        std::function<void(cos::Document&, cos::Dictionary& catalog, cos::Array& annots)> write;
        // The action type, used twice: in the expected message and, with a slash before it, in the
        // search of the saved file.
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"a link's /A", [&](cos::Document& d, cos::Dictionary&, cos::Array& annots) {
             annots.push_back(d.add_object(link(action("JavaScript"))));
         }, "JavaScript"},
        {"the catalog's /OpenAction", [&](cos::Document&, cos::Dictionary& catalog, cos::Array&) {
             catalog.set("OpenAction", action("Launch"));
         }, "Launch"},
        {"an outline item's /A", [&](cos::Document& d, cos::Dictionary& catalog, cos::Array&) {
             // One item is both first and last of the outline, so it can be reached by two ways,
             // yet exactly one finding is expected.
             const cos::ObjectId item = d.add_object(cos::Dictionary{
                 {"Title", cos::Object(cos::text_string("Start"))}, {"A", action("JavaScript")}});
             catalog.set("Outlines", d.add_object(cos::Dictionary{{"First", item}, {"Last", item}}));
         }, "JavaScript"},
        {"a button's /A", [&](cos::Document& d, cos::Dictionary& catalog, cos::Array& annots) {
             // Field and widget are one object, listed both in the form's /Fields and on the page.
             // It still has to give one finding, and the removal has to hold for both.
             const cos::ObjectId widget = d.add_object(cos::Dictionary{
                 {"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Widget")},
                 {"FT", cos::Object::name("Btn")}, {"T", cos::Object::string("reset")},
                 {"Rect", cos::Array{0, 0, 0, 0}}, {"F", cos::Object(std::int64_t{4})},
                 {"A", action("ResetForm")}});
             annots.push_back(widget);
             catalog.set("AcroForm", cos::Dictionary{{"Fields", cos::Array{widget}}});
         }, "ResetForm"},
        {"the /Next of an allowed action inline", [&](cos::Document& d, cos::Dictionary&, cos::Array& annots) {
             annots.push_back(d.add_object(link(go_to(action("JavaScript")))));
         }, "JavaScript"},
        {"a /Next list of an action object", [&](cos::Document& d, cos::Dictionary& catalog, cos::Array&) {
             // Here the outer action is an object and the forbidden one is inline inside its /Next
             // array, so going through the objects alone wouldn't reach it.
             catalog.set("OpenAction", d.add_object(go_to(cos::Array{action("Launch")})));
         }, "Launch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        cos::Document doc = one_page("");
        cos::Dictionary catalog = *doc.get_object(2)->as_dict();
        cos::Array annots;
        c.write(doc, catalog, annots);
        // Written back only after the case has run, since the case edits this copy; replacing it
        // earlier would lose the change.
        doc.replace_object(2, 0, std::move(catalog));
        // Cases that place nothing on the page leave it without /Annots.
        if (!annots.empty()) {
            const cos::ObjectId page = pages::catalog_pages(doc).front().id;
            cos::Dictionary page_dict = *doc.get_object(page.number)->as_dict();
            page_dict.set("Annots", std::move(annots));
            doc.replace_object(page.number, page.generation, std::move(page_dict));
        }
        // Keeps the findings of the one clause on actions, so others, such as the one for the
        // page's own /AA, don't disturb the exact comparison.
        const auto actions = [](const cos::Document& d) {
            std::vector<std::string> found;
            for (const Issue& issue : check_pdfa(d, PdfaLevel::A2b))
                if (issue.clause == "6.5.1") found.push_back(issue.message);
            return found;
        };
        EXPECT_EQ(actions(doc), std::vector<std::string>{std::string("A ") + c.kind + " action isn't allowed"});
        ASSERT_TRUE(fix_pdfa(doc, PdfaLevel::A2b));
        EXPECT_TRUE(actions(doc).empty());

        auto saved = doc.write_full(cos::SaveOptions{});
        ASSERT_TRUE(saved);
        const auto path = testing::unique_temp_path("inline-actions.pdf");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(saved->data()), static_cast<std::streamsize>(saved->size()));
        // QDF output is uncompressed and has no object streams, so a name left anywhere in the
        // file can be found as plain text. The "-" sends the result to standard output.
        const std::string plain = testing::command_output("qpdf --qdf --object-streams=disable '" +
                                                          path.string() + "' - 2>&1");
        // Proves that qpdf really wrote the file out; with an error message instead, the search
        // for the action's name would find nothing and pass.
        EXPECT_NE(plain.find("%QDF"), std::string::npos) << plain.substr(0, 300);
        EXPECT_EQ(plain.find(std::string("/") + c.kind), std::string::npos);
        // The page must still be there: removing the action must not take the rest of the document
        // with it.
        EXPECT_NE(plain.find("/Type /Page"), std::string::npos);
        std::filesystem::remove(path);
    }
}

// A corpus file repaired and saved: qpdf finds the file sound, and only what the repairs can't do
// is left, with the identification that would be untrue while it is.
TEST(PdfaFixes, RepairedCorpusFileIsReadByOtherTools) {
    FOLIONIX_REQUIRE_CORPUS();
    auto document = cos::Document::open(
        cos::make_buffer(testing::read_file_bytes(testing::kCorpus / "structure/attachments.pdf")),
        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    ASSERT_TRUE(fix_pdfa(*document, PdfaLevel::A3b));
    bool unfixable = false;
    for (const Issue& issue : check_pdfa(*document, PdfaLevel::A3b)) {
        unfixable = unfixable || !issue.fixable;
        // A finding still marked fixable after the repair is tolerated in these two clauses alone,
        // one of them the identification.
        EXPECT_TRUE(!issue.fixable || issue.clause == "6.6.2.1" || issue.clause == "6.6.4") << issue.message;
    }
    // The withdrawn claim below is right only if something can't be repaired, so the corpus file
    // has to contain such a thing.
    ASSERT_TRUE(unfixable);
    EXPECT_FALSE(declared_conformance(*document).pdfa);
    auto saved = document->write_full(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    const auto path = testing::unique_temp_path("pdfa.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved->data()), static_cast<std::streamsize>(saved->size()));
    const std::string check = testing::command_output("qpdf --check '" + path.string() + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::preflight
