/*
 * Checks which stretches of a text are recognised as web or mail addresses and which target each
 * one gets. Test strings are written in UTF-8 and turned into code points first, because
 * find_web_addresses works on those and reports its positions in them. Besides the table there are
 * tests for the length limits of mail addresses and for the running time on one very long word.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "annot/links/web_addresses.hpp"

namespace folionix::annot {
namespace {

// Expects well-formed UTF-8, as it does not check the continuation bytes. The first byte gives the
// length n and its low bits: for é, C3 A9, n is 2, the mask is 0x1F, and 3 · 64 + 0x29 gives
// U+00E9.
std::u32string chars(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

TEST(FindWebAddresses, Table) {
    struct Case {
        const char* text;
        std::vector<WebAddress> found;
    };
    const std::string name64(64, 'a');
    const std::string label63(63, 'b');
    const Case cases[] = {
        {"", {}},
        {"http://localhost", {}},
        {"www.ab", {}},
        {"www.abc", {{0, 7, "http://www.abc"}}},
        {"see http://example.org.", {{4, 22, "http://example.org"}}},
        {"HTTPS://Example.org/Path?!,", {{0, 24, "HTTPS://Example.org/Path"}}},
        {"WWW.example.com", {{0, 15, "http://WWW.example.com"}}},
        {"(http://a.org/x) <www.b.org> \"https://c.org\"",
         {{1, 15, "http://a.org/x"}, {18, 27, "http://www.b.org"}, {30, 43, "https://c.org"}}},
        {"http://a.org\nnext", {{0, 12, "http://a.org"}}},
        {"xhttp://a.org 9www.b.org", {}},
        {"a.b@mail.example.com.", {{0, 20, "mailto:a.b@mail.example.com"}}},
        {"x@y.c", {}},
        {"x@y..com", {}},
        {"x@y.com_", {}},
        {"x@y.com@z", {}},
        {".x@y.com", {}},  // a name never starts right after one of its own characters
        {"(x@y.com)", {{1, 8, "mailto:x@y.com"}}},
        {"http://a.org http://b.org", {{0, 12, "http://a.org"}, {13, 25, "http://b.org"}}},
        {"é www.a.org", {{2, 11, "http://www.a.org"}}},
        {"éwww.a.org", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_web_addresses(chars(c.text)), c.found) << c.text;
    }
}

TEST(FindWebAddresses, MailLengthLimits) {
    const std::string name64(64, 'a');
    const std::string label63(63, 'b');
    // 64 characters before the @ and 63 in a domain label are accepted; one more of either finds
    // nothing, not a shortened address.
    EXPECT_EQ(find_web_addresses(chars(name64 + "@x.org")).size(), 1u);
    EXPECT_TRUE(find_web_addresses(chars(name64 + "a@x.org")).empty());
    EXPECT_EQ(find_web_addresses(chars("me@" + label63 + ".org")).size(), 1u);
    EXPECT_TRUE(find_web_addresses(chars("me@" + label63 + "b.org")).empty());
}

// One endless word full of scheme starts, none an address (its only full stop is trailing
// punctuation): finding the word's end again for every start would take minutes.
TEST(FindWebAddresses, LongWordIsScannedOnce) {
    std::u32string text;
    for (int i = 0; i < 40000; ++i) {
        text += U"-http://";
    }
    text += U".";
    const auto start = std::chrono::steady_clock::now();
    const auto found = find_web_addresses(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(found.empty());
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

}  // namespace
}  // namespace folionix::annot
