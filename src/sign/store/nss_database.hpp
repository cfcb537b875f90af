#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crypt/secret_bytes.hpp"
#include "sign/private_key.hpp"
#include "sign/x509/certificate.hpp"

struct CERTCertificateStr;

namespace folionix::sign::store {

class Database;

// Asks the user for the password or PIN of a token (the name NSS gives it); `retry` is set when
// the previous answer was wrong. Nothing cancels. The answer is used once and never kept.
using PinPrompt =
    std::function<std::optional<crypt::SecretBytes>(std::string_view token, bool retry)>;

// The signer of one identity of a certificate database. The private key is looked up anew for
// every signature and released after it; a token that needs its password or PIN asks through
// the prompt then, and without a prompt the key does not open.
class StoreKey final : public ExternalSigner {
  public:
    StoreKey(std::shared_ptr<const Database> database, CERTCertificateStr* certificate,
             KeyAlgorithm public_key, PinPrompt prompt);
    ~StoreKey() override;
    StoreKey(const StoreKey&) = delete;
    StoreKey& operator=(const StoreKey&) = delete;

    const KeyAlgorithm& public_key() const { return public_key_; }

    // Digests the message, has the database sign the digest, and gives the signature in CMS form.
    Result<Bytes> sign(DigestAlgorithm algorithm, ByteView message) const override;

  private:
    std::shared_ptr<const Database> database_;  // kept open while the key is in use
    CERTCertificateStr* certificate_;
    KeyAlgorithm public_key_;
    PinPrompt prompt_;
};

// A certificate of the database that can sign: its private key is there (or behind the token's
// password, not opened while listing), of a kind we sign with, and its usage allows signing.
struct StoreIdentity {
    std::string nickname;
    x509::Certificate certificate;
    PrivateKey key;  // External, signing through a StoreKey
};

// A certificate of the database that cannot sign, and why.
struct UnusableCertificate {
    std::string name;         // the subject's display name, or "(unreadable certificate)"
    std::string fingerprint;  // SHA-256, upper-case pairs separated by spaces
    std::string reason;       // follows the name: starts in lower case, no full stop
    bool no_private_key = false;

    bool operator==(const UnusableCertificate&) const = default;
};

struct StoreListing {
    std::vector<StoreIdentity> usable;
    std::vector<UnusableCertificate> unusable;
};

// An NSS certificate database ("sql:" and a folder, as certutil names it), open for signing.
// Several may be open at once; each stays open while a key of it is in use.
class Database : public std::enable_shared_from_this<Database> {
  public:
    static Result<std::shared_ptr<Database>> open(std::string_view location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Every certificate of the database, in its order, as an identity or with the reason it
    // cannot sign. Never asks for a password: keys behind one are listed without opening them.
    // The identities' keys sign through `prompt`.
    StoreListing scan(PinPrompt prompt = {}) const;

    // The issuers of a certificate of the database up to its root, the root left out; empty when
    // the database cannot build the chain.
    std::vector<x509::Certificate> issuers_of(const x509::Certificate& certificate) const;

  private:
    explicit Database(void* context) : context_(context) {}
    void* context_;  // NSSInitContext
};

// The text of an NSS error code, with its name: "the certificate has no private key (NSS error
// SEC_ERROR_NO_KEY)", or "NSS error" and the name alone when there is no sentence for it.
std::string describe_error(int code);

}  // namespace folionix::sign::store
