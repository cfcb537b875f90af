/*
 * Builds small DER certificates in memory, varies one part at a time and checks what the X.509
 * reader makes of them: error texts, key kinds, extension results and reasons to refuse a signer.
 * A default Parts parses; a test replaces or empties a member, build assembles the bytes and
 * parse_certificate reads them back. Their signature is a fixed value that no key produced, so the
 * signature checks use certificates of the test PKI. Another corpus test compares the parsed
 * fields with the output of the openssl command line.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "base/white_space.hpp"
#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/x509/certificate.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::x509 {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;

// A Name with a single entry: a SET (0x31) holding the pair of the common name OID and a
// UTF8String (0x0C).
Bytes name_of(std::string_view cn) {
    return der::encode_sequence({der::encode_element(
        0x31, der::encode_sequence({der::encode_oid("2.5.4.3"),
                                    der::encode_element(0x0C, as_bytes(cn))}))});
}

// A UTCTime with a two-digit year, so 200101000000Z is the start of 2020. The text is not checked
// here, which lets a test pass a malformed time.
Bytes utc(std::string_view text) { return der::encode_element(0x17, as_bytes(text)); }

// The critical flag is passed as a whole encoded element and not as a bool, so tests can supply
// unusual BOOLEANs. With nullopt the flag is left out, which means not critical. The value is
// wrapped in the OCTET STRING (0x04) that the format requires.
Bytes extension(std::string_view oid, std::optional<Bytes> critical, const Bytes& value) {
    std::vector<Bytes> parts = {der::encode_oid(oid)};
    if (critical) {
        parts.push_back(*critical);
    }
    parts.push_back(der::encode_element(0x04, value));
    return der::encode_sequence(parts);
}

const Bytes kTrue = from_hex("0101ff");

// The parts of a TBSCertificate, each replaceable by a test; `build` leaves out empty ones.
struct Parts {
    // The explicit [0] tag around INTEGER 2, which stands for version 3 because versions count
    // from zero.
    Bytes version = der::encode_element(0xA0, from_hex("020102"));
    Bytes serial = from_hex("020101");
    Bytes inner_algorithm = der::encode_algorithm_identifier("1.2.840.113549.1.1.11");
    Bytes issuer = name_of("Issuer");
    Bytes validity = der::encode_sequence({utc("200101000000Z"), utc("300101000000Z")});
    Bytes subject = name_of("Subject");
    // An RSA key inside the BIT STRING: a modulus whose leading 00 keeps c3 from reading as
    // negative, then the exponent 65537.
    Bytes spki = der::encode_sequence(
        {der::encode_algorithm_identifier("1.2.840.113549.1.1.1", der::encode_null()),
         der::encode_bit_string(der::encode_sequence(
             {from_hex("020900c300000000000001"), from_hex("0203010001")}))});
    std::vector<Bytes> extensions;

    Bytes tbs() const {
        std::vector<Bytes> members;
        // The members have no names in DER and are told apart by position and tag, so this order
        // must stay that of TBSCertificate. An emptied member leaves no bytes at all, which is how
        // a test makes a field missing.
        for (const Bytes* part :
             {&version, &serial, &inner_algorithm, &issuer, &validity, &subject, &spki}) {
            if (!part->empty()) {
                members.push_back(*part);
            }
        }
        if (!extensions.empty()) {
            // The [3] element is written only when there are extensions, as an empty list would be
            // a different input from an absent one.
            members.push_back(der::encode_element(0xA3, der::encode_sequence(extensions)));
        }
        return der::encode_sequence(members);
    }
    Bytes build() const {
        return der::encode_sequence(
            {tbs(), der::encode_algorithm_identifier("1.2.840.113549.1.1.11", der::encode_null()),
             der::encode_bit_string(from_hex("0102"))});
    }
};

Result<Certificate> with_extensions(std::vector<Bytes> extensions) {
    Parts parts;
    parts.extensions = std::move(extensions);
    return parse_certificate(parts.build());
}

// Returns "parsed" on success, so an input that unexpectedly parses shows as a plain mismatch and
// no error is read from a successful result.
std::string failure(const Parts& parts) {
    const auto c = parse_certificate(parts.build());
    return c ? "parsed" : c.error().text();
}

TEST(Certificates, StructureFailures) {
    Parts good;
    ASSERT_TRUE(parse_certificate(good.build()));
    Bytes trailing = good.build();
    trailing.push_back(0);
    EXPECT_EQ(parse_certificate(trailing).error().text(), "trailing bytes after DER element");
    // The outer SEQUENCE ends after a NULL, with no signature, and the error names only the
    // structure.
    EXPECT_EQ(parse_certificate(der::encode_sequence({good.tbs(), from_hex("0500")})).error().text(),
              "Certificate");
    EXPECT_EQ(parse_certificate(from_hex("3100")).error().text(),
              "Certificate: expected tag 0x30, found 0x31");

    // Clearing validity alone would leave subject, also a SEQUENCE, standing in its place, so
    // everything after the issuer goes.
    Parts ends_after_issuer = good;
    ends_after_issuer.validity.clear();
    ends_after_issuer.subject.clear();
    ends_after_issuer.spki.clear();
    EXPECT_EQ(failure(ends_after_issuer), "validity");
    Parts one_time = good;
    one_time.validity = der::encode_sequence({utc("200101000000Z")});
    EXPECT_EQ(failure(one_time), "validity");
    Parts zoned = good;
    // The offset form is legal UTCTime in general, but certificates need the Z form, so it gets an
    // error of its own.
    zoned.validity = der::encode_sequence({utc("200101000000+0100"), utc("300101000000Z")});
    EXPECT_EQ(failure(zoned), "times must be in UTC (Z)");
    Parts no_key = good;
    no_key.spki.clear();
    EXPECT_EQ(failure(no_key), "public key");
    Parts bad_serial = good;
    bad_serial.serial = from_hex("0401ff");
    EXPECT_EQ(failure(bad_serial), "serial: expected tag 0x02, found 0x04");
}

TEST(Certificates, VersionsSerialsAndKeys) {
    Parts v1;
    // Version 1 certificates leave the field out, which reads as 0.
    v1.version.clear();
    EXPECT_EQ(parse_certificate(v1.build())->version, 0u);
    Parts odd_version;
    // A [0] element without an INTEGER inside falls back to 2, while the unknown version 7 below
    // is kept as it stands; neither stops the parse.
    odd_version.version = der::encode_element(0xA0, der::encode_null());
    EXPECT_EQ(parse_certificate(odd_version.build())->version, 2u);
    Parts seven;
    seven.version = der::encode_element(0xA0, from_hex("020107"));
    EXPECT_EQ(parse_certificate(seven.build())->version, 7u);

    Parts serial;
    // The leading 00 keeps ff from being negative. The serial retains that byte, while the modulus
    // checked below has lost its own.
    serial.serial = from_hex("020200ff");
    const Certificate c = parse_certificate(serial.build()).value();
    EXPECT_EQ(to_hex(c.serial), "00ff");
    EXPECT_EQ(c.serial_hex(), "00FF");
    EXPECT_EQ(c.public_key.kind, KeyAlgorithm::Kind::Rsa);
    EXPECT_EQ(to_hex(c.public_key.modulus), "c300000000000001");
    // Stripping leading zeros must stop at one byte: a zero exponent stays 00 and does not become
    // empty.
    Parts zero_exponent;
    zero_exponent.spki = der::encode_sequence(
        {der::encode_algorithm_identifier("1.2.840.113549.1.1.1"),
         der::encode_bit_string(der::encode_sequence({from_hex("020105"), from_hex("020100")}))});
    EXPECT_EQ(to_hex(parse_certificate(zero_exponent.build())->public_key.exponent), "00");

    // Varies only the algorithm identifier; the key bits stay a single 04, so the results below
    // depend on the identifier alone.
    const auto key_of = [](const Bytes& algorithm) {
        Parts parts;
        parts.spki = der::encode_sequence({algorithm, der::encode_bit_string(from_hex("04"))});
        return parse_certificate(parts.build());
    };
    // An unsupported curve or algorithm still gives a certificate, with its key information kept
    // and a name that says why the key cannot be used.
    const auto k1 = key_of(der::encode_algorithm_identifier("1.2.840.10045.2.1",
                                                            der::encode_oid("1.3.132.0.10")));
    EXPECT_EQ(k1->public_key.name(), "unsupported (elliptic curve 1.3.132.0.10)");
    EXPECT_FALSE(k1->public_key.spki.empty());
    // Curve parameters that are present but not an OID fail the whole parse, whereas absent ones,
    // tried next, only leave the curve shown as a question mark.
    EXPECT_EQ(key_of(der::encode_algorithm_identifier("1.2.840.10045.2.1",
                                                      der::encode_sequence({from_hex("020101")})))
                  .error()
                  .text(),
              "expected an OID");
    EXPECT_EQ(key_of(der::encode_algorithm_identifier("1.2.840.10045.2.1"))->public_key.name(),
              "unsupported (elliptic curve ?)");
    EXPECT_EQ(key_of(der::encode_algorithm_identifier("1.2.840.10040.4.1"))->public_key.name(),
              "unsupported (public key algorithm 1.2.840.10040.4.1)");
    EXPECT_EQ(key_of(der::encode_algorithm_identifier("1.2.840.10045.2.1",
                                                      der::encode_oid("1.3.36.3.3.2.8.1.1.13")))
                  ->public_key.kind,
              KeyAlgorithm::Kind::EcdsaBrainpoolP512r1);
}

TEST(Certificates, Extensions) {
    const auto critical_unknown = with_extensions({extension("2.5.29.30", kTrue, from_hex("3000"))});
    EXPECT_EQ(critical_unknown->unrecognized_critical_extensions,
              std::vector<std::string>{"2.5.29.30"});
    EXPECT_EQ(check_signing_certificate(*critical_unknown)->text(),
              "The signer's certificate has critical extensions Folionix does not recognize "
              "(2.5.29.30).");
    EXPECT_TRUE(with_extensions({extension("2.5.29.30", std::nullopt, from_hex("3000"))})
                    ->unrecognized_critical_extensions.empty());
    // The subject alternative name is recognized, so its critical flag adds nothing to the list.
    EXPECT_TRUE(with_extensions({extension("2.5.29.17", kTrue, from_hex("3000"))})
                    ->unrecognized_critical_extensions.empty());
    // The reading leans towards critical: ff, the non-DER value 01 and even a BOOLEAN with no
    // content all count as true. Of the forms tried, only a content byte of 00 counts as false.
    for (const char* boolean : {"0101ff", "010101", "0100"}) {
        EXPECT_EQ(with_extensions({extension("1.2.3.4", from_hex(boolean), {})})
                      ->unrecognized_critical_extensions.size(),
                  1u)
            << boolean;
    }
    EXPECT_TRUE(with_extensions({extension("1.2.3.4", from_hex("010100"), {})})
                    ->unrecognized_critical_extensions.empty());
    // A value that is not an OCTET STRING makes the extension vanish, critical or not.
    const Bytes not_octets = der::encode_sequence(
        {der::encode_oid("1.2.3.4"), kTrue, der::encode_element(0x03, from_hex("00"))});
    EXPECT_TRUE(with_extensions({not_octets})->unrecognized_critical_extensions.empty());
    EXPECT_EQ(signing_unusable_reason(
                  *with_extensions({extension("1.2.3.4", kTrue, {})})),
              "it has critical extensions Folionix does not recognize (1.2.3.4)");

    struct KeyUsageCase {
        const char* value;
        std::uint16_t bits;
    };
    // The first content byte gives the number of unused bits, and bit 0 is the highest bit of the
    // next byte. So 07 80 sets bit 0, 01 06 sets bits 5 and 6, and 07 00 80 sets bit 8. In the
    // last case the length covers only 07 80, and the stray 00 after it turns the whole usage into
    // 0.
    for (const KeyUsageCase& c : {KeyUsageCase{"03020780", kDigitalSignature},
                                  KeyUsageCase{"03020106", kKeyCertSign | kCrlSign},
                                  KeyUsageCase{"0303070080", 1 << 8},
                                  KeyUsageCase{"0302078000", 0}}) {
        EXPECT_EQ(with_extensions({extension("2.5.29.15", kTrue, from_hex(c.value))})->key_usage,
                  c.bits)
            << c.value;
    }
    const auto trailing_usage =
        with_extensions({extension("2.5.29.15", kTrue, from_hex("0302078000"))});
    // A key usage that is present with no bits set refuses signing. An absent one does not, as the
    // accepted certificate with two extended purposes shows further down.
    EXPECT_EQ(signing_unusable_reason(*trailing_usage),
              "it does not allow digital signatures (its key usage has neither digital signature "
              "nor non-repudiation)");

    struct BasicCase {
        const char* value;
        bool is_ca;
        std::optional<std::uint32_t> path_len;
    };
    // A path length outside the 32-bit range is clamped and not refused: ff is the INTEGER -1 and
    // gives 0, and the six-byte 010000000000 is 2^40 and gives UINT32_MAX. An absent length stays
    // nullopt, which differs from 0.
    for (const BasicCase& c : {BasicCase{"30060101ff020100", true, 0},
                               BasicCase{"30030101ff", true, std::nullopt},
                               BasicCase{"3000", false, std::nullopt},
                               BasicCase{"30060101ff0201ff", true, 0},
                               BasicCase{"300b0101ff0206010000000000", true, UINT32_MAX}}) {
        const auto cert = with_extensions({extension("2.5.29.19", kTrue, from_hex(c.value))});
        EXPECT_TRUE(cert->has_basic_constraints) << c.value;
        EXPECT_EQ(cert->is_ca, c.is_ca) << c.value;
        EXPECT_EQ(cert->path_len, c.path_len) << c.value;
    }

    const Bytes server = der::encode_oid("1.3.6.1.5.5.7.3.1");
    const Bytes email = der::encode_oid("1.3.6.1.5.5.7.3.4");
    // Builds a certificate with no key usage, so only the extended key usage decides the checks
    // that use it.
    const auto eku = [&](const Bytes& value) {
        return with_extensions({extension("2.5.29.37", std::nullopt, value)}).value();
    };
    EXPECT_EQ(check_signing_certificate(eku(der::encode_sequence({server})))->text(),
              "The signer's certificate is not issued for signing documents (its extended key "
              "usage has no document-signing purpose).");
    // One suitable purpose is enough; the server purpose beside it does no harm.
    EXPECT_FALSE(check_signing_certificate(eku(der::encode_sequence({server, email}))));
    // A SET where a SEQUENCE belongs leaves the extension present but with no purposes. That
    // refuses signing, although the same email purpose in a SEQUENCE is accepted.
    const Certificate set = eku(der::encode_element(0x31, der::concat({email})));
    EXPECT_TRUE(set.extended_key_usage && set.extended_key_usage->empty());
    EXPECT_TRUE(check_signing_certificate(set));
    // The key usage is reported before the extended key usage.
    const auto both = with_extensions({extension("2.5.29.15", kTrue, from_hex("03020520")),
                                       extension("2.5.29.37", std::nullopt,
                                                 der::encode_sequence({server}))});
    // The usage 05 20 sets only bit 2, key encipherment, so both extensions object here and the
    // text shows which one is reported.
    EXPECT_EQ(check_signing_certificate(*both)->templ().substr(0, 50),
              "The signer's certificate does not allow digital si");

    // OCSP locations with bad UTF-8 keep a replacement character; caIssuers adds nothing.
    const Bytes aia = der::encode_sequence(
        {der::encode_sequence({der::encode_oid("1.3.6.1.5.5.7.48.1"),
                               der::encode_element(0x86, from_hex("6874ff"))}),
         der::encode_sequence({der::encode_oid("1.3.6.1.5.5.7.48.2"),
                               der::encode_element(0x86, as_bytes("http://ca"))})});
    EXPECT_EQ(with_extensions({extension("1.3.6.1.5.5.7.1.1", std::nullopt, aia)})->ocsp_urls,
              std::vector<std::string>{"ht\xEF\xBF\xBD"});
}

TEST(Certificates, ValidityBounds) {
    const Certificate c = parse_certificate(Parts().build()).value();
    // Both ends of the default validity belong to it: the first and last second pass, and one
    // second outside either end fails.
    EXPECT_TRUE(c.valid_at({2020, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(c.valid_at({2030, 1, 1, 0, 0, 0}));
    EXPECT_FALSE(c.valid_at({2019, 12, 31, 23, 59, 59}));
    EXPECT_FALSE(c.valid_at({2030, 1, 1, 0, 0, 1}));
}

// Key usage names of `openssl x509 -ext keyUsage`, by bit.
const std::map<std::string, std::uint16_t> kUsageNames = {
    {"Digital Signature", 1 << 0}, {"Non Repudiation", 1 << 1}, {"Key Encipherment", 1 << 2},
    {"Data Encipherment", 1 << 3}, {"Key Agreement", 1 << 4},   {"Certificate Sign", 1 << 5},
    {"CRL Sign", 1 << 6},          {"Encipher Only", 1 << 7},   {"Decipher Only", 1 << 8},
};

// Matches the form that -dateopt iso_8601 prints, so the times can be compared as text.
std::string iso_time(const der::Time& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::string name_text(const DistinguishedName& name) {
    std::string text = name.to_string();
    // The command line writes emailAddress where to_string writes E. The match must stand at the
    // start or after a space, so that an attribute name merely ending in E is left alone. The
    // replacement contains no "E=", so the loop comes to an end.
    for (std::size_t at; (at = text.find("E=")) != std::string::npos &&
                         (at == 0 || text[at - 1] == ' ');) {
        text.replace(at, 2, "emailAddress=");
    }
    return text;
}

// Every certificate of the test PKI reads as the openssl command line reads it.
TEST(Certificates, CorpusAgreesWithTheCommandLine) {
    FOLIONIX_REQUIRE_CORPUS();
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::kPki)) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".cert.pem")) {
            continue;
        }
        const auto certificates = parse_certificates(test::read_bytes(path));
        ASSERT_TRUE(certificates) << path << ": " << certificates.error().to_string();
        // ca-chain holds two certificates; the command line answers for the first.
        const Certificate& c = certificates->front();
        const std::string answer = testing::command_output(
            "openssl x509 -in " + path +
            " -noout -subject -issuer -serial -dates -ext keyUsage "
            "-nameopt sep_comma_plus_space,sname,utf8 -dateopt iso_8601 2>/dev/null");
        std::istringstream lines(answer);
        std::map<std::string, std::string> fields;
        std::string usage_line;
        for (std::string line; std::getline(lines, line);) {
            // Splits at the first equals sign only, as the names after "subject=" contain more of
            // them. The key usage values stand on an indented line without a field name, so that
            // form is tested first.
            const auto eq = line.find('=');
            if (line.starts_with("    ")) {
                usage_line = line.substr(4);
            } else if (eq != std::string::npos) {
                fields[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        SCOPED_TRACE(path);
        EXPECT_EQ(name_text(c.subject), fields["subject"]);
        EXPECT_EQ(name_text(c.issuer), fields["issuer"]);
        std::string serial = c.serial_hex();
        // serial_hex keeps the sign byte that openssl drops, so 00FF must become FF. The size
        // check leaves a serial of plain 00 alone.
        if (serial.size() > 2 && serial.starts_with("00")) {
            serial.erase(0, 2);
        }
        EXPECT_EQ(serial, fields["serial"]);
        EXPECT_EQ(iso_time(c.not_before), fields["notBefore"]);
        EXPECT_EQ(iso_time(c.not_after), fields["notAfter"]);
        std::uint16_t bits = 0;
        std::istringstream names(usage_line);
        for (std::string item; std::getline(names, item, ',');) {
            // at throws on a name missing from the table, so an unexpected usage fails the test
            // and is not silently dropped. With no usage line the loop does not run and bits stays
            // 0, which matches an absent key usage.
            bits |= kUsageNames.at(std::string(base::trim_white_space(item)));
        }
        EXPECT_EQ(c.key_usage.value_or(0), bits);
        EXPECT_EQ(c.to_pem().size() > 0, true);
        ++checked;
    }
    // Without a lower bound, a walk that found no certificates would pass.
    EXPECT_GE(checked, 16);
}

TEST(Certificates, SignatureChecks) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto one = [](const char* name) {
        return parse_certificates(test::read_bytes(test::kPki / "signing-chain" / name))
            .value()
            .front();
    };
    const Certificate alice = one("Alice.cert.pem");
    const Certificate intermediate = one("Intermediate-CA.cert.pem");
    const Certificate root = one("Root-CA.cert.pem");
    EXPECT_TRUE(alice.is_signed_by(intermediate.public_key));
    // The root is a genuine CA of the chain but did not sign this certificate directly; the check
    // covers one signature and does not climb the chain.
    EXPECT_FALSE(alice.is_signed_by(root.public_key));
    EXPECT_TRUE(intermediate.is_signed_by(root.public_key));
    EXPECT_TRUE(root.is_signed_by(root.public_key));
    EXPECT_EQ(subject_of(alice.der), alice.subject);
    // An empty SEQUENCE has no subject to find, and the result is nullopt rather than an empty
    // name.
    EXPECT_EQ(subject_of(from_hex("3000")), std::nullopt);

    // An identifier that names no digest cannot be checked.
    Certificate no_digest = alice;
    no_digest.signature_algorithm_der =
        der::encode_algorithm_identifier("1.2.840.113549.1.1.1", der::encode_null());
    EXPECT_FALSE(no_digest.is_signed_by(intermediate.public_key));
    Certificate flipped = alice;
    // One flipped bit is enough. The parsed fields and the signature stay as they were, so the
    // refusal shows that the check works from tbs_der.
    flipped.tbs_der[40] ^= 1;
    EXPECT_FALSE(flipped.is_signed_by(intermediate.public_key));
}

}  // namespace
}  // namespace folionix::sign::x509
