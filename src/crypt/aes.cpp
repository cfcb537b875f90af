/*
 * Encrypts and decrypts with AES, using OpenSSL for the bare block cipher and doing the CBC
 * chaining and padding here. aes_cbc_encrypt and aes_cbc_decrypt build an AesCipher for the call
 * and pass it to the cbc functions, which feed it whole blocks. The cipher makes an OpenSSL
 * context per direction on first use and keeps it for later calls. An OpenSSL failure ends the
 * process instead of being returned.
 */
#include "crypt/aes.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "crypt/secret_bytes.hpp"

namespace folionix::crypt {
namespace {

// Plain single-block AES; the chaining is ours. Fetched once per process.
struct Ciphers {
    EVP_CIPHER* aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_CIPHER* aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);

    Ciphers() {
        if (!aes128 || !aes256) {
            std::abort();  // the platform lacks a cipher it must have
        }
    }
    ~Ciphers() {
        EVP_CIPHER_free(aes128);
        EVP_CIPHER_free(aes256);
    }
};

const EVP_CIPHER* block_cipher(bool aes256) {
    // Built on the first call and shared from then on; C++ makes this initialisation safe across
    // threads.
    static const Ciphers ciphers;
    return aes256 ? ciphers.aes256 : ciphers.aes128;
}

using Block = std::array<std::uint8_t, kAesBlock>;

// Takes at most 16 bytes; the zeroed block supplies what a shorter iv lacks.
Block make_iv(ByteView iv) {
    Block block{};
    std::copy_n(iv.begin(), std::min(iv.size(), kAesBlock), block.begin());
    return block;
}

void run(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    int written = 0;
    // With padding off and whole blocks given, the update call puts out everything, so no final
    // call is needed. In and out may be the same buffer, as in cbc_encrypt_blocks.
    if (size != 0 && EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(size)) != 1) {
        std::abort();
    }
}

}  // namespace

// A 24-byte key therefore gives AES-128 with its first 16 bytes. Filling up a short key relies on
// key_ starting as zeros.
AesCipher::AesCipher(ByteView key) : aes256_(key.size() >= 32) {
    std::copy_n(key.begin(), std::min(key.size(), aes256_ ? std::size_t{32} : std::size_t{16}),
                key_.begin());
}

// The contexts change owner, and the nulls left behind keep the other destructor from freeing them
// again. The key is copied, so each object wipes its own.
AesCipher::AesCipher(AesCipher&& other) noexcept
    : key_(other.key_),
      aes256_(other.aes256_),
      encrypt_(std::exchange(other.encrypt_, nullptr)),
      decrypt_(std::exchange(other.decrypt_, nullptr)) {}

AesCipher::~AesCipher() {
    cleanse(key_.data(), key_.size());
    EVP_CIPHER_CTX_free(encrypt_);  // wipes the key schedule
    EVP_CIPHER_CTX_free(decrypt_);
}

evp_cipher_ctx_st* AesCipher::context(bool encrypt) {
    // A reference to the member, so the new context is stored in the object.
    EVP_CIPHER_CTX*& ctx = encrypt ? encrypt_ : decrypt_;
    if (ctx == nullptr) {
        ctx = EVP_CIPHER_CTX_new();
        // ECB takes no iv, hence the null. Padding must be off, or decryption would hold back the
        // last block while waiting for a final call.
        if (ctx == nullptr ||
            EVP_CipherInit_ex2(ctx, block_cipher(aes256_), key_.data(), nullptr, encrypt ? 1 : 0,
                               nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
            std::abort();
        }
    }
    return ctx;
}

void AesCipher::encrypt_blocks(ByteView in, std::span<std::uint8_t> out) {
    // A trailing partial block is left out: of 20 bytes, 16 are processed.
    run(context(true), in.data(), out.data(), in.size() - in.size() % kAesBlock);
}

void AesCipher::decrypt_blocks(ByteView in, std::span<std::uint8_t> out) {
    run(context(false), in.data(), out.data(), in.size() - in.size() % kAesBlock);
}

void cbc_encrypt_blocks(AesCipher& cipher, ByteView iv, ByteView in, std::span<std::uint8_t> out) {
    // Holds the iv at first, then the previous cipher block; each block needs the one before it,
    // so this can't be one bulk call.
    Block chain = make_iv(iv);
    for (std::size_t at = 0; at + kAesBlock <= in.size(); at += kAesBlock) {
        for (std::size_t i = 0; i < kAesBlock; ++i) {
            chain[i] ^= in[at + i];
        }
        cipher.encrypt_blocks(chain, chain);
        std::copy(chain.begin(), chain.end(), out.begin() + at);
    }
    cleanse(chain.data(), chain.size());
}

void cbc_decrypt_blocks(AesCipher& cipher, ByteView iv, ByteView in, std::span<std::uint8_t> out) {
    const std::size_t whole = in.size() - in.size() % kAesBlock;
    // The blocks decrypt independently; only the XOR with the previous cipher block chains them.
    cipher.decrypt_blocks(in.first(whole), out.first(whole));
    const Block first = make_iv(iv);
    for (std::size_t at = 0; at < whole; at += kAesBlock) {
        // The XOR reads the cipher text after out has been written, which is why the buffers must
        // not overlap. The block at 32 takes in[16..31], the first one the iv.
        const std::uint8_t* previous = at == 0 ? first.data() : in.data() + at - kAesBlock;
        for (std::size_t i = 0; i < kAesBlock; ++i) {
            out[at + i] ^= previous[i];
        }
    }
}

Bytes aes_cbc_encrypt(ByteView key, ByteView iv, ByteView data, bool pad) {
    const std::size_t tail = data.size() % kAesBlock;
    // With pad, 20 bytes get 12 bytes of value 12, and 32 bytes get 16 of value 16; without pad,
    // 12 zeros and nothing.
    const std::size_t fill = pad ? kAesBlock - tail : (tail == 0 ? 0 : kAesBlock - tail);
    Bytes plain(data.begin(), data.end());
    plain.resize(data.size() + fill, pad ? static_cast<std::uint8_t>(fill) : 0);
    Bytes out(plain.size());
    AesCipher cipher = aes_cipher(key);
    cbc_encrypt_blocks(cipher, iv, plain, out);
    cleanse(plain.data(), plain.size());  // may be key material
    return out;
}

Bytes aes_cbc_decrypt(ByteView key, ByteView iv, ByteView data, bool unpad) {
    Bytes out(data.size() - data.size() % kAesBlock);
    AesCipher cipher = aes_cipher(key);
    cbc_decrypt_blocks(cipher, iv, data, out);
    if (unpad && !out.empty()) {
        // The last byte tells the padding length: an end of 03 03 03 loses three bytes, while 02
        // 03 03 stays whole because the last three differ.
        const std::uint8_t d = out.back();
        if (d >= 1 && d <= kAesBlock && out.size() >= d &&
            std::all_of(out.end() - d, out.end(), [d](std::uint8_t b) { return b == d; })) {
            out.resize(out.size() - d);
        }
    }
    return out;
}

}  // namespace folionix::crypt
