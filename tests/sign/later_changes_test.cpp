/*
 * Checks how changes made to a PDF after a signature are judged. Signed files are cut back to the
 * revision a signature covered, or cloned and edited in memory, and changes_after_signing compares
 * that earlier state with the current one. Its answer is a verdict plus the categories of change
 * found. The helpers build the inputs: a note added by mutool as an incremental update, a second
 * signature from sign_document, and the cut itself. The last test takes the comparison helpers one
 * at a time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "annot/comment_address.hpp"
#include "cos/document.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/later_changes.hpp"
#include "sign/pdf/revision_ops.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pdf/signature_fields.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::pdf {
namespace {

using test::TempFolder;

const std::filesystem::path kSignatures = testing::kCorpus / "signatures";

cos::Document open_bytes(const Bytes& bytes) {
    return cos::Document::open(cos::make_buffer(bytes), cos::Credentials{}).value();
}

// The file as it was when its n-th signature was made: the bytes up to the end of its range.
cos::Document signed_revision(const Bytes& file, std::size_t n) {
    // n counts signed fields alone, from zero, in the order signature_fields gives them; empty
    // signature fields are passed over.
    const cos::Document document = open_bytes(file);
    std::vector<SignatureField> signed_fields;
    for (SignatureField& field : signature_fields(document)) {
        if (field.is_signed) {
            signed_fields.push_back(std::move(field));
        }
    }
    const cos::Dictionary signature =
        *document.resolve_dict(*signed_fields.at(n).dictionary.get("V"));
    const std::vector<double> range = dict_numbers(document, signature, "ByteRange").value();
    // /ByteRange holds two offset and length pairs, so the second offset plus its length is where
    // the signed revision ends. With [0 100 300 50] the cut falls at byte 350.
    const auto end = static_cast<std::ptrdiff_t>(range.at(2) + range.at(3));
    // Incremental updates append to a file, so the prefix up to that point is a complete PDF of
    // its own.
    return open_bytes(Bytes(file.begin(), file.begin() + end));
}

// Adds a note to the first page the way another program would, as an incremental update.
Bytes with_note(const TempFolder& folder, const std::string& file) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // mutool reads the script.
    std::ofstream(folder.file("note.js"))
        << "var doc = new PDFDocument(scriptArgs[0]);\n"
           "var annot = doc.loadPage(0).createAnnotation('Text');\n"
           "annot.setRect([10, 10, 30, 30]);\n"
           "annot.setContents('a note after signing');\n"
           "annot.update();\n"
           "doc.save(scriptArgs[1], 'incremental');\n";
    // The 'incremental' option in the script keeps the signed bytes in place and appends the note.
    // A full rewrite would move the objects, and the byte range would no longer mark the old
    // revision.
    EXPECT_TRUE(test::run("mutool run " + folder.file("note.js") + " " +
                          (kSignatures / file).string() + " " + folder.file("noted.pdf")));
    return test::read_bytes(folder.file("noted.pdf"));
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// ChangeSummary. Inside the unnamed namespace it would not be found, which is why that one closes
// above and opens again below.
void PrintTo(const ChangeSummary& s, std::ostream* out) {
    *out << static_cast<int>(s.verdict) << " [";
    for (const std::string_view c : s.categories) {
        *out << c << ";";
    }
    *out << "]";
}

namespace {

// The categories are views, so callers pass string literals, which outlive the summary.
ChangeSummary summary(ChangeVerdict verdict, std::vector<std::string_view> categories) {
    return {verdict, std::move(categories)};
}

TEST(ChangesAfterSigning, JudgesLaterUpdatesAgainstTheSignature) {
    const TempFolder folder("later-changes");
    const Bytes twice = test::read_bytes(kSignatures / "pyhanko-signed-twice-both-created.pdf");
    const Bytes twice_noted = with_note(folder, "pyhanko-signed-twice-both-created.pdf");
    const Bytes certified_noted = with_note(folder, "pyhanko-certified-docmdp.pdf");
    // Signs a file that already carries a signature, so that the update written by sign_document
    // is itself judged as a later change to the first signature.
    const Bytes countersigned = [] {
        const Bytes file = test::read_bytes(kSignatures / "qpdf-digitally-signed.pdf");
        const DigitalId identity =
            pkcs12::load_digital_id(
                test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1-long.pfx"), "")
                .value();
        SignRequest request;
        request.signing_time = "D:20250301120000Z";
        request.rect = std::array<double, 4>{20, 20, 220, 70};
        return sign_document(open_bytes(file), identity, request).value();
    }();

    using enum ChangeVerdict;
    // The certified flag and the permission are handed to the check directly, not read from the
    // file. That lets one file stand for several certifications: permission 1 allows no changes, 3
    // allows comments too.
    struct Case {
        std::string name;
        const Bytes* file;
        std::size_t signature;
        bool certified;
        std::uint8_t permission;
        ChangeSummary expected;
    };
    // The signature index decides what counts as later. In twice_noted, index 1 cuts after the
    // second signing, so the note is the sole difference and "signature" is not among the
    // categories.
    const std::vector<Case> cases = {
        // Both signings also dated the information dictionary.
        {"second signature", &twice, 0, false, 0, summary(Permitted, {"metadata", "signature"})},
        {"our own second signature", &countersigned, 0, false, 0,
         summary(Permitted, {"metadata", "signature"})},
        // The note goes into an /Annots array kept as an object of its own.
        {"note on a signed page", &twice_noted, 1, false, 0, summary(Permitted, {"comments"})},
        {"note after a certification without changes", &certified_noted, 0, true, 1,
         summary(NotPermitted, {"comments"})},
        {"note after a certification with comments", &certified_noted, 0, true, 3,
         summary(Permitted, {"comments"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document current = open_bytes(*c.file);
        // The earlier state comes from the same bytes as the current one, so every difference
        // found was appended after that signature.
        const cos::Document before = signed_revision(*c.file, c.signature);
        EXPECT_EQ(changes_after_signing(current, &before, c.certified, c.permission), c.expected);
    }
    // Without an earlier document there is nothing to compare: the verdict is NotPermitted, and
    // the reason takes the place of a category.
    EXPECT_EQ(changes_after_signing(open_bytes(twice), nullptr, false, 0),
              summary(NotPermitted, {"the signed version could not be read"}));
}

TEST(ChangesAfterSigning, ChangesInMemoryCountToo) {
    const Bytes file = test::read_bytes(kSignatures / "pyhanko-unsigned-field.pdf");
    const cos::Document before = open_bytes(file);
    const cos::ObjectId page = annot::page_refs(before).value().at(0);
    const cos::Dictionary page_dict = *before.resolve_dict(cos::Object(page));
    const cos::ObjectId content = *page_dict.get_reference("Contents");

    // Each case edits its own clone, so that before stays the untouched side of the comparison.
    cos::Document rewritten = before.clone();
    // The new stream takes over the number and generation of the old one, so the page still refers
    // to it and its dictionary is unchanged. The difference lies in the stream alone.
    rewritten.replace_object(content.number, content.generation,
                             cos::Object(cos::Stream::make({}, Bytes{'q', ' ', 'Q'})));
    EXPECT_EQ(changes_after_signing(rewritten, &before, false, 0),
              summary(ChangeVerdict::NotPermitted, {"page content"}));

    cos::Document linked = before.clone();
    const cos::ObjectId link = linked.add_object(cos::Object(
        cos::Dictionary{{"Type", cos::Object::name("Annot")},
                        {"Subtype", cos::Object::name("Link")},
                        {"Rect", cos::Object(cos::Array{cos::Object(0), cos::Object(0),
                                                        cos::Object(9), cos::Object(9)})}}));
    cos::Dictionary with_link = page_dict;
    // An array held directly in the page is copied and extended; in any other case the list starts
    // empty. Both the array and the page dictionary are copies, so before is not touched.
    cos::Array annots = page_dict.get("Annots") && page_dict.get("Annots")->as_array()
                            ? *page_dict.get("Annots")->as_array()
                            : cos::Array{};
    annots.push_back(cos::Object(link));
    with_link.set("Annots", cos::Object(annots));
    linked.replace_object(page.number, page.generation, cos::Object(with_link));
    // The added annotation is a Link, which is reported as "links" and not permitted, while the
    // notes above counted as "comments" and were permitted without a certification.
    EXPECT_EQ(changes_after_signing(linked, &before, false, 0),
              summary(ChangeVerdict::NotPermitted, {"links"}));
}

TEST(RevisionOperations, CategoriesAndGrowth) {
    cos::Document document = cos::Document::new_document();
    const auto add = [&](cos::Dictionary d) {
        return document.add_object(cos::Object(std::move(d)));
    };
    const cos::ObjectId signature_widget =
        add({{"Subtype", cos::Object::name("Widget")}, {"FT", cos::Object::name("Sig")}});
    const cos::ObjectId text_widget =
        add({{"Subtype", cos::Object::name("Widget")}, {"FT", cos::Object::name("Tx")}});
    const cos::ObjectId no_subtype = add({{"FT", cos::Object::name("Sig")}});
    // "signature" needs every changed annotation to be a signature widget: one text widget beside
    // it turns the result into "form fill". An object without /Subtype is not taken for a widget,
    // even with /FT /Sig, and an empty list falls back to "comments".
    const std::vector<std::pair<std::vector<cos::ObjectId>, std::string_view>> categories = {
        {{}, "comments"},
        {{signature_widget}, "signature"},
        {{signature_widget, text_widget}, "form fill"},
        {{no_subtype}, "comments"},
    };
    for (const auto& [ids, category] : categories) {
        EXPECT_EQ(annotation_change_category(document, ids), category);
    }

    // Builds an array of references from bare object numbers, all with generation 0.
    const auto refs = [](std::initializer_list<std::uint32_t> numbers) {
        cos::Array array;
        for (const std::uint32_t n : numbers) {
            array.push_back(cos::Object(cos::ObjectId{n, 0}));
        }
        return cos::Object(std::move(array));
    };
    // Order does not matter, but nothing may go missing: [5 4 6] still holds 4 and 5, whereas [4
    // 6] has lost 5.
    EXPECT_TRUE(only_extends(document, document, refs({4, 5}), refs({5, 4, 6})));
    EXPECT_FALSE(only_extends(document, document, refs({4, 5}), refs({4, 6})));
    // The rule reaches into dictionaries. Going forward, /Certs gains object 7 and /CRLs is new;
    // in the opposite direction both would be losses, so the same pair fails.
    const cos::Object store_before(cos::Dictionary{{"Certs", refs({4})}});
    const cos::Object store_after(cos::Dictionary{{"Certs", refs({4, 7})}, {"CRLs", refs({8})}});
    EXPECT_TRUE(only_extends(document, document, store_before, store_after));
    EXPECT_FALSE(only_extends(document, document, store_after, store_before));

    const std::vector<cos::DictEntry> a = {
        {"B", cos::Object(1)}, {"A", cos::Object(2)}, {"Fields", cos::Object(3)}};
    const std::vector<cos::DictEntry> b = {{"A", cos::Object(2)}, {"B", cos::Object(1)}};
    static constexpr std::array<std::string_view, 1> kFields = {"Fields"};
    // With "Fields" left out, a and b hold the same A and B in a different order, and sorting
    // makes them equal.
    EXPECT_EQ(sorted_entries_without(a, kFields), sorted_entries_without(b, kFields));
}

}  // namespace
}  // namespace folionix::sign::pdf
