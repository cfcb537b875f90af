/*
 * Covers signing with local keys from reading the key to a finished CMS signature. Keys are
 * assembled as PKCS #8 bytes or freshly generated, sign a message, and the result is checked
 * against published vectors, our own verifier or the openssl command line. Signing takes the
 * message itself, while verification takes its digest, so the tests hash the data separately with
 * the same algorithm. The last test runs the whole chain: it loads a digital ID, builds detached
 * SignedData, reads it back and attaches a timestamp token.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/cms/builder.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/cms/signer_check.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/private_key.hpp"
#include "sign/verify.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;

// A PKCS #8 EC key of the given curve and scalar, curve in the algorithm identifier.
Bytes ec_pkcs8(std::string_view curve, const Bytes& scalar, bool curve_in_algorithm = true) {
    // ECPrivateKey starts with version 1, followed by the scalar as an OCTET STRING. There is no
    // public key in it, so the reader has to compute one.
    std::vector<Bytes> ec = {der::encode_element(0x02, Bytes{1}), der::encode_element(0x04, scalar)};
    std::vector<Bytes> algorithm = {der::encode_oid("1.2.840.10045.2.1")};
    // The curve goes either into the algorithm identifier or, under tag A0, into the inner key.
    // With an empty name and a false flag it is left out of both.
    if (curve_in_algorithm) {
        algorithm.push_back(der::encode_oid(curve));
    } else if (!curve.empty()) {
        ec.push_back(der::encode_element(0xA0, der::encode_oid(curve)));
    }
    // The outer structure has version 0 and wraps the whole inner key in an OCTET STRING.
    return der::encode_sequence({der::encode_element(0x02, Bytes{0}), der::encode_sequence(algorithm),
                                 der::encode_element(0x04, der::encode_sequence(ec))});
}

Bytes rs_of(const Bytes& signature) {
    Notes notes;
    // The DER signature becomes r and s at fixed width, one behind the other. A P-256 signature
    // takes at most 72 bytes in DER, so more than 80 means the 48-byte halves of P-384.
    return decode_ecdsa_signature(signature, signature.size() > 80 ? 48 : 32, notes).value();
}

// RFC 6979, A.2.5 and A.2.6: the message "sample".
TEST(LocalSigning, DeterministicEcdsaVectors) {
    const auto p256 = PrivateKey::from_pkcs8(ec_pkcs8(
        "1.2.840.10045.3.1.7", from_hex("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721")));
    ASSERT_TRUE(p256) << p256.error().to_string();
    const Bytes sig256 = p256->sign(DigestAlgorithm::Sha256, as_bytes("sample")).value();
    EXPECT_EQ(to_hex(rs_of(sig256)),
              "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
              "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8");
    // The nonce is derived from the key and the message, so signing again gives identical bytes.
    // With a random nonce neither this nor the fixed vectors could hold.
    EXPECT_EQ(p256->sign(DigestAlgorithm::Sha256, as_bytes("sample")).value(), sig256);
    Notes notes;
    // The scheme carries no digest here, so the algorithm is passed on its own, together with the
    // hash computed from it.
    EXPECT_EQ(verify_signature(p256->public_key(),
                               {SignatureScheme{SignatureScheme::Kind::Ecdsa}, std::nullopt},
                               DigestAlgorithm::Sha256, digest(DigestAlgorithm::Sha256, as_bytes("sample")),
                               sig256, notes),
              true);
    EXPECT_TRUE(notes.empty());

    const auto p384 = PrivateKey::from_pkcs8(
        ec_pkcs8("1.3.132.0.34", from_hex("6B9D3DAD2E1B8C1C05B19875B6659F4DE23C3B667BF297BA9AA47740787137D8"
                                          "96D5724E4C70A825F872C9EA60D2EDF5")));
    ASSERT_TRUE(p384) << p384.error().to_string();
    EXPECT_EQ(to_hex(rs_of(p384->sign(DigestAlgorithm::Sha384, as_bytes("sample")).value())),
              "94edbb92a5ecb8aad4736e56c691916b3f88140666ce9fa73d64c4ea95ad133c81a648152e44acf96e36dd1e8"
              "0fabe46"
              "99ef4aeb15f178cea1fe40db2603138f130e740a19624526203b6351d0a3a94fa329c145786e679e7b82c71a3"
              "8628ac8");
    EXPECT_EQ(p256->sign(DigestAlgorithm::Ripemd160, as_bytes("x")).error().to_string(),
              "not supported: RIPEMD-160 for new signatures");
    // A SEQUENCE of ten bytes that holds only the OID 1.2.840.10045.4.3.2: ECDSA identifiers have
    // no parameters, not even NULL.
    EXPECT_EQ(to_hex(signature_algorithm_identifier(*p256, DigestAlgorithm::Sha256)),
              "300a06082a8648ce3d040302");
}

TEST(PrivateKeys, Pkcs8Reading) {
    const Bytes scalar = from_hex("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721");
    const auto in_algorithm = PrivateKey::from_pkcs8(ec_pkcs8("1.2.840.10045.3.1.7", scalar));
    const auto in_parameters = PrivateKey::from_pkcs8(ec_pkcs8("1.2.840.10045.3.1.7", scalar, false));
    ASSERT_TRUE(in_parameters);
    EXPECT_EQ(in_parameters->public_key(), in_algorithm->public_key());
    // An uncompressed point: one leading byte and two coordinates of 32 bytes.
    EXPECT_EQ(in_parameters->public_key().key.size(), 65u);
    struct Case {
        Bytes der;
        const char* error;
    };
    Bytes short_scalar(31, 0x11);
    const auto short_key = PrivateKey::from_pkcs8(ec_pkcs8("1.2.840.10045.3.1.7", short_scalar));
    ASSERT_TRUE(short_key);
    // The 31-byte scalar is padded with a zero in front to the full 32 bytes, which leaves its
    // value unchanged.
    EXPECT_EQ(to_hex(short_key->scalar().view()).substr(0, 4), "0011");
    Bytes trailing = ec_pkcs8("1.2.840.10045.3.1.7", scalar);
    trailing.push_back(0);
    // A scalar of 31 bytes was still accepted above, but 23 bytes are too few for P-256. Zero has
    // the right length and is refused all the same, since a private scalar must be at least 1.
    // Curves and key types that aren't supported are named by their OID, and the single byte
    // behind a good key is an error too.
    const Case failures[] = {
        {ec_pkcs8("", scalar, false), "malformed data: EC curve"},
        {ec_pkcs8("1.2.840.10045.3.1.7", Bytes(23, 0x11)), "malformed data: P-256 key"},
        {ec_pkcs8("1.2.840.10045.3.1.7", Bytes(32, 0)), "malformed data: P-256 key"},
        {ec_pkcs8("1.3.132.0.35", scalar), "not supported: elliptic curve 1.3.132.0.35"},
        {trailing, "malformed data: trailing bytes after DER element"},
        {der::encode_sequence({der::encode_element(0x02, Bytes{0}),
                               der::encode_algorithm_identifier("1.3.101.112"),
                               der::encode_element(0x04, from_hex("0420"))}),
         "not supported: private key algorithm 1.3.101.112"},
    };
    for (const Case& c : failures) {
        const auto key = PrivateKey::from_pkcs8(c.der);
        ASSERT_FALSE(key) << c.error;
        EXPECT_EQ(key.error().to_string(), c.error);
    }
    EXPECT_EQ(PrivateKey::generate_rsa(1024).error().to_string(), "not supported: 1024-bit RSA keys");
    const auto generated = PrivateKey::generate_p256();
    ASSERT_TRUE(generated);
    // The exported key must lead to the same public key when it is read again.
    const auto again = PrivateKey::from_pkcs8(generated->pkcs8().view());
    EXPECT_EQ(again->public_key(), generated->public_key());
    EXPECT_EQ(with_article(KeyFamily::Ecdh), "a Ecdh");
    EXPECT_EQ(with_article(KeyFamily::Rsa), "an RSA");
}

TEST(PrivateKeys, GeneratedRsaKeyReadsWithTheCommandLine) {
    const test::TempFolder folder("sign-rsa-key");
    const auto key = PrivateKey::generate_rsa(2048);
    ASSERT_TRUE(key) << key.error().to_string();
    // The modulus has 2048 / 8 = 256 bytes, and an RSA signature has the same length.
    EXPECT_EQ(key->public_key().modulus.size(), 256u);
    test::write_bytes(folder.file("key.der"), key->pkcs8().view());
    // With -noout nothing is printed, so the result rests on whether openssl can read the key.
    EXPECT_TRUE(test::run("openssl pkey -inform DER -in " + folder.file("key.der") + " -noout"));
    const Bytes signature = key->sign(DigestAlgorithm::Sha256, as_bytes("abc")).value();
    EXPECT_EQ(signature.size(), 256u);
    Notes notes;
    EXPECT_EQ(verify_signature(key->public_key(),
                               {SignatureScheme{SignatureScheme::Kind::RsaPkcs1v15}, std::nullopt},
                               DigestAlgorithm::Sha256, digest(DigestAlgorithm::Sha256, as_bytes("abc")),
                               signature, notes),
              true);
}

// A detached signature made with signer1-long's key passes `openssl cms -verify` under the
// testing CA's chain.
TEST(CmsBuilding, OpensslVerifiesOurSignature) {
    FOLIONIX_REQUIRE_CORPUS();
    const test::TempFolder folder("sign-cms-build");
    const auto id = pkcs12::load_digital_id(
        test::read_bytes(test::kPki / "testing-ca/interm/signer1-long.pfx"), "");
    ASSERT_TRUE(id) << id.error().to_string();
    const PrivateKey* key = &id->key;
    const x509::Certificate& signer = id->certificate;
    const auto exported = x509::parse_certificates(
        test::read_bytes(test::kPki / "testing-ca/interm/signer1-long.cert.pem"));
    // The certificate from the digital ID must match the exported one byte for byte.
    EXPECT_EQ(signer.der, exported->front().der);
    const auto chain = x509::parse_certificates(
        test::read_bytes(test::kPki / "testing-ca/ca-chain.cert.pem"));
    ASSERT_TRUE(chain);
    std::vector<x509::Certificate> with_signer = *chain;
    // The signer now appears in the list as well as in its own argument, which sets up the check
    // for duplicates further down.
    with_signer.push_back(signer);

    const Bytes data = to_bytes(as_bytes("The signed byte ranges of a document"));
    // The digest is chosen from the key, and the same choice must go to the builder and to the
    // hash, or the signature would name one algorithm and contain another.
    const DigestAlgorithm algorithm = signing_digest(key->public_key());
    const auto signature = cms::build_signed_data(*key, signer, with_signer, algorithm,
                                                  digest(algorithm, data));
    ASSERT_TRUE(signature) << signature.error().to_string();
    test::write_bytes(folder.file("data.bin"), data);
    test::write_bytes(folder.file("sig.der"), *signature);
    // The signature doesn't contain the data, so -content supplies it. Without -binary openssl
    // would convert line endings before hashing, and -purpose any lifts the check of what the
    // certificate may be used for.
    EXPECT_TRUE(test::run("openssl cms -verify -binary -inform DER -in " + folder.file("sig.der") +
                          " -content " + folder.file("data.bin") + " -CAfile " +
                          (test::kPki / "testing-ca/ca-chain.cert.pem").string() +
                          " -purpose any -out /dev/null"));

    // Our own reader takes it back: the signer once among the certificates, and its signature
    // checks over the signed attributes.
    const auto parsed = cms::parse_signed_data(*signature);
    ASSERT_TRUE(parsed);
    // The chain plus one: the signer was passed twice and is stored once, in first place.
    EXPECT_EQ(parsed->certificates.size(), chain->size() + 1);
    EXPECT_EQ(parsed->certificates.front(), signer);
    EXPECT_TRUE(parsed->signer.has_signing_certificate);
    ASSERT_NE(parsed->signer_certificate(), nullptr);
    Notes notes;
    EXPECT_EQ(cms::verify_signer_info(parsed->signer, signer.public_key, {}, notes), true);

    // A token becomes the signer's unsigned attribute; bytes behind the signature are dropped.
    Bytes with_padding = *signature;
    with_padding.insert(with_padding.end(), 8, 0);
    // The signature itself serves as the token, which works because the token's bytes are only
    // stored and must come back unchanged.
    const Bytes token = *signature;
    const auto stamped = cms::add_timestamp_token(with_padding, token);
    ASSERT_TRUE(stamped);
    EXPECT_EQ(cms::parse_signed_data(*stamped)->signer.timestamp_token, token);
    // A well-formed content wrapper of the plain data type, which has no signer that could take a
    // token.
    const Bytes data_info = der::encode_sequence(
        {der::encode_oid(cms::kDataOid), der::encode_element(0xA0, der::encode_null())});
    EXPECT_EQ(cms::add_timestamp_token(data_info, token).error().to_string(),
              "malformed data: CMS: not SignedData");
}

}  // namespace
}  // namespace folionix::sign
