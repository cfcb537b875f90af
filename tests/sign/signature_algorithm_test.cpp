/*
 * Builds DER algorithm identifiers and checks what the reader makes of them: a scheme with its
 * digest, or an exact error text. The small builders nest, from a hash identifier through MGF1 and
 * a context tag up to a whole RSA-PSS identifier, and each encoding passes a single-element read
 * before the algorithm parser sees it. Failures of both stages come out of the same result type,
 * so their texts are compared alike. The display names of keys are checked at the end without any
 * DER.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/signature_algorithm.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using Kind = SignatureScheme::Kind;

Result<SignatureAlgorithm> parse(const Bytes& encoding) {
    const auto element = der::read_single_element(encoding, false);
    if (!element) {
        return std::unexpected(element.error());
    }
    return parse_signature_algorithm(*element);
}

Bytes explicit_tag(std::uint8_t tag, const Bytes& inner) { return der::encode_element(tag, inner); }

// Members are written in the order given, so a caller can shuffle them or leave some out.
Bytes pss(const std::vector<Bytes>& members) {
    return der::encode_algorithm_identifier(kRsaPssOid, der::encode_sequence(members));
}

Bytes hash_id(std::string_view oid) { return der::encode_algorithm_identifier(oid); }

// The hash identifier becomes the parameters of the MGF1 identifier, the nesting RSA-PSS expects.
Bytes mgf1(std::string_view hash_oid) {
    return der::encode_algorithm_identifier(kMgf1Oid, hash_id(hash_oid));
}

TEST(SignatureAlgorithms, Identifiers) {
    const SignatureAlgorithm rsa256{SignatureScheme{Kind::RsaPkcs1v15}, DigestAlgorithm::Sha256};
    EXPECT_EQ(parse(der::encode_algorithm_identifier("1.2.840.113549.1.1.11")).value(), rsa256);
    EXPECT_EQ(parse(der::encode_algorithm_identifier("1.2.840.113549.1.1.11", der::encode_null()))
                  .value(),
              rsa256);
    // The parameters are INTEGER 1 here, yet the result equals the one for absent and for NULL
    // parameters: with this OID they have no influence.
    EXPECT_EQ(parse(der::encode_algorithm_identifier("1.2.840.113549.1.1.11", from_hex("020101")))
                  .value(),
              rsa256);
    const SignatureAlgorithm ecdsa256{SignatureScheme{Kind::Ecdsa}, DigestAlgorithm::Sha256};
    EXPECT_EQ(parse(der::encode_algorithm_identifier("1.2.840.10045.4.3.2")).value(), ecdsa256);
    // A second OID leads to the same value as the line above, so the mapping from OID to algorithm
    // is not one to one.
    EXPECT_EQ(parse(der::encode_algorithm_identifier("0.4.0.127.0.7.1.1.4.1.3")).value(), ecdsa256);
    // A bare key OID names the scheme but no digest, which leaves the digest empty.
    EXPECT_EQ(parse(der::encode_algorithm_identifier(kRsaEncryptionOid, der::encode_null())).value(),
              (SignatureAlgorithm{SignatureScheme{Kind::RsaPkcs1v15}, std::nullopt}));
    EXPECT_EQ(parse(der::encode_algorithm_identifier(kEcPublicKeyOid)).value(),
              (SignatureAlgorithm{SignatureScheme{Kind::Ecdsa}, std::nullopt}));
    EXPECT_EQ(parse(der::encode_algorithm_identifier(kEd25519Oid)).value(),
              (SignatureAlgorithm{SignatureScheme{Kind::Ed25519}, std::nullopt}));

    EXPECT_EQ(parse(der::encode_algorithm_identifier("2.16.840.1.101.3.4.3.2")).error().to_string(),
              "not supported: signature algorithm 2.16.840.1.101.3.4.3.2");
    // 3000 is a SEQUENCE with nothing in it, and 30020400 holds an empty OCTET STRING where the
    // OID belongs.
    EXPECT_EQ(parse(from_hex("3000")).error().to_string(), "malformed data: empty algorithm");
    EXPECT_EQ(parse(from_hex("30020400")).error().to_string(), "malformed data: expected an OID");
    for (const SignatureAlgorithmRow& row : SIGNATURE_ALGORITHMS) {
        EXPECT_EQ(signature_algorithm_oid(row.scheme, row.digest).has_value(), true) << row.oid;
    }
    EXPECT_EQ(signature_algorithm_oid(Kind::Ecdsa, DigestAlgorithm::Sha384), "1.2.840.10045.4.3.3");
}

TEST(SignatureAlgorithms, PssParameters) {
    // SHA-1, MGF1 over SHA-1 and a 20-byte salt are the values RSA-PSS prescribes for parameters
    // that are left out.
    const auto defaults = [](const Bytes& encoding) {
        const auto algorithm = parse(encoding).value();
        EXPECT_EQ(algorithm.scheme.kind, Kind::RsaPss);
        EXPECT_EQ(algorithm.scheme.salt_length, 20u);
        EXPECT_EQ(algorithm.scheme.mask_digest, DigestAlgorithm::Sha1);
        EXPECT_EQ(algorithm.digest, DigestAlgorithm::Sha1);
    };
    defaults(der::encode_algorithm_identifier(kRsaPssOid));
    defaults(der::encode_algorithm_identifier(kRsaPssOid, der::encode_null()));

    const Bytes hash = explicit_tag(0xA0, hash_id("2.16.840.1.101.3.4.2.1"));
    const Bytes mask = explicit_tag(0xA1, mgf1("2.16.840.1.101.3.4.2.1"));
    // The content is INTEGER 0x20, so the salt length reads as 32.
    const Bytes salt = explicit_tag(0xA2, from_hex("020120"));
    const Bytes trailer = explicit_tag(0xA3, from_hex("020105"));
    SignatureAlgorithm expected{SignatureScheme{Kind::RsaPss, 32, DigestAlgorithm::Sha256},
                                DigestAlgorithm::Sha256};
    EXPECT_EQ(parse(pss({hash, mask, salt, trailer})).value(), expected);
    // Members are recognised by their tags, so the reversed order gives the same value.
    EXPECT_EQ(parse(pss({salt, trailer, mask, hash})).value(), expected);

    struct Case {
        Bytes encoding;
        const char* error;
    };
    // The first salt is the number 1 padded to ten bytes, refused for its length, and ff is -1. In
    // the third, a NULL follows the INTEGER 32 inside the same tag. The last case puts a signature
    // OID where a digest OID belongs, and the error repeats that OID.
    const Case failures[] = {
        {pss({explicit_tag(0xA2, from_hex("020a00000000000000000001"))}),
         "malformed data: expected a small non-negative INTEGER"},
        {pss({explicit_tag(0xA2, from_hex("0201ff"))}),
         "malformed data: expected a small non-negative INTEGER"},
        {pss({explicit_tag(0xA2, from_hex("0201200500"))}),
         "malformed data: trailing bytes after DER element"},
        {pss({explicit_tag(0xA1, der::encode_algorithm_identifier(kMgf1Oid))}),
         "malformed data: MGF1 hash"},
        {pss({explicit_tag(0xA1, der::encode_algorithm_identifier("1.2.3.4"))}),
         "not supported: PSS mask generation function other than MGF1"},
        {pss({explicit_tag(0xA1, from_hex("3000"))}),
         "not supported: PSS mask generation function other than MGF1"},
        {pss({explicit_tag(0xA0, from_hex("3000"))}), "malformed data: PSS hash"},
        {pss({explicit_tag(0xA0, hash_id("1.2.840.113549.1.1.11"))}),
         "not supported: digest 1.2.840.113549.1.1.11"},
    };
    for (const Case& c : failures) {
        EXPECT_EQ(parse(c.encoding).error().to_string(), c.error);
    }
}

TEST(SignatureAlgorithms, KeyNames) {
    KeyAlgorithm rsa;
    rsa.kind = KeyAlgorithm::Kind::Rsa;
    // The bytes are all zero, so the bit count comes from the length alone: 256 * 8 = 2048.
    rsa.modulus.resize(256);
    EXPECT_EQ(rsa.name(), "RSA 2048-bit");
    KeyAlgorithm p384;
    p384.kind = KeyAlgorithm::Kind::EcdsaP384;
    EXPECT_EQ(p384.name(), "ECDSA P-384");
    KeyAlgorithm other;
    other.description = "DSA";
    EXPECT_EQ(other.name(), "unsupported (DSA)");
}

}  // namespace
}  // namespace folionix::sign
