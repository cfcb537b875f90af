/*
 * Tests the step from a file key to encrypted bytes: which method a string, stream or attachment
 * gets, how the key of a single object is derived, and how the result is laid out. method_for()
 * picks the method from the dictionary's crypt filters, object_key() mixes in the object and
 * generation numbers, and crypt_bytes() applies both in either direction.
 */
#include <gtest/gtest.h>

#include "crypt/aes.hpp"
#include "crypt/object_crypt.hpp"
#include "crypt/security_handler.hpp"
#include "hex.hpp"

namespace folionix::crypt {
namespace {

// Sets only the values that choose a method. The key is filler, as no data is encrypted with these
// handlers.
SecurityHandler handler_with(std::int64_t v, std::vector<CryptFilter> filters, std::string stm_f,
                             std::string str_f, std::string eff = {}) {
    EncryptionDict dict;
    dict.v = v;
    dict.crypt_filters = std::move(filters);
    dict.stm_f = std::move(stm_f);
    dict.str_f = std::move(str_f);
    dict.eff = std::move(eff);
    return SecurityHandler{std::move(dict), SecretBytes(Bytes(16, 1)), std::nullopt, false};
}

TEST(MethodFor, ChoosesTheCryptFilterOfEachTarget) {
    using M = CryptMethod;
    const CryptTarget string = CryptTarget::string();
    const CryptTarget stream = CryptTarget::stream();
    const CryptTarget file = CryptTarget::embedded_file();
    // The two filters use different methods, so the result shows which of them was picked.
    const std::vector<CryptFilter> std_cf = {{"StdCF", M::AesV2}, {"EFF", M::AesV3}};

    // Below V 4 everything is RC4, whatever the names say.
    const auto v2 = handler_with(2, std_cf, "StdCF", "Identity");
    for (const CryptTarget& target : {string, stream, file, CryptTarget::named("StdCF")}) {
        EXPECT_EQ(v2.method_for(target), M::V2);
    }

    const auto v4 = handler_with(4, std_cf, "StdCF", "Identity");
    EXPECT_EQ(v4.method_for(stream), M::AesV2);
    EXPECT_EQ(v4.method_for(string), M::None);
    EXPECT_EQ(v4.method_for(file), M::AesV2);  // no /EFF: the stream filter
    EXPECT_EQ(v4.method_for(CryptTarget::named("EFF")), M::AesV3);
    EXPECT_EQ(v4.method_for(CryptTarget::named("Undefined")), M::None);
    EXPECT_EQ(v4.method_for(CryptTarget::named("Identity")), M::None);

    // /EFF overrides the stream filter for embedded files only, so attachments can be encrypted
    // while everything else stays in clear.
    const auto attachments_only = handler_with(5, std_cf, "Identity", "Identity", "EFF");
    EXPECT_EQ(attachments_only.method_for(file), M::AesV3);
    EXPECT_EQ(attachments_only.method_for(stream), M::None);

    // A missing name and a name without a matching filter both mean no encryption, not an error.
    EXPECT_EQ(handler_with(5, std_cf, "", "StdCF").method_for(stream), M::None);
    EXPECT_EQ(handler_with(5, {}, "StdCF", "StdCF").method_for(string), M::None);
    // The first entry of a name counts.
    EXPECT_EQ(handler_with(4, {{"X", M::V2}, {"X", M::AesV2}}, "X", "X").method_for(stream), M::V2);
}

TEST(ObjectKey, LengthAndSalt) {
    const Bytes key5(5, 7);
    const Bytes key16(16, 7);
    const Bytes key32(32, 7);
    // The object key is five bytes longer than the file key, up to 16: 5 gives 10, while 16 would
    // give 21 and is cut to 16. AES-256 uses the file key unchanged for every object.
    EXPECT_EQ(object_key(key5, CryptMethod::V2, 1, 0).size(), 10u);
    EXPECT_EQ(object_key(key16, CryptMethod::V2, 1, 0).size(), 16u);
    EXPECT_EQ(test::to_hex(object_key(key32, CryptMethod::AesV3, 1, 0)), test::to_hex(key32));
    // The object and generation numbers are the same; the extra salt that goes into AES keys makes
    // the difference.
    EXPECT_FALSE(object_key(key16, CryptMethod::V2, 1, 0) == object_key(key16, CryptMethod::AesV2, 1, 0));
    // Only the low three bytes of the number count.
    EXPECT_TRUE(object_key(key16, CryptMethod::V2, 0x01000005, 2) ==
                object_key(key16, CryptMethod::V2, 5, 2));
    // The generation number takes part as well.
    EXPECT_FALSE(object_key(key16, CryptMethod::V2, 5, 2) == object_key(key16, CryptMethod::V2, 5, 3));
}

TEST(CryptBytes, RoundTripsAndLayout) {
    const Bytes key16(16, 9);
    const Bytes key32(32, 9);
    const Bytes data = test::from_hex("48656c6c6f2c20776f726c6421");  // 13 bytes
    // RC4 keeps the length of the data. AES puts a 16-byte IV in front and pads 13 bytes to 16,
    // which makes 32.
    struct Case {
        CryptMethod method;
        const Bytes& key;
        std::size_t size;
    } cases[] = {{CryptMethod::None, key16, 13},
                 {CryptMethod::V2, key16, 13},
                 {CryptMethod::AesV2, key16, 32},
                 {CryptMethod::AesV3, key32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        const Bytes sealed = crypt_bytes(c.key, c.method, 12, 0, data, true);
        EXPECT_EQ(sealed.size(), c.size);
        // Only the method None may return the data unchanged.
        EXPECT_EQ(sealed == data, c.method == CryptMethod::None);
        EXPECT_EQ(crypt_bytes(c.key, c.method, 12, 0, sealed, false), data);
        // The same data of the same object always gives the same bytes; another object others.
        EXPECT_EQ(crypt_bytes(c.key, c.method, 12, 0, data, true), sealed);
        EXPECT_EQ(crypt_bytes(c.key, c.method, 13, 0, data, true) == sealed,
                  c.method == CryptMethod::None);
    }
    // Empty data still gets a full block of padding: 16 bytes of IV and 16 of padding.
    EXPECT_EQ(crypt_bytes(key16, CryptMethod::AesV2, 1, 0, {}, true).size(), 32u);
}

TEST(CryptBytes, DamagedAesData) {
    const Bytes file_key(16, 4);
    // Ten bytes cannot even hold the IV, so the result is empty.
    EXPECT_TRUE(crypt_bytes(file_key, CryptMethod::AesV2, 3, 0, Bytes(10, 1), false).empty());
    // One block whose last byte is no valid padding: all 16 bytes come back.
    const SecretBytes key = object_key(file_key, CryptMethod::AesV2, 3, 0);
    const Bytes iv(16, 2);
    const Bytes plain = test::from_hex("000102030405060708090a0b0c0d0e00");
    Bytes sealed = iv;
    // Encrypted without adding padding, so the block keeps its last byte 00. Valid padding ends in
    // a value from 1 to 16, so nothing may be cut off.
    const Bytes body = aes_cbc_encrypt(key, iv, plain, false);
    sealed.insert(sealed.end(), body.begin(), body.end());
    EXPECT_EQ(crypt_bytes(file_key, CryptMethod::AesV2, 3, 0, sealed, false), plain);
    // A trailing partial block is dropped.
    sealed.push_back(0x33);
    EXPECT_EQ(crypt_bytes(file_key, CryptMethod::AesV2, 3, 0, sealed, false), plain);
}

}  // namespace
}  // namespace folionix::crypt
