#pragma once

#include <cstdint>
#include <string_view>

#include "crypt/secret_bytes.hpp"
#include "sign/der/element.hpp"

namespace folionix::sign::pkcs12 {

// The block ciphers of digital-ID files, all in CBC mode with PKCS #7 padding.
enum class Cipher : std::uint8_t { Aes128, Aes192, Aes256, DesEde3, Rc2 };

// Decrypts and unpads. A key or IV of the wrong size, a ciphertext that is empty or not whole
// blocks, and bad padding (what a wrong password gives) are all PasswordIncorrect.
// `rc2_bits` is RC2's effective key length.
Result<crypt::SecretBytes> cbc_decrypt(Cipher cipher, ByteView key, ByteView iv,
                                       ByteView ciphertext, unsigned rc2_bits = 0);

// Decrypts a content or shrouded key under its encryption AlgorithmIdentifier: PBES2 with
// PBKDF2, or one of the PKCS #12 schemes with 3DES or RC2. Every derivation is charged to the
// file's budget before it runs. `bare_empty_password`: the PKCS #12 schemes take an empty
// password as no bytes at all instead of 00 00 (see the loader's MAC check).
Result<crypt::SecretBytes> decrypt(const der::Element& algorithm, std::string_view password,
                                   ByteView ciphertext, std::uint64_t& budget,
                                   bool bare_empty_password = false);

// The EncryptedPrivateKeyInfo of the plaintext under PBES2: PBKDF2-HMAC-SHA-256 over the
// password bytes as given, fresh 16-byte salt and IV, 600000 iterations, AES-256-CBC.
Result<Bytes> encrypt_pbes2(ByteView password, ByteView plaintext);

// Iterations of every derivation the writer makes.
inline constexpr std::uint32_t kWriteIterations = 600'000;

}  // namespace folionix::sign::pkcs12
