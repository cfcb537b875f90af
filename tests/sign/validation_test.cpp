/*
 * Runs the signature validator over corpus PDFs, over copies changed by a script or a byte edit,
 * and over files signed here, then checks the status and message texts of the reports. Most tests
 * go through validate(), which hands the validator both the parsed document and the raw bytes; the
 * byte range and cache tests alter the parsed document alone and keep the bytes. The reports come
 * back in a stable order, so the tests pick them by index or take the last one. The pdfsig, mutool
 * and openssl command lines serve as second opinion, as foreign editor and as time-stamp
 * authority.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "cos/document.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pdf/signature_fields.hpp"
#include "sign/pdf/validate_signatures.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::pdf {
namespace {

using test::TempFolder;

// The folder of signed PDFs; certificates and keys come from test::kPki instead.
const std::filesystem::path kSignatures = testing::kCorpus / "signatures";

// value() throws when the bytes do not open, so a damaged input ends the test here and not in a
// later, less clear check. Encrypted corpus files are opened with the same default credentials as
// the others.
cos::Document open_bytes(const Bytes& bytes) {
    return cos::Document::open(cos::make_buffer(bytes), cos::Credentials{}).value();
}

// A validation with a fresh cache, as the session starts one for a newly opened document.
std::vector<SignatureReport> validate_document(const cos::Document& document, const Bytes& file,
                                               const std::vector<x509::Certificate>& trusted) {
    return validate_signatures_once(document, file, trusted);
}

// Leaving out `trusted` means that no root is trusted. An intact signature then ends as Unknown
// with "identity is unknown", which is what most rows of the corpus table expect.
std::vector<SignatureReport> validate(const Bytes& file,
                                      const std::vector<x509::Certificate>& trusted = {}) {
    // The document is parsed from the very bytes passed beside it, so offsets in its dictionaries
    // fit the file that is digested.
    return validate_document(open_bytes(file), file, trusted);
}

// Takes a PEM file that may hold several certificates. Text that does not parse throws from
// value(), so a test cannot go on by mistake with an empty trust list.
std::vector<x509::Certificate> certificates(const std::filesystem::path& pem) {
    return x509::parse_certificates(test::read_bytes(pem)).value();
}

// Matches any part of a message, so tests can give a fragment and leave out variable text such as
// a time. An empty text matches every message, yet the answer is still false for a report without
// messages.
bool says(const SignatureReport& report, std::string_view text) {
    return std::any_of(report.messages.begin(), report.messages.end(),
                       [&](const Message& m) { return m.text().find(text) != std::string::npos; });
}

// The signature value checked out: the trust step (or a time stamp's trust check) was reached.
bool verifies(const SignatureReport& report) {
    // The first fragment fits both "identity is valid" and "identity is unknown", so this tells
    // nothing about trust. It can also hold for a report that is Invalid because of later changes,
    // which is why the corpus test looks at the status as well.
    return says(report, "The signer's identity is") || says(report, "The timestamp token is valid");
}

// pdfsig's word on each signature of the file, in its order: true for "Signature is Valid".
std::vector<bool> pdfsig_verdicts(const std::filesystem::path& file) {
    // Error output is merged in, but only the validation lines are picked out below. Output
    // without such a line gives an empty list, which the corpus test catches when it compares the
    // index with the list's size.
    const std::string out = testing::command_output("pdfsig -nocert '" + file.string() + "' 2>&1");
    std::vector<bool> verdicts;
    static const std::regex kValidation(R"(Signature Validation: ([^\n]*))");
    // The iterator and its matches point into `out`, so the text has to be a named string that
    // outlives the loop. The group stops at the line's end, giving one match for each validation
    // line.
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kValidation);
         it != std::sregex_iterator(); ++it) {
        // Compares the start only, so text after the verdict does not matter; "Signature is
        // Invalid" and any other wording count as false.
        verdicts.push_back((*it)[1].str().starts_with("Signature is Valid"));
    }
    return verdicts;
}

// Every signature of the corpus gets the verdict pdfsig gives it, except where the difference
// is the point: then the case says why.
TEST(SignatureValidation, CorpusBesidePdfsig) {
    FOLIONIX_REQUIRE_CORPUS();
    // What one report must look like. A file's list needs an entry for each report in report
    // order, with unsigned fields and document time stamps included, as the two are matched by
    // index.
    struct Expected {
        SignatureStatus status;
        std::string_view message;     // a message the report must hold ("" for none)
        std::string_view difference;  // why pdfsig says otherwise ("" when it agrees)
    };
    using enum SignatureStatus;
    // A fragment of the message for a signature whose value checks out but whose signer leads to
    // no trusted root; none is passed in this test.
    constexpr std::string_view kUntrusted = "identity is unknown";
    // The rows give no roots, so the best an intact signature can reach here is Unknown; Valid
    // appears only in the tests that pass a root. Adding a file means adding its reports in order,
    // and a reason wherever pdfsig's verdict differs.
    const std::map<std::string, std::vector<Expected>> cases = {
        {"pdfium-docmdp.pdf", {{Invalid, "has no valid byte range", ""}}},
        {"pdfium-signature-reason.pdf", {{Invalid, "does not exclude exactly its contents", ""}}},
        {"pdfium-two-signatures.pdf",
         {{Invalid, "does not exclude exactly", ""}, {Invalid, "does not exclude exactly", ""}}},
        {"pyhanko-certified-docmdp.pdf", {{Unknown, "has not been modified", ""}}},
        {"pyhanko-coverage-base.pdf", {{Invalid, "could not be read", ""}}},
        {"pyhanko-coverage-gap-too-big.pdf",
         {{Invalid, "contents are not hexadecimal",
           "the gap holds more than the Contents string"}}},
        {"pyhanko-coverage-tail-uncovered.pdf",
         {{Invalid, "ways it does not permit (other changes)",
           "pdfsig does not judge the uncovered bytes after the signed range"}}},
        {"pyhanko-coverage-weird-byterange.pdf",
         {{Invalid, "does not exclude exactly its contents",
           "pdfsig digests the ranges without asking what they leave out"}}},
        {"pyhanko-ed448.pdf", {{Unknown, "can't check this signature yet", ""}}},
        {"pyhanko-form-update-sneaky.pdf",
         {{Invalid, "ways it does not permit", "pdfsig does not judge later changes"},
          {Unknown, kUntrusted, ""}}},
        {"pyhanko-pades-lta-dss.pdf",
         {{Unknown, kUntrusted, ""}, {Unknown, "not in your list", ""}}},
        {"pyhanko-pades-lta-dss-2.pdf",
         {{Unknown, kUntrusted, ""}, {Unknown, "not in your list", ""}, {Unknown, kUntrusted, ""}}},
        {"pyhanko-sig-econtent.pdf", {{Unknown, kUntrusted, ""}}},
        {"pyhanko-sig-no-signed-attrs.pdf", {{Unknown, kUntrusted, ""}}},
        {"pyhanko-sig-ski-sid.pdf",
         {{Unknown, kUntrusted, "pdfsig cannot find a signer named by its key identifier"}}},
        {"pyhanko-signed-twice-both-created.pdf",
         {{Unknown, "changes are permitted (metadata, signature)", ""}, {Unknown, kUntrusted, ""}}},
        {"pyhanko-textfield-group.pdf", {{Unknown, "", ""}}},
        {"pyhanko-two-fields-signed-twice.pdf",
         {{Unknown, kUntrusted, ""}, {Unknown, kUntrusted, ""}}},
        {"pyhanko-unsigned-field.pdf", {{Unknown, "", ""}}},
        {"qpdf-digitally-signed.pdf", {{Unknown, kUntrusted, ""}}},
        {"qpdf-signed-encrypted-restricted.pdf", {{Unknown, kUntrusted, ""}}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = kSignatures / name;
        const std::vector<SignatureReport> reports = validate(test::read_bytes(path));
        const std::vector<bool> theirs = pdfsig_verdicts(path);
        // This has to stop the case, not just record a failure, since the loop below indexes
        // `expected` by the report's position.
        ASSERT_EQ(reports.size(), expected.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            SCOPED_TRACE(reports[i].field_name);
            EXPECT_EQ(reports[i].status, expected[i].status);
            // Needs a branch of its own: says() with an empty text would be content with any
            // message, while the row demands that there be none.
            if (expected[i].message.empty()) {
                EXPECT_TRUE(reports[i].messages.empty());
            } else {
                EXPECT_TRUE(says(reports[i], expected[i].message));
            }
            if (!reports[i].is_signed || reports[i].document_timestamp) {
                continue;  // pdfsig checks neither unsigned fields nor document time stamps
            }
            // Both lists use the same index, so a skipped report still needs its line from pdfsig
            // if a signature follows it. In pyhanko-pades-lta-dss-2.pdf the time stamp is report 1
            // and a signature is report 2, which is compared with verdict 2.
            ASSERT_LT(i, theirs.size());
            // A correct signature value followed by forbidden changes counts as a no on our side,
            // although verifies() is true for it.
            const bool ours = verifies(reports[i]) && reports[i].status != Invalid;
            // Works in both directions: an unexplained difference fails, and so does a stated
            // reason once the two agree. For the first signature of pyhanko-form-update-sneaky.pdf
            // ours is false and pdfsig's is true, so the row must carry a reason.
            EXPECT_EQ(ours != theirs[i], !expected[i].difference.empty());
        }
    }
}

// With the chain's root trusted, both time stamps of the long-term file check and the OCSP
// answer, issued exactly at the embedded time stamp's time, counts as covering it.
TEST(SignatureValidation, LongTermFileWithTrustedRoot) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto root = certificates(test::kPki / "signing-chain" / "Root-CA.cert.pem");
    const std::vector<SignatureReport> reports =
        validate(test::read_bytes(kSignatures / "pyhanko-pades-lta-dss.pdf"), root);
    ASSERT_EQ(reports.size(), 2u);
    const SignatureReport& signature = reports[0];
    // The corpus test expects Unknown for both reports of this same file; the trusted root passed
    // here is all that differs.
    EXPECT_EQ(signature.status, SignatureStatus::Valid);
    EXPECT_TRUE(says(signature, "has not been revoked"));
    EXPECT_TRUE(says(signature, "trusted time is 2020.11.01 00:00:00 UTC"));
    EXPECT_TRUE(says(signature, "The signer's identity is valid."));
    ASSERT_TRUE(signature.trusted_time.has_value());
    EXPECT_EQ(signature.certificate_chain.size(), 3u);

    const SignatureReport& stamp = reports[1];
    EXPECT_TRUE(stamp.document_timestamp);
    EXPECT_EQ(stamp.status, SignatureStatus::Valid);
    EXPECT_TRUE(says(stamp, "The timestamp token is valid and its authority is trusted."));
    EXPECT_EQ(stamp.algorithm, "RFC 3161 timestamp (SHA-256)");
}

// Another program's incremental update after signing: `edit` is a script body run on `doc`.
Bytes edited(const TempFolder& folder, const std::string& file, const std::string& edit) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before mutool reads it. `edit` runs before the note is added, and both go into one
    // save. That save is incremental: the signed bytes stay in place at the start of the file, so
    // the outcome depends on judging the update and not on a broken digest.
    std::ofstream(folder.file("edit.js"))
        << "var doc = new PDFDocument(scriptArgs[0]);\n"
        << edit
        << "var annot = doc.loadPage(0).createAnnotation('Text');\n"
           "annot.setRect([10, 10, 30, 30]);\n"
           "annot.setContents('a note after signing');\n"
           "annot.update();\n"
           "doc.save(scriptArgs[1], 'incremental');\n";
    // An ASSERT cannot be used in a function that returns a value. The output name is the same for
    // each case, so after a failed run the read below might find the previous case's file, but the
    // failure is on record by then.
    EXPECT_TRUE(test::run("mutool run " + folder.file("edit.js") + " " +
                          (kSignatures / file).string() + " " + folder.file("edited.pdf")));
    return test::read_bytes(folder.file("edited.pdf"));
}

// What a later update did is judged against the signature as it was signed: a certification
// cannot be lifted by editing its dictionary afterwards.
TEST(SignatureValidation, LaterUpdatesAreJudgedAgainstTheSignedDictionary) {
    FOLIONIX_REQUIRE_CORPUS();
    const TempFolder folder("validation-later");
    // An empty `edit` leaves the note as the only change.
    struct Case {
        std::string name;
        std::string file;
        std::string edit;
        SignatureStatus status;
        std::string_view message;
    };
    // The scripts reach the signature dictionary by its object number, 8 0, so those rows hold for
    // that file only. /Reference is where a certification states what it permits: if the current
    // dictionary were believed, deleting that entry would leave nothing to forbid the note.
    const std::vector<Case> cases = {
        {"a note after a certification without changes", "pyhanko-certified-docmdp.pdf", "",
         SignatureStatus::Invalid,
         "altered since this signature was applied in ways it does not permit (comments)."},
        {"the certification removed, then a note", "pyhanko-certified-docmdp.pdf",
         "doc.newIndirect(8, 0).resolve().delete('Reference');\n", SignatureStatus::Invalid,
         "The signature dictionary was changed after signing."},
        {"the signing time moved", "pyhanko-certified-docmdp.pdf",
         "doc.newIndirect(8, 0).resolve().put('M', 'D:20300101000000Z');\n",
         SignatureStatus::Invalid, "The signature dictionary was changed after signing."},
        {"a note on a page whose annotations are an object of their own",
         "pyhanko-signed-twice-both-created.pdf", "", SignatureStatus::Unknown,
         "but the changes are permitted (comments)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SignatureReport> reports = validate(edited(folder, c.file, c.edit));
        // The last signature is the one with nothing but the edit after it. In
        // pyhanko-signed-twice-both-created.pdf the first one also has the second signature among
        // its later changes, so its message would list more than the comments.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().status, c.status);
        EXPECT_TRUE(says(reports.back(), c.message));
        if (c.status == SignatureStatus::Invalid) {
            // A report must not call the changes forbidden and permitted at once.
            EXPECT_FALSE(says(reports.back(), "changes are permitted"));
        }
    }
}

// The check that the signature dictionary is the one signed lets an unchanged dictionary
// through whatever its kind: a legacy signature goes on to its own checks, and the document
// time stamps of a long-term file to theirs.
TEST(SignatureValidation, AnUnchangedDictionaryIsNotTakenForAChangedOne) {
    FOLIONIX_REQUIRE_CORPUS();
    // The same file with its SubFilter named legacy in the signed bytes themselves, so that the
    // signed version and the file hold the same dictionary.
    Bytes legacy = test::read_bytes(kSignatures / "pyhanko-sig-no-signed-attrs.pdf");
    // Both names begin with the slash, so the search finds the name as a value and not the same
    // letters inside other text.
    const std::string_view cms = "/adbe.pkcs7.detached";
    // The trailing space brings this to 20 characters, the same as the name it replaces. No byte
    // moves, so the cross-reference offsets and the byte range still fit, and the space merely
    // ends the name when it is parsed.
    const std::string_view old = "/adbe.x509.rsa_sha1 ";
    const auto at = std::search(legacy.begin(), legacy.end(), cms.begin(), cms.end());
    // Without a match, the copy below would write past the end of the buffer.
    ASSERT_NE(at, legacy.end());
    std::copy(old.begin(), old.end(), at);
    // No status is asserted for this report: the patched name lies in the signed bytes, so the
    // signature value no longer belongs to them. What counts is which checks were reached.
    const std::vector<SignatureReport> reports = validate(legacy);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].subfilter, "adbe.x509.rsa_sha1");
    // The legacy checks ran: they look for the certificate in /Cert, which this file lacks.
    EXPECT_TRUE(says(reports[0], "The signer's certificate is not in the signature."));
    EXPECT_FALSE(says(reports[0], "The signature dictionary was changed after signing."));

    // Each of these files has a document time stamp among its signatures, so dictionaries of both
    // types pass through the comparison.
    for (const char* file : {"pyhanko-pades-lta-dss.pdf", "pyhanko-pades-lta-dss-2.pdf"}) {
        for (const SignatureReport& report : validate(test::read_bytes(kSignatures / file))) {
            SCOPED_TRACE(std::string(file) + " " + report.field_name);
            EXPECT_FALSE(says(report, "The signature dictionary was changed after signing."));
        }
    }
}

// What this program signs validates: valid under its trusted root, unknown without it, and an
// earlier signature stays intact under a second one.
TEST(SignatureValidation, OwnSignaturesValidate) {
    FOLIONIX_REQUIRE_CORPUS();
    // The identity has an empty password, and its chain leads to the testing CA's root that is
    // loaded below.
    const DigitalId identity =
        pkcs12::load_digital_id(
            test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1-long.pfx"), "")
            .value();
    SignRequest request;
    request.signing_time = "D:20250301120000Z";
    request.reason = "approved";
    // The x coordinates are given right to left. The report must show them in order, {20, 20, 220,
    // 70}, so the corners are sorted on the way.
    request.rect = std::array<double, 4>{220, 20, 20, 70};
    // The input already carries a signature, so the result holds two, and the new one is reported
    // second.
    const Bytes once =
        sign_document(open_bytes(test::read_bytes(kSignatures / "qpdf-digitally-signed.pdf")),
                      identity, request)
            .value();
    const auto root = certificates(test::kPki / "testing-ca" / "root" / "root.cert.pem");

    const std::vector<SignatureReport> trusted = validate(once, root);
    ASSERT_EQ(trusted.size(), 2u);
    const SignatureReport& ours = trusted[1];
    EXPECT_EQ(ours.status, SignatureStatus::Valid);
    EXPECT_EQ(ours.reason, "approved");
    EXPECT_EQ(ours.revision, 3u);
    // The signed length counts up to the end of the second range, the gap for the contents
    // included. It equals the file size because nothing was appended after this signature.
    EXPECT_EQ(ours.signed_length, once.size());
    EXPECT_TRUE(ours.visible);
    EXPECT_EQ(ours.page, 0u);
    EXPECT_EQ(ours.rect, (std::array<double, 4>{20, 20, 220, 70}));
    EXPECT_EQ(ours.signing_time, (der::Time{2025, 3, 1, 12, 0, 0}));
    // No time-stamp provider was passed to sign_document, so the time is only the one from the
    // request.
    EXPECT_TRUE(says(ours, "Signing time is from the clock on the signer's computer."));
    // For the older signature, the new one is a later change. Its signer's trust is not the
    // subject here, so the next check asks only that it did not become Invalid.
    EXPECT_EQ(trusted[0].later_changes.verdict, ChangeVerdict::Permitted);
    EXPECT_NE(trusted[0].status, SignatureStatus::Invalid);

    const std::vector<SignatureReport> untrusted = validate(once);
    EXPECT_EQ(untrusted[1].status, SignatureStatus::Unknown);
    EXPECT_TRUE(says(untrusted[1], "identity is unknown"));

    // One byte of the signed range changed: the digest no longer matches.
    Bytes tampered = once;
    // Flipping a bit changes the octet whatever its value was, and keeps the length, so the byte
    // range and the offsets still fit. The file must still open, or open_bytes would throw before
    // any report is made.
    tampered[100] ^= 0x01;
    const std::vector<SignatureReport> broken = validate(tampered, root);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[1].status, SignatureStatus::Invalid);
}

// The byte range must lie in the file, start at 0 and leave out exactly the hexadecimal
// /Contents string; only its numbers count.
TEST(SignatureValidation, ByteRangeChecks) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes file = test::read_bytes(kSignatures / "qpdf-digitally-signed.pdf");
    const cos::Document document = open_bytes(file);
    const SignatureField field = signature_fields(document).at(0);
    // The signature must be an indirect object here, since with_range swaps it by its object
    // number.
    const cos::ObjectId id = *field.dictionary.get_reference("V");
    const cos::Dictionary signature = *document.resolve_dict(cos::Object(id));
    const std::vector<double> range = dict_numbers(document, signature, "ByteRange").value();
    // A byte range is two pairs of offset and length, [0 l1 o2 l2]. The gap from l1 up to o2 holds
    // the /Contents string with its delimiters.
    const double l1 = range[1], o2 = range[2], l2 = range[3];
    const double size = static_cast<double>(file.size());

    // Changes the range in a clone of the parsed document and leaves the file bytes as they were,
    // so each case starts from the intact original. Only the first report is looked at, the one
    // for the field whose value was replaced.
    const auto with_range = [&](cos::Array numbers) {
        cos::Document changed = document.clone();
        cos::Dictionary entries = signature;
        entries.set("ByteRange", cos::Object(std::move(numbers)));
        changed.replace_object(id.number, id.generation, cos::Object(entries));
        return validate_document(changed, file, {}).at(0);
    };
    const auto n = [](double value) { return cos::Object(value); };
    struct Case {
        std::string name;
        cos::Array numbers;
        std::string_view finding;
    };
    // Each row breaks one rule and keeps the others. The one-byte gap still ends at the file's
    // end, as (l1 + 1) + (size - l1 - 1) = size, so only the gap is wrong; the row beyond the file
    // ends at o2 + (size - o2 + 1) = size + 1. In the last row the name is passed over and 0.5 has
    // to count as 0 for the range checks to pass.
    const std::vector<Case> cases = {
        {"three numbers", {n(0), n(l1), n(o2)}, "The signature has no valid byte range."},
        {"a negative number",
         {n(0), n(l1), n(o2), n(-1)},
         "The signature has no valid byte range."},
        {"not starting at 0",
         {n(10), n(l1), n(o2), n(l2)},
         "The signature's byte range does not match the file."},
        {"a gap of one byte",
         {n(0), n(l1), n(l1 + 1), n(size - l1 - 1)},
         "The signature's byte range does not match the file."},
        {"one byte beyond the file",
         {n(0), n(l1), n(o2), n(size - o2 + 1)},
         "The signature's byte range does not match the file."},
        {"the gap one byte early",
         {n(0), n(l1 - 1), n(o2), n(l2)},
         "The signature's byte range does not exclude exactly its contents."},
        // These pass the range checks; the dictionary then differs from the one signed.
        {"0.5 and a name among the numbers",
         {n(0.5), n(l1), cos::Object::name("X"), n(o2), n(l2)},
         "The signature dictionary was changed after signing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignatureReport report = with_range(c.numbers);
        EXPECT_EQ(report.status, SignatureStatus::Invalid);
        // One message only: the first check that fails ends the validation, so a bad range is not
        // followed by a digest or trust finding.
        ASSERT_EQ(report.messages.size(), 1u);
        // The whole text is compared, because the findings about byte ranges are alike enough for
        // a fragment to fit the wrong one.
        EXPECT_EQ(report.messages[0].text(), c.finding);
    }
}

// A local time-stamp authority (the command line answering with the testing CA's authority)
// stamps the signature; with the root trusted, its time becomes the trusted time.
TEST(SignatureValidation, SignaturesStampedByAnAuthority) {
    FOLIONIX_REQUIRE_CORPUS();
    const TempFolder folder("validation-tsa");
    const std::filesystem::path root_dir = test::kPki / "testing-ca" / "root";
    // openssl ts takes key and certificate from separate files, so the bundle is split. The key is
    // written unencrypted, which keeps the later signing command from asking for a password.
    ASSERT_TRUE(test::run("openssl pkcs12 -in " + (root_dir / "tsa.pfx").string() +
                          " -passin pass: -nodes -nocerts -out " + folder.file("tsa.key") +
                          " && openssl pkcs12 -in " + (root_dir / "tsa.pfx").string() +
                          " -passin pass: -nokeys -clcerts -out " + folder.file("tsa.crt")));
    // The settings the authority answers by: `digests` lists the hash algorithms it accepts in a
    // request, and the default policy applies when a request names none.
    std::ofstream(folder.file("ts.cnf"))
        << "[ tsa ]\ndefault_tsa = t\n[ t ]\nserial = " << folder.file("serial")
        << "\nsigner_digest = sha256\ndefault_policy = 1.2.3.4.1\ndigests = sha256\n"
           "ess_cert_id_alg = sha256\n";
    // openssl takes the reply's serial number from this file and updates it, so the file has to be
    // in a folder that can be written to.
    std::ofstream(folder.file("serial")) << "01\n";
    int calls = 0;
    // Answers a request as a remote authority would: the request goes to a file, openssl writes
    // the reply, and the reply's bytes are returned. It holds references to `calls` and `folder`,
    // which both outlive it.
    const TimestampProvider authority = [&](ByteView request) -> Result<Bytes> {
        ++calls;
        test::write_bytes(folder.file("request.der"), request);
        if (!test::run("openssl ts -reply -config " + folder.file("ts.cnf") + " -queryfile " +
                       folder.file("request.der") + " -signer " + folder.file("tsa.crt") +
                       " -inkey " + folder.file("tsa.key") + " -out " +
                       folder.file("response.der"))) {
            return std::unexpected(Error::crypto("the authority did not answer"));
        }
        return test::read_bytes(folder.file("response.der"));
    };
    const DigitalId identity =
        pkcs12::load_digital_id(
            test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1-long.pfx"), "")
            .value();
    SignRequest request;
    request.signing_time = "D:20250301120000Z";
    // Names the empty field that the file already has. The signature fills it and adds no second
    // one, hence the single report further down.
    request.field_name = "Sig1";
    const cos::Document unsigned_file =
        open_bytes(test::read_bytes(kSignatures / "pyhanko-unsigned-field.pdf"));
    const Bytes stamped = sign_document(unsigned_file, identity, request, &authority).value();
    // One signature costs one request; a second call would mean asking the authority for a token
    // that is then thrown away.
    EXPECT_EQ(calls, 1);
    test::write_bytes(folder.file("stamped.pdf"), stamped);
    // Comparing the whole list also proves that pdfsig sees exactly one signature, and that the
    // embedded token does not disturb its check.
    EXPECT_EQ(pdfsig_verdicts(folder.file("stamped.pdf")), std::vector<bool>{true});

    const std::vector<SignatureReport> reports =
        validate(stamped, certificates(root_dir / "root.cert.pem"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, SignatureStatus::Valid);
    EXPECT_TRUE(reports[0].timestamped);
    ASSERT_TRUE(reports[0].trusted_time.has_value());
    EXPECT_TRUE(says(reports[0], "The signature includes an embedded timestamp."));
    // The authority stamps the current time, which no fixed text could foresee, so the expected
    // message is built from the report's own trusted time.
    EXPECT_TRUE(says(reports[0],
                     "The embedded timestamp token is valid and its authority is "
                     "trusted; trusted time is " +
                         reports[0].trusted_time->to_string() + "."));
    // The same file without the root: the token can't be trusted, and the message changes. Only
    // its start is compared, as the rest varies.
    const std::vector<SignatureReport> untrusted = validate(stamped);
    EXPECT_TRUE(says(untrusted[0], "The signature carries an unverified timestamp ("));

    // The provider's error must come out of sign_document unchanged, with no file that merely
    // lacks its time stamp.
    const TimestampProvider refusing = [](ByteView) -> Result<Bytes> {
        return std::unexpected(Error::crypto("no answer"));
    };
    EXPECT_EQ(sign_document(unsigned_file, identity, request, &refusing).error(),
              Error::crypto("no answer"));
}

// A second validation with the same cache neither digests nor opens the signed versions again,
// reuses its search for time stamps, and gives the same reports.
TEST(SignatureValidation, CacheGivesTheSameReports) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes file = test::read_bytes(kSignatures / "pyhanko-pades-lta-dss-2.pdf");
    const cos::Document document = open_bytes(file);
    // Starts empty, is filled by the first validation and is passed to each validation below that
    // is meant to reuse it.
    ValidationCache cache;
    const std::vector<SignatureReport> first = validate_signatures(document, file, {}, cache);
    ASSERT_TRUE(cache.scan.has_value());
    const std::size_t digests = cache.digest_count();
    const std::size_t documents = cache.document_count();
    // Without these two checks, equal counts later on would prove nothing: 0 and 0 would match as
    // well if the cache were never used.
    EXPECT_GT(digests, 0u);
    EXPECT_GT(documents, 0u);
    const std::vector<SignatureReport> second = validate_signatures(document, file, {}, cache);
    EXPECT_EQ(cache.digest_count(), digests);
    EXPECT_EQ(cache.document_count(), documents);
    // Validated once, without a cache kept: the same reports again.
    const std::vector<SignatureReport> once = validate_signatures_once(document, file, {});
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size(), once.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].status, second[i].status);
        EXPECT_EQ(first[i].messages, second[i].messages);
        EXPECT_EQ(first[i].status, once[i].status);
        EXPECT_EQ(first[i].messages, once[i].messages);
        EXPECT_EQ(first[i].signed_length, once[i].signed_length);
    }

    // Once no field names the time stamp any more, the search finds it; it is reported after
    // the fields, under its own name.
    cos::Document unlinked = document.clone();
    // Goes from the catalog to the form to its fields. The dictionaries and the array are copies,
    // so the shortened list has to be set back and the form object replaced before the change
    // takes effect.
    const cos::ObjectId root = *unlinked.root_id();
    cos::Dictionary catalog = *unlinked.resolve_dict(cos::Object(root));
    const cos::ObjectId form_id = *catalog.get_reference("AcroForm");
    cos::Dictionary form = *unlinked.resolve_dict(cos::Object(form_id));
    cos::Array fields = *form.get("Fields")->as_array();
    // Removes only the fields whose value has the type DocTimeStamp. Fields without /V are kept,
    // and that test has to come first because the value is dereferenced right after it.
    std::erase_if(fields, [&](const cos::Object& item) {
        const auto field = unlinked.resolve_dict(item);
        return field && field->get("V") &&
               unlinked.resolve_dict(*field->get("V"))->get_name("Type") == "DocTimeStamp";
    });
    form.set("Fields", cos::Object(fields));
    unlinked.replace_object(form_id.number, form_id.generation, cos::Object(form));
    // The file bytes and the cache are those of the earlier calls; only the parsed document no
    // longer points to the time stamp.
    const std::vector<SignatureReport> after = validate_signatures(unlinked, file, {}, cache);
    // The time stamp moves but is not lost: signature, stamp, signature becomes signature,
    // signature, stamp. That is why the last report is compared with first[1] below.
    ASSERT_EQ(after.size(), first.size());
    EXPECT_EQ(after.back().field_name, "DocumentTimestamp");
    // A page comes from a field's widget, and no field leads to this time stamp now.
    EXPECT_FALSE(after.back().page.has_value());
    EXPECT_TRUE(after.back().document_timestamp);
    EXPECT_EQ(after.back().signed_length, first[1].signed_length);
}

}  // namespace
}  // namespace folionix::sign::pdf
