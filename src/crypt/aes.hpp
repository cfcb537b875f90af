#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "crypt/bytes.hpp"

struct evp_cipher_ctx_st;

namespace folionix::crypt {

inline constexpr std::size_t kAesBlock = 16;

// The AES block cipher of the platform, keyed once. A key of 32 bytes or more selects AES-256
// with its first 32 bytes; a shorter key selects AES-128 with its first 16 bytes, filled up with
// zero bytes when it has fewer. The key copy and the key schedules are wiped on destruction.
class AesCipher {
public:
    explicit AesCipher(ByteView key);
    AesCipher(AesCipher&& other) noexcept;
    AesCipher& operator=(AesCipher&&) = delete;
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;
    ~AesCipher();

    // Whole blocks: in and out hold the same number of bytes, a multiple of 16.
    void encrypt_blocks(ByteView in, std::span<std::uint8_t> out);
    void decrypt_blocks(ByteView in, std::span<std::uint8_t> out);

private:
    evp_cipher_ctx_st* context(bool encrypt);

    std::array<std::uint8_t, 32> key_{};
    bool aes256_ = false;
    evp_cipher_ctx_st* encrypt_ = nullptr;
    evp_cipher_ctx_st* decrypt_ = nullptr;
};

// The cipher a key selects (the rule of AesCipher).
inline AesCipher aes_cipher(ByteView key) { return AesCipher(key); }

// CBC over whole blocks with a 16-byte iv (a shorter one is filled up with zero bytes). out holds
// as many bytes as in; for decryption the two must not overlap.
void cbc_encrypt_blocks(AesCipher& cipher, ByteView iv, ByteView in, std::span<std::uint8_t> out);
void cbc_decrypt_blocks(AesCipher& cipher, ByteView iv, ByteView in, std::span<std::uint8_t> out);

// CBC encryption. With pad, PKCS#7 padding (1 to 16 bytes, a whole block when the data fills
// whole blocks); without, zero bytes up to the next multiple of 16. The iv is not in the output.
Bytes aes_cbc_encrypt(ByteView key, ByteView iv, ByteView data, bool pad);

// CBC decryption of the whole blocks of data; a trailing partial block is ignored. With unpad,
// valid PKCS#7 padding is removed; anything else stays in the output as decrypted, because a
// damaged last block must not cost the reader the bytes before it.
Bytes aes_cbc_decrypt(ByteView key, ByteView iv, ByteView data, bool unpad);

}  // namespace folionix::crypt
