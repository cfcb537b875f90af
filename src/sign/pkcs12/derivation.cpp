/*
 * Derives keys, IVs and MACs for digital-ID files. derive_key implements the PKCS #12 scheme by
 * hand, with append_repeated and repeated_size laying out its input; the other functions size a
 * buffer and pass it to the crypt or random layer.
 */
#include "sign/pkcs12/derivation.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "sign/random.hpp"

namespace folionix::sign::pkcs12 {
namespace {

// `block` repeated to fill the smallest multiple of v that holds it; nothing for an empty block.
void append_repeated(crypt::SecretBytes& out, std::size_t& at, ByteView block, std::size_t v) {
    if (block.empty()) {
        return;
    }
    const std::size_t size = (block.size() + v - 1) / v * v;
    for (std::size_t i = 0; i < size; ++i) {
        // The copy restarts at the front of the block and may stop part way: 70 bytes with v = 64
        // fill 128, the last 58 being the first 58 again.
        out[at + i] = block[i % block.size()];
    }
    at += size;
}

std::size_t repeated_size(ByteView block, std::size_t v) {
    return (block.size() + v - 1) / v * v;
}

}  // namespace

crypt::SecretBytes derive_key(DigestAlgorithm digest, ByteView password, ByteView salt,
                              std::uint8_t id, std::uint32_t iterations, std::size_t length) {
    const crypt::DigestKind kind = crypt_kind(digest);
    const std::size_t u = crypt::digest_size(kind);
    const std::size_t v = crypt::digest_block_size(kind);
    const crypt::SecretBytes d = [&] {
        crypt::SecretBytes filled(v);
        std::fill(filled.data(), filled.data() + v, id);
        return filled;
    }();
    // Must match what the two append_repeated calls write, as they do not check bounds. Salt comes
    // before password; the other order would derive different keys.
    crypt::SecretBytes i(repeated_size(salt, v) + repeated_size(password, v));
    std::size_t at = 0;
    append_repeated(i, at, salt, v);
    append_repeated(i, at, password, v);

    crypt::SecretBytes out(length);
    crypt::SecretBytes a(u);
    crypt::SecretBytes b(v);
    for (std::size_t done = 0; done < length;) {
        crypt::digest(kind, {d.view(), i.view()}, a.span());
        // Starts at 1 because the digest above is the first iteration. The digest is written over
        // its own input.
        for (std::uint32_t round = 1; round < iterations; ++round) {
            crypt::digest(kind, {a.view()}, a.span());
        }
        // The last block may be cut: 24 bytes over SHA-1 take 20 from the first pass and 4 from
        // the second.
        const std::size_t n = std::min(u, length - done);
        std::copy(a.data(), a.data() + n, out.data() + done);
        done += n;
        if (done >= length) {
            break;
        }
        for (std::size_t k = 0; k < v; ++k) {
            b[k] = a[k % u];
        }
        // Each v-byte block of I becomes (block + B + 1) mod 2^(8v), as big-endian numbers.
        for (std::size_t start = 0; start < i.size(); start += v) {
            // The initial carry is the "+ 1" of the formula. A sum is at most 255 + 255 + 1 = 511,
            // so the carry stays 0 or 1, and the one left after the top byte is dropped, which is
            // the modulus.
            unsigned carry = 1;
            for (std::size_t k = v; k-- > 0;) {
                const unsigned sum = i[start + k] + b[k] + carry;
                i[start + k] = static_cast<std::uint8_t>(sum);
                carry = sum >> 8;
            }
        }
    }
    return out;
}

crypt::SecretBytes pbkdf2(DigestAlgorithm digest, ByteView password, ByteView salt,
                          std::uint32_t iterations, std::size_t length) {
    crypt::SecretBytes out(length);
    crypt::pbkdf2(crypt_kind(digest), password, salt, iterations, out.span());
    return out;
}

Bytes hmac(DigestAlgorithm digest, ByteView key, ByteView data) {
    Bytes out(digest_output_len(digest));
    crypt::hmac(crypt_kind(digest), key, std::span<const ByteView>(&data, 1), out);
    return out;
}

Result<Bytes> random_bytes() {
    Bytes out(16);
    FOLIONIX_TRY_VOID(fill_random(out));
    return out;
}

}  // namespace folionix::sign::pkcs12
