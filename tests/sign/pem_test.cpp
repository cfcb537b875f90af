#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::x509 {
namespace {

class Pem : public ::testing::Test {
protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        alice_ = parse_certificates(test::read_bytes(test::kPki / "signing-chain/Alice.cert.pem"))
                     .value()
                     .front();
        root_ = parse_certificates(test::read_bytes(test::kPki / "signing-chain/Root-CA.cert.pem"))
                    .value()
                    .front();
    }

    std::string read_error(std::string_view text) {
        const auto read = parse_certificates(as_bytes(text));
        return read ? "read" : read.error().text();
    }

    Certificate alice_;
    Certificate root_;
};

TEST_F(Pem, DerAndTextForms) {
    const auto der = parse_certificates(alice_.der);
    ASSERT_TRUE(der);
    EXPECT_EQ(der->size(), 1u);
    Bytes trailing = alice_.der;
    trailing.push_back(0);
    EXPECT_EQ(parse_certificates(trailing).error().text(), "trailing bytes after DER element");
    EXPECT_EQ(read_error("0 is not DER"), "DER element runs past the end");

    const std::string two = "Alice\n" + alice_.to_pem() + "some words\r\n" + root_.to_pem();
    const auto both = parse_certificates(as_bytes(two));
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ((*both)[0], alice_);
    EXPECT_EQ((*both)[1], root_);

    // CRLF, indentation, one long line, a space or "=" inside a line all read the same.
    std::string pem = alice_.to_pem();
    std::string crlf;
    std::string indented;
    std::string one_line;
    for (const char c : pem) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        indented += c == '\n' ? std::string("\n   ") : std::string(1, c);
    }
    const std::size_t body = pem.find('\n') + 1;
    const std::size_t end = pem.find("-----END");
    one_line = pem.substr(0, body);
    for (std::size_t i = body; i < end; ++i) {
        if (pem[i] != '\n') {
            one_line += pem[i];
        }
    }
    one_line += "\n" + pem.substr(end);
    std::string spaced = pem;
    spaced.insert(body + 10, " = ");
    for (const std::string& variant : {crlf, indented, one_line, spaced}) {
        const auto read = parse_certificates(as_bytes(variant));
        ASSERT_TRUE(read) << variant;
        EXPECT_EQ(read->front(), alice_);
    }
    for (const char bad : {'*', '-', '_'}) {
        std::string broken = pem;
        broken[body + 5] = bad;
        EXPECT_EQ(read_error(broken), "PEM base64") << bad;
    }
}

TEST_F(Pem, Blocks) {
    const std::string key = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    EXPECT_EQ(parse_certificates(as_bytes(key + alice_.to_pem()))->front(), alice_);
    const std::string pem = alice_.to_pem();
    const std::string open = pem.substr(0, pem.find("-----END"));
    EXPECT_EQ(read_error(open), "no certificate found (expected DER or PEM)");
    EXPECT_EQ(read_error(""), "no certificate found (expected DER or PEM)");
    // A second BEGIN drops what the first collected.
    EXPECT_EQ(parse_certificates(as_bytes("-----BEGIN CERTIFICATE-----\nAAAA\n" + pem))->size(), 1u);
    std::string lower = pem;
    for (const std::string_view marker : {"BEGIN CERTIFICATE", "END CERTIFICATE"}) {
        const std::size_t at = lower.find(marker);
        for (std::size_t i = at; i < at + marker.size(); ++i) {
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
        }
    }
    EXPECT_EQ(read_error(lower), "no certificate found (expected DER or PEM)");
    // A block of something else fails the call, whatever the other blocks hold.
    const std::string not_a_certificate = "-----BEGIN CERTIFICATE-----\nMAA=\n-----END CERTIFICATE-----\n";
    EXPECT_EQ(read_error(pem + not_a_certificate), "Certificate");
}

TEST_F(Pem, WritingAndBags) {
    Certificate small = alice_;
    small.der = Bytes(100, 0x41);
    const std::string pem = small.to_pem();
    // 136 characters: lines of 64, 64 and 8, the last ending in "==".
    const std::string body = pem.substr(28, pem.size() - 28 - 26);
    EXPECT_EQ(body.size(), 64 + 1 + 64 + 1 + 8 + 1u);
    EXPECT_EQ(body[64], '\n');
    EXPECT_EQ(body[129], '\n');
    EXPECT_TRUE(body.ends_with("==\n"));
    EXPECT_TRUE(pem.starts_with("-----BEGIN CERTIFICATE-----\n"));
    EXPECT_TRUE(pem.ends_with("\n-----END CERTIFICATE-----\n"));
    EXPECT_EQ(parse_certificates(as_bytes(alice_.to_pem()))->front(), alice_);

    const std::vector<Bag> bags = {{Bag::Kind::Certificate, Bytes{0x30, 0x00}},
                                   {Bag::Kind::Other, alice_.der},
                                   {Bag::Kind::Certificate, root_.der}};
    const auto found = certificates_of_bags(bags);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, root_);
    EXPECT_EQ(found[0].second, &bags[2]);
}

}  // namespace
}  // namespace folionix::sign::x509
