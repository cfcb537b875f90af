/*
 * Signs corpus PDFs with pdf::sign_document and checks the result with outside tools and by
 * reading it back. A test opens a file, adjusts a SignRequest and signs; what comes back is the
 * whole new file, which begins with the old bytes. expect_signed_well passes it to cmp, qpdf,
 * pdfsig and openssl through files in a TempFolder, so these tools must be installed. signature_of
 * fetches the signature dictionary of a field for checks on single entries. Refusals are compared
 * by their full message.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cos/document.hpp"
#include "sign/der/element.hpp"
#include "sign/distinguished_name.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pdf/signature_fields.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/x509/self_signed.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using test::TempFolder;

const std::filesystem::path kSignatures = testing::kCorpus / "signatures";

// Opens with default credentials. The restricted file in the refusal test depends on this, as its
// message asks for the permissions password that was not given.
cos::Document open_bytes(const Bytes& bytes) {
    return cos::Document::open(cos::make_buffer(bytes), cos::Credentials{}).value();
}

DigitalId signer1_long() {
    return pkcs12::load_digital_id(
               test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1-long.pfx"), "")
        .value();
}

// A new digital ID as the program makes them: a P-256 key and its self-signed certificate.
DigitalId new_p256_id() {
    PrivateKey key = PrivateKey::generate_p256().value();
    const DistinguishedName name =
        DistinguishedName::for_new_id("Paula Test", "", "Example GmbH", "paula@example.org", "DE");
    // The certificate is dated before the signing time that request_at gives by default, 1 March
    // 2025.
    x509::Certificate certificate =
        x509::self_signed_certificate(name.der, key, der::Time{2025, 1, 1, 0, 0, 0}, 20,
                                      Bytes{0x01, 0x23})
            .value();
    // The key is moved only now because making the certificate above still needs it.
    return {std::move(key), std::move(certificate), {}, std::string("Paula Test")};
}

// A P-384 digital ID made by openssl, as a user would bring one.
DigitalId openssl_p384_id(const TempFolder& folder) {
    // The two commands are joined by && because the second packs the key and certificate the first
    // has written. The export password must match the one given to load_digital_id below. EXPECT
    // is used since the fatal ASSERT macros cannot stand in a function that returns a value.
    EXPECT_TRUE(
        test::run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-384 -nodes -keyout " +
                  folder.file("p384.key") + " -out " + folder.file("p384.pem") +
                  " -subj '/CN=Pat P384' -days 3650 -addext keyUsage=critical,digitalSignature && "
                  "openssl pkcs12 -export -inkey " +
                  folder.file("p384.key") + " -in " + folder.file("p384.pem") + " -out " +
                  folder.file("p384.pfx") + " -passout pass:pw"));
    return pkcs12::load_digital_id(test::read_bytes(folder.file("p384.pfx")), "pw").value();
}

// The fixed time, 12:00 at one hour ahead of UTC, keeps the request independent of the clock.
// Everything else stays at the defaults of SignRequest for the test to change.
SignRequest request_at(std::string time = "D:20250301120000+01'00'") {
    SignRequest request;
    request.signing_time = std::move(time);
    return request;
}

// What outside readers say of a signed file: pdfsig's verdicts, openssl on the CMS cut out of
// the last signature, the old file as a prefix and qpdf's structure check.
void expect_signed_well(const TempFolder& folder, const Bytes& before, const Bytes& after,
                        const std::string& trusted, std::size_t signatures) {
    // The comparison below walks the full length of the old file through the new one, so the new
    // one must not be shorter. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_GT(after.size(), before.size());
    // Earlier signatures cover the old bytes, so signing may only append; changing one of those
    // bytes would invalidate them.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    test::write_bytes(folder.path() / "before.pdf", before);
    test::write_bytes(folder.path() / "signed.pdf", after);
    EXPECT_TRUE(test::run("cmp -n " + std::to_string(before.size()) + " " +
                          folder.file("before.pdf") + " " + folder.file("signed.pdf")));
    EXPECT_TRUE(test::run("qpdf --check " + folder.file("signed.pdf")))
        << testing::command_output("qpdf --check " + folder.file("signed.pdf") + " 2>&1");

    const std::string report =
        testing::command_output("pdfsig " + folder.file("signed.pdf") + " 2>&1");
    // Counts the signatures pdfsig accepts, stepping one character past each hit. Earlier
    // signatures count too, so a countersigned file needs 2.
    std::size_t valid = 0;
    for (std::size_t at = 0; (at = report.find("Signature is Valid", at)) != std::string::npos;
         ++at) {
        ++valid;
    }
    EXPECT_EQ(valid, signatures) << report;
    // An earlier signature cannot cover what was appended after it, so only the last one has to
    // reach the end of the file. Its verdict must therefore come after the last "Signature #"
    // heading.
    const std::size_t whole = report.rfind("Total document signed");
    EXPECT_TRUE(whole != std::string::npos && whole > report.rfind("Signature #")) << report;

    // The last /ByteRange is ours.
    const std::string text(after.begin(), after.end());
    const std::size_t at = text.rfind("/ByteRange");
    std::smatch numbers;
    const std::string tail = text.substr(at, 80);
    // The array [0 a b c] covers a bytes from the start and c bytes from offset b; the gap between
    // holds the signature itself. Spaces are allowed before the closing bracket.
    ASSERT_TRUE(std::regex_search(tail, numbers, std::regex(R"(\[0 (\d+) (\d+) (\d+) *\])")));
    const std::size_t a = std::stoul(numbers[1]);
    const std::size_t b = std::stoul(numbers[2]);
    // The second range has to run to the end of the file, or the last bytes would be unsigned:
    // with b = 3000 and c = 500 the file must have 3500 bytes.
    EXPECT_EQ(b + std::stoul(numbers[3]), after.size());
    // openssl wants the signed bytes as one file, so the two ranges are joined without the gap.
    Bytes content(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(a));
    content.insert(content.end(), after.begin() + static_cast<std::ptrdiff_t>(b), after.end());
    test::write_bytes(folder.path() / "content", content);
    // The gap includes the angle brackets round the hex string. With a = 1000 and b = 3000 the
    // digits start at 1001 and number 1998.
    const Bytes hex_decoded = pdf::decode_hex_contents(text.substr(a + 1, b - a - 2)).value();
    // The hex string may be longer than the signature. The length in the container's own header
    // shows where it ends, and whatever lies behind it is cut off before openssl reads it.
    const auto container = der::read_element(hex_decoded, false).value();
    test::write_bytes(folder.path() / "signature.p7s",
                      ByteView(hex_decoded).first(hex_decoded.size() - container.rest.size()));
    // -partial_chain accepts a certificate from the trusted file as the end of the chain even if
    // it is no root, and -purpose any lifts the check on what the certificate is meant for. The
    // verdict goes to the error stream, hence 2>&1, while the content is sent to /dev/null to keep
    // it out of the comparison.
    EXPECT_EQ(testing::command_output("openssl cms -verify -binary -inform DER -in " +
                                      folder.file("signature.p7s") + " -content " +
                                      folder.file("content") + " -CAfile " + trusted +
                                      " -partial_chain -purpose any -out /dev/null 2>&1"),
              "CMS Verification successful\n");
}

// The signature dictionary of the field, read back from the signed file.
cos::Dictionary signature_of(const Bytes& file, std::string_view field) {
    // The document lives only as long as this call, so the dictionary is returned by value. An
    // unknown field records a failure and yields an empty dictionary, after which the caller
    // carries on.
    const cos::Document document = open_bytes(file);
    for (const pdf::SignatureField& f : pdf::signature_fields(document)) {
        if (f.full_name == field) {
            return *document.resolve_dict(*f.dictionary.get("V"));
        }
    }
    ADD_FAILURE() << "no field " << field;
    return {};
}

TEST(SignDocument, SignsExistingAndNewFieldsThatOutsideReadersAccept) {
    const TempFolder folder("sign-document");
    const std::string chain = (test::kPki / "testing-ca" / "ca-chain.cert.pem").string();
    const DigitalId long_lived = signer1_long();
    const DigitalId p256 = new_p256_id();
    const DigitalId p384 = openssl_p384_id(folder);
    // The certificate is self-signed, so its own PEM is what openssl is told to trust.
    std::ofstream(folder.file("p256.pem")) << p256.certificate.to_pem();

    struct Case {
        std::string name;
        std::string file;
        // Points at one of the IDs above, which outlive the table.
        const DigitalId* identity;
        std::string trusted;
        std::size_t signatures;
        std::function<void(SignRequest&)> ask;
        std::string field;  // the field signed
    };
    // The first case fills a field that is already there. The second gives no name and expects
    // sign_document to choose Signature1. The third signs a file that is already signed, where
    // both signatures must be valid afterwards.
    const std::vector<Case> cases = {
        {"existing empty field", "pyhanko-unsigned-field.pdf", &long_lived, chain, 1,
         [](SignRequest& r) { r.field_name = "Sig1"; }, "Sig1"},
        {"visible new field, certified", "pyhanko-unsigned-field.pdf", &p256,
         folder.file("p256.pem"), 1,
         [](SignRequest& r) {
             // The numbers are two opposite corners, here with the upper right one first, so the
             // order of the corners must not matter.
             r.rect = std::array<double, 4>{280, 90, 20, 20};
             r.reason = "  Approved  ";
             r.location = "Köln";
             r.certify = true;
             r.certify_level = 2;
         },
         "Signature1"},
        {"second signature", "qpdf-digitally-signed.pdf", &p384, folder.file("p384.pem"), 2,
         [](SignRequest& r) { r.new_field_name = "Countersigned"; }, "Countersigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = test::read_bytes(kSignatures / c.file);
        const cos::Document document = open_bytes(before);
        SignRequest request = request_at();
        c.ask(request);
        const auto signed_file = pdf::sign_document(document, *c.identity, request);
        ASSERT_TRUE(signed_file) << signed_file.error().to_string();
        // Signing records nothing in the document it is given, so one open document can be signed
        // repeatedly, as the certification test does.
        EXPECT_TRUE(document.changes.empty());
        expect_signed_well(folder, before, *signed_file, c.trusted, c.signatures);

        const cos::Dictionary signature = signature_of(*signed_file, c.field);
        EXPECT_EQ(signature.get_name("SubFilter"), "ETSI.CAdES.detached");
        // Reason and Reference must be present exactly when asked for; Reference is the entry that
        // carries the certification.
        EXPECT_EQ(signature.get("Reason") != nullptr, request.reason.has_value());
        EXPECT_EQ(signature.get("Reference") != nullptr, request.certify);
    }
}

TEST(SignDocument, SigningAFieldStoresTheCatalogBackBesideAnIndirectForm) {
    const TempFolder folder("sign-catalog");
    // The corpus file's catalog is object 1 and refers to its form dictionary, object 6.
    const Bytes before = test::read_bytes(kSignatures / "pyhanko-unsigned-field.pdf");
    SignRequest request = request_at();
    request.field_name = "Sig1";
    const auto signed_file = pdf::sign_document(open_bytes(before), signer1_long(), request);
    ASSERT_TRUE(signed_file) << signed_file.error().to_string();
    // Only the appended part is searched, because the old bytes already hold an object 1 and would
    // satisfy the pattern by themselves.
    const std::string update(signed_file->begin() + static_cast<std::ptrdiff_t>(before.size()),
                             signed_file->end());
    // The start or space before the 1 keeps objects such as 11 from matching.
    EXPECT_TRUE(std::regex_search(update, std::regex(R"((^|\s)1 0 obj)")));
    test::write_bytes(folder.path() / "signed.pdf", *signed_file);
    EXPECT_TRUE(test::run("qpdf --check " + folder.file("signed.pdf")));
    // SigFlags is a sum of bits: 1 says that signatures exist and 2 that the file may only be
    // appended to, so a signed form shows 3.
    const std::string form = testing::command_output("qpdf --json --json-object=6 " +
                                                     folder.file("signed.pdf") + " 2>&1");
    EXPECT_TRUE(std::regex_search(form, std::regex(R"("/SigFlags": 3)"))) << form;
}

TEST(SignDocument, CertificationLevelsAreOneToThree) {
    const DigitalId identity = new_p256_id();
    const Bytes before = test::read_bytes(kSignatures / "pyhanko-unsigned-field.pdf");
    const cos::Document document = open_bytes(before);
    // Levels outside the range are brought to the nearest end, 0 to 1 and 7 to 3, rather than
    // refused.
    for (const auto& [asked, written] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}}) {
        SignRequest request = request_at();
        request.certify = true;
        request.certify_level = static_cast<std::uint8_t>(asked);
        const Bytes signed_file = pdf::sign_document(document, identity, request).value();
        const cos::Document back = open_bytes(signed_file);
        const cos::Dictionary signature = signature_of(signed_file, "Signature1");
        const cos::Dictionary& reference = *signature.get("Reference")->as_array()->at(0).as_dict();
        EXPECT_EQ(reference.get("TransformParams")->as_dict()->get_integer("P"), written) << asked;
        // The catalog names the certifying signature.
        const auto catalog = back.resolve_dict(cos::Object(*back.root_id()));
        // The field just added is the last one listed.
        const auto field = pdf::signature_fields(back).back();
        // Both entries must refer to the same object; an equal copy of the signature dictionary
        // would not do.
        EXPECT_EQ(catalog->get("Perms")->as_dict()->get("DocMDP")->as_reference(),
                  field.dictionary.get("V")->as_reference());
    }
}

// On a page turned a quarter, the appearance is laid out for the turned view and turned back.
TEST(SignDocument, AppearanceStaysUprightOnTurnedPages) {
    const TempFolder folder("sign-turned");
    cos::Document document =
        open_bytes(test::read_bytes(kSignatures / "pyhanko-unsigned-field.pdf"));
    const cos::ObjectId page =
        *document.resolve_dict(cos::Object(*document.root_id()))->get_reference("Pages");
    // A changed copy goes back under the same number and generation. It is still a pending change
    // when the document is signed, and the turned appearance below depends on signing taking it
    // into account.
    cos::Dictionary pages = *document.resolve_dict(cos::Object(page));
    pages.set("Rotate", cos::Object(90));  // inherited by the page
    document.replace_object(page.number, page.generation, cos::Object(pages));
    SignRequest request = request_at();
    // The corners (20, 10) and (80, 130) make a field 60 wide and 120 high on the unturned page.
    // To a reader of the turned page it is 120 wide and 60 high, which is the BBox expected below.
    request.rect = std::array<double, 4>{20, 10, 80, 130};
    const Bytes signed_file = pdf::sign_document(document, new_p256_id(), request).value();
    test::write_bytes(folder.path() / "turned.pdf", signed_file);
    EXPECT_TRUE(test::run("qpdf --check " + folder.file("turned.pdf")));

    const cos::Document back = open_bytes(signed_file);
    const pdf::SignatureField field = pdf::signature_fields(back).back();
    const cos::Dictionary& widget = field.widgets.at(0).dictionary;
    const auto ap = back.resolve_dict(*widget.get("AP"));
    const auto form = back.resolve_dict(*ap->get("N"));
    const auto numbers = [&](std::string_view key) {
        return pdf::dict_numbers(back, *form, key).value();
    };
    // This matrix sends (x, y) to (-y, x), a quarter turn counterclockwise, which undoes the
    // clockwise turn of Rotate 90.
    EXPECT_EQ(numbers("Matrix"), (std::vector<double>{0, 1, -1, 0, 0, 0}));
    EXPECT_EQ(numbers("BBox"), (std::vector<double>{0, 0, 120, 60}));
}

TEST(SignDocument, RefusesWhatCannotBeSigned) {
    const DigitalId identity = new_p256_id();
    const TempFolder folder("sign-refusals");
    // A signed file whose cross-reference offset is broken opens only by repair.
    Bytes repaired = test::read_bytes(kSignatures / "qpdf-digitally-signed.pdf");
    const std::string text(repaired.begin(), repaired.end());
    const std::size_t startxref = text.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    // The keyword has nine letters and a line end follows, so these are the first two digits of
    // the offset. Overwriting them in place leaves all other bytes where they were.
    repaired[startxref + 10] = '9';
    repaired[startxref + 11] = '9';

    struct Case {
        std::string name;
        Bytes file;
        std::function<void(SignRequest&)> ask;
        std::string error;
    };
    const auto corpus = [](std::string_view file) { return test::read_bytes(kSignatures / file); };
    // Pages are counted from zero in the request but from one in messages, so page 4 is reported
    // as page 5. The cases with an empty ask use the plain request, which adds a new field.
    const std::vector<Case> cases = {
        {"restricted new field", corpus("qpdf-signed-encrypted-restricted.pdf"),
         [](SignRequest&) {},
         "the document's security settings don't allow adding new signature fields; open it "
         "with the permissions password, or sign an existing signature field"},
        {"no such field", corpus("pyhanko-unsigned-field.pdf"),
         [](SignRequest& r) { r.field_name = "Nope"; }, "there is no signature field Nope"},
        {"signed field", corpus("qpdf-digitally-signed.pdf"),
         [](SignRequest& r) { r.field_name = "Signature2"; },
         "the field Signature2 is already signed"},
        {"page beyond the end", corpus("pyhanko-unsigned-field.pdf"),
         [](SignRequest& r) { r.page = 4; }, "page 5 does not exist"},
        {"repaired signed file", repaired, [](SignRequest&) {},
         std::string(pdf::kSignedRewriteRefusal)},
        {"undrawable name", corpus("pyhanko-unsigned-field.pdf"),
         [](SignRequest& r) {
             // The rectangle makes the signature visible, so the reason has to be drawn; U+2603 is
             // a character the standard fonts lack.
             r.rect = std::array<double, 4>{0, 0, 200, 50};
             r.reason = "Genehmigt \u2603";
         },
         "not supported: the standard fonts can't draw \"\u2603\" (U+2603) in the reason of the "
         "visible signature; only Western European characters can be written there for now; "
         "sign without a visible appearance, or leave the reason out of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = open_bytes(c.file);
        SignRequest request = request_at();
        c.ask(request);
        const auto result = pdf::sign_document(document, identity, request);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(), c.error);
        // A refusal must leave no half-made field or other change behind in the document.
        EXPECT_TRUE(document.changes.empty());
    }
}

}  // namespace
}  // namespace folionix::sign
