/*
 * Tests SecurityHandler without any PDF file: for_new_encryption() makes a dictionary and key from
 * chosen settings, and make() opens clones of that dictionary, often after a test has altered one
 * value. A fixed seed and file identifier keep the generated values repeatable. Other tests build
 * a SecurityHandler directly from its dictionary, key, user password and user_only flag, which
 * skips the password check and lets permissions() be tried on values no password was checked
 * against.
 */
#include <gtest/gtest.h>

#include "crypt/aes.hpp"
#include "crypt/key_r4.hpp"
#include "crypt/security_handler.hpp"
#include "hex.hpp"

namespace folionix::crypt {
namespace {

const Bytes kId0 = test::from_hex("0123456789abcdef0011223344556677");

// Builds settings with a constant seed, so that two calls with equal arguments describe the same
// encryption and differences come from the arguments alone.
EncryptionSettings settings(Algorithm algorithm, std::string user, std::string owner,
                            std::int32_t permissions = 0, bool encrypt_metadata = true) {
    EncryptionSettings s;
    s.seed.fill(0x5A);
    s.user_password = std::move(user);
    s.owner_password = std::move(owner);
    s.permissions = permissions;
    s.algorithm = algorithm;
    s.encrypt_metadata = encrypt_metadata;
    return s;
}

// Starts from a dictionary that would open and changes only /Filter and the revision, so a refusal
// can come from nothing else. The message must stay valid UTF-8: the stray byte FF in a filter
// name is shown as U+FFFD.
TEST(SecurityHandler, RefusesOtherHandlersAndRevisions) {
    EncryptionDict dict =
        SecurityHandler::for_new_encryption(settings(Algorithm::Rc4Key128, "", "o"), kId0).dict;
    struct Case {
        std::string filter;
        std::int64_t r;
        std::string text;
    } cases[] = {
        {"Adobe.PubSec", 3, "unsupported security handler: /Filter /Adobe.PubSec"},
        {"Bad\xff", 3, "unsupported security handler: /Filter /Bad\uFFFD"},
        {"Standard", 7, "unsupported security handler: revision 7"},
        {"", 1, "unsupported security handler: revision 1"},
    };
    for (const Case& c : cases) {
        EncryptionDict copy = dict.clone();
        copy.filter = c.filter;
        copy.r = c.r;
        auto handler = SecurityHandler::make(std::move(copy), kId0, "");
        ASSERT_FALSE(handler);
        EXPECT_EQ(handler.error().to_string(), c.text);
    }
    // No /Filter counts as the standard handler.
    dict.filter.clear();
    // The user password is empty, so passing no password at all opens the document just as ""
    // would.
    EXPECT_TRUE(SecurityHandler::make(std::move(dict), kId0, std::nullopt));
}

// /Length is in bits and is divided by 8, rounding down, then held between 5 and 16 bytes: 47
// gives 5, 48 gives 6, 256 would give 32 and is cut to 16, while 0 and -8 are raised to 5.
// Revision 2 ignores /Length and uses 5 bytes even when it says 128.
TEST(SecurityHandler, KeyLengths) {
    struct Case {
        std::int64_t r, length;
        std::size_t bytes;
    } cases[] = {{2, 128, 5}, {3, 40, 5}, {3, 47, 5}, {3, 48, 6},
                 {3, 128, 16}, {3, 256, 16}, {3, 0, 5}, {4, -8, 5}};
    for (const Case& c : cases) {
        EncryptionDict dict;
        dict.r = c.r;
        dict.length = c.length;
        EXPECT_EQ(key_length_r4(dict), c.bytes) << c.r << " " << c.length;
        // The derived key has to have the same size that key_length_r4() announces.
        EXPECT_EQ(file_key_r4(dict, as_bytes("pw"), kId0).size(), c.bytes);
    }
}

// New passwords for each algorithm open again: the user password as user, the owner password as
// owner with the same key, anything else not at all.
TEST(SecurityHandler, NewEncryptionOpensAgain) {
    for (Algorithm algorithm :
         {Algorithm::Rc4Key40, Algorithm::Rc4Key128, Algorithm::Aes128, Algorithm::Aes256}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        const SecurityHandler made =
            SecurityHandler::for_new_encryption(settings(algorithm, "user", "owner"), kId0);
        // Whoever makes the encryption holds owner rights from the start.
        EXPECT_FALSE(made.user_only);
        auto user = SecurityHandler::make(made.dict.clone(), kId0, "user");
        ASSERT_TRUE(user);
        EXPECT_TRUE(user->user_only);
        EXPECT_TRUE(user->file_key == made.file_key);
        auto owner = SecurityHandler::make(made.dict.clone(), kId0, "owner");
        ASSERT_TRUE(owner);
        EXPECT_FALSE(owner->user_only);
        EXPECT_TRUE(owner->file_key == made.file_key);
        // Revision 6 keeps no recoverable user password, so neither the maker nor an owner who
        // opens the file has one. Below that, the owner gets it back from /O.
        if (algorithm == Algorithm::Aes256) {
            EXPECT_FALSE(made.user_password);
            EXPECT_FALSE(owner->user_password);
        } else {
            EXPECT_EQ(as_text(*made.user_password), "user");
            EXPECT_EQ(as_text(*owner->user_password), "user");
        }
        EXPECT_EQ(SecurityHandler::make(made.dict.clone(), kId0, "").error(),
                  Error::wrong_password());
        // Another file identifier gives other keys under revisions 2 to 4.
        EXPECT_EQ(SecurityHandler::make(made.dict.clone(), {}, "user").has_value(),
                  algorithm == Algorithm::Aes256);
    }
}

TEST(SecurityHandler, NewEncryptionValues) {
    const SecurityHandler rc4 =
        SecurityHandler::for_new_encryption(settings(Algorithm::Rc4Key40, "", "o"), kId0);
    EXPECT_EQ(rc4.dict.v, 1);
    EXPECT_EQ(rc4.dict.r, 2);
    EXPECT_EQ(rc4.dict.length, 40);
    // With no permission granted the value is 0xFFFFF0C0: bits 7, 8 and 13 to 32 are set and the
    // rest are clear. Read as a signed 32-bit number that is 192 - 4096 = -3904.
    EXPECT_EQ(rc4.dict.p, -3904);
    EXPECT_EQ(rc4.dict.filter, "Standard");
    EXPECT_EQ(rc4.dict.o.size(), 32u);
    EXPECT_EQ(rc4.dict.u.size(), 32u);
    EXPECT_EQ(rc4.file_key.size(), 5u);
    EXPECT_TRUE(rc4.dict.crypt_filters.empty());

    // Bits 3-6 and 9-12 are the caller's, 1 and 2 are clear, the others set.
    EXPECT_EQ(SecurityHandler::for_new_encryption(settings(Algorithm::Rc4Key40, "", "o", -1), kId0)
                  .dict.p,
              -4);

    for (bool encrypt_metadata : {true, false}) {
        const SecurityHandler aes = SecurityHandler::for_new_encryption(
            settings(Algorithm::Aes256, "u", "o", 0x4, encrypt_metadata), kId0);
        EXPECT_EQ(aes.dict.v, 5);
        EXPECT_EQ(aes.dict.r, 6);
        EXPECT_EQ(aes.dict.length, 256);
        EXPECT_EQ(aes.dict.crypt_filters, (std::vector<CryptFilter>{{"StdCF", CryptMethod::AesV3}}));
        EXPECT_EQ(aes.dict.stm_f, "StdCF");
        EXPECT_EQ(aes.dict.str_f, "StdCF");
        EXPECT_EQ(aes.dict.encrypt_metadata, encrypt_metadata);
        EXPECT_EQ(aes.dict.o.size(), 48u);
        EXPECT_EQ(aes.dict.u.size(), 48u);
        EXPECT_EQ(aes.dict.oe.size(), 32u);
        EXPECT_EQ(aes.dict.ue.size(), 32u);
        ASSERT_EQ(aes.dict.perms.size(), 16u);
        // /Perms is a single 16-byte block, so decrypting it without chaining from an earlier
        // block or removing padding gives the plain values directly.
        const Bytes perms = aes_cbc_decrypt(aes.file_key, {}, aes.dict.perms, false);
        // The first four bytes are /P with the low byte first: granting 0x4 gives 0xFFFFF0C4,
        // stored as C4 F0 FF FF. Four FF bytes follow, then T or F for the metadata flag and the
        // marker "adb". The last four bytes are not compared.
        EXPECT_EQ(test::to_hex(ByteView(perms).first(12)),
                  test::to_hex(as_bytes(std::string("\xc4\xf0\xff\xff\xff\xff\xff\xff", 8) +
                                        (encrypt_metadata ? "Tadb" : "Fadb"))));
    }
    // The same seed gives the same values; another seed other ones.
    auto a = SecurityHandler::for_new_encryption(settings(Algorithm::Aes256, "u", "o"), kId0);
    auto b = SecurityHandler::for_new_encryption(settings(Algorithm::Aes256, "u", "o"), kId0);
    EXPECT_EQ(a.dict, b.dict);
    EncryptionSettings other = settings(Algorithm::Aes256, "u", "o");
    // Flipping a single bit of the seed is enough to change /U.
    other.seed[0] ^= 1;
    EXPECT_NE(SecurityHandler::for_new_encryption(other, kId0).dict.u, a.dict.u);
}

// Covers both ways an owner password can be missing: together with an empty user password, and
// next to a real one.
TEST(SecurityHandler, EmptyPasswords) {
    // Both empty: no password opens as owner.
    for (Algorithm algorithm : {Algorithm::Rc4Key128, Algorithm::Aes256}) {
        const SecurityHandler made =
            SecurityHandler::for_new_encryption(settings(algorithm, "", ""), kId0);
        auto opened = SecurityHandler::make(made.dict.clone(), kId0, std::nullopt);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->user_only);
    }
    // An empty owner password never leaves the document open to anyone as owner.
    for (Algorithm algorithm : {Algorithm::Rc4Key128, Algorithm::Aes256}) {
        const SecurityHandler made =
            SecurityHandler::for_new_encryption(settings(algorithm, "user", ""), kId0);
        // With "user" and an empty owner password, the empty password must open nothing, while the
        // user password itself gives the owner role.
        EXPECT_FALSE(SecurityHandler::make(made.dict.clone(), kId0, ""));
        auto opened = SecurityHandler::make(made.dict.clone(), kId0, "user");
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->user_only);
    }
}

// Revisions 2 to 4 keep only characters with a PDFDocEncoding code, on making and on opening.
TEST(SecurityHandler, PasswordsWithoutPdfdocCodes) {
    // Six Cyrillic letters, none of which has a PDFDocEncoding code, so the whole password shrinks
    // to the empty string.
    const std::string word = "\u043f\u0430\u0440\u043e\u043b\u044c";
    const SecurityHandler made =
        SecurityHandler::for_new_encryption(settings(Algorithm::Rc4Key128, word, "owner"), kId0);
    EXPECT_TRUE(made.user_password->empty());
    // All three shrink to the same empty password, so each of them opens the document, even the
    // letter that was never part of the original word.
    for (const char* password : {"", "\u043f\u0430\u0440\u043e\u043b\u044c", "\u0416"}) {
        auto opened = SecurityHandler::make(made.dict.clone(), kId0, password);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->user_only);
    }

    // A file whose writer used the UTF-8 bytes opens through the second candidate.
    EncryptionDict dict = made.dict.clone();
    const Bytes o = [&] {
        const auto value = compute_o_r4(dict, as_bytes("owner"), as_bytes(word));
        return Bytes(value.begin(), value.end());
    }();
    // The order matters: /O goes into the file key, and the key goes into /U. Computing the key
    // before the new /O is in place would give a dictionary that no password opens.
    dict.o = o;
    const SecretBytes key = file_key_r4(dict, as_bytes(word), kId0);
    const auto u = compute_u_r4(dict, key, kId0);
    dict.u.assign(u.begin(), u.end());
    // /U now belongs to the UTF-8 bytes, so the empty password no longer fits. The same word still
    // opens the file, because its raw bytes are tried after its PDFDocEncoding form has failed.
    EXPECT_FALSE(SecurityHandler::make(dict.clone(), kId0, ""));
    auto opened = SecurityHandler::make(dict.clone(), kId0, word);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->file_key == key);
}

// Some writers leave the four FF bytes out of the key although metadata stays in clear.
TEST(SecurityHandler, ClearMetadataKeyWithoutMarkerBytes) {
    // Made with encrypted metadata, so the marker bytes are not in the key. Clearing the flag
    // afterwards gives exactly the dictionary such a writer leaves behind.
    const SecurityHandler made =
        SecurityHandler::for_new_encryption(settings(Algorithm::Aes128, "user", "owner"), kId0);
    EncryptionDict dict = made.dict.clone();
    dict.encrypt_metadata = false;
    // Both roles have to find the key without the marker: the owner password leads to the user
    // password through /O, and the same key derivation follows from there.
    for (const char* password : {"user", "owner"}) {
        auto opened = SecurityHandler::make(dict.clone(), kId0, password);
        ASSERT_TRUE(opened) << password;
        EXPECT_TRUE(opened->file_key == made.file_key);
        EXPECT_FALSE(opened->dict.encrypt_metadata);
    }
}

// Separates damage that stops every password from damage that concerns only one role.
TEST(SecurityHandler, Revision6MalformedValues) {
    const SecurityHandler made =
        SecurityHandler::for_new_encryption(settings(Algorithm::Aes256, "user", "owner"), kId0);
    EncryptionDict short_u = made.dict.clone();
    // The length of /U is checked before the password is judged: even the correct owner password
    // gets the malformed error and not success.
    short_u.u.resize(40);
    EXPECT_EQ(SecurityHandler::make(std::move(short_u), kId0, "owner").error().to_string(),
              "malformed encryption dictionary: /O and /U must be 48 bytes for R5/R6");

    // A short /OE matters only once the owner password matched.
    EncryptionDict short_oe = made.dict.clone();
    short_oe.oe.resize(31);
    // The user password unwraps the file key from /UE, so it never needs /OE. The owner password
    // does, and has to report the bad length instead of a wrong password.
    EXPECT_TRUE(SecurityHandler::make(short_oe.clone(), kId0, "user"));
    EXPECT_EQ(SecurityHandler::make(short_oe.clone(), kId0, "owner").error(),
              Error::malformed("/OE or /UE must be 32 bytes"));
}

TEST(SecurityHandler, Revision6LongPasswordCountsBy127Bytes) {
    const std::string password(200, 'k');
    const SecurityHandler made =
        SecurityHandler::for_new_encryption(settings(Algorithm::Aes256, password, "owner"), kId0);
    // Of the 200 bytes, 127 take part both on making and on opening, so a prefix of that length is
    // as good as the full password and one byte less is not.
    EXPECT_TRUE(SecurityHandler::make(made.dict.clone(), kId0, password.substr(0, 127)));
    EXPECT_FALSE(SecurityHandler::make(made.dict.clone(), kId0, password.substr(0, 126)));
}

// Revision 2 has no bits 9 to 12: each follows the older bit that governs it there, whatever
// the file stores (writers leave them set).
TEST(SecurityHandler, RevisionTwoReadsTheMissingBitsFromTheirOlderOnes) {
    const SecurityHandler made =
        SecurityHandler::for_new_encryption(settings(Algorithm::Rc4Key40, "", "owner"), kId0);
    ASSERT_EQ(made.dict.r, 2);
    // In the first row bits 3 to 6 are clear, so bits 9 to 12 are cleared as well. In the second,
    // bit 4 brings bit 11 and bit 6 brings bit 9, which adds 0x500. In the third, bit 3 brings bit
    // 12 and bit 5 brings bit 10, adding 0xA00 although the stored value has those bits clear:
    // they are derived, not merely masked.
    struct Case {
        std::uint32_t stored, effective;
    } cases[] = {
        {0xFFFFFFC0, 0xFFFFF0C0},  // nothing granted: the set reserved bits grant nothing either
        {0xFFFFFFE8, 0xFFFFF5E8},  // changing and commenting: assembling and filling forms
        {0xFFFFF0D4, 0xFFFFFAD4},  // printing and copying: high-quality printing, accessibility
    };
    for (const Case& c : cases) {
        // The handler is put together by hand because /P is part of the key derivation: with a
        // changed value, make() would no longer accept the password.
        SecurityHandler handler{made.dict.clone(), made.file_key.clone(), std::nullopt, true};
        handler.dict.p = static_cast<std::int32_t>(c.stored);
        EXPECT_EQ(static_cast<std::uint32_t>(handler.permissions().bits), c.effective)
            << std::hex << c.stored;
    }
}

TEST(SecurityHandler, PermissionsAndOwnerAuthentication) {
    const SecurityHandler made = SecurityHandler::for_new_encryption(
        settings(Algorithm::Aes256, "user", "owner", 0x4 | 0x10), kId0);
    auto user = SecurityHandler::make(made.dict.clone(), kId0, "user");
    ASSERT_TRUE(user);
    const std::int32_t p = made.dict.p;
    EXPECT_EQ(user->permissions(), (Permissions{p, false}));

    // /P counts AND the P inside /Perms; a damaged or short /Perms leaves /P alone.
    const auto narrower = static_cast<std::int32_t>(0xFFFFF0C4);
    struct Case {
        std::int32_t inner;  // the P sealed in /Perms; 0 for a damaged /Perms
        std::size_t perms_size;
        std::int32_t expected;
    } cases[] = {{-1, 16, p}, {narrower, 16, p & narrower},
                 {0, 16, p}, {-1, 15, p}};
    for (const Case& c : cases) {
        SecurityHandler changed{made.dict.clone(), user->file_key.clone(), std::nullopt, true};
        // The plain block is opened, edited and sealed again with the same key, so that the rest
        // of its content, the marker included, stays as it was made.
        Bytes plain = aes_cbc_decrypt(made.file_key, {}, made.dict.perms, false);
        const auto inner = static_cast<std::uint32_t>(c.inner);
        // P is stored with its low byte first: 0xFFFFF0C4 becomes C4 F0 FF FF.
        for (int i = 0; i < 4; ++i) {
            plain[i] = static_cast<std::uint8_t>(inner >> (8 * i));
        }
        // Byte 10 is the "d" of the marker "adb". With the marker broken, the inner value has to
        // be ignored; were it used, ANDing with 0 would remove every permission.
        if (c.inner == 0) {
            plain[10] = 'x';
        }
        changed.dict.perms = aes_cbc_encrypt(made.file_key, {}, plain, false);
        // Cutting to 15 bytes leaves less than one AES block, which has to be ignored in the same
        // way as a broken marker.
        changed.dict.perms.resize(c.perms_size);
        EXPECT_EQ(changed.permissions(), (Permissions{c.expected, false}));
    }

    EXPECT_EQ(user->authenticate_owner(kId0, "user").error(), Error::wrong_password());
    EXPECT_EQ(user->authenticate_owner(kId0, "nope").error(), Error::wrong_password());
    // The failed attempts must leave the open handler as it was.
    EXPECT_TRUE(user->user_only);
    auto owner = user->authenticate_owner(kId0, "owner");
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->permissions(), (Permissions{p, true}));
    // A password that opens another document with the same values but gives another key fails.
    SecurityHandler other_key{made.dict.clone(), SecretBytes(Bytes(32, 1)), std::nullopt, true};
    EXPECT_EQ(other_key.authenticate_owner(kId0, "owner").error(), Error::wrong_password());
}

}  // namespace
}  // namespace folionix::crypt
