/*
 * Compares the CMS parser with pdfsig on real PDF files. pdfsig dumps the signature containers of
 * a file into a temporary folder, signatures_in finds them on its own in the raw bytes, and a dump
 * is paired with the signature of equal contents. The signer check then takes the certificate from
 * the parsed dump and the document digest from the byte ranges. A second test looks at a signer
 * named by key identifier and at a timestamp token held inside a signature.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "crypt/hex.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/cms/signer_check.hpp"
#include "sign/der/element.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::cms {
namespace {

using crypt::test::from_hex;

// One signature of a corpus file: the signed byte ranges and the Contents value between them.
struct PdfSignature {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    Bytes contents;
};

// The signatures of a file, found by their /ByteRange arrays in the file's bytes.
std::vector<PdfSignature> signatures_in(const Bytes& file) {
    const std::string text(file.begin(), file.end());
    static const std::regex kByteRange(
        R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])");
    std::vector<PdfSignature> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kByteRange);
         it != std::sregex_iterator(); ++it) {
        const std::size_t a = std::stoul((*it)[1]), b = std::stoul((*it)[2]);
        const std::size_t c = std::stoul((*it)[3]), d = std::stoul((*it)[4]);
        // The gap from a + b to c must be a hex string with its brackets. For [0 100 150 50] in a
        // file of 200 bytes, < is at 100, > at 149, and the 48 digits between give 24 bytes. The
        // bounds are tested first so that both indexings stay inside text. A gap of one character
        // fails because it cannot be both brackets, which keeps c - a - b - 2 from going below
        // zero.
        if (a + b >= c || c + d > text.size() || text[a + b] != '<' || text[c - 1] != '>') {
            continue;
        }
        found.push_back({{{a, b}, {c, d}}, from_hex(text.substr(a + b + 1, c - a - b - 2))});
    }
    return found;
}

Bytes range_digest(const Bytes& file, const PdfSignature& signature, DigestAlgorithm algorithm) {
    std::vector<ByteView> slices;
    for (const auto& [start, length] : signature.ranges) {
        // Views into file, not copies, passed on in range order. signatures_in has already checked
        // that they lie inside the file.
        slices.push_back(ByteView(file).subspan(start, length));
    }
    return digest(algorithm, slices);
}

// Every signature of the corpus reads as the bytes that pdfsig dumps, and each signer's
// signature checks against its own certificate.
TEST(CmsCorpus, SignaturesParseAndVerify) {
    FOLIONIX_REQUIRE_CORPUS();
    const test::TempFolder folder("sign-cms-corpus");
    // What each file's first signature gives when it does not read.
    const std::map<std::string, std::string> failures = {
        {"pdfium-signature-reason.pdf", "malformed"},
        {"pdfium-two-signatures.pdf", "malformed"},
        {"pyhanko-coverage-base.pdf", "malformed"},
        {"pyhanko-ed448.pdf", "not supported: digest 2.16.840.1.101.3.4.2.12"},
    };
    int verified = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::kCorpus / "signatures")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".pdf")) {
            continue;
        }
        SCOPED_TRACE(name);
        const Bytes file = test::read_bytes(entry.path());
        // pdfsig fails for a file without signatures, which then has no dumps.
        test::run("cd " + folder.path().string() + " && pdfsig -dump " +
                  std::filesystem::absolute(entry.path()).string());
        const std::vector<PdfSignature> ours = signatures_in(file);
        for (std::size_t i = 0;; ++i) {
            // Dumps are numbered from 0, as in name.sig0 and name.sig1, and the first missing
            // number ends the loop.
            const auto dump_path = folder.path() / (name + ".sig" + std::to_string(i));
            if (!std::filesystem::exists(dump_path)) {
                break;
            }
            const Bytes dump = test::read_bytes(dump_path);
            const auto parsed = parse_signed_data(dump);
            // The table is keyed by file name, so each dump of a listed file has to fail the same
            // way. There "malformed" stands for an error kind, while the other entry is the full
            // error text.
            const auto expected_failure = failures.find(name);
            if (expected_failure != failures.end()) {
                ASSERT_FALSE(parsed);
                if (expected_failure->second == "malformed") {
                    EXPECT_EQ(parsed.error().kind(), Error::Kind::Malformed);
                } else {
                    EXPECT_EQ(parsed.error().to_string(), expected_failure->second);
                }
                continue;
            }
            ASSERT_TRUE(parsed) << parsed.error().to_string();
            // Our reading of the Contents is the dump; the ContentInfo starts it.
            const auto match = std::find_if(ours.begin(), ours.end(), [&](const PdfSignature& s) {
                // Pairs by bytes, not by index, so the two lists may differ in order and length.
                return s.contents == dump;
            });
            if (match == ours.end()) {
                // Their byte ranges do not frame exactly the Contents: only pdfsig's reading
                // exists.
                EXPECT_TRUE(name == "pyhanko-coverage-weird-byterange.pdf" ||
                            name == "pyhanko-coverage-gap-too-big.pdf")
                    << name;
                continue;
            }
            const auto element = der::read_element(dump, true);
            ASSERT_TRUE(element);
            EXPECT_TRUE(std::equal(element->element.encoding.begin(),
                                   element->element.encoding.end(), dump.begin()));

            const SignerInfo& signer = parsed->signer;
            const x509::Certificate* certificate = parsed->signer_certificate();
            ASSERT_NE(certificate, nullptr);
            // This content type is that of a timestamp token. Its message digest covers the
            // token's own content and not the byte ranges, as with other embedded content, so the
            // comparison below is left out for both.
            const bool document_timestamp =
                signer.content_type && *signer.content_type == "1.2.840.113549.1.9.16.1.4";
            const Bytes content_digest = range_digest(file, *match, signer.digest_algorithm);
            if (!document_timestamp && signer.message_digest && !parsed->content) {
                EXPECT_EQ(*signer.message_digest, content_digest);
            }
            Notes notes;
            // A false answer and an error both fail here.
            EXPECT_EQ(verify_signer_info(signer, certificate->public_key, content_digest, notes),
                      true);
            ++verified;
        }
    }
    // Without a lower bound the test would pass with no dumps at all, for instance when pdfsig
    // cannot be run.
    EXPECT_GE(verified, 15);
}

TEST(CmsCorpus, SkiSignerAndTimestampToken) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes ski_file = test::read_bytes(testing::kCorpus / "signatures/pyhanko-sig-ski-sid.pdf");
    const auto ski = parse_signed_data(signatures_in(ski_file).at(0).contents).value();
    EXPECT_TRUE(std::holds_alternative<SubjectKeyIdentifier>(ski.signer.sid));
    ASSERT_NE(ski.signer_certificate(), nullptr);

    const Bytes lta = test::read_bytes(testing::kCorpus / "signatures/pyhanko-pades-lta-dss.pdf");
    bool found_token = false;
    for (const PdfSignature& signature : signatures_in(lta)) {
        const auto parsed = parse_signed_data(signature.contents).value();
        if (!parsed.signer.timestamp_token) {
            continue;
        }
        found_token = true;
        // The flag and the token are separate fields, since the attribute can be present without a
        // token in it.
        EXPECT_TRUE(parsed.signer.has_timestamp_attribute);
        const auto token = parse_signed_data(*parsed.signer.timestamp_token);
        ASSERT_TRUE(token);
        EXPECT_TRUE(token->content.has_value());
        EXPECT_NE(token->signer_certificate(), nullptr);
    }
    EXPECT_TRUE(found_token);
    // An empty SEQUENCE, which yields an empty list of certificates.
    EXPECT_TRUE(certificates_of(from_hex("3000")).empty());
}

}  // namespace
}  // namespace folionix::sign::cms
