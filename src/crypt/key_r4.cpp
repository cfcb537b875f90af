#include "crypt/key_r4.hpp"

#include <openssl/crypto.h>

#include <algorithm>

#include "crypt/digest.hpp"
#include "crypt/password.hpp"
#include "crypt/rc4.hpp"

namespace folionix::crypt {
namespace {

constexpr int kKeyRehashes = 50;
constexpr std::uint8_t kExtraRc4Passes = 19;

ByteView first_32(const Bytes& value) {
    return ByteView(value).first(std::min<std::size_t>(value.size(), 32));
}

// RC4 of data with the key, then for r >= 3 the passes keyed with every key byte XOR i, for i
// from first to last (counting down when first > last).
void rc4_passes(ByteView key, std::span<std::uint8_t> data, int first, int last) {
    SecretBytes pass_key(key.size());
    const int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
        for (std::size_t k = 0; k < key.size(); ++k) {
            pass_key[k] = static_cast<std::uint8_t>(key[k] ^ i);
        }
        rc4_in_place(pass_key, data);
        if (i == last) {
            break;
        }
    }
}

}  // namespace

std::size_t key_length_r4(const EncryptionDict& dict) {
    if (dict.r == 2) {
        return 5;
    }
    return static_cast<std::size_t>(std::clamp<std::int64_t>(dict.length, 40, 128) / 8);
}

SecretBytes file_key_r4(const EncryptionDict& dict, ByteView password, ByteView id0) {
    const std::size_t n = key_length_r4(dict);
    const SecretBytes padded = pad_password(password);
    const auto p = static_cast<std::uint32_t>(dict.p);
    const std::uint8_t p_bytes[4] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p >> 16),
                                     static_cast<std::uint8_t>(p >> 24)};
    static constexpr std::uint8_t kNoMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const bool metadata_clear = dict.r >= 4 && !dict.encrypt_metadata;
    SecretBytes hash(16);
    digest(DigestKind::Md5,
           {padded, first_32(dict.o), p_bytes, id0, metadata_clear ? ByteView(kNoMetadata) : ByteView()},
           hash.span());
    if (dict.r >= 3) {
        for (int i = 0; i < kKeyRehashes; ++i) {
            digest(DigestKind::Md5, {hash.view().first(n)}, hash.span());
        }
    }
    hash.truncate(n);
    return hash;
}

std::array<std::uint8_t, 32> compute_u_r4(const EncryptionDict& dict, ByteView file_key,
                                          ByteView id0) {
    std::array<std::uint8_t, 32> u{};
    if (dict.r == 2) {
        std::copy(kPasswordPad.begin(), kPasswordPad.end(), u.begin());
        rc4_in_place(file_key, u);
        return u;
    }
    const auto hash = md5({kPasswordPad, id0});
    std::copy(hash.begin(), hash.end(), u.begin());
    rc4_passes(file_key, std::span(u).first(16), 0, kExtraRc4Passes);
    return u;  // the last 16 bytes stay zero
}

std::optional<SecretBytes> check_user_r4(const EncryptionDict& dict, ByteView password,
                                         ByteView id0) {
    SecretBytes key = file_key_r4(dict, password, id0);
    const auto u = compute_u_r4(dict, key, id0);
    const std::size_t compared = dict.r == 2 ? 32 : 16;
    if (dict.u.size() < compared || CRYPTO_memcmp(u.data(), dict.u.data(), compared) != 0) {
        return std::nullopt;
    }
    return key;
}

std::optional<SecretBytes> check_user_r4_lenient(const EncryptionDict& dict, ByteView password,
                                                 ByteView id0) {
    if (auto key = check_user_r4(dict, password, id0)) {
        return key;
    }
    if (dict.r >= 4 && !dict.encrypt_metadata) {
        EncryptionDict as_if_encrypted = dict.clone();
        as_if_encrypted.encrypt_metadata = true;
        return check_user_r4(as_if_encrypted, password, id0);
    }
    return std::nullopt;
}

SecretBytes owner_key_r4(const EncryptionDict& dict, ByteView owner_password) {
    const SecretBytes padded = pad_password(owner_password);
    SecretBytes hash(16);
    digest(DigestKind::Md5, {padded}, hash.span());
    if (dict.r >= 3) {
        for (int i = 0; i < kKeyRehashes; ++i) {
            digest(DigestKind::Md5, {hash}, hash.span());
        }
    }
    hash.truncate(key_length_r4(dict));
    return hash;
}

std::optional<OwnerMatch> check_owner_r4(const EncryptionDict& dict, ByteView owner_password,
                                         ByteView id0) {
    const SecretBytes key = owner_key_r4(dict, owner_password);
    SecretBytes m(first_32(dict.o));
    if (dict.r == 2) {
        rc4_in_place(key, m.span());
    } else {
        rc4_passes(key, m.span(), kExtraRc4Passes, 0);
    }
    auto file_key = check_user_r4_lenient(dict, m, id0);
    if (!file_key) {
        return std::nullopt;
    }
    // The padding starts at the first k from which the rest of M is the start of the filler.
    std::size_t k = m.size();
    if (m.size() == 32) {
        for (k = 0; k < 32; ++k) {
            if (std::equal(m.data() + k, m.data() + 32, kPasswordPad.begin())) {
                break;
            }
        }
    }
    m.truncate(k);
    return OwnerMatch{std::move(*file_key), std::move(m)};
}

std::array<std::uint8_t, 32> compute_o_r4(const EncryptionDict& dict, ByteView owner_password,
                                          ByteView user_password) {
    const SecretBytes key = owner_key_r4(dict, owner_password);
    const SecretBytes padded = pad_password(user_password);
    std::array<std::uint8_t, 32> o{};
    std::copy_n(padded.data(), o.size(), o.begin());
    if (dict.r == 2) {
        rc4_in_place(key, o);
    } else {
        rc4_passes(key, o, 0, kExtraRc4Passes);
    }
    return o;
}

}  // namespace folionix::crypt
