#include <algorithm>

#include "crypt/aes.hpp"
#include "crypt/digest.hpp"
#include "crypt/key_r4.hpp"
#include "crypt/key_r6.hpp"
#include "crypt/password.hpp"
#include "crypt/security_handler.hpp"

namespace folionix::crypt {
namespace {

// Distinct labels keep the file key, the salts and the /Perms filler independent of each other
// although all come from one seed.
constexpr std::string_view kFileKeyLabel = "file key";
constexpr std::string_view kSaltsLabel = "salts";
constexpr std::string_view kPermsLabel = "perms filler";

// Bits 3-6 and 9-12 are the caller's; 1 and 2 must be clear, the rest set.
constexpr std::uint32_t kChosenBits = 0x00000F3C;
constexpr std::uint32_t kOwnBits = 0x00000F3F;

std::int32_t effective_p(std::int32_t permissions) {
    const auto bits = (static_cast<std::uint32_t>(permissions) & kChosenBits) | ~kOwnBits;
    return static_cast<std::int32_t>(bits);
}

EncryptionDict new_dict(Algorithm algorithm, std::int32_t p, bool encrypt_metadata) {
    EncryptionDict dict;
    dict.filter = "Standard";
    dict.p = p;
    dict.encrypt_metadata = true;
    switch (algorithm) {
        case Algorithm::Rc4Key40:
            dict.v = 1;
            dict.r = 2;
            dict.length = 40;
            break;
        case Algorithm::Rc4Key128:
            dict.v = 2;
            dict.r = 3;
            dict.length = 128;
            break;
        case Algorithm::Aes128:
        case Algorithm::Aes256: {
            const bool aes256 = algorithm == Algorithm::Aes256;
            dict.v = aes256 ? 5 : 4;
            dict.r = aes256 ? 6 : 4;
            dict.length = aes256 ? 256 : 128;
            dict.crypt_filters = {
                {"StdCF", aes256 ? CryptMethod::AesV3 : CryptMethod::AesV2}};
            dict.stm_f = "StdCF";
            dict.str_f = "StdCF";
            dict.encrypt_metadata = encrypt_metadata;
            break;
        }
    }
    return dict;
}

SecurityHandler new_r4(EncryptionDict dict, const EncryptionSettings& settings, ByteView id0) {
    SecretBytes user = password_pdfdoc(settings.user_password);
    SecretBytes owner = password_pdfdoc(settings.owner_password);
    if (owner.empty()) {
        owner = user.clone();
    }
    const auto o = compute_o_r4(dict, owner, user);
    dict.o.assign(o.begin(), o.end());
    SecretBytes file_key = file_key_r4(dict, user, id0);
    const auto u = compute_u_r4(dict, file_key, id0);
    dict.u.assign(u.begin(), u.end());
    return SecurityHandler{std::move(dict), std::move(file_key), std::move(user), false};
}

// The file key wrapped with a key from the password (AES-256, zero iv, no padding).
Bytes wrap_key(ByteView wrapping_key, const SecretBytes& file_key) {
    AesCipher cipher = aes_cipher(wrapping_key);
    Bytes out(file_key.size());
    cbc_encrypt_blocks(cipher, {}, file_key, out);
    return out;
}

SecurityHandler new_r6(EncryptionDict dict, const EncryptionSettings& settings) {
    const SecretBytes user = password_saslprep(settings.user_password);
    SecretBytes owner = password_saslprep(settings.owner_password);
    if (owner.empty()) {
        // An empty owner password would let anyone open the document with every permission.
        owner = user.clone();
    }
    SecretBytes file_key = derive_bytes(settings.seed, kFileKeyLabel, 32);
    const SecretBytes salts = derive_bytes(settings.seed, kSaltsLabel, 32);
    const ByteView user_validation = salts.view().subspan(0, 8);
    const ByteView user_key_salt = salts.view().subspan(8, 8);
    const ByteView owner_validation = salts.view().subspan(16, 8);
    const ByteView owner_key_salt = salts.view().subspan(24, 8);

    const SecretBytes u_hash = hash_r6(dict.r, user, user_validation, {});
    dict.u.assign(u_hash.view().begin(), u_hash.view().end());
    dict.u.insert(dict.u.end(), user_validation.begin(), user_validation.end());
    dict.u.insert(dict.u.end(), user_key_salt.begin(), user_key_salt.end());
    dict.ue = wrap_key(hash_r6(dict.r, user, user_key_salt, {}), file_key);

    const SecretBytes o_hash = hash_r6(dict.r, owner, owner_validation, dict.u);
    dict.o.assign(o_hash.view().begin(), o_hash.view().end());
    dict.o.insert(dict.o.end(), owner_validation.begin(), owner_validation.end());
    dict.o.insert(dict.o.end(), owner_key_salt.begin(), owner_key_salt.end());
    dict.oe = wrap_key(hash_r6(dict.r, owner, owner_key_salt, dict.u), file_key);

    const auto p = static_cast<std::uint32_t>(dict.p);
    const SecretBytes filler = derive_bytes(settings.seed, kPermsLabel, 4);
    const std::uint8_t plain[16] = {
        static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
        static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 24),
        0xFF, 0xFF, 0xFF, 0xFF,
        static_cast<std::uint8_t>(dict.encrypt_metadata ? 'T' : 'F'), 'a', 'd', 'b',
        filler[0], filler[1], filler[2], filler[3]};
    dict.perms.resize(16);
    AesCipher cipher = aes_cipher(file_key);
    cbc_encrypt_blocks(cipher, {}, plain, dict.perms);
    return SecurityHandler{std::move(dict), std::move(file_key), std::nullopt, false};
}

}  // namespace

SecretBytes derive_bytes(const Seed& seed, std::string_view label, std::size_t k) {
    static constexpr std::uint8_t kZeros[4] = {0, 0, 0, 0};
    SecretBytes out(32);
    digest(DigestKind::Sha256, {seed, as_bytes(label), kZeros}, out.span());
    out.truncate(std::min<std::size_t>(k, 32));
    return out;
}

SecurityHandler SecurityHandler::for_new_encryption(const EncryptionSettings& settings,
                                                    ByteView id0) {
    EncryptionDict dict = new_dict(settings.algorithm, effective_p(settings.permissions),
                                   settings.encrypt_metadata);
    if (settings.algorithm == Algorithm::Aes256) {
        return new_r6(std::move(dict), settings);
    }
    return new_r4(std::move(dict), settings, id0);
}

}  // namespace folionix::crypt
