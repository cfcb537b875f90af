/*
 * Verifies RSA signatures over a digest that is already computed, under PKCS #1 v1.5 or PSS
 * padding. Both functions first recover the padded block with rsa::open_signature. The former then
 * builds the block it expects and compares it whole, while the latter takes the block apart and
 * recomputes its hash. A bad key or a failed operation is an error; a signature that does not fit
 * is false.
 */
#include "sign/rsa_verify.hpp"

#include <bit>
#include <vector>

#include "base/try.hpp"
#include "sign/rsa.hpp"
#include "sign/verify.hpp"

namespace folionix::sign {

Result<bool> verify_rsa_pkcs1(const KeyAlgorithm& key, DigestAlgorithm hash, ByteView digest,
                              ByteView signature, Notes& notes) {
    const std::optional<Bytes> em =
        FOLIONIX_TRY(rsa::open_signature(key.modulus, key.exponent, signature, notes));
    if (!em) {
        return false;
    }
    const std::size_t k = em->size();
    // The DigestInfo is tried with NULL parameters first, then without them; a match on the second
    // form is accepted with a note.
    for (const bool with_null : {true, false}) {
        const Bytes t = rsa::digest_info(hash, digest, with_null);
        // The 11 octets are 00 01, at least eight FF and the closing 00. The test also keeps the
        // count below from wrapping: with k = 256 and a 51-octet SHA-256 DigestInfo, 202 octets of
        // FF are inserted.
        if (k < t.size() + 11) {
            continue;
        }
        Bytes expected = {0x00, 0x01};
        expected.insert(expected.end(), k - t.size() - 3, 0xFF);
        expected.push_back(0x00);
        expected.insert(expected.end(), t.begin(), t.end());
        if (expected == *em) {
            if (!with_null) {
                notes.push_back(kRsaNoNullNote);
            }
            return true;
        }
    }
    return false;
}

Result<bool> verify_rsa_pss(const KeyAlgorithm& key, const SignatureScheme& scheme,
                            DigestAlgorithm hash, ByteView digest, ByteView signature,
                            Notes& notes) {
    const std::optional<Bytes> em_full =
        FOLIONIX_TRY(rsa::open_signature(key.modulus, key.exponent, signature, notes));
    if (!em_full || key.modulus.empty()) {
        return false;
    }
    const std::size_t k = em_full->size();
    const std::size_t mod_bits =
        8 * k - static_cast<std::size_t>(std::countl_zero(key.modulus[0]));
    if (mod_bits < 2) {
        return false;
    }
    // The PSS block is one bit shorter than the modulus. For 2048 bits it has 2047 bits in 256
    // octets, leaving one unused top bit and a mask of 0x80. For 2049 bits it has 2048 bits, so
    // the first of the 257 octets must be zero and no bit is left over.
    const std::size_t em_bits = mod_bits - 1;
    const std::size_t em_len = (em_bits + 7) / 8;
    for (std::size_t i = 0; i < k - em_len; ++i) {
        if ((*em_full)[i] != 0) {
            return false;
        }
    }
    const ByteView em = ByteView(*em_full).subspan(k - em_len);
    const std::size_t h_len = digest_output_len(hash);
    // Requiring h_len < em_len keeps the subtraction for db_len from wrapping.
    if (digest.size() != h_len || h_len >= em_len || em.back() != 0xBC) {
        return false;
    }
    const std::size_t db_len = em_len - h_len - 1;
    if (db_len == 0) {
        return false;
    }
    const ByteView masked_db = em.first(db_len);
    const ByteView h = em.subspan(db_len, h_len);
    const unsigned top_bits = static_cast<unsigned>(8 * em_len - em_bits);
    const std::uint8_t top_mask = static_cast<std::uint8_t>(0xFF << (8 - top_bits));
    if (top_bits > 0 && (masked_db[0] & top_mask) != 0) {
        return false;
    }
    Bytes db = rsa::mgf1(scheme.mask_digest, h, db_len);
    for (std::size_t i = 0; i < db_len; ++i) {
        db[i] ^= masked_db[i];
    }
    // The unused top bits were zero in the masked block, so unmasking fills them with mask bits
    // that must be cleared before the padding is read.
    if (top_bits > 0) {
        db[0] &= static_cast<std::uint8_t>(~top_mask);
    }
    // The unmasked block must be zeros, one 0x01 and then the salt.
    std::size_t one = 0;
    while (one < db.size() && db[one] == 0) {
        ++one;
    }
    if (one >= db.size() || db[one] != 0x01) {
        return false;
    }
    const ByteView salt = ByteView(db).subspan(one + 1);
    // The salt must have exactly the length the scheme states; it is not inferred from the block.
    if (salt.size() != scheme.salt_length) {
        return false;
    }
    static constexpr std::uint8_t kZeros[8] = {};
    // The stored hash covers eight zero octets, the message digest and the salt, so the recovered
    // salt is confirmed along with the digest.
    const ByteView parts[3] = {ByteView(kZeros, 8), digest, salt};
    return sign::digest(hash, parts) == Bytes(h.begin(), h.end());
}

}  // namespace folionix::sign
