#include <gtest/gtest.h>
#include <openssl/pkcs12.h>

#include "base/base64.hpp"
#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/pkcs12/armour.hpp"
#include "sign/pkcs12/bags.hpp"
#include "sign/pkcs12/budget.hpp"
#include "sign/pkcs12/derivation.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/pkcs12/encryption.hpp"
#include "sign/pkcs12/password.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;
using test::kPki;
using test::TempFolder;

const std::filesystem::path kInterm = kPki / "testing-ca" / "interm";

std::string shell_quote(const std::string& text) {
    return "'" + text + "'";
}

// The certificates openssl finds in a file: the key's own (`-clcerts`) or the others (`-cacerts`).
std::vector<Bytes> openssl_certificates(const std::filesystem::path& file,
                                        std::string_view password, std::string_view which,
                                        bool legacy) {
    const std::string pem = testing::command_output(
        "openssl pkcs12 " + std::string(legacy ? "-legacy " : "") + "-in " +
        shell_quote(file.string()) + " -passin " + shell_quote("pass:" + std::string(password)) +
        " -nokeys " + std::string(which) + " 2>/dev/null");
    std::vector<Bytes> out;
    if (const auto parsed = x509::parse_certificates(as_bytes(pem))) {
        for (const auto& certificate : *parsed) {
            out.push_back(certificate.der);
        }
    }
    return out;
}

std::vector<Bytes> ders(const std::vector<x509::Certificate>& certificates) {
    std::vector<Bytes> out;
    for (const auto& certificate : certificates) {
        out.push_back(certificate.der);
    }
    return out;
}

std::string error_text(const Result<DigitalId>& result) {
    return result ? std::string("loaded") : result.error().to_string();
}

// The corpus's digital IDs give the certificates openssl gives, the key matching the signer.
TEST(Pkcs12Loading, CorpusFilesAgreeWithOpenssl) {
    struct Case {
        std::filesystem::path file;
        std::string password;
        bool legacy;
    };
    const std::vector<Case> cases = {
        {kInterm / "signer1-long.pfx", "", false},
        {kInterm / "signer1.pfx", "", false},
        {kInterm / "signer2.pfx", "", false},
        {kInterm / "interm-ocsp.pfx", "", false},
        {kPki / "testing-ca" / "root" / "tsa.pfx", "", false},
        {kPki / "selfsigned.pfx", "exportsecret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto id = pkcs12::load_digital_id(test::read_bytes(c.file), c.password);
        ASSERT_TRUE(id) << id.error().to_string();
        EXPECT_EQ(std::vector<Bytes>{id->certificate.der},
                  openssl_certificates(c.file, c.password, "-clcerts", c.legacy));
        EXPECT_EQ(ders(id->chain), openssl_certificates(c.file, c.password, "-cacerts", c.legacy));
        EXPECT_EQ(id->certificate.public_key, id->key.public_key());
        EXPECT_EQ(pkcs12::load_digital_id(test::read_bytes(c.file), "wrong").error(),
                  Error::password_incorrect());
    }
}

// The same file as binary with trailing white space, base64 text and PEM of any label; the
// faults of each form with their words.
TEST(Pkcs12Loading, FileForms) {
    const Bytes binary = test::read_bytes(kInterm / "signer1.pfx");
    const std::string base64 = base::base64_encode(binary);
    std::string wrapped;
    for (std::size_t at = 0; at < base64.size(); at += 64) {
        wrapped += base64.substr(at, 64) + "\r\n";
    }
    Bytes with_newline = binary;
    with_newline.push_back('\n');
    const auto text = [](const std::string& s) { return to_bytes(as_bytes(s)); };
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {with_newline, "loaded"},
        {text("\n\n" + wrapped + "\n"), "loaded"},
        {text("-----BEGIN WHATEVER-----\n" + wrapped + "-----END OTHER-----\n"), "loaded"},
        {text(" \n\t "), "malformed data: PKCS #12: not a PKCS #12 file: truncated DER"},
        {text("-----BEGINNING of nothing"),
         "malformed data: PKCS #12: PEM file has no BEGIN marker"},
        {text("-----BEGIN X-----"), "malformed data: PKCS #12: PEM file has no END marker"},
        {text("-----BEGIN X-----\n\n \n-----END X-----"),
         "malformed data: PKCS #12: PEM file has an empty body"},
        {text("-----BEGIN X-----\n\xff\n-----END X-----"),
         "malformed data: PKCS #12: PEM file is not valid text"},
        {text("-----BEGIN X-----\nMIIB*A==\n-----END X-----"),
         "malformed data: PKCS #12: base64: Invalid symbol 42, offset 4."},
        {text("MIIBA"), "malformed data: PKCS #12: base64: Invalid input length: 5"},
        {text("MIIBAB=="), "malformed data: PKCS #12: base64: Invalid last symbol 66, offset 5."},
        {text("MA==="), "malformed data: PKCS #12: base64: Invalid input length: 5"},
        {text("M==="), "malformed data: PKCS #12: base64: Invalid padding"},
        {text("MAA="), "malformed data: PKCS #12: authSafe"},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(std::string(as_text(bytes).substr(0, 40)));
        EXPECT_EQ(error_text(pkcs12::load_digital_id(bytes, "")), expected);
    }
    // Trailing bytes other than white space after the binary element.
    Bytes with_junk = binary;
    with_junk.push_back('x');
    EXPECT_EQ(error_text(pkcs12::load_digital_id(with_junk, "")),
              "malformed data: PKCS #12: not a PKCS #12 file: trailing bytes after DER element");
    // A certificate block decodes, but its second element is not a data authSafe.
    EXPECT_EQ(error_text(pkcs12::load_digital_id(
                  test::read_bytes(kPki / "signing-chain" / "Alice.cert.pem"), "")),
              "not supported: public-key protected PKCS #12 files");
}

// Files openssl writes with each of the schemes the reader takes.
TEST(Pkcs12Loading, EncryptionSchemesOfOpenssl) {
    const TempFolder folder("pkcs12-schemes");
    // A certificate and key that belong together, from the corpus file, as PEM.
    ASSERT_TRUE(test::run("openssl pkcs12 -in " + (kInterm / "signer1.pfx").string() +
                          " -passin pass: -nodes -out " + folder.file("id.pem")));
    const std::vector<std::string> options = {
        "-keypbe AES-256-CBC -certpbe AES-128-CBC -macalg sha512",
        "-keypbe AES-192-CBC -certpbe DES-EDE3-CBC -macalg sha384",
        "-keypbe PBE-SHA1-3DES -certpbe PBE-SHA1-2DES -macalg sha1",
        "-legacy -keypbe PBE-SHA1-RC2-128 -certpbe PBE-SHA1-RC2-40 -macalg sha224",
        "-keypbe NONE -certpbe NONE -nomac",
    };
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        const std::string out = folder.file("id.p12");
        ASSERT_TRUE(test::run("openssl pkcs12 -export " + option + " -iter 2048 -in " +
                              folder.file("id.pem") + " -passout pass:s3cr\xc3\xa9t -out " + out));
        const auto id = pkcs12::load_digital_id(test::read_bytes(out), "s3cr\xc3\xa9t");
        ASSERT_TRUE(id) << id.error().to_string();
        EXPECT_EQ(id->certificate.public_key, id->key.public_key());
    }
}

TEST(Pkcs12Pieces, KdfBudget) {
    std::uint64_t budget = pkcs12::kKdfBudget;
    EXPECT_EQ(pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha256, 10'000'000, 32),
              10'000'000u);
    EXPECT_EQ(budget, 0u);
    EXPECT_FALSE(pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha256, 0, 32));

    budget = pkcs12::kKdfBudget;
    EXPECT_TRUE(pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha256, 6'000'000, 32));
    const auto second = pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha256, 6'000'000, 32);
    EXPECT_EQ(second.error().to_string(),
              "not supported: PKCS #12 files that need more than 10000000 rounds of key derivation "
              "(6000000 asked for)");
    EXPECT_EQ(budget, 4'000'000u);  // a refusal costs nothing

    budget = ~std::uint64_t{0};
    EXPECT_EQ(
        pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha1, 1ull << 32, 20).error().text(),
        "PKCS #12 files that need more than 10000000 rounds of key derivation (4294967296 "
        "asked for)");
    // SHA-1 for 24 bytes takes two blocks; 0 iterations cost one round per block.
    budget = 100;
    EXPECT_EQ(pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha1, 10, 24), 10u);
    EXPECT_EQ(budget, 80u);
    EXPECT_EQ(pkcs12::charge_kdf_budget(budget, DigestAlgorithm::Sha1, 0, 24), 0u);
    EXPECT_EQ(budget, 78u);
}

TEST(Pkcs12Pieces, PasswordForms) {
    EXPECT_EQ(to_hex(pkcs12::utf16_be_bytes("\xc3\xa9")), "00e9");
    EXPECT_EQ(to_hex(pkcs12::utf16_be_bytes("\xf0\x9f\x98\x80")), "d83dde00");
    EXPECT_TRUE(pkcs12::utf16_be_bytes("").empty());
    EXPECT_EQ(to_hex(pkcs12::kdf_password("").view()), "0000");
    EXPECT_EQ(to_hex(pkcs12::kdf_password("ab").view()), "006100620000");
    // The code units alone: the terminator belongs to the key derivation's form only.
    EXPECT_EQ(to_hex(pkcs12::password_bytes("a\xf0\x9f\x98\x80")), "0061d83dde00");
    EXPECT_TRUE(pkcs12::password_bytes("").empty());
}

// The key derivation agrees with OpenSSL's over one and several blocks, empty salt included.
TEST(Pkcs12Pieces, KeyDerivationAgreesWithOpenssl) {
    struct Case {
        DigestAlgorithm digest;
        const EVP_MD* md;
        std::string password;
        Bytes salt;
        std::uint8_t id;
        int iterations;
        std::size_t length;
    };
    const Bytes salt = from_hex("0a58cf64530d823f");
    const std::vector<Case> cases = {
        {DigestAlgorithm::Sha1, EVP_sha1(), "smeg", salt, 1, 1, 24},
        {DigestAlgorithm::Sha1, EVP_sha1(), "", salt, 2, 1000, 8},
        {DigestAlgorithm::Sha256, EVP_sha256(), "queeg", salt, 3, 2048, 32},
        {DigestAlgorithm::Sha512, EVP_sha512(), "p\xc3\xa4ss", {}, 1, 3, 130},
        {DigestAlgorithm::Sha224, EVP_sha224(), "x", salt, 1, 2, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password + " " + std::to_string(c.length));
        const crypt::SecretBytes password = pkcs12::kdf_password(c.password);
        const crypt::SecretBytes ours =
            pkcs12::derive_key(c.digest, password.view(), c.salt, c.id,
                               static_cast<std::uint32_t>(c.iterations), c.length);
        Bytes theirs(c.length);
        ASSERT_EQ(PKCS12_key_gen_uni(const_cast<unsigned char*>(password.data()),
                                     static_cast<int>(password.size()),
                                     const_cast<unsigned char*>(c.salt.data()),
                                     static_cast<int>(c.salt.size()), c.id, c.iterations,
                                     static_cast<int>(c.length), theirs.data(), c.md),
                  1);
        EXPECT_EQ(to_hex(ours.view()), to_hex(theirs));
    }
    const crypt::SecretBytes password = pkcs12::kdf_password("pw");
    EXPECT_EQ(pkcs12::derive_key(DigestAlgorithm::Sha1, password.view(), salt, 1, 0, 20),
              pkcs12::derive_key(DigestAlgorithm::Sha1, password.view(), salt, 1, 1, 20));
}

// RFC 6070 and RFC 7914 section 11.
TEST(Pkcs12Pieces, Pbkdf2Vectors) {
    EXPECT_EQ(to_hex(pkcs12::pbkdf2(DigestAlgorithm::Sha1, as_bytes("password"), as_bytes("salt"),
                                    4096, 20)
                         .view()),
              "4b007901b765489abead49d926f721d065a429c1");
    EXPECT_EQ(
        to_hex(pkcs12::pbkdf2(DigestAlgorithm::Sha256, as_bytes("passwd"), as_bytes("salt"), 1, 64)
                   .view()),
        "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(pkcs12::pbkdf2(DigestAlgorithm::Sha1, as_bytes("p"), as_bytes("s"), 0, 25),
              pkcs12::pbkdf2(DigestAlgorithm::Sha1, as_bytes("p"), as_bytes("s"), 1, 25));
}

Bytes pbes2_algorithm(const Bytes& kdf_parameters, std::string_view cipher, const Bytes& iv,
                      std::string_view kdf = "1.2.840.113549.1.5.12") {
    return der::encode_algorithm_identifier(
        "1.2.840.113549.1.5.13",
        der::encode_sequence(
            {der::encode_algorithm_identifier(kdf, kdf_parameters),
             der::encode_algorithm_identifier(cipher, der::encode_element(0x04, iv))}));
}

Result<crypt::SecretBytes> decrypt_with(const Bytes& algorithm, std::string_view password,
                                        ByteView ciphertext) {
    std::uint64_t budget = pkcs12::kKdfBudget;
    return pkcs12::decrypt(der::read_single_element(algorithm, false).value(), password, ciphertext,
                           budget);
}

TEST(Pkcs12Pieces, EncryptionRoundTripAndShape) {
    for (const std::size_t size : {0u, 16u, 33u}) {
        const Bytes plain(size, 0x5A);
        const Bytes encrypted = pkcs12::encrypt_pbes2(as_bytes("pw"), plain).value();
        const auto whole = der::read_single_element(encrypted, false).value();
        const auto parts = der::children(whole).value();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1].content.size(), (size / 16 + 1) * 16);
        const auto decrypted = decrypt_with(to_bytes(parts[0].encoding), "pw", parts[1].content);
        ASSERT_TRUE(decrypted) << decrypted.error().to_string();
        EXPECT_EQ(to_bytes(decrypted->view()), plain);
        const auto wrong = decrypt_with(to_bytes(parts[0].encoding), "pv", parts[1].content);
        // Bad padding tells most wrong passwords; the rare one that unpads gives other bytes.
        EXPECT_TRUE(!wrong ? wrong.error() == Error::password_incorrect()
                           : to_bytes(wrong->view()) != plain);
        // 600000 iterations, as 09 27 C0.
        EXPECT_NE(to_hex(parts[0].encoding).find("02030927c0"), std::string::npos);
    }
    EXPECT_NE(pkcs12::encrypt_pbes2(as_bytes("pw"), Bytes{1, 2}).value(),
              pkcs12::encrypt_pbes2(as_bytes("pw"), Bytes{1, 2}).value());
}

// PBES2 parameter shapes the reader takes or refuses, with their words.
TEST(Pkcs12Pieces, DecryptionRefusals) {
    const Bytes salt = der::encode_element(0x04, from_hex("0102030405060708"));
    const Bytes iterations = der::encode_element(0x02, Bytes{0x08});
    const auto prf = [](std::string_view oid) {
        return der::encode_algorithm_identifier(oid, der::encode_null());
    };
    const Bytes key_length = der::encode_element(0x02, Bytes{16});
    const Bytes iv16(16, 7);
    const Bytes iv8(8, 7);
    // Encrypts with openssl's own PBKDF2 and AES-128 so that the reader's choice of PRF shows.
    const auto aes_ciphertext = [&](DigestAlgorithm digest) {
        const crypt::SecretBytes key =
            pkcs12::pbkdf2(digest, as_bytes("pw"), from_hex("0102030405060708"), 8, 16);
        Bytes out(32);
        int n = 0, m = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv16.data());
        EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>("hello"), 5);
        EVP_EncryptFinal_ex(ctx, out.data() + n, &m);
        EVP_CIPHER_CTX_free(ctx);
        out.resize(static_cast<std::size_t>(n + m));
        return out;
    };
    const std::string aes128 = "2.16.840.1.101.3.4.1.2";
    {
        const Bytes with_length_and_prf = pbes2_algorithm(
            der::encode_sequence({salt, iterations, key_length, prf("1.2.840.113549.2.9")}), aes128,
            iv16);
        const auto plain =
            decrypt_with(with_length_and_prf, "pw", aes_ciphertext(DigestAlgorithm::Sha256));
        ASSERT_TRUE(plain) << plain.error().to_string();
        EXPECT_EQ(as_text(plain->view()), "hello");
        const Bytes default_prf =
            pbes2_algorithm(der::encode_sequence({salt, iterations}), aes128, iv16);
        EXPECT_EQ(
            as_text(decrypt_with(default_prf, "pw", aes_ciphertext(DigestAlgorithm::Sha1))->view()),
            "hello");
    }
    const Bytes ciphertext16(16, 1);
    struct Case {
        Bytes algorithm;
        Bytes ciphertext;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {pbes2_algorithm(der::encode_sequence({salt, iterations, prf("1.2.840.113549.2.8")}),
                         aes128, iv16),
         ciphertext16, "not supported: PBKDF2 PRF 1.2.840.113549.2.8"},
        {der::encode_algorithm_identifier("1.2.840.113549.1.12.1.1",
                                          der::encode_sequence({salt, iterations})),
         ciphertext16, "not supported: PKCS #12 encryption 1.2.840.113549.1.12.1.1"},
        {der::encode_algorithm_identifier("1.2.840.113549.1.5.13",
                                          der::encode_sequence({salt, salt, salt})),
         ciphertext16, "malformed data: PKCS #12: PBES2 parameters"},
        {pbes2_algorithm(der::encode_sequence({salt, iterations}), aes128, iv16,
                         "1.2.840.113549.1.5.14"),
         ciphertext16, "not supported: PBES2 key derivation other than PBKDF2"},
        {pbes2_algorithm(der::encode_sequence({salt, iterations}), "1.2.3.4", iv16), ciphertext16,
         "not supported: PBES2 cipher 1.2.3.4"},
        {pbes2_algorithm(der::encode_sequence({salt}), aes128, iv16), ciphertext16,
         "malformed data: PKCS #12: iterations"},
        {der::encode_sequence({der::encode_oid("1.2.840.113549.1.5.13")}), ciphertext16,
         "malformed data: PKCS #12: algorithm parameters"},
        {pbes2_algorithm(der::encode_sequence({salt, iterations}), aes128, iv16), Bytes(15, 1),
         "the password is incorrect"},
        {pbes2_algorithm(der::encode_sequence({salt, iterations}), "1.2.840.113549.3.7", iv16),
         ciphertext16, "the password is incorrect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto result = decrypt_with(c.algorithm, "pw", c.ciphertext);
        EXPECT_EQ(result ? std::string("decrypted") : result.error().to_string(), c.expected);
    }
}

TEST(Pkcs12Pieces, CertificateBag) {
    const Bytes certificate = test::read_bytes(kPki / "signing-chain" / "Alice.cert.pem");
    const Bytes der = x509::parse_certificates(certificate).value().front().der;
    const Bytes attributes = der::encode_set_of(
        {der::encode_sequence({der::encode_oid("1.2.840.113549.1.9.21"),
                               der::encode_set_of({der::encode_element(0x04, Bytes{9})})})});
    for (const bool with : {false, true}) {
        const Bytes bag = pkcs12::cert_bag(attributes, der, with);
        const auto parts = der::children(der::read_single_element(bag, false).value()).value();
        ASSERT_EQ(parts.size(), with ? 3u : 2u);
        EXPECT_EQ(der::oid_to_string(parts[0]).value(), "1.2.840.113549.1.12.10.1.3");
        if (with) {
            EXPECT_EQ(to_bytes(parts[2].encoding), attributes);
        }
        const auto cert_bag =
            der::children(der::read_single_element(parts[1].content, false).value()).value();
        const auto value = der::read_single_element(cert_bag[1].content, false).value();
        EXPECT_EQ(to_bytes(value.content), der);
    }
}

// Files put together here without MAC or encryption, to show how the signer is picked.
class BagChoice : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        signer_ = new DigitalId(
            pkcs12::load_digital_id(test::read_bytes(kInterm / "signer1.pfx"), "").value());
        other_ = new x509::Certificate(
            pkcs12::load_digital_id(test::read_bytes(kInterm / "signer2.pfx"), "")
                .value()
                .certificate);
    }
    static void TearDownTestSuite() {
        delete signer_;
        delete other_;
    }

    static Bytes attributes(std::optional<Bytes> key_id, std::optional<std::string> name) {
        std::vector<Bytes> members;
        if (key_id) {
            members.push_back(
                der::encode_sequence({der::encode_oid("1.2.840.113549.1.9.21"),
                                      der::encode_set_of({der::encode_element(0x04, *key_id)})}));
        }
        if (name) {
            members.push_back(der::encode_sequence(
                {der::encode_oid("1.2.840.113549.1.9.20"),
                 der::encode_set_of({der::encode_element(0x1E, pkcs12::utf16_be_bytes(*name))})}));
        }
        return der::encode_set_of(members);
    }
    static Bytes key_bag(const Bytes& attrs) {
        return der::encode_sequence(
            {der::encode_oid("1.2.840.113549.1.12.10.1.1"),
             der::encode_element(0xA0, to_bytes(signer_->key.pkcs8().view())), attrs});
    }
    static Bytes cert(const x509::Certificate& certificate, const Bytes& attrs) {
        return pkcs12::cert_bag(attrs, certificate.der, true);
    }
    // The PFX of one plain SafeContents, after any further ContentInfos, with the MacData
    // given (none when empty).
    static Bytes pfx(const std::vector<Bytes>& bags, std::vector<Bytes> content_infos = {},
                     const Bytes& mac_data = {}) {
        const Bytes safe_contents = der::encode_sequence(bags);
        content_infos.push_back(der::encode_sequence(
            {der::encode_oid("1.2.840.113549.1.7.1"),
             der::encode_element(0xA0, der::encode_element(0x04, safe_contents))}));
        const Bytes auth_safe = der::encode_sequence(content_infos);
        std::vector<Bytes> members = {
            der::encode_element(0x02, Bytes{3}),
            der::encode_sequence(
                {der::encode_oid("1.2.840.113549.1.7.1"),
                 der::encode_element(0xA0, der::encode_element(0x04, auth_safe))})};
        if (!mac_data.empty()) {
            members.push_back(mac_data);
        }
        return der::encode_sequence(members);
    }

    static DigitalId* signer_;
    static x509::Certificate* other_;
};
DigitalId* BagChoice::signer_ = nullptr;
x509::Certificate* BagChoice::other_ = nullptr;

TEST_F(BagChoice, SignerByLocalKeyIdThenByPublicKey) {
    const Bytes id = {1, 2, 3};
    const Bytes none = attributes(std::nullopt, std::nullopt);
    {
        // The local key id points at the second certificate.
        const auto loaded =
            pkcs12::load_digital_id(pfx({key_bag(attributes(id, std::nullopt)), cert(*other_, none),
                                         cert(signer_->certificate, attributes(id, "Signer One"))}),
                                    "any password");
        ASSERT_TRUE(loaded) << loaded.error().to_string();
        EXPECT_EQ(loaded->certificate.der, signer_->certificate.der);
        EXPECT_EQ(ders(loaded->chain), std::vector<Bytes>{other_->der});
        EXPECT_EQ(loaded->friendly_name, "Signer One");
    }
    {
        // No id: the certificate with the key's public key, found third.
        const auto loaded = pkcs12::load_digital_id(
            pfx({cert(*other_, none), key_bag(none), cert(signer_->chain[0], none),
                 cert(signer_->certificate, none)}),
            "");
        ASSERT_TRUE(loaded) << loaded.error().to_string();
        EXPECT_EQ(loaded->certificate.der, signer_->certificate.der);
        EXPECT_EQ(ders(loaded->chain), (std::vector<Bytes>{other_->der, signer_->chain[0].der}));
        EXPECT_EQ(loaded->friendly_name, std::nullopt);
    }
    EXPECT_EQ(error_text(pkcs12::load_digital_id(pfx({key_bag(attributes(id, std::nullopt)),
                                                      cert(*other_, attributes(id, std::nullopt))}),
                                                 "")),
              "malformed data: PKCS #12: the certificate does not match the private key");
    EXPECT_EQ(error_text(pkcs12::load_digital_id(pfx({key_bag(none), cert(*other_, none)}), "")),
              "malformed data: PKCS #12: no certificate for the private key");
    EXPECT_EQ(error_text(pkcs12::load_digital_id(pfx({cert(signer_->certificate, none)}), "")),
              "malformed data: PKCS #12: no private key");
}

TEST_F(BagChoice, SkippedContentAndMacRefusals) {
    const Bytes none = attributes(std::nullopt, std::nullopt);
    // An envelopedData ContentInfo is not opened: its key is not found.
    const Bytes enveloped = der::encode_sequence(
        {der::encode_oid("1.2.840.113549.1.7.3"),
         der::encode_element(0xA0, der::encode_sequence({der::encode_element(0x02, Bytes{0})}))});
    EXPECT_EQ(error_text(pkcs12::load_digital_id(
                  pfx({cert(signer_->certificate, none)}, {enveloped}), "")),
              "malformed data: PKCS #12: no private key");
    const auto mac_data = [](std::string_view digest_oid) {
        return der::encode_sequence(
            {der::encode_sequence({der::encode_algorithm_identifier(digest_oid),
                                   der::encode_element(0x04, Bytes(32, 0))}),
             der::encode_element(0x04, Bytes(8, 1))});
    };
    const std::vector<Bytes> bags = {key_bag(none), cert(signer_->certificate, none)};
    EXPECT_EQ(
        error_text(pkcs12::load_digital_id(pfx(bags, {}, mac_data("2.16.840.1.101.3.4.2.8")), "")),
        "not supported: MAC digest 2.16.840.1.101.3.4.2.8");
    // A wrong MAC fails before anything else is read.
    EXPECT_EQ(
        error_text(pkcs12::load_digital_id(pfx(bags, {}, mac_data("2.16.840.1.101.3.4.2.1")), "")),
        "the password is incorrect");
    EXPECT_EQ(error_text(pkcs12::load_digital_id(pfx(bags, {}, der::encode_sequence({})), "")),
              "malformed data: PKCS #12: MacData");
}

TEST(Pkcs12Writing, RoundTripThroughOurReaderAndOpenssl) {
    const TempFolder folder("pkcs12-write");
    DigitalId id = pkcs12::load_digital_id(test::read_bytes(kInterm / "signer1.pfx"), "").value();
    id.friendly_name = "Signer \xf0\x9f\x98\x80";
    for (const std::string password : {"correct horse", ""}) {
        SCOPED_TRACE(password);
        const Bytes file = pkcs12::write_digital_id(id, password).value();
        const auto loaded = pkcs12::load_digital_id(file, password);
        ASSERT_TRUE(loaded) << loaded.error().to_string();
        EXPECT_EQ(loaded->certificate.der, id.certificate.der);
        EXPECT_EQ(ders(loaded->chain), ders(id.chain));
        EXPECT_EQ(loaded->key.pkcs8(), id.key.pkcs8());
        EXPECT_EQ(loaded->friendly_name, id.friendly_name);
        EXPECT_EQ(pkcs12::load_digital_id(file, "not it").error(), Error::password_incorrect());

        test::write_bytes(folder.path() / "id.p12", file);
        const std::string info =
            testing::command_output("openssl pkcs12 -info -nodes -in " + folder.file("id.p12") +
                                    " -passin " + shell_quote("pass:" + password) + " 2>&1");
        EXPECT_NE(info.find("MAC: sha256, Iteration 600000"), std::string::npos) << info;
        EXPECT_NE(info.find("PBES2, PBKDF2, AES-256-CBC, Iteration 600000, PRF hmacWithSHA256"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("BEGIN PRIVATE KEY"), std::string::npos) << info;
        EXPECT_EQ(openssl_certificates(folder.path() / "id.p12", password, "-cacerts", false),
                  ders(id.chain));
    }
    const Bytes first = pkcs12::write_digital_id(id, "pw").value();
    EXPECT_NE(first, pkcs12::write_digital_id(id, "pw").value());
}

}  // namespace
}  // namespace folionix::sign
