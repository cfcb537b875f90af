/*
 * Turns an encryption AlgorithmIdentifier, a password and ciphertext into plaintext, and does the
 * reverse for writing under one fixed scheme. decrypt picks the branch by OID: PBES2 names its PRF
 * and cipher in its parameters and carries the IV there, while the PKCS #12 schemes take cipher
 * and key size from a table and derive the IV from the password too. Both branches charge the
 * caller's budget before they derive anything and end in cbc_decrypt. The plaintext is not parsed
 * here, so its structure is for the caller to check.
 */
#include "sign/pkcs12/encryption.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <array>
#include <optional>

#include "base/try.hpp"
#include "crypt/aes.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/openssl_handles.hpp"
#include "sign/pkcs12/budget.hpp"
#include "sign/pkcs12/derivation.hpp"
#include "sign/pkcs12/part_error.hpp"
#include "sign/pkcs12/password.hpp"

namespace folionix::sign::pkcs12 {
namespace {

constexpr std::string_view kPbes2Oid = "1.2.840.113549.1.5.13";
constexpr std::string_view kPbkdf2Oid = "1.2.840.113549.1.5.12";
constexpr std::string_view kHmacSha256Oid = "1.2.840.113549.2.9";
constexpr std::string_view kAes256CbcOid = "2.16.840.1.101.3.4.1.42";

struct CipherRow {
    const char* openssl_name;
    std::size_t key_size;  // 0: any (RC2)
    std::size_t block_size;
};

// Indexed by the numeric value of Cipher, so the rows must stay in the order of that enum.
constexpr std::array<CipherRow, 5> kCiphers = {{
    {"AES-128-CBC", 16, 16},
    {"AES-192-CBC", 24, 16},
    {"AES-256-CBC", 32, 16},
    {"DES-EDE3-CBC", 24, 8},
    {"RC2-CBC", 0, 8},
}};

// One PKCS #12 scheme: key_size is the number of bytes to derive, which for two-key triple DES is
// less than the cipher takes. rc2_bits is 0 where the cipher is not RC2.
struct PbeScheme {
    std::string_view oid;
    Cipher cipher;
    std::size_t key_size;
    unsigned rc2_bits;
};

// The password-based schemes of PKCS #12 itself, all over SHA-1.
constexpr std::array<PbeScheme, 4> kPbeSchemes = {{
    {"1.2.840.113549.1.12.1.3", Cipher::DesEde3, 24, 0},
    {"1.2.840.113549.1.12.1.4", Cipher::DesEde3, 16, 0},  // two-key: extended to 24
    {"1.2.840.113549.1.12.1.5", Cipher::Rc2, 16, 128},
    {"1.2.840.113549.1.12.1.6", Cipher::Rc2, 5, 40},
}};

struct Pbes2Cipher {
    std::string_view oid;
    Cipher cipher;
    std::size_t key_size;
};

constexpr std::array<Pbes2Cipher, 4> kPbes2Ciphers = {{
    {"2.16.840.1.101.3.4.1.2", Cipher::Aes128, 16},
    {"2.16.840.1.101.3.4.1.22", Cipher::Aes192, 24},
    {kAes256CbcOid, Cipher::Aes256, 32},
    {"1.2.840.113549.3.7", Cipher::DesEde3, 24},
}};

// An unknown OID gives nullopt so that the caller can refuse it by name; falling back to SHA-1
// would derive a wrong key and look like a wrong password.
std::optional<DigestAlgorithm> prf_digest(std::string_view oid) {
    if (oid == "1.2.840.113549.2.7")
        return DigestAlgorithm::Sha1;
    if (oid == kHmacSha256Oid)
        return DigestAlgorithm::Sha256;
    if (oid == "1.2.840.113549.2.10")
        return DigestAlgorithm::Sha384;
    if (oid == "1.2.840.113549.2.11")
        return DigestAlgorithm::Sha512;
    return std::nullopt;
}

using CipherContext =
    std::unique_ptr<EVP_CIPHER_CTX, OpensslFree<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using CipherHandle = std::unique_ptr<EVP_CIPHER, OpensslFree<EVP_CIPHER, EVP_CIPHER_free>>;

struct SaltAndIterations {
    der::OctetString salt;
    std::uint64_t iterations;
};

// The salt and iteration count that open both kinds of parameters.
Result<SaltAndIterations> salt_and_iterations(const std::vector<der::Element>& parts) {
    if (parts.empty()) {
        return std::unexpected(part_error("salt"));
    }
    der::OctetString salt = FOLIONIX_TRY(der::octet_string_bytes(parts[0], "salt"));
    if (parts.size() < 2) {
        return std::unexpected(part_error("iterations"));
    }
    const std::uint64_t iterations = FOLIONIX_TRY(der::read_small_uint(parts[1]));
    return SaltAndIterations{std::move(salt), iterations};
}

Result<crypt::SecretBytes> decrypt_pbes2(const der::Element& parameters, std::string_view password,
                                         ByteView ciphertext, std::uint64_t& budget) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(parameters));
    if (parts.size() != 2) {
        return std::unexpected(part_error("PBES2 parameters"));
    }
    const auto kdf = der::children(parts[0]);
    // Parameters that cannot be read are reported in the same way as a different derivation
    // function, as unsupported.
    if (!kdf || kdf->empty() || der::oid_to_string((*kdf)[0]).value_or("") != kPbkdf2Oid) {
        return std::unexpected(Error::unsupported("PBES2 key derivation other than PBKDF2"));
    }
    if (kdf->size() < 2) {
        return std::unexpected(part_error("PBKDF2 parameters"));
    }
    const std::vector<der::Element> kdf_parts = FOLIONIX_TRY(der::children((*kdf)[1]));
    const SaltAndIterations salt = FOLIONIX_TRY(salt_and_iterations(kdf_parts));

    // The PRF is the first SEQUENCE after the iterations (a key length INTEGER may stand
    // before it); without a readable one, the default hmacWithSHA1.
    DigestAlgorithm prf = DigestAlgorithm::Sha1;
    for (std::size_t i = 2; i < kdf_parts.size(); ++i) {
        // With salt, iterations, INTEGER 32 and a PRF SEQUENCE, index 2 is skipped here and index
        // 3 is read. The key length in the file is not used; the cipher row decides it.
        if (kdf_parts[i].tag != 0x30) {
            continue;
        }
        const auto prf_parts = der::children(kdf_parts[i]);
        const auto oid = prf_parts && !prf_parts->empty()
                             ? der::oid_to_string((*prf_parts)[0]).value_or("")
                             : std::string();
        if (!oid.empty()) {
            const auto found = prf_digest(oid);
            if (!found) {
                return std::unexpected(Error::unsupported(fmt::format("PBKDF2 PRF {}", oid)));
            }
            prf = *found;
        }
        break;
    }

    const auto scheme = der::children(parts[1]);
    // "?" stands in for an OID that is absent or unreadable. It matches no row, so the lookup
    // fails and the error still has something to print.
    const auto scheme_oid = scheme && !scheme->empty() ? der::oid_to_string((*scheme)[0])
                                                       : Result<std::string>(std::string("?"));
    const std::string cipher_oid = scheme_oid.value_or("?");
    const Pbes2Cipher* cipher = nullptr;
    for (const Pbes2Cipher& row : kPbes2Ciphers) {
        if (row.oid == cipher_oid) {
            cipher = &row;
        }
    }
    if (cipher == nullptr) {
        return std::unexpected(Error::unsupported(fmt::format("PBES2 cipher {}", cipher_oid)));
    }
    // scheme can be dereferenced here: a matching row means that its OID was read.
    if (scheme->size() < 2) {
        return std::unexpected(part_error("IV"));
    }
    const der::OctetString iv = FOLIONIX_TRY(der::octet_string_bytes((*scheme)[1], "IV"));

    // The length charged must be the length derived below, or the budget would not reflect the
    // work done.
    const std::uint32_t iterations =
        FOLIONIX_TRY(charge_kdf_budget(budget, prf, salt.iterations, cipher->key_size));
    // PBES2 takes the password bytes as typed, without the kdf_password conversion that the PKCS
    // #12 schemes need.
    const crypt::SecretBytes key =
        pbkdf2(prf, as_bytes(password), salt.salt.bytes(), iterations, cipher->key_size);
    return cbc_decrypt(cipher->cipher, key.view(), iv.bytes(), ciphertext);
}

Result<crypt::SecretBytes> decrypt_pbe(const PbeScheme& scheme, const der::Element& parameters,
                                       std::string_view password, ByteView ciphertext,
                                       std::uint64_t& budget, bool bare_empty_password) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(parameters));
    const SaltAndIterations salt = FOLIONIX_TRY(salt_and_iterations(parts));
    // Key and IV are two derivations and are charged separately, both before either runs. A
    // 24-byte key at 2048 iterations costs 4096 and its IV 2048, 6144 in all.
    const std::uint32_t iterations = FOLIONIX_TRY(
        charge_kdf_budget(budget, DigestAlgorithm::Sha1, salt.iterations, scheme.key_size));
    FOLIONIX_TRY(charge_kdf_budget(budget, DigestAlgorithm::Sha1, salt.iterations, 8));

    // For an empty password the two forms give different keys, so the flag has to reflect what the
    // file's MAC showed.
    const crypt::SecretBytes pkcs12_password =
        bare_empty_password && password.empty() ? crypt::SecretBytes() : kdf_password(password);
    crypt::SecretBytes key = derive_key(DigestAlgorithm::Sha1, pkcs12_password.view(),
                                        salt.salt.bytes(), kKeyId, iterations, scheme.key_size);
    // Without this widening cbc_decrypt would refuse the 16-byte key for its size and report a
    // wrong password.
    if (scheme.cipher == Cipher::DesEde3 && key.size() == 16) {
        // Two-key triple DES: keys one, two, one.
        crypt::SecretBytes three(24);
        std::copy(key.data(), key.data() + 16, three.data());
        std::copy(key.data(), key.data() + 8, three.data() + 16);
        key = std::move(three);
    }
    // Same password, salt and count as the key; the ID byte alone makes the derived bytes differ.
    // Both ciphers of these schemes have 8-byte blocks.
    const crypt::SecretBytes iv = derive_key(DigestAlgorithm::Sha1, pkcs12_password.view(),
                                             salt.salt.bytes(), kIvId, iterations, 8);
    return cbc_decrypt(scheme.cipher, key.view(), iv.view(), ciphertext, scheme.rc2_bits);
}

}  // namespace

Result<crypt::SecretBytes> cbc_decrypt(Cipher cipher, ByteView key, ByteView iv,
                                       ByteView ciphertext, unsigned rc2_bits) {
    const CipherRow& row = kCiphers[static_cast<std::size_t>(cipher)];
    const std::size_t block = row.block_size;
    // The explicit test for an empty key matters for RC2, whose row accepts any size. Ciphertext
    // is non-empty from here on, which the padding check relies on to read the last byte.
    if ((row.key_size != 0 && key.size() != row.key_size) || key.empty() || iv.size() != block ||
        ciphertext.empty() || ciphertext.size() % block != 0) {
        return std::unexpected(Error::password_incorrect());
    }
    // Comes before the fetch, because OpenSSL finds an algorithm only in a loaded provider, and
    // RC2 lives in the legacy one.
    load_providers();
    const CipherHandle algorithm(EVP_CIPHER_fetch(nullptr, row.openssl_name, nullptr));
    const CipherContext ctx(EVP_CIPHER_CTX_new());
    crypt::SecretBytes plain(ciphertext.size());
    int written = 0;
    // The order matters: the cipher is set first without a key, then the key length and RC2's
    // effective bits, and then key and IV, because the key schedule depends on those settings.
    // OpenSSL's own padding is off, so the update call returns every block, no final call is
    // needed, and written must equal the ciphertext size.
    const bool ok =
        algorithm && ctx &&
        EVP_DecryptInit_ex(ctx.get(), algorithm.get(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) == 1 &&
        (cipher != Cipher::Rc2 || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_SET_RC2_KEY_BITS,
                                                      static_cast<int>(rc2_bits), nullptr) == 1) &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), iv.data()) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plain.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) == 1 &&
        static_cast<std::size_t>(written) == ciphertext.size();
    if (!ok) {
        return std::unexpected(Error::crypto("the cipher is not available"));
    }
    const std::uint8_t pad = plain[plain.size() - 1];
    // The last byte gives the pad length, and that many bytes must all equal it. With 8-byte
    // blocks, an ending of 03 03 03 drops three bytes, while 00 or 09 is refused. A wrong key can
    // pass by chance, so success does not prove the password.
    bool padded = pad >= 1 && pad <= block;
    for (std::size_t i = 0; padded && i < pad; ++i) {
        padded = plain[plain.size() - 1 - i] == pad;
    }
    if (!padded) {
        return std::unexpected(Error::password_incorrect());
    }
    plain.truncate(plain.size() - pad);
    return plain;
}

Result<crypt::SecretBytes> decrypt(const der::Element& algorithm, std::string_view password,
                                   ByteView ciphertext, std::uint64_t& budget,
                                   bool bare_empty_password) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(algorithm));
    if (parts.empty()) {
        return std::unexpected(part_error("algorithm"));
    }
    if (parts.size() < 2) {
        return std::unexpected(part_error("algorithm parameters"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string(parts[0]));
    // The bare_empty_password flag is not passed on here: for PBES2 an empty password is already
    // no bytes at all.
    if (oid == kPbes2Oid) {
        return decrypt_pbes2(parts[1], password, ciphertext, budget);
    }
    for (const PbeScheme& scheme : kPbeSchemes) {
        if (scheme.oid == oid) {
            return decrypt_pbe(scheme, parts[1], password, ciphertext, budget, bare_empty_password);
        }
    }
    return std::unexpected(Error::unsupported(fmt::format("PKCS #12 encryption {}", oid)));
}

Result<Bytes> encrypt_pbes2(ByteView password, ByteView plaintext) {
    // Salt and IV are drawn separately for each call, so encrypting the same plaintext twice gives
    // different output.
    const Bytes salt = FOLIONIX_TRY(random_bytes());
    const Bytes iv = FOLIONIX_TRY(random_bytes());
    const crypt::SecretBytes key =
        pbkdf2(DigestAlgorithm::Sha256, password, salt, kWriteIterations, 32);
    if (key.size() != 32 || iv.size() != crypt::kAesBlock) {
        return std::unexpected(Error::crypto("AES"));
    }
    const Bytes ciphertext = crypt::aes_cbc_encrypt(key.view(), iv, plaintext, true);
    const std::uint32_t count = kWriteIterations;
    // The count as big-endian bytes: 600000 is 00 09 27 C0. It must be the same constant the key
    // was derived with, or the file could not be opened again.
    const std::uint8_t count_bytes[4] = {
        static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
        static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    // No key length is written, so the PRF stands third, where decrypt_pbes2 starts to look for
    // it. Leaving it out would mean SHA-1 to a reader.
    const Bytes pbkdf2_parameters = der::encode_sequence(
        {der::encode_element(0x04, salt), der::encode_unsigned_integer(count_bytes),
         der::encode_algorithm_identifier(kHmacSha256Oid, der::encode_null())});
    const Bytes pbes2_parameters = der::encode_sequence(
        {der::encode_algorithm_identifier(kPbkdf2Oid, pbkdf2_parameters),
         der::encode_algorithm_identifier(kAes256CbcOid, der::encode_element(0x04, iv))});
    // Algorithm first, then ciphertext: the two-element form that the loader's read_bag requires
    // of a shrouded key.
    return der::encode_sequence({der::encode_algorithm_identifier(kPbes2Oid, pbes2_parameters),
                                 der::encode_element(0x04, ciphertext)});
}

}  // namespace folionix::sign::pkcs12
