// Removing hidden information from real files, read back by outside tools after a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cos/save_options.hpp"
#include "redact/sanitize/hidden_texts.hpp"
#include "redact/sanitize/remove.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/pdf_text.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::redact::sanitize {
namespace {

using folionix::testing::command_output;

// Removes chosen kinds of hidden information, or all of it through sanitize_document, and checks
// the result from two sides. The library's own scan, reached through count, must find nothing
// left, and outside tools run on the saved file must no longer show the removed content while the
// rest is still there. The documents are corpus files, a tagged page built object by object, or
// short PDF texts put together by pdf_of. Nearly all outside checks go through saved_output, which
// also tests that the file was written anew. Tests that need the corpus, and several that need the
// tools, skip themselves when these are missing.
cos::Document open_corpus(const std::string& name) {
    auto opened = cos::Document::open(
        cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)), cos::Credentials{});
    EXPECT_TRUE(opened) << name;
    return std::move(*opened);
}

std::uint64_t count(const cos::Document& doc, HiddenCategory c) {
    // The scan result is indexed by the value of the category, so its entries must stand in the
    // order of the enumerators.
    return scan_hidden_information(doc)[static_cast<std::size_t>(c)].count;
}

// Saves, checks the file is whole and sound, and returns what `command` prints for it, given
// the file's path and then `after`.
std::string saved_output(const cos::Document& doc, const std::string& command,
                         const std::string& after = "") {
    const auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    // EXPECT_TRUE records the failure but does not leave the function, so the missing bytes have
    // to be caught before they are used.
    if (!bytes)
        return {};
    const auto path = testing::unique_temp_path("folionix-hidden.pdf");
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the command opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const std::string text(bytes->begin(), bytes->end());
    // An incremental save would append a section with its own end marker and leave the old bytes,
    // removed content included, in the file. Exactly one marker shows that this did not happen.
    std::size_t eofs = 0;
    for (std::size_t at = text.find("%%EOF"); at != std::string::npos; at = text.find("%%EOF", at + 1))
        ++eofs;
    EXPECT_EQ(eofs, 1u) << "a full rewrite";
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*bytes));
    // What stands in `after` follows the path because some tools take their output there:
    // "pdftotext 'file' -" prints to standard output. Error messages are joined in, so they show
    // up in a failed check.
    const std::string output = command_output(command + " '" + path.string() + "' " + after + " 2>&1");
    std::filesystem::remove(path);
    return output;
}

bool have_tools() {
    // "command -v" prints nothing for a tool that is not installed. The test that cannot do
    // without pdfinfo asks for it separately.
    return !command_output("command -v pdfdetach").empty() &&
           !command_output("command -v pdftotext").empty() && !command_output("command -v qpdf").empty();
}

TEST(RedactRemoveHidden, RemovesWhatWasChosenAndReportsWhatWasFound) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_tools())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    cos::Document attachments = open_corpus("structure/attachments.pdf");
    const std::vector<HiddenCategory> files{HiddenCategory::FileAttachments};
    const auto report = remove_hidden_information(attachments, files);
    ASSERT_TRUE(report) << report.error().to_string();
    // One kind was chosen and found, so the report has one entry, whose count is what was there
    // before the removal.
    ASSERT_EQ(report->size(), 1u);
    EXPECT_EQ(report->front().count, 2u);
    EXPECT_NE(saved_output(attachments, "pdfdetach -list").find("0 embedded files"), std::string::npos);

    cos::Document scan = open_corpus("filters/scan-jbig2-jpx-linearized.pdf");
    const std::vector<HiddenCategory> text{HiddenCategory::HiddenText};
    ASSERT_TRUE(remove_hidden_information(scan, text));
    EXPECT_EQ(count(scan, HiddenCategory::HiddenText), 0u);
    // The scan and the removal could share a blind spot, so an outside text extractor has to agree
    // that the words are gone.
    const std::string scanned = saved_output(scan, "pdftotext", "-");
    EXPECT_EQ(scanned.find("VICKSBURG"), std::string::npos) << "the OCR layer was hidden text";

    cos::Document layered = open_corpus("tagged/utf16le-test.pdf");
    const std::vector<HiddenCategory> layers{HiddenCategory::HiddenLayers};
    // Without this the check for zero after the removal would also pass on a file that never had
    // hidden layers.
    ASSERT_GT(count(layered, HiddenCategory::HiddenLayers), 0u);
    const auto removed = remove_hidden_information(layered, layers);
    ASSERT_TRUE(removed) << removed.error().to_string();
    EXPECT_EQ(count(layered, HiddenCategory::HiddenLayers), 0u);
    // "true" prints nothing; the call is made for the checks that saved_output runs on the file
    // itself.
    saved_output(layered, "true");
}

TEST(RedactRemoveHidden, RemovedLinksLeaveTheStructureTree) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_tools())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    cos::Document tagged = open_corpus("tagged/tagged-mcr-objr.pdf");
    const std::vector<HiddenCategory> links{HiddenCategory::LinksActionsScripts};
    const auto report = remove_hidden_information(tagged, links);
    ASSERT_TRUE(report) << report.error().to_string();
    // pdfinfo lists the structure tree with its text and prints an "Object" line for an element
    // that points to an object such as a link annotation. That line has to go with the link, while
    // the words under the tag stay.
    const std::string tags = saved_output(tagged, "pdfinfo -struct-text");
    EXPECT_EQ(tags.find("Object"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Link to top"), std::string::npos) << "the text keeps its tag: " << tags;
}

// One page of two tagged paragraphs, the second drawn invisibly like the text layer of a scan
// and tagged with its words as actual text. Returns the document and the two elements.
struct TaggedHiddenText {
    cos::Document doc = cos::Document::new_document();
    // The element for MCID 0 and the one for MCID 1, kept so that a test can look them up again
    // after the removal.
    cos::ObjectId visible, hidden;
};

TaggedHiddenText tagged_hidden_text() {
    TaggedHiddenText made;
    cos::Document& doc = made.doc;
    // "3 Tr" sets the text rendering mode that neither fills nor strokes: the second paragraph can
    // be extracted but not seen. The MCIDs 0 and 1 tie each paragraph to its structure element.
    const std::string text =
        "/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (Visible words) Tj ET EMC\n"
        "/P <</MCID 1>> BDC BT 3 Tr /F1 12 Tf 72 650 Td (Hidden secret) Tj ET EMC\n";
    const cos::ObjectId font = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("Font")},
                                                              {"Subtype", cos::Object::name("Type1")},
                                                              {"BaseFont", cos::Object::name("Courier")}});
    const cos::ObjectId content =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(text.begin(), text.end())));
    // StructParents 0 is the key under which the parent tree below lists the elements of this
    // page.
    const cos::ObjectId page = doc.add_object(
        cos::Dictionary{{"Type", cos::Object::name("Page")},
                        {"Parent", cos::ObjectId{1, 0}},
                        {"MediaBox", cos::Array{0, 0, 612, 792}},
                        {"Contents", content},
                        {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}}},
                        {"StructParents", std::int64_t{0}}});
    doc.replace_object(1, 0,
                       cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                       {"Kids", cos::Array{page}},
                                       {"Count", std::int64_t{1}}});
    // Both ids are fixed before their objects exist, because the paragraphs name top as their
    // parent and top names root. This needs two different numbers here, and add_object must not
    // hand out either of them afterwards.
    const cos::ObjectId root{doc.next_free_number(), 0};
    const cos::ObjectId top{doc.next_free_number(), 0};
    const auto paragraph = [&](std::int64_t mcid) {
        cos::Dictionary element{{"Type", cos::Object::name("StructElem")},
                                {"S", cos::Object::name("P")},
                                {"P", top},
                                {"Pg", page},
                                {"K", mcid}};
        // The tag repeats the words, so taking the text off the page alone would leave them
        // readable in the structure tree.
        if (mcid == 1)
            element.set("ActualText", cos::String{"Hidden secret", false});
        return doc.add_object(std::move(element));
    };
    made.visible = paragraph(0);
    made.hidden = paragraph(1);
    // Under key 0 the elements stand at the index of their MCID, visible at 0 and hidden at 1;
    // swapping them would tie each sequence to the wrong paragraph.
    const cos::ObjectId parents = doc.add_object(
        cos::Dictionary{{"Nums", cos::Array{std::int64_t{0}, cos::Array{made.visible, made.hidden}}}});
    doc.replace_object(top.number, 0,
                       cos::Dictionary{{"Type", cos::Object::name("StructElem")},
                                       {"S", cos::Object::name("Document")},
                                       {"P", root},
                                       {"K", cos::Array{made.visible, made.hidden}}});
    // Key 0 of the parent tree is taken by the page, so the next free key is 1.
    doc.replace_object(root.number, 0,
                       cos::Dictionary{{"Type", cos::Object::name("StructTreeRoot")},
                                       {"K", top},
                                       {"ParentTree", parents},
                                       {"ParentTreeNextKey", std::int64_t{1}}});
    // The catalog is cloned, extended and put back, so the entries it already has, such as the one
    // leading to the pages, are kept.
    cos::Object catalog = doc.get_object(doc.root_id()->number)->clone();
    catalog.as_dict()->set("StructTreeRoot", root);
    catalog.as_dict()->set("MarkInfo", cos::Dictionary{{"Marked", true}});
    doc.replace_object(doc.root_id()->number, 0, std::move(catalog));
    return made;
}

TEST(RedactRemoveHidden, RemovedHiddenTextLeavesItsTags) {
    if (!have_tools() || command_output("command -v pdfinfo").empty())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    TaggedHiddenText tagged = tagged_hidden_text();
    const std::vector<HiddenCategory> text{HiddenCategory::HiddenText};
    const auto report = remove_hidden_information(tagged.doc, text);
    ASSERT_TRUE(report) << report.error().to_string();
    // Reads the element from the document at the time of the call, so the checks see it as the
    // removal left it.
    const auto element = [&](cos::ObjectId id) {
        return tagged.doc.resolve_dict(cos::Object(id)).value_or(cos::Dictionary{});
    };
    // MCID 1 is gone from the page, so no element may still name it or speak its words.
    const cos::Dictionary hidden = element(tagged.hidden);
    EXPECT_FALSE(hidden.contains_key("ActualText"));
    const cos::Object* kids = hidden.get("K");
    const cos::Object removed(std::int64_t{1});
    // K may be missing, a single number or an array, and each form is allowed as long as the
    // removed MCID 1 is not in it.
    const bool names_removed =
        kids != nullptr && (*kids == removed || (kids->as_array() &&
                                                 std::ranges::find(*kids->as_array(), removed) !=
                                                     kids->as_array()->end()));
    EXPECT_FALSE(names_removed) << "still names the removed sequence";
    // The neighbour must keep its link to MCID 0: the remaining sequences are not renumbered or
    // dropped along with the hidden one.
    EXPECT_EQ(*element(tagged.visible).get("K"), cos::Object(std::int64_t{0}));

    const std::string words = saved_output(tagged.doc, "pdftotext", "-");
    EXPECT_NE(words.find("Visible words"), std::string::npos) << words;
    EXPECT_EQ(words.find("secret"), std::string::npos) << words;
    // "secret" occurs in the drawn text as well as in the actual text, so the page text and the
    // tags are searched separately.
    const std::string tags = saved_output(tagged.doc, "pdfinfo -struct-text");
    EXPECT_NE(tags.find("Visible words"), std::string::npos) << tags;
    EXPECT_EQ(tags.find("secret"), std::string::npos) << tags;
}

TEST(RedactRemoveHidden, HiddenFieldValuesGoWithTheForm) {
    // A shown text field and a hidden one (annotation flag 2), whose value nothing draws.
    const std::string file = testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] /DA (/Helv 12 Tf 0 g) "
        "/DR << /Font << /Helv 6 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (shown) /V (Shown value 12) /F 4 "
        "/Rect [72 700 300 724] /P 3 0 R /DA (/Helv 12 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (secret) /V (Hidden secret 4711) /F 6 "
        "/Rect [72 650 300 674] /P 3 0 R /DA (/Helv 12 Tf 0 g) >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(file.begin(), file.end())),
                                   cos::Credentials{});
    ASSERT_TRUE(doc);
    // The check after a redaction reads field values, hidden ones too.
    const auto texts = texts_outside_pages(*doc);
    // The value has to be seen here before the removal; the check would otherwise have no way to
    // notice a hidden value that was left behind.
    EXPECT_TRUE(std::ranges::any_of(texts, [](const HiddenTextEntry& e) {
        return e.category == HiddenCategory::FormFields && e.text == "Hidden secret 4711";
    }));
    ASSERT_TRUE(sanitize_document(*doc));
    // The QDF form writes streams uncompressed, and no object is packed into an object stream, so
    // a plain text search reaches the whole file.
    const std::string qdf = saved_output(*doc, "qpdf --qdf --object-streams=disable", "-");
    EXPECT_EQ(qdf.find("Hidden secret 4711"), std::string::npos) << qdf;
    // Flattening has to take the form and its widgets out as well; an AcroForm left behind could
    // still lead to the field and its value.
    EXPECT_EQ(qdf.find("/AcroForm"), std::string::npos);
    EXPECT_EQ(qdf.find("/Widget"), std::string::npos);
    // The shown field's value is drawn into the page by the flattening.
    EXPECT_NE(saved_output(*doc, "pdftotext", "-").find("Shown value 12"), std::string::npos);
}

std::string stream_object(std::string_view dict, std::string_view data) {
    // The line break after the data is counted in Length, hence the added 1: "/Fm0 Do" has 7 bytes
    // and gets the length 8.
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", dict, data.size() + 1, data);
}

// Two pages inheriting one resource set: page 1 draws an off layer itself, page 2 through a form
// that stays visible; page 3 draws a form that is itself in the layer. Removing the layer must reach into the form and drop the property list
// naming the group from every page, leaving the node nothing no page inherits.
TEST(RedactRemoveHidden, AnOffLayerGoesFromFormsAndPropertyLists) {
    // By position the objects are: pages 3, 4 and 9 with the contents 5, 8 and 11, the forms 6
    // (Fm0) and 10 (Fm1), and the group 7, which the catalog lists as OFF.
    const std::string file = testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [7 0 R] /D << /OFF [7 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 9 0 R] /Count 3 /Resources << /Properties << /oc1 7 0 R >> "
        "/XObject << /Fm0 6 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 8 0 R >>",
        stream_object("", "/OC /oc1 BDC 0 0 m 10 10 l S EMC 1 1 m 2 2 l S"),
        stream_object("/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                      "/Resources << /Properties << /oc1 7 0 R >> >>",
                      "/OC /oc1 BDC 0 0 m 5 5 l S EMC 3 3 m 4 4 l S"),
        "<< /Type /OCG /Name (Secret layer) >>",
        stream_object("", "/Fm0 Do"),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 11 0 R "
        "/Resources << /XObject << /Fm1 10 0 R >> >> >>",
        // A form in the off layer, holding a section of it too: it goes whole, unopened.
        stream_object("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 7 0 R "
                      "/Resources << /Properties << /oc1 7 0 R >> >>",
                      "/OC /oc1 BDC 0 0 m 5 5 l S EMC 6 6 m 7 7 l S"),
        stream_object("", "/Fm1 Do"),
    });
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(file.begin(), file.end())),
                                   cos::Credentials{});
    ASSERT_TRUE(doc);
    // The sections are the one in content 5 and the one in form 6. The section inside form 10 is
    // not counted, since that form belongs to the layer as a whole and counts once.
    ASSERT_EQ(count(*doc, HiddenCategory::HiddenLayers), 4u) << "the group, two sections, one form";
    const std::vector<HiddenCategory> layers{HiddenCategory::HiddenLayers};
    const auto report = remove_hidden_information(*doc, layers);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(count(*doc, HiddenCategory::HiddenLayers), 0u) << "the form still draws the layer";
    const std::string qdf = saved_output(*doc, "qpdf --qdf --object-streams=disable", "-");
    // The name stands only in the group object, so finding it in the file would mean that some
    // property list, form or catalog entry still refers to the group.
    EXPECT_EQ(qdf.find("Secret layer"), std::string::npos) << "the group is still reachable";
    EXPECT_EQ(qdf.find("6 6 m"), std::string::npos) << "the hidden form is still drawn";
    // Page 9 had its own resources from the start. Pages 3 and 4 inherited theirs and must own
    // them by now, so nothing is left that needs the entry on the node.
    EXPECT_FALSE(doc->resolve_dict(cos::Object(cos::ObjectId{2, 0}))->contains_key("Resources"));
}

// A section that names its group directly, by reference, rather than through the page's
// property lists: it is found by the scan and goes with the removal, the rest of the page stays.
TEST(RedactRemoveHidden, ASectionNamingItsGroupByReferenceGoes) {
    if (!have_tools())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    // No dictionary in this file has Resources, so the reference written in the content is the
    // only thing that ties the section to its group.
    const std::string file = testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        stream_object("", "/OC 5 0 R BDC 0 0 m 9 9 l S EMC 1 1 m 2 2 l S"),
        "<< /Type /OCG /Name (Secret layer) >>",
    });
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(file.begin(), file.end())),
                                   cos::Credentials{});
    ASSERT_TRUE(doc);
    ASSERT_EQ(count(*doc, HiddenCategory::HiddenLayers), 2u) << "the group and its section";
    const std::vector<HiddenCategory> layers{HiddenCategory::HiddenLayers};
    const auto report = remove_hidden_information(*doc, layers);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(count(*doc, HiddenCategory::HiddenLayers), 0u);
    const std::string qdf = saved_output(*doc, "qpdf --qdf --object-streams=disable", "-");
    // The line to 9 9 lies inside the section and must go; the one starting at 1 1 follows the EMC
    // and belongs to the page.
    EXPECT_EQ(qdf.find("9 9 l"), std::string::npos) << qdf;
    EXPECT_NE(qdf.find("1 1 m"), std::string::npos) << qdf;
}

// The catalog is found through a reference only; one stored as a stream is read by its
// dictionary and cleaned like any other.
TEST(RedactRemoveHidden, TheCatalogIsTakenAsTheRootRefersToIt) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId root = *doc.root_id();
    cos::Dictionary catalog = *doc.resolve_dict(cos::Object(root));
    catalog.set("PieceInfo", cos::Dictionary{{"App", cos::Dictionary{}}});
    // The catalog keeps its number and its entries but is now the dictionary of an empty stream,
    // so reading it as a plain dictionary object would not be enough.
    doc.replace_object(root.number, 0, cos::Stream::make(catalog, cos::Bytes{}));
    const auto found = catalog_dictionary(doc);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, root);
    // dictionary_entry gives a value only where the key leads to a dictionary: PieceInfo does,
    // while Type is there but holds a name.
    EXPECT_EQ(dictionary_entry(doc, found->second, "PieceInfo"),
              (cos::Dictionary{{"App", cos::Dictionary{}}}));
    EXPECT_FALSE(dictionary_entry(doc, found->second, "Type")) << "a name is no dictionary";
    const std::vector<HiddenCategory> private_data{HiddenCategory::PrivateData};
    const auto report = remove_hidden_information(doc, private_data);
    ASSERT_TRUE(report) << report.error().to_string();
    // The catalog is looked up again, because `found` was read before the removal.
    EXPECT_FALSE(catalog_dictionary(doc)->second.contains_key("PieceInfo"));

    // The lookup returns the catalog together with its id, and a dictionary written straight into
    // the trailer has none, so nothing is found.
    doc.trailer.set("Root", catalog);
    EXPECT_FALSE(catalog_dictionary(doc)) << "a direct dictionary under Root";
}

TEST(RedactRemoveHidden, NothingFoundHasItsOwnTextAndSanitizingStillSucceeds) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document minimal = open_corpus("structure/minimal.pdf");
    const std::vector<HiddenCategory> files{HiddenCategory::FileAttachments};
    const auto none = remove_hidden_information(minimal, files);
    // For a chosen removal, finding nothing is an error with a text of its own, so a caller can
    // tell it from a removal that did something.
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().to_string(), "nothing of the chosen kinds of hidden information was found");
    // The same file with nothing to find must not make sanitizing fail. It is opened anew so that
    // the earlier call has no part in the result.
    cos::Document again = open_corpus("structure/minimal.pdf");
    ASSERT_TRUE(sanitize_document(again));
    // Even with nothing found the document asks to be rewritten, so that saving it does not just
    // append to the old bytes.
    EXPECT_TRUE(again.rewrite_required);

    cos::Document outlines = open_corpus("structure/outlines-with-actions.pdf");
    const auto report = sanitize_document(outlines);
    ASSERT_TRUE(report) << report.error().to_string();
    // Bookmarks and the actions they carry are separate categories, so both counts have to drop to
    // zero.
    EXPECT_EQ(count(outlines, HiddenCategory::Bookmarks), 0u);
    EXPECT_EQ(count(outlines, HiddenCategory::LinksActionsScripts), 0u);
}

}  // namespace
}  // namespace folionix::redact::sanitize
