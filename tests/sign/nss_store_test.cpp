#include <gtest/gtest.h>

#include <functional>

#include "crypt/hex.hpp"
#include "sign/cms/builder.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/store/nss_database.hpp"
#include "sign/store/signature_form.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;
using test::TempFolder;

KeyAlgorithm key_of_kind(KeyAlgorithm::Kind kind) {
    KeyAlgorithm key;
    key.kind = kind;
    return key;
}

TEST(StoreSignatureForm, RawEcdsaBecomesDerAndIsChecked) {
    const KeyAlgorithm p256 = key_of_kind(KeyAlgorithm::Kind::EcdsaP256);
    const std::string p256_order =
        "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
    const Bytes r_high = from_hex("80" + std::string(62, '1'));
    const Bytes s_small = from_hex(std::string(62, '0') + "05");
    Bytes raw = r_high;
    raw.insert(raw.end(), s_small.begin(), s_small.end());
    const auto der = store::signature_to_cms(p256, raw);
    ASSERT_TRUE(der) << der.error().to_string();
    EXPECT_EQ(to_hex(*der), "3026022100" + to_hex(r_high) + "020105");

    const std::string invalid =
        "the key store returned an invalid P-256 signature: signature error";
    Bytes longer = raw;
    longer.push_back(0);
    Bytes r_zero(32, 0);
    r_zero.insert(r_zero.end(), s_small.begin(), s_small.end());
    Bytes s_order = r_high;
    const Bytes order = from_hex(p256_order);
    s_order.insert(s_order.end(), order.begin(), order.end());
    for (const Bytes& bad : {longer, r_zero, s_order}) {
        EXPECT_EQ(store::signature_to_cms(p256, bad).error().to_string(), invalid);
    }
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::EcdsaP384), raw)
                  .error()
                  .to_string(),
              "the key store returned an invalid P-384 signature: signature error");
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::EcdsaP521), raw)
                  .error()
                  .to_string(),
              "not supported: signing with ECDSA P-521 keys");
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::Rsa), raw).value(), raw);
}

TEST(StoreSignatureForm, ErrorsCarryNssNames) {
    EXPECT_EQ(store::describe_error(-8166),  // SEC_ERROR_NO_KEY
              "the certificate has no private key (NSS error SEC_ERROR_NO_KEY)");
    EXPECT_EQ(store::describe_error(-8127),  // SEC_ERROR_NO_TOKEN
              "the smart card or token isn't available (NSS error SEC_ERROR_NO_TOKEN)");
    EXPECT_EQ(store::describe_error(-8191), "NSS error SEC_ERROR_LIBRARY_FAILURE");
    EXPECT_EQ(store::describe_error(12345), "NSS error 12345");
}

// A throw-away database in the test's folder with an imported digital ID and keys made by
// certutil: each key signs a digest that openssl accepts, and a CMS signature made with it
// verifies.
class NssDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        location_ = "sql:" + folder_.path().string();
        ASSERT_TRUE(test::run("certutil -N -d " + location_ + " --empty-password"));
        ASSERT_TRUE(test::run("pk12util -i " +
                              (test::kPki / "testing-ca" / "interm" / "signer1.pfx").string() +
                              " -d " + location_ + " -W ''"));
        { std::ofstream(folder_.file("noise")) << "some noise for the key generator, long enough"; }
        const std::vector<std::pair<std::string, std::string>> made = {
            {"P256 Key", "-k ec -q nistp256"},
            {"P384 Key", "-k ec -q secp384r1"},
            {"P521 Key", "-k ec -q secp521r1"},
        };
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& [name, key] = made[i];
            ASSERT_TRUE(test::run("certutil -S -s 'CN=" + name + "' -n '" + name +
                                  "' -x -t u,u,u " + key + " -Z SHA256 -m " +
                                  std::to_string(100 + i) +
                                  " --keyUsage digitalSignature,nonRepudiation -d " + location_ +
                                  " -z " + folder_.file("noise")));
        }
    }

    TempFolder folder_{"nss-store"};
    std::string location_;
};

TEST_F(NssDatabase, KeysSignDigestsAndCmsSignatures) {
    const auto database = store::Database::open(location_);
    ASSERT_TRUE(database) << database.error().to_string();
    const std::vector<store::StoreIdentity> identities = (*database)->identities().value();
    const DigitalId imported =
        pkcs12::load_digital_id(
            test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1.pfx"), "")
            .value();
    const auto find = [&](const std::function<bool(const store::StoreIdentity&)>& match)
        -> const store::StoreIdentity* {
        for (const auto& identity : identities) {
            if (match(identity)) {
                return &identity;
            }
        }
        return nullptr;
    };
    const auto named = [&](std::string_view name) {
        return find([&](const auto& identity) { return identity.nickname == name; });
    };
    const store::StoreIdentity* signer = find(
        [&](const auto& identity) { return identity.certificate.der == imported.certificate.der; });
    ASSERT_NE(signer, nullptr);
    ASSERT_NE(named("P256 Key"), nullptr);
    ASSERT_NE(named("P384 Key"), nullptr);
    ASSERT_NE(named("P521 Key"), nullptr);

    const std::string message = "the signed byte ranges of a document";
    std::ofstream(folder_.file("message")) << message;
    for (const store::StoreIdentity* identity : {signer, named("P256 Key"), named("P384 Key")}) {
        SCOPED_TRACE(identity->nickname);
        EXPECT_EQ(identity->key.kind(), PrivateKey::Kind::External);
        const DigestAlgorithm algorithm = signing_digest(identity->key.public_key());
        const auto signature = identity->key.sign(algorithm, as_bytes(message));
        ASSERT_TRUE(signature) << signature.error().to_string();
        std::ofstream(folder_.file("cert.pem")) << identity->certificate.to_pem();
        test::write_bytes(folder_.path() / "signature", *signature);
        test::write_bytes(folder_.path() / "digest", digest(algorithm, as_bytes(message)));
        const std::string verified = testing::command_output(
            "openssl pkeyutl -verify -certin -inkey " + folder_.file("cert.pem") + " -in " +
            folder_.file("digest") + " -sigfile " + folder_.file("signature") +
            " -pkeyopt digest:" + (algorithm == DigestAlgorithm::Sha384 ? "sha384" : "sha256") +
            " 2>&1");
        EXPECT_EQ(verified, "Signature Verified Successfully\n");

        const auto cms = cms::build_signed_data(identity->key, identity->certificate, {}, algorithm,
                                                digest(algorithm, as_bytes(message)));
        ASSERT_TRUE(cms) << cms.error().to_string();
        test::write_bytes(folder_.path() / "signature.p7s", *cms);
        const std::string trusted = identity == signer
                                        ? (test::kPki / "testing-ca" / "ca-chain.cert.pem").string()
                                        : folder_.file("cert.pem");
        const std::string cms_verified = testing::command_output(
            "openssl cms -verify -binary -inform DER -in " + folder_.file("signature.p7s") +
            " -content " + folder_.file("message") + " -CAfile " + trusted +
            // The imported ID's certificate was valid during 2020 and 2021.
            (identity == signer ? " -attime 1609459200" : "") +
            " -partial_chain -purpose any -out /dev/null 2>&1");
        EXPECT_EQ(cms_verified, "CMS Verification successful\n");
    }
    // The P-521 key is asked to sign; its answer is then refused.
    EXPECT_EQ(
        named("P521 Key")->key.sign(DigestAlgorithm::Sha256, as_bytes(message)).error().to_string(),
        "not supported: signing with ECDSA P-521 keys");
}

TEST(NssDatabaseErrors, MissingDatabaseAndKey) {
    const TempFolder folder("nss-missing");
    const auto missing = store::Database::open("sql:" + (folder.path() / "none").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), Error::Kind::Crypto);
    EXPECT_TRUE(missing.error().text().starts_with("the certificate database sql:"))
        << missing.error().text();
    EXPECT_NE(missing.error().text().find("NSS error"), std::string::npos)
        << missing.error().text();
}

}  // namespace
}  // namespace folionix::sign
