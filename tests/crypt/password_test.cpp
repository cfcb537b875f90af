/*
 * Pins down how a typed password becomes bytes in two forms: one byte per character in
 * PDFDocEncoding, cut to 32, and a SASLprep form in UTF-8, cut to 127. The tests climb from the
 * code of a single character, through both whole-string forms, to the candidate list and the
 * per-algorithm preparation that use them. Inputs and results are literals inside each test, so no
 * state is shared and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "crypt/password.hpp"
#include "hex.hpp"

namespace folionix::crypt {
namespace {

using test::to_hex;

// A character and a code of the same number are separate things: U+0018 has no code, although code
// 0x18 exists and belongs to U+02D8, and U+00A0 has none because 0xA0 is the euro sign.
TEST(Password, PdfdocCodes) {
    struct Case {
        char32_t c;
        int code;  // -1: none
    } cases[] = {
        {U'A', 0x41},     {0x7F, 0x7F},     {0xAD, 0xAD},     {0xE9, 0xE9},    {0x17, 0x17},
        {0x18, -1},       {0x1F, -1},       {0x80, -1},       {0x9F, -1},      {0xA0, -1},
        {0x02D8, 0x18},   {0x02DC, 0x1F},   {0x2022, 0x80},   {0x017E, 0x9E},  {0x20AC, 0xA0},
        {0x0416, -1},     {0xFFFD, -1},     {0x1F600, -1},
    };
    for (const Case& c : cases) {
        const auto code = pdfdoc_code(c.c);
        // A missing code becomes -1, which no byte value from 0 to 255 can equal.
        EXPECT_EQ(code ? int{*code} : -1, c.code) << std::hex << std::uint32_t(c.c);
    }
}

// The cut counts bytes produced, not characters read: after 31 x's the Cyrillic letter takes no
// place, so y becomes byte 32 and z is dropped.
TEST(Password, PdfdocFormSkipsCharactersWithoutCodeAndKeeps32) {
    struct Case {
        std::string text;
        std::string hex;
    } cases[] = {
        {"h\u00f4tel", "68f474656c"},
        {"a\u20acb\u2022", "61a06280"},
        {"\u0416a\u0416", "61"},
        {"\xff" "a", "61"},  // not UTF-8: the bad byte has no code
        {std::string(40, 'x'), to_hex(Bytes(32, 'x'))},
        {std::string(31, 'x') + "\u0416yz", to_hex(as_bytes(std::string(31, 'x') + "y"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_hex(password_pdfdoc(c.text)), c.hex) << c.text;
    }
}

TEST(Password, SaslprepForm) {
    struct Case {
        std::string text;
        std::string prepared;
    } cases[] = {
        {"user3 ~!", "user3 ~!"},
        {"I\u00adX", "IX"},                         // mapped to nothing
        {"\u2168", "IX"},                           // compatibility mapping
        {"\u00aa", "a"},
        {"Password\U0002F874!", "Password\u5F33!"},  // CJK compatibility ideograph
        {"a\u0007b", "a\u0007b"},                   // prohibited: the typed bytes
        {"\xff\xfe", "\xff\xfe"},                   // not UTF-8: the typed bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(as_text(password_saslprep(c.text)), c.prepared) << c.text;
    }
    // Cut at 127 bytes, even inside a character.
    std::string long_text;
    // 100 letters of two bytes make 200 bytes; 127 is odd, so the kept text ends with the first
    // byte of letter 64.
    for (int i = 0; i < 100; ++i) {
        long_text += "\u00e9";
    }
    EXPECT_EQ(as_text(password_saslprep(long_text)), long_text.substr(0, 127));
}

TEST(Password, CandidatesAndPreparedForms) {
    const auto ascii = password_candidates_r4("secret");
    ASSERT_EQ(ascii.size(), 1u);
    EXPECT_EQ(as_text(ascii[0]), "secret");

    // A word without PDFDocEncoding codes is tried as nothing, then as its UTF-8 bytes cut to 32.
    const std::string cyrillic = "\u043f\u0430\u0440\u043e\u043b\u044c\u043f\u0430\u0440\u043e"
                                 "\u043b\u044c\u043f\u0430\u0440\u043e\u043b\u044c";
    // The word has 18 letters, 36 bytes in UTF-8, so the cut to 32 bytes leaves 16 letters.
    const auto candidates = password_candidates_r4(cyrillic);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_TRUE(candidates[0].empty());
    EXPECT_EQ(as_text(candidates[1]), cyrillic.substr(0, 32));

    EXPECT_EQ(to_hex(prepare_password(Algorithm::Rc4Key40, "")), to_hex(kPasswordPad));
    // Two bytes survive, so the first 30 bytes of the pad fill the result up to 32; the empty
    // password above takes the whole pad.
    EXPECT_EQ(to_hex(prepare_password(Algorithm::Aes128, "ab\u0416")),
              "6162" + to_hex(ByteView(kPasswordPad).first(30)));
    EXPECT_EQ(as_text(prepare_password(Algorithm::Aes256, "I\u00adX")), "IX");
}

}  // namespace
}  // namespace folionix::crypt
