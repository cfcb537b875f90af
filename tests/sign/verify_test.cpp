/*
 * Checks signature verification against keys and signatures that the openssl command line makes
 * during the run, and against fixed Ed25519 vectors and tiny RSA numbers. A verification has three
 * outcomes that the tests keep apart: true, false for a signature that does not fit, and an error
 * for a key or combination that cannot be used. Deviations that are tolerated go into a Notes list
 * owned by the caller, which grows from call to call, so tests clear it before comparing it
 * exactly. Bad inputs are mostly made by copying a good key or signature and changing one part.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/der/writer.hpp"
#include "sign/rsa.hpp"
#include "sign/verify.hpp"
#include "sign/x509/certificate.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using Scheme = SignatureScheme::Kind;

// A scheme together with the digest it signs. Ed25519 has no digest here because it takes the
// message itself.
const SignatureAlgorithm kEcdsa{SignatureScheme{Scheme::Ecdsa}, DigestAlgorithm::Sha256};
const SignatureAlgorithm kRsa{SignatureScheme{Scheme::RsaPkcs1v15}, DigestAlgorithm::Sha256};
const SignatureAlgorithm kEd25519{SignatureScheme{Scheme::Ed25519}, std::nullopt};

// Does not check the length, so that tests can also build keys of the wrong size.
KeyAlgorithm ed25519_key(std::string_view hex) {
    KeyAlgorithm key;
    key.kind = KeyAlgorithm::Kind::Ed25519;
    key.key = from_hex(hex);
    return key;
}

// A key made and a message signed by the openssl command line, in a folder of its own.
struct CommandLineSignature {
    KeyAlgorithm key;
    // The message as it was signed, not its digest; callers hash it themselves.
    Bytes message;
    Bytes signature;
};

// Gives nothing if a command fails or the public key does not parse, so callers have to assert the
// result before using it. Both option strings are pasted into the command lines as they are.
std::optional<CommandLineSignature> sign_with_openssl(const test::TempFolder& folder,
                                                      const std::string& genpkey,
                                                      const std::string& sign_options) {
    const std::string key = folder.file("key.pem");
    const std::string data = folder.file("data.bin");
    const std::string sig = folder.file("sig.bin");
    const std::string pub = folder.file("pub.der");
    Bytes message(1000);
    // A fixed pattern that wraps at 256, for example 9 * 31 = 279 gives 23. The message is the
    // same in every run, while the key is new each time.
    for (std::size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<std::uint8_t>(i * 31);
    }
    test::write_bytes(data, message);
    // The order matters, since the second and third commands read the key file written by the
    // first; the || stops at the first failure.
    if (!test::run("openssl genpkey " + genpkey + " -out " + key) ||
        !test::run("openssl pkey -in " + key + " -pubout -outform DER -out " + pub) ||
        !test::run("openssl dgst -sha256 -sign " + key + " " + sign_options + " -out " + sig + " " +
                   data)) {
        return std::nullopt;
    }
    const Bytes spki = test::read_bytes(pub);
    const auto element = der::read_single_element(spki, false);
    if (!element) {
        return std::nullopt;
    }
    const auto parsed = x509::parse_spki(*element);
    if (!parsed) {
        return std::nullopt;
    }
    return CommandLineSignature{*parsed, message, test::read_bytes(sig)};
}

// Signatures by the command line verify on every curve and scheme, and fail once a bit flips.
TEST(Verification, CommandLineSignaturesVerify) {
    struct Case {
        const char* genpkey;
        const char* sign_options;
        SignatureAlgorithm algorithm;
        KeyAlgorithm::Kind kind;
    };
    // The salt length has to agree with the rsa_pss_saltlen option of the last row below; the
    // digest inside the scheme is the one for the mask.
    const SignatureAlgorithm pss{SignatureScheme{Scheme::RsaPss, 32, DigestAlgorithm::Sha256},
                                 DigestAlgorithm::Sha256};
    const Case cases[] = {
        {"-algorithm EC -pkeyopt ec_paramgen_curve:P-256", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaP256},
        {"-algorithm EC -pkeyopt ec_paramgen_curve:P-384", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaP384},
        {"-algorithm EC -pkeyopt ec_paramgen_curve:P-521", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaP521},
        {"-algorithm EC -pkeyopt ec_paramgen_curve:brainpoolP256r1", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaBrainpoolP256r1},
        {"-algorithm EC -pkeyopt ec_paramgen_curve:brainpoolP384r1", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaBrainpoolP384r1},
        {"-algorithm EC -pkeyopt ec_paramgen_curve:brainpoolP512r1", "", kEcdsa,
         KeyAlgorithm::Kind::EcdsaBrainpoolP512r1},
        {"-algorithm RSA -pkeyopt rsa_keygen_bits:2048", "", kRsa, KeyAlgorithm::Kind::Rsa},
        {"-algorithm RSA -pkeyopt rsa_keygen_bits:2048",
         "-sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32", pss, KeyAlgorithm::Kind::Rsa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.genpkey + std::string(" ") + c.sign_options);
        // A new folder for each case, so no key or signature of an earlier one can be picked up.
        const test::TempFolder folder("sign-verify");
        const auto made = sign_with_openssl(folder, c.genpkey, c.sign_options);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->key.kind, c.kind);
        const Bytes hash = digest(DigestAlgorithm::Sha256, made->message);
        Notes notes;
        // Comparing the result with true demands a value as well, so an error fails this check
        // just as false does. The same goes for the comparisons with false.
        EXPECT_EQ(verify_signature(made->key, c.algorithm, DigestAlgorithm::Sha256, hash,
                                   made->signature, notes),
                  true);
        EXPECT_TRUE(notes.empty());
        Bytes flipped = made->signature;
        // Hits the middle of the signature. Whether that spoils a number or the encoding around
        // it, the answer must be false and not an error.
        flipped[flipped.size() / 2] ^= 0x10;
        EXPECT_EQ(verify_signature(made->key, c.algorithm, DigestAlgorithm::Sha256, hash, flipped,
                                   notes),
                  false);
        Bytes other = hash;
        // The reverse case: the signature is intact and the digest is wrong.
        other[0] ^= 1;
        EXPECT_EQ(verify_signature(made->key, c.algorithm, DigestAlgorithm::Sha256, other,
                                   made->signature, notes),
                  false);
    }
}

// Covers which encodings of the signature and of the public point are taken, and whether a refusal
// is false or an error: a bad signature gives false, a bad point an error.
TEST(Verification, EcdsaEncodingsAndRanges) {
    const test::TempFolder folder("sign-ecdsa");
    const auto made = sign_with_openssl(folder, "-algorithm EC -pkeyopt ec_paramgen_curve:P-256", "");
    ASSERT_TRUE(made);
    const Bytes hash = digest(DigestAlgorithm::Sha256, made->message);
    const auto check = [&](const KeyAlgorithm& key, ByteView signature, Notes& notes) {
        return verify_signature(key, kEcdsa, DigestAlgorithm::Sha256, hash, signature, notes);
    };
    Notes notes;
    // Turns the DER form into r and s side by side, each 32 octets wide, 64 in all.
    const Bytes rs = decode_ecdsa_signature(made->signature, 32, notes).value();
    EXPECT_TRUE(notes.empty());
    // The bare r and s are accepted in place of DER, but the note makes the deviation visible.
    EXPECT_EQ(check(made->key, rs, notes), true);
    EXPECT_EQ(notes, Notes{kEcdsaRawNote});

    notes.clear();
    Bytes padded = made->signature;
    // Zero octets after the DER value are tolerated with a note; the single 0x01 appended further
    // down is not.
    padded.insert(padded.end(), {0, 0});
    EXPECT_EQ(check(made->key, padded, notes), true);
    EXPECT_EQ(notes, Notes{kEcdsaNotCanonicalNote});
    Bytes junk = made->signature;
    junk.push_back(1);
    EXPECT_EQ(check(made->key, junk, notes), false);

    // r or s zero or at the order; an INTEGER of 33 significant octets.
    const Bytes order = from_hex("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
    // Writes the pair as proper DER, so that only the size of the numbers can be the reason for a
    // refusal.
    const auto with = [](ByteView r, ByteView s) {
        return der::encode_sequence({der::encode_unsigned_integer(r), der::encode_unsigned_integer(s)});
    };
    // Both are views into `rs`, which has to stay alive while they are used.
    const ByteView r = ByteView(rs).first(32);
    const ByteView s = ByteView(rs).subspan(32);
    EXPECT_EQ(check(made->key, with(r, Bytes{0}), notes), false);
    EXPECT_EQ(check(made->key, with(order, s), notes), false);
    // None of the 33 octets is a leading zero that could be dropped, so the number cannot fit the
    // curve's 32.
    Bytes wide(33, 0x01);
    EXPECT_EQ(check(made->key, with(wide, s), notes), false);

    // Compressed keys are taken; hybrid 0x06 and 0x07 and a lone 0x00 are refused.
    KeyAlgorithm compressed = made->key;
    // The uncompressed key is 0x04, 32 octets of X and 32 of Y, so the first 33 octets keep X and
    // drop Y.
    compressed.key.resize(33);
    // The prefix tells whether Y is even (0x02) or odd (0x03). Its last octet is read from the
    // original key because the copy no longer has it: a Y ending in 0x37 gives 0x03.
    compressed.key[0] = static_cast<std::uint8_t>(0x02 | (made->key.key[64] & 1));
    EXPECT_EQ(check(compressed, made->signature, notes), true);
    KeyAlgorithm x_only = compressed;
    x_only.key[0] = 0x05;
    // Asks only that the 0x05 form gives an answer and no error; which answer is left open.
    EXPECT_TRUE(check(x_only, made->signature, notes).has_value());
    for (const std::uint8_t form : {0x06, 0x07}) {
        KeyAlgorithm hybrid = made->key;
        hybrid.key[0] = form;
        EXPECT_EQ(check(hybrid, made->signature, notes).error().to_string(),
                  "malformed data: P-256 key");
    }
    KeyAlgorithm infinity = made->key;
    // A lone zero octet encodes the point at infinity, which cannot be a public key.
    infinity.key = {0x00};
    EXPECT_EQ(check(infinity, made->signature, notes).error().text(), "P-256 key");
    KeyAlgorithm off_curve = made->key;
    // X stays the same while Y changes by one, so the pair no longer solves the curve equation.
    off_curve.key[64] ^= 1;
    EXPECT_EQ(check(off_curve, made->signature, notes).error().text(), "P-256 key");

    // A scheme that does not fit the key is not valid, without error.
    EXPECT_EQ(verify_signature(made->key, kRsa, DigestAlgorithm::Sha256, hash, made->signature,
                               notes),
              false);
}

// This curve has rules of its own: unlike P-256 it refuses compressed keys, and key and signature
// problems share one error text.
TEST(Verification, BrainpoolP512r1Rules) {
    const test::TempFolder folder("sign-bp512");
    const auto made = sign_with_openssl(
        folder, "-algorithm EC -pkeyopt ec_paramgen_curve:brainpoolP512r1", "");
    ASSERT_TRUE(made);
    const Bytes hash = digest(DigestAlgorithm::Sha256, made->message);
    Notes notes;
    KeyAlgorithm compressed = made->key;
    // The right length for a compressed key, one prefix octet and 64 of X. The prefix need not
    // match Y's parity, since the form itself is refused.
    compressed.key.resize(65);
    compressed.key[0] = 0x02;
    EXPECT_EQ(verify_signature(compressed, kEcdsa, DigestAlgorithm::Sha256, hash, made->signature,
                               notes)
                  .error()
                  .text(),
              "brainpoolP512r1 key or signature");
    // An undecodable signature is looked at first: not valid, not an error.
    EXPECT_EQ(verify_signature(compressed, kEcdsa, DigestAlgorithm::Sha256, hash, Bytes{1, 2, 3},
                               notes),
              false);

    // The uncompressed key verifies over the 32-octet digest used whole; another digest fails.
    EXPECT_EQ(verify_signature(made->key, kEcdsa, DigestAlgorithm::Sha256, hash, made->signature,
                               notes),
              true);
    Bytes other = hash;
    other[0] ^= 1;
    EXPECT_EQ(verify_signature(made->key, kEcdsa, DigestAlgorithm::Sha256, other, made->signature,
                               notes),
              false);
    // A coordinate not below p, or a point off the curve, is no key.
    KeyAlgorithm wide = made->key;
    // Fills X, octets 1 to 64, with ones. That is the largest 512-bit number and so above the
    // field prime; Y is left alone.
    std::fill(wide.key.begin() + 1, wide.key.begin() + 65, 0xFF);
    KeyAlgorithm off_curve = made->key;
    off_curve.key.back() ^= 1;
    for (const KeyAlgorithm& bad : {wide, off_curve}) {
        EXPECT_EQ(verify_signature(bad, kEcdsa, DigestAlgorithm::Sha256, hash, made->signature,
                                   notes)
                      .error()
                      .text(),
                  "brainpoolP512r1 key or signature");
    }
}

TEST(Verification, RsaLeniencies) {
    // The modulus has 1024 bits, which is where the 128 octets in the padding sums below come
    // from.
    const test::TempFolder folder("sign-rsa");
    const std::string key = folder.file("key.pem");
    const std::optional<KeyAlgorithm> generated = test::generated_rsa_key(folder, key, 1024);
    ASSERT_TRUE(generated);
    const KeyAlgorithm public_key = *generated;
    // Raw private operations on chosen encoded messages, by the command line (a raw decryption
    // is the same operation).
    const auto raw_sign = [&](const Bytes& em) {
        test::write_bytes(folder.file("em.bin"), em);
        // Without padding, openssl needs an input exactly as long as the modulus, so `em` must
        // have 128 octets.
        EXPECT_TRUE(test::run("openssl pkeyutl -decrypt -inkey " + key +
                              " -pkeyopt rsa_padding_mode:none -in " + folder.file("em.bin") +
                              " -out " + folder.file("s.bin")));
        return test::read_bytes(folder.file("s.bin"));
    };
    const Bytes hash = digest(DigestAlgorithm::Sha256, as_bytes("abc"));
    // Builds 00 01, the FF octets, 00 and the digest info. With the NULL parameters the SHA-256
    // info has 51 octets, so the callers pass 128 - 3 - 51 = 74 octets of padding; without them it
    // has 49, and the padding grows to 76. Both add up to 128, so the fill at the front inserts
    // nothing.
    const auto encoded = [&](bool null_parameters, std::size_t padding) {
        const Bytes t = rsa::digest_info(DigestAlgorithm::Sha256, hash, null_parameters);
        Bytes em = {0x00, 0x01};
        em.insert(em.end(), padding, 0xFF);
        em.push_back(0x00);
        em.insert(em.end(), t.begin(), t.end());
        em.insert(em.begin(), 128 - em.size(), 0x00);
        return em;
    };
    const Bytes t_null = rsa::digest_info(DigestAlgorithm::Sha256, hash, true);
    Notes notes;
    EXPECT_EQ(verify_signature(public_key, kRsa, DigestAlgorithm::Sha256, hash,
                               raw_sign(encoded(true, 128 - 3 - t_null.size())), notes),
              true);
    // The usual form with NULL parameters gives no note. The list is therefore still empty when
    // the form without them is tried, and must then hold that single note.
    EXPECT_TRUE(notes.empty());
    const Bytes t_absent = rsa::digest_info(DigestAlgorithm::Sha256, hash, false);
    EXPECT_EQ(verify_signature(public_key, kRsa, DigestAlgorithm::Sha256, hash,
                               raw_sign(encoded(false, 128 - 3 - t_absent.size())), notes),
              true);
    EXPECT_EQ(notes, Notes{kRsaNoNullNote});

    // A value one octet short (its leading zero dropped) verifies with the length note.
    Bytes signature;
    // This padding is deterministic, so each try needs another message to get another signature. A
    // leading zero octet turns up by chance, at most about once in 128, and the loop stops at the
    // first one.
    for (int attempt = 0; attempt < 64; ++attempt) {
        Bytes message = {static_cast<std::uint8_t>(attempt)};
        test::write_bytes(folder.file("m.bin"), message);
        ASSERT_TRUE(test::run("openssl dgst -sha256 -sign " + key + " -out " +
                              folder.file("s.bin") + " " + folder.file("m.bin")));
        signature = test::read_bytes(folder.file("s.bin"));
        if (signature[0] == 0) {
            notes.clear();
            EXPECT_EQ(verify_signature(public_key, kRsa, DigestAlgorithm::Sha256,
                                       digest(DigestAlgorithm::Sha256, message),
                                       ByteView(signature).subspan(1), notes),
                      true);
            EXPECT_EQ(notes, Notes{kRsaLengthNote});
            break;
        }
    }

    KeyAlgorithm even = public_key;
    // An RSA modulus is a product of odd primes; clearing the lowest bit makes it even. The key is
    // refused before the signature value can matter, so whichever one the loop left behind will
    // do.
    even.modulus.back() &= 0xFE;
    EXPECT_EQ(verify_signature(even, kRsa, DigestAlgorithm::Sha256, hash, signature, notes)
                  .error()
                  .to_string(),
              "malformed data: RSA key: invalid modulus");
    KeyAlgorithm exponent_one = public_key;
    exponent_one.exponent = {1};
    EXPECT_EQ(verify_signature(exponent_one, kRsa, DigestAlgorithm::Sha256, hash, signature, notes)
                  .error()
                  .text(),
              "RSA key: public exponent too small");
    KeyAlgorithm huge = public_key;
    // 1025 octets are 8200 bits. The last octet, 0xFF, keeps the number odd, so its size and not
    // its parity is what gets refused.
    huge.modulus.assign(1025, 0xFF);
    EXPECT_EQ(verify_signature(huge, kRsa, DigestAlgorithm::Sha256, hash, signature, notes)
                  .error()
                  .text(),
              "RSA key: modulus too large");
    // The default PSS parameters (salt 20) do not fit a salt of 32.
    const SignatureAlgorithm pss20{SignatureScheme{Scheme::RsaPss, 20, DigestAlgorithm::Sha256},
                                   DigestAlgorithm::Sha256};
    test::write_bytes(folder.file("abc"), as_bytes("abc"));
    ASSERT_TRUE(test::run("openssl dgst -sha256 -sign " + key +
                          " -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32 -out " +
                          folder.file("pss.bin") + " " + folder.file("abc")));
    const Bytes pss_signature = test::read_bytes(folder.file("pss.bin"));
    EXPECT_EQ(verify_signature(public_key, pss20, DigestAlgorithm::Sha256, hash, pss_signature,
                               notes),
              false);
    // The same signature and digest verify once the salt length agrees, so the salt was the only
    // reason for the refusal above.
    SignatureAlgorithm pss32 = pss20;
    pss32.scheme.salt_length = 32;
    EXPECT_EQ(verify_signature(public_key, pss32, DigestAlgorithm::Sha256, hash, pss_signature,
                               notes),
              true);
    // Only the name of the digest changes here, the octets are still those of SHA-256. A digest
    // that differs from the one the algorithm names must not verify.
    EXPECT_EQ(verify_signature(public_key, pss32, DigestAlgorithm::Sha384,
                               digest(DigestAlgorithm::Sha256, as_bytes("abc")), pss_signature,
                               notes),
              false);
}

TEST(Verification, Ed25519Strict) {
    // RFC 8032, 7.1, tests 1 and 2.
    const KeyAlgorithm key1 =
        ed25519_key("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const Bytes sig1 = from_hex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701c"
        "f9b46bd25bf5f0595bbe24655141438e7a100b");
    // The first vector signs the empty message.
    EXPECT_EQ(verify_ed25519(key1, kEd25519, {}, sig1), true);
    const KeyAlgorithm key2 =
        ed25519_key("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const Bytes sig2 = from_hex(
        "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0"
        "f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    EXPECT_EQ(verify_ed25519(key2, kEd25519, from_hex("72"), sig2), true);
    // Same key and signature with the message octet 0x73 in place of 0x72.
    EXPECT_EQ(verify_ed25519(key2, kEd25519, from_hex("73"), sig2), false);

    // The identity key with R the identity and S = 0 would verify any message.
    const KeyAlgorithm identity =
        ed25519_key("0100000000000000000000000000000000000000000000000000000000000000");
    // The check compares S*B with R + k*A. With S = 0 and both R and A the identity, both sides
    // are the identity whatever k is, so the message would play no part. The encoded identity is y
    // = 1 in little-endian order, hence the first octet.
    Bytes forgery(64, 0);
    forgery[0] = 1;
    EXPECT_EQ(verify_ed25519(identity, kEd25519, as_bytes("any message"), forgery), false);
    // S = L.
    Bytes s_is_order = sig1;
    const Bytes order =
        from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    // S is the second half of the signature, from octet 32. It must be below the group order:
    // otherwise adding the order to a good S would give a second signature for the same message.
    std::copy(order.begin(), order.end(), s_is_order.begin() + 32);
    EXPECT_EQ(verify_ed25519(key1, kEd25519, {}, s_is_order), false);

    // A signature of the wrong length is simply not valid, while a key of the wrong length, as in
    // the next check, is an error.
    EXPECT_EQ(verify_ed25519(key1, kEd25519, {}, ByteView(sig1).first(63)), false);
    EXPECT_EQ(verify_ed25519(ed25519_key("d75a98"), kEd25519, {}, sig1).error().text(),
              "Ed25519 key");
    // y = p is not canonical.
    EXPECT_EQ(verify_ed25519(ed25519_key("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"),
                             kEd25519, {}, sig1)
                  .error()
                  .text(),
              "Ed25519 key");
    // The key and the signature are good, but the algorithm names another scheme; that gives false
    // and no error.
    EXPECT_EQ(verify_ed25519(key1, kEcdsa, {}, sig1), false);
    Notes notes;
    // This entry point receives a digest, from which the message can't be recovered. Ed25519
    // therefore has to go through verify_ed25519, and asking here is an error even with a good
    // signature.
    EXPECT_EQ(verify_signature(key1, kEd25519, DigestAlgorithm::Sha256, {}, sig1, notes)
                  .error()
                  .to_string(),
              "not supported: Ed25519 signs the message, not a digest");
    // A key whose kind was never set. Its description is what the error shows, so the reader
    // learns which algorithm was met.
    KeyAlgorithm unknown;
    unknown.description = "public key algorithm 1.2.3";
    EXPECT_EQ(verify_signature(unknown, kRsa, DigestAlgorithm::Sha256, {}, sig1, notes)
                  .error()
                  .to_string(),
              "not supported: public key algorithm 1.2.3");
}

// The mask is the counter-suffixed digests, cut to the length; the opening drops a value that
// cannot be a signature and notes a length other than the modulus's.
TEST(RsaPieces, MaskAndOpening) {
    const Bytes seed = {1, 2, 3};
    Bytes expected;
    // Each block digests the seed followed by a four-octet big-endian counter. Two blocks of 32
    // octets give 64, of which the first 48 are kept, so the cut falls in the middle of the second
    // block.
    for (const std::uint8_t counter : {0, 1}) {
        Bytes input = seed;
        input.insert(input.end(), {0, 0, 0, counter});
        const Bytes block = digest(DigestAlgorithm::Sha256, input);
        expected.insert(expected.end(), block.begin(), block.end());
    }
    expected.resize(48);
    EXPECT_EQ(rsa::mgf1(DigestAlgorithm::Sha256, seed, 48), expected);
    EXPECT_TRUE(rsa::mgf1(DigestAlgorithm::Sha256, seed, 0).empty());

    const Bytes modulus = {0xC5, 0x03};  // 50435 = 5 * 10087, odd
    const Bytes exponent = {0x03};
    const Bytes zeros = {0x00, 0x00};
    const Bytes two = {0x02};
    Notes notes;
    // The outer result holds a value and the inner one is empty: a signature of zero is no error,
    // it just cannot be valid. Its two octets match the modulus's length, so no note is made.
    EXPECT_EQ(rsa::open_signature(modulus, exponent, zeros, notes).value(), std::nullopt);
    EXPECT_TRUE(notes.empty());
    // A signature value must be below the modulus; one equal to it is already out of range.
    EXPECT_EQ(rsa::open_signature(modulus, exponent, modulus, notes).value(), std::nullopt);
    // 2^3 mod n, from a value one byte short of the modulus.
    EXPECT_EQ(rsa::open_signature(modulus, exponent, two, notes).value(), (Bytes{0x00, 0x08}));
    EXPECT_EQ(notes, Notes{kRsaLengthNote});
    // An even exponent belongs to no RSA key, so this is an error of the key and not an empty
    // result.
    EXPECT_EQ(rsa::open_signature(modulus, two, two, notes).error().to_string(),
              "malformed data: RSA key: invalid exponent");
}

}  // namespace
}  // namespace folionix::sign
