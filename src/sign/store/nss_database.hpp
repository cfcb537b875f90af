#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sign/private_key.hpp"
#include "sign/x509/certificate.hpp"

struct CERTCertificateStr;

namespace folionix::sign::store {

class Database;

// The signer of one identity of a certificate database. The private key is looked up anew for
// every signature and released after it; the key's token may ask for its PIN then.
class StoreKey final : public ExternalSigner {
  public:
    StoreKey(std::shared_ptr<const Database> database, CERTCertificateStr* certificate,
             KeyAlgorithm public_key);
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
};

// A certificate of the database that has its private key there.
struct StoreIdentity {
    std::string nickname;
    x509::Certificate certificate;
    PrivateKey key;  // External, signing through a StoreKey
};

// An NSS certificate database ("sql:" and a folder, as certutil names it), open for signing.
// Several may be open at once; each stays open while a key of it is in use.
class Database : public std::enable_shared_from_this<Database> {
  public:
    static Result<std::shared_ptr<Database>> open(std::string_view location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The certificates with a private key, in the database's order; certificates that do not
    // parse are left out.
    Result<std::vector<StoreIdentity>> identities() const;

  private:
    explicit Database(void* context) : context_(context) {}
    void* context_;  // NSSInitContext
};

// The text of an NSS error code, with its name: "the certificate has no private key (NSS error
// SEC_ERROR_NO_KEY)", or "NSS error" and the name alone when there is no sentence for it.
std::string describe_error(int code);

}  // namespace folionix::sign::store
