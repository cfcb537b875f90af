/*
 * Checks how certificates are turned into the rows, trust states and file names of the certificate
 * viewer. A fixture loads a real three-certificate chain from the test corpus, and the tests pass
 * it, or altered copies of it, to the functions under test. Expected texts are compared in English
 * because the text function passed in returns its input unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sign/x509/certificate.hpp"
#include "sign/x509/pem.hpp"
#include "support/corpus.hpp"
#include "ui/sign_ui/certificate_texts.hpp"

namespace folionix::ui::sign_ui {
namespace {

namespace x509 = sign::x509;

// Reads one file of the corpus and returns the first certificate in it, so a file holding several
// would yield just the leading one.
x509::Certificate certificate(const std::string& relative) {
    std::ifstream in(testing::kCorpus / "signatures/pki/testing-ca" / relative, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named bytes instead of reading the stream.
    const sign::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return x509::parse_certificates(bytes).value().front();
}

std::string_view same(std::string_view s) {
    return s;
}

// Finds the first row whose label matches exactly. The marker text keeps an absent row apart from
// one whose value is empty.
std::string value_of(const std::vector<dialogs::CertificateField>& rows, std::string_view label) {
    for (const auto& [l, v] : rows)
        if (l == label)
            return v;
    return "(missing)";
}

// The chain runs from the signer at index 0 through the intermediate at 1 to the root at 2, and
// the tests depend on these positions.
class CertificateTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The corpus requirement is stated before the certificates are read, as the next line
        // opens files in it.
        FOLIONIX_REQUIRE_CORPUS();
        chain_ = {certificate("interm/signer1-long.cert.pem"), certificate("root/interm.cert.pem"),
                  certificate("root/root.cert.pem")};
    }
    std::vector<x509::Certificate> chain_;
};

TEST_F(CertificateTexts, RootAndSignerRows) {
    const dialogs::CertificateView root = certificate_view(chain_[2], same);
    EXPECT_EQ(root.subject, "Root CA");
    EXPECT_EQ(value_of(root.details, "Self-signed"), "Yes");
    EXPECT_EQ(value_of(root.details, "Basic constraints"), "Certificate authority");
    EXPECT_EQ(value_of(root.details, "Key usage"),
              "Digital Signature, Certificate Signing, CRL Signing");
    EXPECT_EQ(value_of(root.details, "Version"), "3");
    const dialogs::CertificateView signer = certificate_view(chain_[0], same);
    EXPECT_EQ(value_of(signer.details, "Self-signed"), "No");
    EXPECT_EQ(value_of(signer.details, "Basic constraints"), "End entity");
    EXPECT_EQ(value_of(signer.summary, "Intended usage"), "Digital Signature, Non-Repudiation");
    EXPECT_EQ(value_of(signer.summary, "Valid to"), "2030.01.01 00:00:00 UTC");
    EXPECT_EQ(value_of(signer.summary, "Issued by"),
              "C=BE, O=Example Inc, OU=Testing Authority, CN=Intermediate CA");
    const std::string sha256 = value_of(signer.details, "SHA-256 digest");
    // A SHA-256 digest has 32 bytes, each shown as two digits, with a space between neighbours: 96
    // - 1 = 95 characters.
    EXPECT_EQ(sha256.size(), 32u * 3 - 1);  // pairs with single spaces

    // A copy is changed so the chain stays intact. A missing key usage extension means no
    // restriction, so the summary says "Any" while the details say "Not present"; an extension
    // that is there with no bits set is a third case and reads "None".
    x509::Certificate without_usage = chain_[0];
    without_usage.key_usage.reset();
    const dialogs::CertificateView plain = certificate_view(without_usage, same);
    EXPECT_EQ(value_of(plain.summary, "Intended usage"), "Any");
    EXPECT_EQ(value_of(plain.details, "Key usage"), "Not present");
    EXPECT_EQ(key_usage_text(0, same), "None");
    EXPECT_EQ(hex_bytes(sign::Bytes{0x0a, 0xff}), "0A FF");
}

// A trusted root covers the signer below it, but a trusted signer says nothing about the root
// above. Trust in the selected certificate itself counts as Direct, and an index past the end, 5
// of 3, gives None.
TEST_F(CertificateTexts, TrustThroughTheChainLooksUpwardsOnly) {
    struct Case {
        std::vector<std::size_t> trusted;
        std::size_t selected;
        CertificateTrust trust;
    };
    for (const Case& c :
         {Case{{}, 0, CertificateTrust::None}, Case{{2}, 0, CertificateTrust::ThroughChain},
          Case{{2}, 2, CertificateTrust::Direct}, Case{{0}, 2, CertificateTrust::None},
          Case{{0}, 0, CertificateTrust::Direct}, Case{{2}, 5, CertificateTrust::None}}) {
        std::vector<x509::Certificate> trusted;
        for (const std::size_t i : c.trusted)
            trusted.push_back(chain_[i]);
        EXPECT_EQ(trust_of(chain_, c.selected, trusted), c.trust) << c.selected;
    }
}

// The signer stands both in its own field and at the head of the chain, yet it has to be shown
// once, so three entries are expected rather than four. A report without a signer gives an empty
// chain.
TEST_F(CertificateTexts, ViewerChainExportNameAndTrustedList) {
    sign::SignatureReport report;
    EXPECT_TRUE(viewer_chain(report).empty());
    report.signer_certificate = chain_[0];
    report.certificate_chain = {chain_[0], chain_[1], chain_[2]};
    const auto shown = viewer_chain(report);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].der, chain_[0].der);
    EXPECT_EQ(shown[2].der, chain_[2].der);

    EXPECT_EQ(export_file_name(chain_[2]), "Root CA.cer");
    x509::Certificate nameless = chain_[2];
    nameless.subject.attributes.clear();
    EXPECT_EQ(export_file_name(nameless), "certificate.cer");
    // The subject's name made safe as a file name, whole, and ".cer" after it.
    const std::vector<std::pair<std::string, std::string>> names{
        {"A/B: C", "A_B_ C.cer"}, {"Report.pdf", "Report.pdf.cer"}, {"Acme Inc.", "Acme Inc.cer"},
        {std::string(230, 'x'), std::string(230, 'x') + ".cer"}};
    for (const auto& [common_name, file] : names) {
        x509::Certificate named = chain_[2];
        named.subject.attributes = {{"2.5.4.3", common_name}};
        EXPECT_EQ(export_file_name(named), file) << common_name;
    }

    // The list holds PEM text, and adding a certificate already in it returns false and leaves the
    // list alone, whether it was put there by add_trusted or was present at the start.
    std::vector<std::string> trusted = {chain_[1].to_pem()};
    EXPECT_TRUE(add_trusted(trusted, chain_[2]));
    EXPECT_FALSE(add_trusted(trusted, chain_[2]));
    EXPECT_FALSE(add_trusted(trusted, chain_[1]));
    EXPECT_EQ(trusted.size(), 2u);
}

}  // namespace
}  // namespace folionix::ui::sign_ui
