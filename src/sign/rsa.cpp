/*
 * Holds the RSA building blocks that both signature schemes share: the public key operation with
 * its key checks, the DigestInfo encoding and the MGF1 mask. open_signature recovers the padded
 * block but does not judge it; checking the padding is left to verify_rsa_pkcs1 and
 * verify_rsa_pss. Numbers are big-endian octets, compared by value with leading zeros ignored.
 */
#include "sign/rsa.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>

#include "sign/der/writer.hpp"
#include "sign/openssl_handles.hpp"

namespace folionix::sign {
namespace {

ByteView without_leading_zeros(ByteView bytes) {
    while (!bytes.empty() && bytes[0] == 0) {
        bytes = bytes.subspan(1);
    }
    return bytes;
}

Error key_error(std::string_view reason) {
    return Error::malformed(fmt::format("RSA key: {}", reason));
}

// Once leading zeros are gone the longer number is the larger: 01 00 beats FF by length alone. The
// octets are compared only at equal length.
int compare_magnitudes(ByteView a, ByteView b) {
    a = without_leading_zeros(a);
    b = without_leading_zeros(b);
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

namespace rsa {

Result<std::optional<Bytes>> open_signature(ByteView modulus, ByteView exponent,
                                            ByteView signature, Notes& notes) {
    const ByteView n = without_leading_zeros(modulus);
    const ByteView e = without_leading_zeros(exponent);
    // A first octet of 0x01 has seven leading zero bits, so 256 octets starting with it make 2041
    // bits.
    const std::size_t n_bits =
        n.empty() ? 0 : n.size() * 8 - static_cast<std::size_t>(std::countl_zero(n[0]));
    if (n_bits > kMaxRsaModulusBits) {
        return std::unexpected(key_error("modulus too large"));
    }
    // The modulus must be odd and greater than the exponent.
    if (n.empty() || (n.back() & 1) == 0 || compare_magnitudes(n, e) <= 0) {
        return std::unexpected(key_error("invalid modulus"));
    }
    if (e.empty() || (e.back() & 1) == 0) {
        return std::unexpected(key_error("invalid exponent"));
    }
    if (e.size() == 1 && e[0] < 2) {
        return std::unexpected(key_error("public exponent too small"));
    }
    // The largest exponent accepted is 2^33 - 1, which bounds the cost of the exponentiation.
    static constexpr std::array<std::uint8_t, 5> kMaxExponent = {0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    if (compare_magnitudes(e, kMaxExponent) > 0) {
        return std::unexpected(key_error("public exponent too large"));
    }
    // `k` counts the modulus as passed in, leading zeros included. A signature of another length
    // just earns a note, because from here on its value matters and not its length.
    const std::size_t k = modulus.size();
    if (signature.size() != k) {
        notes.push_back(kRsaLengthNote);
    }
    const ByteView s = without_leading_zeros(signature);
    // Values from n upwards are turned away, since s and s + n would open to the same block.
    if (s.empty() || compare_magnitudes(s, n) >= 0) {
        return std::optional<Bytes>();
    }
    BigNum bn_n = bn_from_bytes(n.data(), n.size());
    BigNum bn_e = bn_from_bytes(e.data(), e.size());
    BigNum bn_s = bn_from_bytes(s.data(), s.size());
    BigNum result(BN_new());
    BnContext ctx(BN_CTX_new());
    // The allocations are checked together here, before the first of them is used.
    if (!bn_n || !bn_e || !bn_s || !result || !ctx ||
        BN_mod_exp(result.get(), bn_s.get(), bn_e.get(), bn_n.get(), ctx.get()) != 1) {
        return std::unexpected(Error::crypto("RSA public operation failed"));
    }
    Bytes out(k);
    // Pads on the left to `k` octets. The padding checks go by position, and a plain conversion
    // would lose the block's leading 0x00.
    if (BN_bn2binpad(result.get(), out.data(), static_cast<int>(k)) < 0) {
        return std::unexpected(Error::crypto("RSA public operation failed"));
    }
    return std::optional<Bytes>(std::move(out));
}

Bytes digest_info(DigestAlgorithm algorithm, ByteView digest, bool null_parameters) {
    const Bytes identifier =
        null_parameters
            ? der::encode_algorithm_identifier(digest_oid(algorithm), der::encode_null())
            : der::encode_algorithm_identifier(digest_oid(algorithm));
    return der::encode_sequence({identifier, der::encode_element(0x04, digest)});
}

Bytes mgf1(DigestAlgorithm algorithm, ByteView seed, std::size_t length) {
    Bytes mask;
    // The extra room is for the last block, which may run past `length`. For 100 octets from a
    // 32-octet digest, counters 0 to 3 give 128, and the end is cut off below.
    mask.reserve(length + 64);
    for (std::uint32_t counter = 0; mask.size() < length; ++counter) {
        const std::uint8_t c[4] = {static_cast<std::uint8_t>(counter >> 24),
                                   static_cast<std::uint8_t>(counter >> 16),
                                   static_cast<std::uint8_t>(counter >> 8),
                                   static_cast<std::uint8_t>(counter)};
        const ByteView parts[2] = {seed, ByteView(c, 4)};
        const Bytes block = digest(algorithm, parts);
        mask.insert(mask.end(), block.begin(), block.end());
    }
    mask.resize(length);
    return mask;
}

}  // namespace rsa

}  // namespace folionix::sign
