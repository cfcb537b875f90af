#include "crypt/key_r6.hpp"

#include <openssl/crypto.h>

#include <algorithm>

#include "crypt/aes.hpp"
#include "crypt/digest.hpp"

namespace folionix::crypt {
namespace {

constexpr std::size_t kHashSize = 32;
constexpr std::size_t kValueSize = 48;  // hash, validation salt, key salt
constexpr std::size_t kRepetitions = 64;
constexpr std::uint64_t kMinRounds = 64;

}  // namespace

SecretBytes hash_r6(std::int64_t revision, ByteView password, ByteView salt, ByteView udata) {
    SecretBytes k(kMaxDigestSize);
    digest(DigestKind::Sha256, {password, salt, udata}, k.span());
    std::size_t k_size = 32;
    if (revision != 5) {
        const std::size_t max_chunk = password.size() + kMaxDigestSize + udata.size();
        SecretBytes k1(max_chunk * kRepetitions);
        SecretBytes e(max_chunk * kRepetitions);
        for (std::uint64_t round = 0;; ++round) {
            // K keeps its full length (32, 48 or 64 bytes) in the repeated input.
            const std::size_t chunk = password.size() + k_size + udata.size();
            std::uint8_t* at = k1.data();
            for (std::size_t rep = 0; rep < kRepetitions; ++rep) {
                at = std::copy(password.begin(), password.end(), at);
                at = std::copy_n(k.data(), k_size, at);
                at = std::copy(udata.begin(), udata.end(), at);
            }
            const std::size_t size = chunk * kRepetitions;  // a multiple of 64, so whole blocks
            AesCipher cipher = aes_cipher(k.view().first(16));
            cbc_encrypt_blocks(cipher, k.view().subspan(16, 16), k1.view().first(size),
                               e.span().first(size));
            unsigned sum = 0;
            for (std::size_t i = 0; i < 16; ++i) {
                sum += e[i];
            }
            static constexpr DigestKind kNext[3] = {DigestKind::Sha256, DigestKind::Sha384,
                                                    DigestKind::Sha512};
            const DigestKind next = kNext[sum % 3];
            digest(next, {e.view().first(size)}, k.span());
            k_size = digest_size(next);
            // Ends by round 286 at the latest, since the last byte is at most 255.
            if (round + 1 >= kMinRounds && std::uint64_t{e[size - 1]} + 32 <= round + 1) {
                break;
            }
        }
    }
    k.truncate(kHashSize);
    return k;
}

Result<std::optional<SecretBytes>> check_password_r6(const EncryptionDict& dict,
                                                     ByteView password, PasswordRole role) {
    if (dict.o.size() < kValueSize || dict.u.size() < kValueSize) {
        return std::unexpected(Error::malformed("/O and /U must be 48 bytes for R5/R6"));
    }
    const bool owner = role == PasswordRole::Owner;
    const ByteView value = owner ? ByteView(dict.o) : ByteView(dict.u);
    const ByteView udata = owner ? ByteView(dict.u).first(kValueSize) : ByteView();
    const SecretBytes hash = hash_r6(dict.r, password, value.subspan(32, 8), udata);
    if (CRYPTO_memcmp(hash.data(), value.data(), kHashSize) != 0) {
        return std::optional<SecretBytes>();
    }
    const Bytes& wrapped = owner ? dict.oe : dict.ue;
    if (wrapped.size() < kHashSize) {
        return std::unexpected(Error::malformed("/OE or /UE must be 32 bytes"));
    }
    const SecretBytes intermediate = hash_r6(dict.r, password, value.subspan(40, 8), udata);
    SecretBytes file_key(kHashSize);
    AesCipher cipher = aes_cipher(intermediate);
    cbc_decrypt_blocks(cipher, {}, ByteView(wrapped).first(kHashSize), file_key.span());
    return std::optional<SecretBytes>(std::move(file_key));
}

}  // namespace folionix::crypt
