#include <gtest/gtest.h>

#include "crypt/aes.hpp"
#include "crypt/rc4.hpp"
#include "hex.hpp"

namespace folionix::crypt {
namespace {

using test::from_hex;
using test::to_hex;

TEST(Rc4, KnownVectorsAndEmptyKey) {
    EXPECT_EQ(to_hex(rc4(as_bytes("Key"), as_bytes("Plaintext"))), "bbf316e8d940af0ad3");
    EXPECT_EQ(to_hex(rc4(as_bytes("Secret"), as_bytes("Attack at dawn"))),
              "45a01f645fc35b383552544b9bf5");
    const Bytes data = from_hex("00ff10");
    EXPECT_EQ(rc4({}, data), data);
    // The same call decrypts.
    EXPECT_EQ(rc4(as_bytes("Key"), rc4(as_bytes("Key"), data)), data);
}

// Chaining vectors of NIST SP 800-38A (CBC-AES128 and CBC-AES256, two blocks each).
TEST(AesCbc, MatchesPublishedVectorsWithoutPadding) {
    const Bytes iv = from_hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = from_hex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
    };
    for (const Case& c : cases) {
        const Bytes key = from_hex(c.key);
        EXPECT_EQ(to_hex(aes_cbc_encrypt(key, iv, plain, false)), c.cipher);
        EXPECT_EQ(aes_cbc_decrypt(key, iv, from_hex(c.cipher), false), plain);
    }
}

TEST(AesCbc, KeySelection) {
    const Bytes iv(16, 7);
    const Bytes data(16, 1);
    // Short keys are filled up with zero bytes; AES-256 takes the first 32 bytes of a longer key.
    EXPECT_EQ(aes_cbc_encrypt(from_hex("0102"), iv, data, false),
              aes_cbc_encrypt(from_hex("01020000000000000000000000000000"), iv, data, false));
    Bytes long_key(40, 9);
    EXPECT_EQ(aes_cbc_encrypt(long_key, iv, data, false),
              aes_cbc_encrypt(Bytes(32, 9), iv, data, false));
    EXPECT_NE(aes_cbc_encrypt(Bytes(32, 9), iv, data, false),
              aes_cbc_encrypt(Bytes(16, 9), iv, data, false));
    // 31 bytes are still an AES-128 key (its first 16 bytes); 32 select AES-256.
    EXPECT_EQ(aes_cbc_encrypt(Bytes(31, 9), iv, data, false),
              aes_cbc_encrypt(Bytes(16, 9), iv, data, false));
}

TEST(AesCbc, PaddingSizes) {
    const Bytes key(16, 3);
    const Bytes iv(16, 0);
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 32u}) {
        const Bytes data(n, 0x41);
        const Bytes padded = aes_cbc_encrypt(key, iv, data, true);
        EXPECT_EQ(padded.size(), 16 * (n / 16 + 1)) << n;
        EXPECT_EQ(aes_cbc_decrypt(key, iv, padded, true), data) << n;
        const Bytes zero_filled = aes_cbc_encrypt(key, iv, data, false);
        EXPECT_EQ(zero_filled.size(), (n + 15) / 16 * 16) << n;
    }
}

// Only valid PKCS#7 padding is removed; anything else comes back with every decrypted byte.
TEST(AesCbc, UnpadKeepsInvalidPadding) {
    const Bytes key(16, 5);
    const Bytes iv(16, 0);
    struct Case {
        const char* plain;  // one block
        std::size_t kept;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e00", 16},  // last byte 0
        {"000102030405060708090a0b0c0d0e11", 16},  // last byte 17
        {"000102030405060708090a0b0c020303", 16},  // padding bytes differ
        {"000102030405060708090a0b0c030303", 13},
        {"10101010101010101010101010101010", 0},
    };
    for (const Case& c : cases) {
        const Bytes plain = from_hex(c.plain);
        const Bytes cipher = aes_cbc_encrypt(key, iv, plain, false);
        const Bytes out = aes_cbc_decrypt(key, iv, cipher, true);
        EXPECT_EQ(out, Bytes(plain.begin(), plain.begin() + c.kept)) << c.plain;
    }
    // A trailing partial block is ignored.
    Bytes cipher = aes_cbc_encrypt(key, iv, from_hex("000102030405060708090a0b0c0d0e0f"), false);
    cipher.push_back(0x99);
    EXPECT_EQ(aes_cbc_decrypt(key, iv, cipher, false).size(), 16u);
    EXPECT_TRUE(aes_cbc_decrypt(key, iv, from_hex("0102"), true).empty());
}

}  // namespace
}  // namespace folionix::crypt
