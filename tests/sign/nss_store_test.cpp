/*
 * Checks signing with keys held in an NSS certificate database. The first tests cover the
 * conversion of raw signatures and the wording of errors without a database. The fixture then
 * builds one with certutil and pk12util, and its tests scan it, sign with the keys found, and let
 * openssl judge the results. The remaining tests cover a database with a password, the default
 * location and a missing database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "crypt/hex.hpp"
#include "sign/cms/builder.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/store/identities.hpp"
#include "sign/store/nss_database.hpp"
#include "sign/store/signature_form.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;
using test::TempFolder;

// Sets the kind and nothing else, which is enough where the conversion is chosen by kind.
KeyAlgorithm key_of_kind(KeyAlgorithm::Kind kind) {
    KeyAlgorithm key;
    key.kind = kind;
    return key;
}

TEST(StoreSignatureForm, RawEcdsaBecomesDerAndIsChecked) {
    const KeyAlgorithm p256 = key_of_kind(KeyAlgorithm::Kind::EcdsaP256);
    const std::string p256_order =
        "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
    // The first byte, 0x80, has its top bit set, so as a DER integer r needs a leading zero octet.
    const Bytes r_high = from_hex("80" + std::string(62, '1'));
    // 31 zero bytes and a 5: DER drops the zeros and keeps the one byte.
    const Bytes s_small = from_hex(std::string(62, '0') + "05");
    Bytes raw = r_high;
    raw.insert(raw.end(), s_small.begin(), s_small.end());
    const auto der = store::signature_to_cms(p256, raw);
    ASSERT_TRUE(der) << der.error().to_string();
    // r takes 2 + 33 octets and s takes 2 + 1, together 38, or 0x26, the length in the SEQUENCE
    // header.
    EXPECT_EQ(to_hex(*der), "3026022100" + to_hex(r_high) + "020105");

    const std::string invalid =
        "the key store returned an invalid P-256 signature: signature error";
    // Three ways to be invalid: 65 bytes instead of 64, r equal to zero, and s equal to the group
    // order. Both numbers have to lie between 1 and the order minus one.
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
    // The same 64 bytes are too short for P-384, which takes 96.
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::EcdsaP384), raw)
                  .error()
                  .to_string(),
              "the key store returned an invalid P-384 signature: signature error");
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::EcdsaP521), raw)
                  .error()
                  .to_string(),
              "not supported: signing with ECDSA P-521 keys");
    // An RSA signature needs no conversion and comes back as it was.
    EXPECT_EQ(store::signature_to_cms(key_of_kind(KeyAlgorithm::Kind::Rsa), raw).value(), raw);
}

TEST(StoreSignatureForm, ErrorsCarryNssNames) {
    EXPECT_EQ(store::describe_error(-8166),  // SEC_ERROR_NO_KEY
              "the certificate has no private key (NSS error SEC_ERROR_NO_KEY)");
    EXPECT_EQ(store::describe_error(-8127),  // SEC_ERROR_NO_TOKEN
              "the smart card or token isn't available (NSS error SEC_ERROR_NO_TOKEN)");
    // An error without a sentence of its own shows by its NSS name, and a number NSS has no name
    // for shows as the number.
    EXPECT_EQ(store::describe_error(-8191), "NSS error SEC_ERROR_LIBRARY_FAILURE");
    EXPECT_EQ(store::describe_error(12345), "NSS error 12345");
}

// A throw-away database in the test's folder with an imported digital ID and keys made by
// certutil: each key signs a digest that openssl accepts, and a CMS signature made with it
// verifies.
class NssDatabase : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so every test has a fresh database and may change it.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        // The sql: prefix selects NSS's SQLite format.
        location_ = "sql:" + folder_.path().string();
        ASSERT_TRUE(test::run("certutil -N -d " + location_ + " --empty-password"));
        ASSERT_TRUE(test::run("pk12util -i " +
                              (test::kPki / "testing-ca" / "interm" / "signer1.pfx").string() +
                              " -d " + location_ + " -W ''"));
        { std::ofstream(folder_.file("noise")) << "some noise for the key generator, long enough"; }
        // The first two keys can sign here. The P-521 key and the key limited to encipherment are
        // there for the listing test, which expects them among the unusable ones.
        const std::vector<std::tuple<std::string, std::string, std::string>> made = {
            {"P256 Key", "-k ec -q nistp256", "digitalSignature,nonRepudiation"},
            {"P384 Key", "-k ec -q secp384r1", "digitalSignature,nonRepudiation"},
            {"P521 Key", "-k ec -q secp521r1", "digitalSignature,nonRepudiation"},
            {"Encrypt Key", "-k rsa -g 2048", "keyEncipherment"},
        };
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& [name, key, usage] = made[i];
            // -x makes the certificate self-signed and -m gives each its own serial, 100 to 103.
            // Without the noise file of -z, certutil would ask for random typing at the keyboard
            // and the test would hang.
            ASSERT_TRUE(test::run("certutil -S -s 'CN=" + name + "' -n '" + name +
                                  "' -x -t u,u,u " + key + " -Z SHA256 -m " +
                                  std::to_string(100 + i) + " --keyUsage " + usage + " -d " +
                                  location_ + " -z " + folder_.file("noise")));
        }
    }

    TempFolder folder_{"nss-store"};
    std::string location_;
};

TEST_F(NssDatabase, KeysSignDigestsAndCmsSignatures) {
    const auto database = store::Database::open(location_);
    ASSERT_TRUE(database) << database.error().to_string();
    // The database handle stays in scope for the whole test, and with it the source of the keys
    // that sign below.
    const std::vector<store::StoreIdentity> identities = (*database)->scan().usable;
    const DigitalId imported =
        pkcs12::load_digital_id(
            test::read_bytes(test::kPki / "testing-ca" / "interm" / "signer1.pfx"), "")
            .value();
    // Returns a pointer into identities, or null when nothing matches. The vector must not change
    // while such a pointer is in use.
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
    // The imported ID is found by its certificate bytes, so the test does not rely on the nickname
    // it got on import.
    const store::StoreIdentity* signer = find(
        [&](const auto& identity) { return identity.certificate.der == imported.certificate.der; });
    // The loop below dereferences all three pointers, so a missing identity has to stop the test
    // here.
    ASSERT_NE(signer, nullptr);
    ASSERT_NE(named("P256 Key"), nullptr);
    ASSERT_NE(named("P384 Key"), nullptr);

    const std::string message = "the signed byte ranges of a document";
    std::ofstream(folder_.file("message")) << message;
    for (const store::StoreIdentity* identity : {signer, named("P256 Key"), named("P384 Key")}) {
        SCOPED_TRACE(identity->nickname);
        EXPECT_EQ(identity->key.kind(), PrivateKey::Kind::External);
        // The digest follows from the public key, and the same choice is passed on to openssl and
        // to the CMS builder.
        const DigestAlgorithm algorithm = signing_digest(identity->key.public_key());
        const auto signature = identity->key.sign(algorithm, as_bytes(message));
        ASSERT_TRUE(signature) << signature.error().to_string();
        std::ofstream(folder_.file("cert.pem")) << identity->certificate.to_pem();
        test::write_bytes(folder_.path() / "signature", *signature);
        // pkeyutl verifies against a digest, not a message, so it gets the hash made here, while
        // sign was given the message itself.
        test::write_bytes(folder_.path() / "digest", digest(algorithm, as_bytes(message)));
        const std::string verified = testing::command_output(
            "openssl pkeyutl -verify -certin -inkey " + folder_.file("cert.pem") + " -in " +
            folder_.file("digest") + " -sigfile " + folder_.file("signature") +
            " -pkeyopt digest:" + (algorithm == DigestAlgorithm::Sha384 ? "sha384" : "sha256") +
            " 2>&1");
        EXPECT_EQ(verified, "Signature Verified Successfully\n");

        // The builder is given the digest and not the content, so the signature is detached and
        // openssl needs the message through -content.
        const auto cms = cms::build_signed_data(identity->key, identity->certificate, {}, algorithm,
                                                digest(algorithm, as_bytes(message)));
        ASSERT_TRUE(cms) << cms.error().to_string();
        test::write_bytes(folder_.path() / "signature.p7s", *cms);
        // The imported ID is checked against the test CA's chain; the keys made by certutil have
        // self-signed certificates, which serve as their own trust anchor.
        const std::string trusted = identity == signer
                                        ? (test::kPki / "testing-ca" / "ca-chain.cert.pem").string()
                                        : folder_.file("cert.pem");
        // -binary stops openssl from changing line endings before hashing, and -purpose any lifts
        // its default demand for a certificate fit for S/MIME signing.
        const std::string cms_verified = testing::command_output(
            "openssl cms -verify -binary -inform DER -in " + folder_.file("signature.p7s") +
            " -content " + folder_.file("message") + " -CAfile " + trusted +
            // The imported ID's certificate was valid during 2020 and 2021.
            (identity == signer ? " -attime 1609459200" : "") +
            " -partial_chain -purpose any -out /dev/null 2>&1");
        EXPECT_EQ(cms_verified, "CMS Verification successful\n");
    }
}

// The fingerprint as openssl prints it, in the listing's form.
std::string openssl_fingerprint(const std::string& pem_file) {
    std::string text =
        testing::command_output("openssl x509 -noout -fingerprint -sha256 -in " + pem_file);
    // openssl prints a label, an equals sign and the hex pairs. The text up to the sign is cut
    // off, then the final newline, and the colons become spaces: "...=AB:CD\n" gives "AB CD".
    text = text.substr(text.find('=') + 1);
    text.pop_back();
    std::ranges::replace(text, ':', ' ');
    return text;
}

TEST_F(NssDatabase, ListingSortsOutCertificatesThatCannotSign) {
    const auto listing = store::list_identities(location_);
    ASSERT_TRUE(listing) << listing.error().to_string();
    std::vector<std::string> usable;
    for (const DigitalId& identity : listing->usable) {
        usable.push_back(identity.friendly_name.value_or("?"));
        // The plain listing leaves the chain empty; find_identity is the call that fills it in, as
        // the next test shows.
        EXPECT_TRUE(identity.chain.empty());
        EXPECT_EQ(identity.key.kind(), PrivateKey::Kind::External);
    }
    // Sorted first, so that the comparison does not depend on the order in which the store lists
    // its certificates.
    std::ranges::sort(usable);
    EXPECT_EQ(usable, (std::vector<std::string>{"Alice", "P256 Key", "P384 Key"}));

    std::map<std::string, store::UnusableCertificate> unusable;
    for (const store::UnusableCertificate& certificate : listing->unusable) {
        unusable[certificate.name] = certificate;
    }
    const std::string no_key = "it has no private key in the store";
    // The flag at the end tells a certificate without a key from one whose key is there but cannot
    // be used. The two CA certificates came in with the imported file, which brought no keys for
    // them.
    const std::vector<std::tuple<std::string, std::string, bool>> expected = {
        {"P521 Key",
         "its ECDSA P-521 key can't sign through Folionix yet (RSA, P-256 and P-384 only)", false},
        {"Encrypt Key",
         "it does not allow digital signatures (its key usage has neither digital signature nor "
         "non-repudiation)",
         false},
        {"Root CA", no_key, true},
        {"Intermediate CA", no_key, true},
    };
    for (const auto& [name, reason, keyless] : expected) {
        SCOPED_TRACE(name);
        // Has to come before the lookups: operator[] on a missing name would insert an empty entry
        // and compare against that.
        ASSERT_TRUE(unusable.contains(name));
        EXPECT_EQ(unusable[name].reason, reason);
        EXPECT_EQ(unusable[name].no_private_key, keyless);
    }
    // Fingerprints as openssl prints them.
    EXPECT_EQ(unusable["Root CA"].fingerprint,
              openssl_fingerprint((test::kPki / "testing-ca" / "root" / "root.cert.pem").string()));
}

TEST_F(NssDatabase, IdentitiesAreFoundByIdOrCommonNameWithTheirIssuers) {
    const std::string pem = (test::kPki / "testing-ca" / "interm" / "signer1.cert.pem").string();
    // An id is "nss:" and the SHA-256 fingerprint in lower case without spaces, so the listing's
    // form is converted in two steps. The upper-case form is kept for the failing lookup below.
    std::string hex = openssl_fingerprint(pem);
    std::erase(hex, ' ');
    std::string lower = hex;
    std::ranges::transform(lower, lower.begin(), [](char c) { return std::tolower(c); });
    const std::string id = "nss:" + lower;

    // An identity can be asked for by its fingerprint id, or by its common name with or without
    // the "nss:" prefix.
    for (const std::string& asked : {id, std::string("P256 Key"), std::string("nss:P256 Key")}) {
        SCOPED_TRACE(asked);
        const auto found = store::find_identity(location_, asked, {});
        ASSERT_TRUE(found) << found.error().to_string();
        if (asked == id) {
            EXPECT_EQ(store::identity_id(found->certificate), id);
            // The intermediate, the root left out.
            ASSERT_EQ(found->chain.size(), 1u);
            EXPECT_EQ(found->chain[0].subject.common_name(), "Intermediate CA");
        } else {
            EXPECT_EQ(found->certificate.subject.common_name(), "P256 Key");
            EXPECT_TRUE(found->chain.empty());  // self-signed
        }
    }
    // Ids compare exactly; a certificate that cannot sign is not an identity.
    for (const std::string& asked : {"nss:" + hex, std::string("P521 Key")}) {
        EXPECT_EQ(store::find_identity(location_, asked, {}).error().to_string(),
                  "no certificate database identity " + asked);
    }
}

// A database behind a password: listed without asking, and signing asks for the password.
TEST(NssProtectedDatabase, SigningAsksForThePasswordAndListingNever) {
    const TempFolder folder("nss-protected");
    const std::string location = "sql:" + folder.path().string();
    { std::ofstream(folder.file("password")) << "token secret\n"; }
    ASSERT_TRUE(test::run("certutil -N -d " + location + " -f " + folder.file("password")));
    // Two passwords are involved: -W is the one of the imported file, here empty, and -k names the
    // file with the one of the database.
    ASSERT_TRUE(test::run("pk12util -i " +
                          (test::kPki / "testing-ca" / "interm" / "signer1-long.pfx").string() +
                          " -d " + location + " -W '' -k " + folder.file("password")));

    std::vector<bool> asked;
    std::vector<std::string> answers;
    // Records the retry flag of each call and hands out the answers in turn, then gives up with
    // nullopt. With one answer, the first call gets answers[0] and the second finds two calls
    // against one answer. Both vectors are captured by reference, so each signing below can set up
    // its own script.
    const store::PinPrompt prompt = [&](std::string_view token,
                                        bool retry) -> std::optional<crypt::SecretBytes> {
        EXPECT_FALSE(token.empty());
        asked.push_back(retry);
        if (asked.size() > answers.size()) {
            return std::nullopt;
        }
        return crypt::SecretBytes(as_bytes(answers[asked.size() - 1]));
    };
    const auto database = store::Database::open(location).value();
    // The prompt is passed to the scan but not called by it; the keys found hold on to it for
    // signing, as the checks below show.
    const store::StoreListing listing = database->scan(prompt);
    ASSERT_EQ(listing.usable.size(), 1u);
    EXPECT_TRUE(asked.empty());

    const std::string message = "bytes to sign";
    const store::StoreIdentity& identity = listing.usable[0];
    // A wrong answer is asked again as a retry; giving up ends the signing.
    answers = {"wrong"};
    // The first answer is wrong and the second call gives up, so signing fails. The flags, false
    // and then true, show that the second call was announced as a retry.
    EXPECT_TRUE(identity.key.sign(DigestAlgorithm::Sha256, as_bytes(message))
                    .error()
                    .to_string()
                    .starts_with("the certificate database key couldn't be opened for signing"));
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));

    // The prompt picks its answer by the number of calls recorded, so the record has to be emptied
    // along with setting new answers. Otherwise the next call would count as the third and get
    // nothing.
    asked.clear();
    answers = {"token secret"};
    const auto signature = identity.key.sign(DigestAlgorithm::Sha256, as_bytes(message));
    ASSERT_TRUE(signature) << signature.error().to_string();
    // One call and no retry: the right password is accepted the first time.
    EXPECT_EQ(asked, (std::vector<bool>{false}));
    std::ofstream(folder.file("cert.pem")) << identity.certificate.to_pem();
    test::write_bytes(folder.path() / "signature", *signature);
    test::write_bytes(folder.path() / "digest", digest(DigestAlgorithm::Sha256, as_bytes(message)));
    // The signature made after unlocking is checked against the certificate from the same database
    // entry.
    EXPECT_EQ(testing::command_output("openssl pkeyutl -verify -certin -inkey " +
                                      folder.file("cert.pem") + " -in " + folder.file("digest") +
                                      " -sigfile " + folder.file("signature") +
                                      " -pkeyopt digest:sha256 2>&1"),
              "Signature Verified Successfully\n");
}

TEST(NssDatabaseLocation, SettingNamesTheFolder) {
    // The expected paths are built from HOME, so the test cannot go on without it.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string h(home);
    // No setting and an empty one both mean the default folder. A plain path gains the sql:
    // prefix, one that has it already is not given a second, and a leading ~ becomes the home
    // folder.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "sql:" + h + "/.pki/nssdb"},
        {std::string(), "sql:" + h + "/.pki/nssdb"},
        {std::string("/srv/db"), "sql:/srv/db"},
        {std::string("sql:/srv/db"), "sql:/srv/db"},
        {std::string("~/tokens"), "sql:" + h + "/tokens"},
    };
    for (const auto& [setting, location] : cases) {
        EXPECT_EQ(store::database_location(setting), location);
    }
    // No database folder yet: nothing to list, not a failure.
    const TempFolder folder("nss-none");
    const auto empty = store::list_identities("sql:" + (folder.path() / "none").string());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->usable.empty() && empty->unusable.empty());
}

TEST(NssDatabaseErrors, MissingDatabaseAndKey) {
    const TempFolder folder("nss-missing");
    // Opening a missing database directly is an error, unlike list_identities above, which gives
    // an empty listing for the same situation.
    const auto missing = store::Database::open("sql:" + (folder.path() / "none").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), Error::Kind::Crypto);
    EXPECT_TRUE(missing.error().text().starts_with("the certificate database sql:"))
        << missing.error().text();
    // The message carries NSS's own error as well as the location, so the cause can be looked up.
    EXPECT_NE(missing.error().text().find("NSS error"), std::string::npos)
        << missing.error().text();
}

}  // namespace
}  // namespace folionix::sign
