/*
 * Checks the self-signed certificates and PKCS #12 files made for a new digital ID. The first test
 * makes a certificate for a P-256 and an RSA key and reads its fields back, the second pins the
 * encoding of times, extensions, serials and end dates, and the last hands the results to openssl
 * and pk12util. A shared start time and holder name keep the expected values fixed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/x509/certificate.hpp"
#include "sign/x509/self_signed.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;
using test::TempFolder;

const der::Time kStart{2026, 3, 15, 10, 20, 30};

Bytes holder_name() {
    return DistinguishedName::for_new_id("Anna Muster", "", "Example GmbH", "anna@example.org",
                                         "DE")
        .der;
}

// The element of a certificate's TBSCertificate at `index`.
Bytes tbs_field(const x509::Certificate& certificate, std::size_t index) {
    const auto tbs = der::read_single_element(certificate.tbs_der, false).value();
    // With the version present, the children are: 0 version, 1 serial, 2 signature algorithm, 3
    // issuer, 4 validity, 5 subject, 6 public key. An index past the end throws from at().
    return to_bytes(der::children(tbs).value().at(index).encoding);
}

TEST(NewDigitalId, CertificateOfEachKeyKind) {
    const PrivateKey p256 = PrivateKey::generate_p256().value();
    const PrivateKey rsa = PrivateKey::generate_rsa(2048).value();
    const Bytes serial = from_hex("8a0102030405060708");
    struct Case {
        const PrivateKey* key;
        std::string algorithm;  // the AlgorithmIdentifier, in hexadecimal
    };
    const std::vector<Case> cases = {
        {&p256, "300a06082a8648ce3d040302"},
        {&rsa, "300d06092a864886f70d01010b0500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key->public_key().name());
        const auto certificate =
            x509::self_signed_certificate(holder_name(), *c.key, kStart, 5, serial);
        ASSERT_TRUE(certificate) << certificate.error().to_string();
        EXPECT_EQ(to_hex(certificate->signature_algorithm_der), c.algorithm);
        // X.509 states the algorithm twice, outside and inside the signed part, and the two have
        // to agree.
        EXPECT_EQ(to_hex(tbs_field(*certificate, 2)), c.algorithm);
        // The field counts from zero, so 2 means an X.509 v3 certificate, which extensions
        // require.
        EXPECT_EQ(certificate->version, 2u);
        EXPECT_EQ(certificate->issuer, certificate->subject);
        // The name's DER goes in as it was given, byte for byte.
        EXPECT_EQ(certificate->subject.der, holder_name());
        EXPECT_EQ(certificate->public_key, c.key->public_key());
        EXPECT_EQ(certificate->key_usage, x509::kDigitalSignature | x509::kNonRepudiation);
        EXPECT_FALSE(certificate->is_ca);
        EXPECT_FALSE(certificate->has_basic_constraints);
        EXPECT_EQ(certificate->extended_key_usage,
                  (std::vector<std::string>{"1.3.6.1.5.5.7.3.4", "1.2.840.113583.1.1.5"}));
        const Bytes spki = tbs_field(*certificate, 6);
        EXPECT_EQ(spki, c.key->public_key().encode_spki());
        // The key identifier is the SHA-1 of the whole SubjectPublicKeyInfo, not of the key bits
        // alone.
        EXPECT_EQ(certificate->subject_key_id, digest(DigestAlgorithm::Sha1, spki));
        EXPECT_TRUE(certificate->is_signed_by(c.key->public_key()));
        EXPECT_EQ(x509::check_signing_certificate(*certificate), std::nullopt);
        EXPECT_EQ(certificate->not_before, kStart);
        // Five years on, with the month, day and time of day kept.
        EXPECT_EQ(certificate->not_after, (der::Time{2031, 3, 15, 10, 20, 30}));
    }
    // An uncompressed P-256 point takes 65 bytes, and the header before it 26.
    EXPECT_EQ(p256.public_key().encode_spki().size(), 91u);
}

TEST(NewDigitalId, EncodedPieces) {
    // The first two octets are the tag and the length; the text follows them.
    EXPECT_EQ(as_text(x509::encode_time(kStart)).substr(2), "260315102030Z");
    EXPECT_EQ(x509::encode_time(kStart)[0], 0x17);
    // Years from 1950 to 2049 are written as UTCTime (0x17) with two digits, others as
    // GeneralizedTime (0x18) with four. The cases here sit on both sides of 1950 and beyond 2049.
    const Bytes late = x509::encode_time({2052, 1, 2, 3, 4, 5});
    EXPECT_EQ(late[0], 0x18);
    EXPECT_EQ(as_text(late).substr(2), "20520102030405Z");
    EXPECT_EQ(x509::encode_time({1950, 1, 1, 0, 0, 0})[0], 0x17);
    EXPECT_EQ(x509::encode_time({1949, 12, 31, 23, 59, 59})[0], 0x18);

    // The critical flag, 01 01 ff, appears when it is true. DER leaves out a value equal to its
    // default, so the second extension goes straight from the OID to the octet string.
    EXPECT_EQ(to_hex(x509::encode_extension("2.5.29.15", true, Bytes{0x03, 0x02, 0x06, 0xC0})),
              "300e0603551d0f0101ff0404030206c0");
    EXPECT_EQ(to_hex(x509::encode_extension("2.5.29.14", false, Bytes{0x04, 0x00})),
              "30090603551d0e04020400");

    // With no kind set, the key gives back its stored encoding unchanged.
    KeyAlgorithm unknown;
    unknown.spki = from_hex("3005300306012a");
    EXPECT_EQ(unknown.encode_spki(), unknown.spki);

    // A serial with its top bit set gains a zero octet; leading zeros are dropped.
    const PrivateKey key = PrivateKey::generate_p256().value();
    // DER integers are signed: without the extra zero octet, 80 00 ... 01 would read as a negative
    // serial.
    const auto high =
        x509::self_signed_certificate(holder_name(), key, kStart, 5, from_hex("8000000000000001"));
    EXPECT_EQ(to_hex(high->serial), "008000000000000001");
    const auto low =
        x509::self_signed_certificate(holder_name(), key, kStart, 5, from_hex("0000000000000101"));
    EXPECT_EQ(to_hex(low->serial), "0101");
    const auto late_start =
        x509::self_signed_certificate(holder_name(), key, {2047, 6, 1, 0, 0, 0}, 5, Bytes{1});
    // Octets 0 and 1 are the header of the validity SEQUENCE, so octet 2 is the tag of the start
    // time. The start in 2047 is a UTCTime although the end falls in 2052, so each of the two
    // dates has to be read by its own form.
    EXPECT_EQ(tbs_field(*late_start, 4)[2], 0x17);
    EXPECT_EQ(late_start->not_after.year, 2052u);
    // Made on a leap day, an ID expires on 28 February unless the end year has a 29th.
    struct LeapCase {
        std::uint32_t start_year, years, end_day;
    };
    // 2024 + 5 is 2029, not a leap year; 2024 + 4 is 2028, which has a 29th. 2096 + 4 is 2100,
    // which divides by four but is not a leap year, so a plain test for four would fail here.
    for (const LeapCase c : {LeapCase{2024, 5, 28}, LeapCase{2024, 4, 29}, LeapCase{2096, 4, 28}}) {
        const auto leap_day = x509::self_signed_certificate(
            holder_name(), key, {c.start_year, 2, 29, 12, 0, 0}, c.years, Bytes{1});
        ASSERT_TRUE(leap_day) << leap_day.error().to_string();
        EXPECT_EQ(leap_day->not_after.day, c.end_day) << c.start_year << "+" << c.years;
    }
}

// A new ID as the outside tools see it: the certificate verifies as self-signed, the key reads,
// and the PKCS #12 file opens in openssl and in NSS's pk12util.
TEST(NewDigitalId, OutsideToolsAcceptIt) {
    const TempFolder folder("new-digital-id");
    const PrivateKey key = PrivateKey::generate_p256().value();
    const auto certificate =
        x509::self_signed_certificate(holder_name(), key, kStart, 5, from_hex("0102030405060708"));
    ASSERT_TRUE(certificate) << certificate.error().to_string();
    { std::ofstream(folder.file("id.pem")) << certificate->to_pem(); }
    // The time given lies in January 2027, inside the validity that starts in March 2026, so the
    // result does not depend on today's date. -check_ss_sig makes openssl check the
    // self-signature, which it skips by default for a trusted root.
    const std::string verified = testing::command_output(
        "openssl verify -check_ss_sig -partial_chain -attime 1800000000 -CAfile " +
        folder.file("id.pem") + " " + folder.file("id.pem") + " 2>&1");
    EXPECT_EQ(verified, folder.file("id.pem") + ": OK\n");

    test::write_bytes(folder.path() / "key.der", key.pkcs8().view());
    // openssl derives the public key from the private one, so a match shows that both halves
    // belong together.
    const std::string public_key =
        testing::command_output("openssl pkey -inform DER -in " + folder.file("key.der") +
                                " -pubout -outform DER | xxd -p | tr -d '\\n'");
    EXPECT_EQ(public_key, to_hex(key.public_key().encode_spki()));

    // The ID gets a key read back from its PKCS #8 form, so that round trip is covered as well.
    DigitalId id{
        PrivateKey::from_pkcs8(key.pkcs8().view()).value(), *certificate, {}, "Anna Muster"};
    // The space in the password is deliberate input: it has to survive into the file, and the
    // shell commands below have to quote it.
    const Bytes file = pkcs12::write_digital_id(id, "pass phrase").value();
    test::write_bytes(folder.path() / "id.p12", file);
    const std::string info =
        testing::command_output("openssl pkcs12 -info -nodes -in " + folder.file("id.p12") +
                                " -passin 'pass:pass phrase' 2>&1");
    EXPECT_NE(info.find("friendlyName: Anna Muster"), std::string::npos) << info;
    EXPECT_NE(info.find("subject=C = DE, O = Example GmbH, CN = Anna Muster"), std::string::npos)
        << info;
    const std::string listed =
        testing::command_output("pk12util -l " + folder.file("id.p12") + " -W 'pass phrase' 2>&1");
    // pk12util lists an encrypted key as "shrouded", so this also shows that the private key was
    // not stored in the clear.
    EXPECT_NE(listed.find("Friendly Name: Anna Muster"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Key(shrouded):"), std::string::npos) << listed;
}

}  // namespace
}  // namespace folionix::sign
