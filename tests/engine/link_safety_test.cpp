/*
 * Tables of addresses are run through the link checks and compared with fixed answers.
 * check_link_uri gives the trimmed address or an error with a kind and a text. link_host gives the
 * normalised host with two flags about its scripts, while link_authority and raw_link_host cut
 * their part out as written. is_hidden_char is checked on its own, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/links/link_safety.hpp"
#include "engine/links/url_host.hpp"

namespace folionix::engine {
namespace {

using Kind = LinkUriError::Kind;

// Folds both outcomes into one comparable value: nullopt for an accepted address, the error's kind
// for a refused one. The error's text is dropped here, so the next test reads it directly.
std::optional<Kind> refusal(const std::string& address) {
    auto result = check_link_uri(address);
    if (result)
        return std::nullopt;
    return result.error().kind();
}

TEST(CheckLinkUri, RefusalsAndAcceptances) {
    struct Case {
        std::string address;
        std::optional<Kind> expected;
    };
    // A no-break space counts as hidden, while a plain space in the host makes the address
    // incomplete. Field names are matched through repeated decoding: %2561ttach becomes %61ttach,
    // then attach. The same word inside a body value is accepted. The encoded subject decodes to
    // =?utf-8?q?x?=, the shape of a mail encoded word.
    const std::vector<Case> cases = {
        {"   ", Kind::Empty},
        {"https://example.com/" + std::string(2028, 'a'), std::nullopt},  // 2048 characters
        {"https://ex\u00A0ample.com/", Kind::HiddenCharacters},
        {"https://exa\u200Bmple.com/", Kind::HiddenCharacters},
        {"https://example.com/\u202Etxt", Kind::HiddenCharacters},
        {"https://exam ple.com/", Kind::Incomplete},
        {"mailto:someone@example.com?subject=Two words", std::nullopt},
        {"javascript:alert(1)", Kind::Scheme},
        {"FILE:///etc/passwd", Kind::Scheme},
        {"ftp://example.com/", Kind::Scheme},
        {"HTTPS://Example.com/Path", std::nullopt},
        {"example.com", Kind::Incomplete},
        {":foo", Kind::Incomplete},
        {"1http://example.com", Kind::Incomplete},
        {"ht_tp://example.com", Kind::Incomplete},
        {"https:example.com", Kind::Incomplete},
        {"https:///path", Kind::Incomplete},
        {"https://user@", Kind::Incomplete},
        {"https://[::1/", Kind::Incomplete},
        {"https://[::1]:8080/x", std::nullopt},
        {"https://example.com:99999/", Kind::Incomplete},
        {"https://256.1.1.1/", Kind::Incomplete},
        {"mailto:", Kind::Incomplete},
        {"mailto:a@example.com?attach=/etc/passwd", Kind::MailtoAttachment},
        {"mailto:a@example.com?Attachment =x", Kind::MailtoAttachment},
        {"mailto:a@example.com?%61ttach=x", Kind::MailtoAttachment},
        {"mailto:a@example.com?%2561ttach=x", Kind::MailtoAttachment},
        {"mailto:a@example.com?INSERT\"=x", Kind::MailtoAttachment},
        {"mailto:a@example.com?body=attach", std::nullopt},
        {"mailto:a@example.com?body=I attached it", std::nullopt},
        {"mailto:a@example.com?subject=%3D%3Futf-8%3Fq%3Fx%3F%3D", Kind::EncodedText},
        {"mailto:a@example.com?body=\\x41", Kind::EncodedText},
        {"mailto:a@example.com?body=\\\\7", Kind::EncodedText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.address), c.expected) << c.address;
}

TEST(CheckLinkUri, ReturnsTheTrimmedAddressAndCarriesDetails) {
    EXPECT_EQ(check_link_uri("  HTTPS://Example.com/A \n").value(), "HTTPS://Example.com/A");
    // The prefix has 20 characters, so 2029 more make 2049, one past the longest address the table
    // above accepts.
    const auto long_one = check_link_uri("https://example.com/" + std::string(2029, 'a'));
    ASSERT_FALSE(long_one);
    EXPECT_EQ(long_one.error().to_string(), "the address is 2049 characters long");
    const auto scheme = check_link_uri("JavaScript:void(0)");
    ASSERT_FALSE(scheme);
    EXPECT_EQ(fmt::format("{}", scheme.error()), "it is a \u201Cjavascript:\u201D address");
}

TEST(LinkHost, SerialisesHostsAsTheUrlParserDoes) {
    struct Case {
        std::string address;
        std::optional<std::string> host;
    };
    // In 0x7f.1 the last part fills the three remaining bytes, giving 127.0.0.1. A leading 0 means
    // octal, so 0300 is 192 and 0250 is 168. 4294967295 is the largest 32-bit value, and one more
    // gives no host. In IPv6 the longest run of zero groups is shortened, here the three and not
    // the two.
    const std::vector<Case> cases = {
        {"https://user:pw@EXAMPLE.com:8080/p", "example.com"},
        {"http://0x7f.1/", "127.0.0.1"},
        {"http://0300.0250.0.1/", "192.168.0.1"},
        {"http://4294967295/", "255.255.255.255"},
        {"http://4294967296/", std::nullopt},
        {"http://1.2.3.4.5/", std::nullopt},
        {"http://[0:0:0:0:0:0:0:1]/", "[::1]"},
        {"http://[1:0:0:2:0:0:0:3]/", "[1:0:0:2::3]"},
        {"http://[::ffff:192.168.0.1]/", "[::ffff:c0a8:1]"},
        {"http://[1::2::3]/", std::nullopt},
        {"http://b\u00FCcher.de/", "xn--bcher-kva.de"},
        {"http://ex%41mple.com/", "example.com"},
        {"http://exa%mple.com/", std::nullopt},
        {"http://a<b.com/", std::nullopt},
        {"mailto:a@example.com", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto host = link_host(c.address);
        // Wrapping the host in an optional lets an address without one compare equal to a nullopt
        // row.
        EXPECT_EQ(host ? std::optional(host->host) : std::nullopt, c.host) << c.address;
    }
}

TEST(LinkHost, FlagsInternationalisedAndMixedScriptHosts) {
    struct Case {
        std::string address;
        bool internationalized;
        bool mixed_scripts;
    };
    const std::vector<Case> cases = {
        {"https://example.com/", false, false},
        {"https://\u043F\u0440\u0438\u043C\u0435\u0440.com/", true, false},  // Cyrillic only
        {"https://p\u0430ypal.com/", true, true},            // Latin with one Cyrillic letter
        {"https://abc\u65E5\u672C\u30C6.jp/", true, false},  // Latin, Han and Katakana
        {"https://abc\u0391.com/", true, true},              // Latin with Greek
        {"https://-a.xn--bcher-kva.de/", true, true},        // ToUnicode reports the hyphen
    };
    for (const auto& c : cases) {
        const auto host = link_host(c.address);
        // The host is dereferenced below, so a row without one ends the test here.
        ASSERT_TRUE(host) << c.address;
        EXPECT_EQ(host->internationalized, c.internationalized) << c.address;
        EXPECT_EQ(host->mixed_scripts, c.mixed_scripts) << c.address;
    }
}

TEST(RawLinkHost, TakesTheHostAsWritten) {
    EXPECT_EQ(link_authority("HTTP://a@b:1/c?d").value(), "a@b:1");
    EXPECT_EQ(link_authority("http://a\\b").value(), "a");
    EXPECT_FALSE(link_authority("mailto://a"));
    // The host starts after the last @, loses its port and keeps its capital, which link_host
    // would lower.
    EXPECT_EQ(raw_link_host("http://x@y@Host:80/").value(), "Host");
    EXPECT_EQ(raw_link_host("http://[::1]:80/").value(), "[::1]");
    EXPECT_FALSE(raw_link_host("http://:80/"));
    EXPECT_FALSE(raw_link_host("http://[::1/"));
}

TEST(HiddenChars, CoverInvisibleCharactersButNotThePlainSpace) {
    for (char32_t c : {U'\0', U'\x1F', U'\x7F', U'\x85', U'\xA0', U'\u2028', U'\u200B', U'\u200F',
                       U'\u202A', U'\u2064', U'\u2069', U'\u3000', U'\uFEFF'}) {
        EXPECT_TRUE(is_hidden_char(c)) << static_cast<unsigned>(c);
    }
    // U+2065 lies between the hidden U+2064 and U+2069, so those cannot be covered by one unbroken
    // range.
    for (char32_t c : {U' ', U'a', U'\u00E9', U'\u2065', U'\u2070'}) {
        EXPECT_FALSE(is_hidden_char(c)) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace folionix::engine
