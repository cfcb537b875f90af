// The session validates the signatures of the files it opens and adopts, again when the trusted
// list changes, and never answers for new bytes from what it learned of old ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "session_fixtures.hpp"
#include "sign/pdf/fingerprint.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/pkcs12/digital_id.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::kCorpus;
using testing::read_file;

std::string read_text(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class SessionValidation : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::have_corpus())
            GTEST_SKIP() << "shared corpus not found";
    }
    std::uint64_t open(const std::string& file) {
        auto opened = engine.open_bytes(file, std::nullopt, read_file(kCorpus / file));
        EXPECT_TRUE(opened) << opened.error().to_string();
        return opened.value_or(0);
    }

    Engine engine = fixed_clock_engine();
};

TEST_F(SessionValidation, OpeningAndTrustingValidate) {
    const std::uint64_t unsigned_id = open("signatures/pyhanko-unsigned-field.pdf");
    EXPECT_TRUE(engine.find(unsigned_id)->signature_reports.empty());
    EXPECT_EQ(engine.find(unsigned_id)->validation_cache, nullptr);

    const std::uint64_t id = open("signatures/pyhanko-pades-lta-dss.pdf");
    const OpenDocument& doc = *engine.find(id);
    ASSERT_EQ(doc.signature_reports.size(), 2u);
    ASSERT_NE(doc.signature_report("Sig1"), nullptr);
    EXPECT_EQ(doc.signature_report("Sig1")->status, sign::SignatureStatus::Unknown);
    EXPECT_EQ(doc.signature_report("Sig1")->revision, 3u);

    const std::string root = read_text(kCorpus / "signatures/pki/signing-chain/Root-CA.cert.pem");
    const std::vector<TrustedCertificate> trusted = trusted_from_pem({"no certificate", root});
    ASSERT_EQ(trusted.size(), 1u);
    engine.set_trusted_certificates(trusted);
    EXPECT_EQ(doc.signature_report("Sig1")->status, sign::SignatureStatus::Valid);
    EXPECT_TRUE(engine.find(unsigned_id)->signature_reports.empty());
}

// A file whose only signature is a document time stamp that no field refers to is validated
// too, counts as signed (a rewrite would break the stamp) and is judged again on trusting.
TEST_F(SessionValidation, ADocumentTimeStampOutsideFieldsIsValidated) {
    const auto opened = engine.open_bytes("timestamp-only.pdf", std::nullopt,
                                          read_file("tests/data/signatures/timestamp-only.pdf"));
    ASSERT_TRUE(opened) << opened.error().to_string();
    const OpenDocument& doc = *engine.find(*opened);
    EXPECT_TRUE(doc.signatures.empty());
    ASSERT_EQ(doc.signature_reports.size(), 1u);
    EXPECT_TRUE(doc.signature_reports[0].document_timestamp);
    EXPECT_NE(doc.signature_reports[0].status, sign::SignatureStatus::Invalid);
    EXPECT_NE(doc.signature_reports[0].status, sign::SignatureStatus::Valid);
    EXPECT_TRUE(doc.has_signed_signatures());
    EXPECT_EQ(engine.save_rewritten(*opened).error(), Error::signed_rewrite());

    const std::string root = read_text(kCorpus / "signatures/pki/testing-ca/root/root.cert.pem");
    engine.set_trusted_certificates(trusted_from_pem({root}));
    ASSERT_EQ(doc.signature_reports.size(), 1u);
    EXPECT_EQ(doc.signature_reports[0].status, sign::SignatureStatus::Valid);

    // A file without one is not searched at all.
    const std::uint64_t plain = open("structure/minimal.pdf");
    EXPECT_EQ(engine.find(plain)->validation_cache, nullptr);
    EXPECT_FALSE(engine.find(plain)->has_signed_signatures());
}

// Adopted bytes of the same length that differ only where the cache's samples do not look get a
// cache of their own, so the change is found.
TEST_F(SessionValidation, NewBytesAreNotJudgedByTheOldCache) {
    const std::uint64_t id = open("signatures/qpdf-digitally-signed.pdf");
    const OpenDocument& doc = *engine.find(id);
    ASSERT_EQ(doc.signature_reports.size(), 1u);
    ASSERT_NE(doc.signature_reports[0].status, sign::SignatureStatus::Invalid);
    const auto first_cache = doc.validation_cache;

    cos::Bytes changed = doc.file_bytes->storage();
    // Just past the second sample slice, where no sample reads.
    const std::size_t n = changed.size();
    const std::size_t unsampled =
        (n - sign::pdf::kFingerprintSampleSize) / 63 + sign::pdf::kFingerprintSampleSize + 4;
    ASSERT_LT(unsampled, (n - sign::pdf::kFingerprintSampleSize) * 2 / 63);
    changed[unsampled] ^= 0x20;
    ASSERT_EQ(sign::pdf::sample_fingerprint(changed),
              sign::pdf::sample_fingerprint(doc.file_bytes->bytes()));
    ASSERT_TRUE(engine.adopt_signed_file(id, cos::make_buffer(std::move(changed)), "changed.pdf"));
    EXPECT_NE(doc.validation_cache, first_cache);
    ASSERT_EQ(doc.signature_reports.size(), 1u);
    EXPECT_EQ(doc.signature_reports[0].status, sign::SignatureStatus::Invalid);
}

// The session's signing command dates the signature by its clock; the signed file, once
// adopted, validates, and the old file is a prefix of it.
TEST_F(SessionValidation, SigningCommandSignsWithTheSessionClock) {
    const std::uint64_t id = open("signatures/pyhanko-unsigned-field.pdf");
    const auto identity = sign::pkcs12::load_digital_id(
        read_file(kCorpus / "signatures/pki/testing-ca/interm/signer1-long.pfx")->storage(), "");
    ASSERT_TRUE(identity);
    sign::SignRequest request;
    request.field_name = "Sig1";
    const auto signed_file = engine.sign_document(id, *identity, request);
    ASSERT_TRUE(signed_file) << signed_file.error().to_string();
    const cos::Bytes& old_file = engine.find(id)->file_bytes->storage();
    const cos::Bytes& new_file = (*signed_file)->storage();
    ASSERT_GT(new_file.size(), old_file.size());
    EXPECT_TRUE(std::equal(old_file.begin(), old_file.end(), new_file.begin()));
    EXPECT_FALSE(engine.find(id)->has_signed_signatures()) << "the open document is not changed";

    const std::string root = read_text(kCorpus / "signatures/pki/testing-ca/root/root.cert.pem");
    engine.set_trusted_certificates(trusted_from_pem({root}));
    ASSERT_TRUE(engine.adopt_signed_file(id, *signed_file, "signed.pdf"));
    const sign::SignatureReport* report = engine.find(id)->signature_report("Sig1");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->status, sign::SignatureStatus::Valid);
    EXPECT_EQ(report->signing_time_text, engine.signing_time());

    EXPECT_EQ(engine.sign_document(999, *identity, request).error(), Error::no_such_document());
}

}  // namespace
}  // namespace folionix::engine
