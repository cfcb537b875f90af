/*
 * Builds CMS SignedData by hand and checks what the parser and the signer check make of it.
 * Signature starts as a small structure that parses; a test swaps single parts, build() nests them
 * into a ContentInfo, and parse_signed_data reads the result. The default signature value is a
 * dummy, since parsing does not verify it. The last test goes round the parser: it has openssl
 * sign attributes with a chosen hash and fills SignerInfo directly, to see which hash is accepted
 * and which notes are left.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/cms/signer_check.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::cms {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;

Bytes tagged(std::uint8_t tag, const Bytes& inner) { return der::encode_element(tag, inner); }

// With no values the SET is still written, empty, which gives a test an attribute that is present
// but has nothing in it.
Bytes attribute(std::string_view oid, std::vector<Bytes> values) {
    return der::encode_sequence({der::encode_oid(oid), der::encode_element(0x31, der::concat(values))});
}

// The parts of one SignerInfo and its SignedData, replaceable by each test.
struct Signature {
    Bytes sid = der::encode_sequence({from_hex("3000"), from_hex("0203008f01")});
    Bytes digest_algorithm = der::encode_algorithm_identifier("2.16.840.1.101.3.4.2.1");
    // Holds the complete element with its own tag and length, so that a test can choose the length
    // form.
    std::optional<Bytes> signed_attributes;
    Bytes signature_algorithm = der::encode_algorithm_identifier("1.2.840.113549.1.1.11");
    Bytes signature = der::encode_element(0x04, from_hex("0102"));
    std::vector<Bytes> extra;  // unsigned attributes and anything else after the signature
    std::vector<Bytes> certificates;
    // The inner element alone; build() adds the [0] around it. Without a value the content is left
    // out.
    std::optional<Bytes> econtent;
    // An empty list means the default signer, so an empty signerInfos SET needs a list with one
    // empty entry.
    std::vector<Bytes> signers_override;
    bool no_signers = false;
    std::string content_type{kSignedDataOid};

    // The order is the format's: signed attributes stand between the digest and signature
    // algorithms, and unsigned ones follow the signature.
    Bytes signer_info() const {
        std::vector<Bytes> parts = {from_hex("020101"), sid, digest_algorithm};
        if (signed_attributes) {
            parts.push_back(*signed_attributes);
        }
        parts.push_back(signature_algorithm);
        parts.push_back(signature);
        parts.insert(parts.end(), extra.begin(), extra.end());
        return der::encode_sequence(parts);
    }
    Bytes build() const {
        std::vector<Bytes> encapsulated = {der::encode_oid(kDataOid)};
        if (econtent) {
            encapsulated.push_back(tagged(0xA0, *econtent));
        }
        std::vector<Bytes> members = {from_hex("020101"), from_hex("3100"),
                                      der::encode_sequence(encapsulated)};
        if (!certificates.empty()) {
            members.push_back(tagged(0xA0, der::concat(certificates)));
        }
        if (!no_signers) {
            const std::vector<Bytes> signers =
                signers_override.empty() ? std::vector<Bytes>{signer_info()} : signers_override;
            members.push_back(der::encode_element(0x31, der::concat(signers)));
        }
        return der::encode_sequence(
            {der::encode_oid(content_type), tagged(0xA0, der::encode_sequence(members))});
    }
};

// The word for success matches no expected message, so an unexpected parse shows up as a failed
// comparison.
std::string error_of(const Signature& s) {
    const auto parsed = parse_signed_data(s.build());
    return parsed ? "parsed" : parsed.error().to_string();
}

TEST(CmsParsing, StructureErrors) {
    Signature data;
    data.content_type = kDataOid;
    EXPECT_EQ(error_of(data), "malformed data: CMS: not SignedData");
    EXPECT_EQ(parse_signed_data(der::encode_sequence({der::encode_oid(kSignedDataOid)}))
                  .error()
                  .to_string(),
              "malformed data: CMS: ContentInfo");
    EXPECT_EQ(parse_signed_data(from_hex("3100")).error().text(),
              "ContentInfo: expected tag 0x30, found 0x31");
    Signature no_set;
    no_set.no_signers = true;
    EXPECT_EQ(error_of(no_set), "malformed data: CMS: no signerInfos");
    Signature empty_set;
    empty_set.signers_override = {Bytes{}};
    EXPECT_EQ(error_of(empty_set), "malformed data: CMS: no signer");
    Signature md5;
    md5.digest_algorithm = der::encode_algorithm_identifier("1.2.840.113549.2.5");
    EXPECT_EQ(error_of(md5), "not supported: digest 1.2.840.113549.2.5");
    Signature short_sid;
    short_sid.sid = der::encode_sequence({from_hex("3000")});
    EXPECT_EQ(error_of(short_sid), "malformed data: CMS: issuerAndSerialNumber");
    Signature bad_signature;
    bad_signature.signature = from_hex("020101");
    EXPECT_EQ(error_of(bad_signature),
              "malformed data: signature: expected an OCTET STRING, found tag 0x02");

    // Two signers: the first is kept.
    Signature two;
    Signature other;
    // The second signer has a key identifier, so the type of the sid tells which of the two was
    // kept.
    other.sid = tagged(0x80, from_hex("aa"));
    two.signers_override = {two.signer_info(), other.signer_info()};
    EXPECT_TRUE(std::holds_alternative<IssuerAndSerialNumber>(
        parse_signed_data(two.build())->signer.sid));
}

TEST(CmsParsing, BerNotesAndContent) {
    const Bytes der = Signature().build();
    EXPECT_TRUE(parse_signed_data(der)->notes.empty());
    const der::Element outer = der::read_single_element(der, false).value();
    // The same content under an indefinite length: 30 80, the content, then the end marker 00 00.
    // The final FF lies outside.
    Bytes indefinite = {0x30, 0x80};
    indefinite.insert(indefinite.end(), outer.content.begin(), outer.content.end());
    indefinite.insert(indefinite.end(), {0, 0, 0xFF});  // bytes after it are ignored
    EXPECT_EQ(parse_signed_data(indefinite)->notes, Notes{kBerNote});

    Signature segmented;
    // A constructed OCTET STRING of indefinite length with the segments 41 42 and 43, closed by 00
    // 00; the parser joins them to 41 42 43.
    segmented.econtent = from_hex("2480040241420401430000");
    const auto parsed = parse_signed_data(segmented.build());
    // The outer definite lengths hold an indefinite segment: only the segment note.
    ASSERT_TRUE(parsed) << parsed.error().to_string();
    EXPECT_EQ(parsed->notes, Notes{kSegmentedContentNote});
    EXPECT_EQ(to_hex(*parsed->content), "414243");
    EXPECT_FALSE(parse_signed_data(der)->content);
}

TEST(CmsParsing, Attributes) {
    const Bytes digest_value = der::encode_element(0x04, from_hex("aabb"));
    const Bytes time = der::encode_element(0x17, as_bytes("240315143000Z"));
    const Bytes bad_time = der::encode_element(0x17, as_bytes("2403Z"));
    // The repeats show how a second attribute acts: the empty message digest leaves aabb in place,
    // while the unreadable signing time leaves no time at all, although a good one came first. For
    // the signing certificate the attribute's presence is enough.
    const Bytes members = der::concat({attribute(kMessageDigestOid, {digest_value}),
                                       attribute(kMessageDigestOid, {}),
                                       attribute(kContentTypeOid, {der::encode_oid(kDataOid)}),
                                       attribute(kSigningTimeOid, {time}),
                                       attribute(kSigningTimeOid, {bad_time}),
                                       attribute(kSigningCertificateV2Oid, {})});
    Signature definite;
    definite.signed_attributes = tagged(0xA0, members);
    const SignerInfo a = parse_signed_data(definite.build())->signer;
    EXPECT_EQ(to_hex(*a.message_digest), "aabb");
    EXPECT_EQ(a.content_type, std::string(kDataOid));
    EXPECT_FALSE(a.signing_time);
    EXPECT_TRUE(a.has_signing_certificate);
    // The signature covers the attributes encoded as a SET, not with the [0] tag they have in the
    // message, so the parser has to hand them out with tag 31.
    Bytes as_set = *definite.signed_attributes;
    as_set[0] = 0x31;
    EXPECT_EQ(*a.signed_attributes, as_set);

    Signature indefinite;
    // An indefinite length must not reach the hash either: the attributes come back with a
    // definite one, the DER form that is signed.
    Bytes ber = {0xA0, 0x80};
    ber.insert(ber.end(), members.begin(), members.end());
    ber.insert(ber.end(), {0, 0});
    indefinite.signed_attributes = ber;
    EXPECT_EQ(*parse_signed_data(indefinite.build())->signer.signed_attributes,
              der::encode_element(0x31, members));

    Signature token;
    // [1] holds the unsigned attributes. An empty timestamp attribute is recorded as present but
    // gives no token.
    token.extra = {tagged(0xA1, der::concat({attribute(kTimestampTokenOid, {})}))};
    const SignerInfo t = parse_signed_data(token.build())->signer;
    EXPECT_TRUE(t.has_timestamp_attribute);
    EXPECT_FALSE(t.timestamp_token);
}

TEST(CmsParsing, SignerCertificateAndChecks) {
    FOLIONIX_REQUIRE_CORPUS();
    const x509::Certificate alice =
        x509::parse_certificates(test::read_bytes(test::kPki / "signing-chain/Alice.cert.pem"))
            ->front();
    // A broken certificate beside a good one is skipped.
    Bytes broken = alice.der;
    broken[1] = 0x80;
    Signature by_serial;
    // The first entry is a SEQUENCE holding just a NULL, not a certificate; it is dropped without
    // failing the parse.
    by_serial.certificates = {der::encode_sequence({from_hex("0500")}), alice.der};
    // The leading 00 keeps the INTEGER positive, and the serial must still match the one in the
    // certificate.
    Bytes serial = {0x00};
    serial.insert(serial.end(), alice.serial.begin(), alice.serial.end());
    by_serial.sid =
        der::encode_sequence({alice.issuer.der, der::encode_element(0x02, serial)});
    const auto parsed = parse_signed_data(by_serial.build());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->certificates.size(), 1u);
    // The pointer leads into parsed itself, so it is valid no longer than parsed.
    EXPECT_EQ(parsed->signer_certificate(), &parsed->certificates[0]);
    Signature by_key = by_serial;
    by_key.sid = tagged(0x80, *alice.subject_key_id);
    EXPECT_NE(parse_signed_data(by_key.build())->signer_certificate(), nullptr);
    // An identifier that matches nothing gives null, even though there is just one certificate to
    // choose from.
    by_key.sid = tagged(0x80, from_hex("00"));
    EXPECT_EQ(parse_signed_data(by_key.build())->signer_certificate(), nullptr);
}

// Signatures over chosen digests by the command line, checked with each candidate hash.
TEST(CmsParsing, SignerInfoHashes) {
    const test::TempFolder folder("sign-signer");
    const std::string key = folder.file("key.pem");
    const std::optional<KeyAlgorithm> generated = test::generated_rsa_key(folder, key, 1024);
    ASSERT_TRUE(generated);
    const KeyAlgorithm public_key = *generated;
    const Bytes attributes = der::encode_element(0x31, attribute(kContentTypeOid, {der::encode_oid(kDataOid)}));
    const auto sign_attributes = [&](std::string_view hash) {
        test::write_bytes(folder.file("attrs.bin"), attributes);
        EXPECT_TRUE(test::run("openssl dgst -" + std::string(hash) + " -sign " + key + " -out " +
                              folder.file("sig.bin") + " " + folder.file("attrs.bin")));
        // The next call overwrites these files, so the signature is read back at once.
        return test::read_bytes(folder.file("sig.bin"));
    };
    // named is the hash in the signature algorithm, which may be missing; info_digest is the one
    // in the signer's digest algorithm.
    const auto signer = [&](std::optional<DigestAlgorithm> named, DigestAlgorithm info_digest,
                            Bytes signature) {
        SignerInfo s;
        s.signature_algorithm = {SignatureScheme{SignatureScheme::Kind::RsaPkcs1v15}, named};
        s.digest_algorithm = info_digest;
        s.signed_attributes = attributes;
        s.signature = std::move(signature);
        return s;
    };
    const Bytes by256 = sign_attributes("sha256");
    const Bytes by1 = sign_attributes("sha1");
    const Bytes by384 = sign_attributes("sha384");
    struct Case {
        SignerInfo signer;
        Notes notes;
    };
    // In order: both hashes agree; both are SHA-1, which leaves a note; SHA-1 as the digest leaves
    // it even though the signature uses SHA-256; the signature fits the digest algorithm and not
    // the named hash, which is accepted with a mismatch note; no hash is named, so the digest
    // algorithm decides.
    const Case cases[] = {
        {signer(DigestAlgorithm::Sha256, DigestAlgorithm::Sha256, by256), {}},
        {signer(DigestAlgorithm::Sha1, DigestAlgorithm::Sha1, by1), {kSha1Note}},
        {signer(DigestAlgorithm::Sha256, DigestAlgorithm::Sha1, by256), {kSha1Note}},
        {signer(DigestAlgorithm::Sha256, DigestAlgorithm::Sha384, by384), {kHashMismatchNote}},
        {signer(std::nullopt, DigestAlgorithm::Sha256, by256), {}},
    };
    for (const Case& c : cases) {
        Notes notes;
        // The content digest is empty: with signed attributes present, the signature is over
        // those.
        EXPECT_EQ(verify_signer_info(c.signer, public_key, {}, notes), true);
        EXPECT_EQ(notes, c.notes);
    }
    // Notes already present are not repeated; a failing check leaves the list alone.
    Notes notes = {kSha1Note};
    EXPECT_EQ(verify_signer_info(signer(DigestAlgorithm::Sha1, DigestAlgorithm::Sha1, by1),
                                 public_key, {}, notes),
              true);
    EXPECT_EQ(notes, Notes{kSha1Note});
    notes.clear();
    // No hash is named and SHA-384 does not fit. SHA-256 would, but this signer states it nowhere,
    // so the answer is false and not an error.
    EXPECT_EQ(verify_signer_info(signer(std::nullopt, DigestAlgorithm::Sha384, by256), public_key,
                                 {}, notes),
              false);
    EXPECT_TRUE(notes.empty());

    SignerInfo ed = signer(std::nullopt, DigestAlgorithm::Sha1, by256);
    ed.signature_algorithm.scheme.kind = SignatureScheme::Kind::Ed25519;
    // Without attributes Ed25519 would have to sign the content itself, and the check is given a
    // digest alone. The key is still the RSA one, yet the error is about the attributes.
    ed.signed_attributes.reset();
    EXPECT_EQ(verify_signer_info(ed, public_key, {}, notes).error().to_string(),
              "not supported: Ed25519 signature without signed attributes");
    KeyAlgorithm ed_key;
    ed_key.kind = KeyAlgorithm::Kind::Ed25519;
    EXPECT_EQ(verify_signer_info(signer(DigestAlgorithm::Sha256, DigestAlgorithm::Sha256, by256),
                                 ed_key, {}, notes)
                  .error()
                  .text(),
              "Ed25519 signs the message, not a digest");
}

}  // namespace
}  // namespace folionix::sign::cms
