#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crypt/secret_bytes.hpp"
#include "sign/digest.hpp"
#include "sign/error.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/openssl_handles.hpp"

namespace folionix::sign {

// A signer whose key the program does not hold (a key of the user's certificate store).
class ExternalSigner {
public:
    virtual ~ExternalSigner() = default;
    // The signature value in the form local keys give.
    virtual Result<Bytes> sign(DigestAlgorithm algorithm, ByteView message) const = 0;
};

// The private side of a digital ID. Move-only: the secret is wiped when released.
class PrivateKey {
public:
    enum class Kind : std::uint8_t { Rsa, P256, P384, External };

    static Result<PrivateKey> from_pkcs8(ByteView der);
    // 2048, 3072 or 4096 bits.
    static Result<PrivateKey> generate_rsa(unsigned bits);
    static Result<PrivateKey> generate_p256();
    static PrivateKey external(std::shared_ptr<const ExternalSigner> signer, KeyAlgorithm public_key);

    Kind kind() const { return kind_; }
    const KeyAlgorithm& public_key() const { return public_key_; }
    // The PKCS #8 encoding the key was read from (empty for an external key).
    const crypt::SecretBytes& pkcs8() const { return pkcs8_; }
    // The secret scalar of an ECDSA key.
    const crypt::SecretBytes& scalar() const { return scalar_; }

    // The signature value over the whole message: RSASSA-PKCS1-v1_5, or a DER Ecdsa-Sig-Value
    // with the deterministic nonce of RFC 6979. SHA-256, SHA-384 and SHA-512 only.
    Result<Bytes> sign(DigestAlgorithm algorithm, ByteView message) const;

private:
    PrivateKey() = default;

    Kind kind_ = Kind::Rsa;
    std::shared_ptr<EVP_PKEY> rsa_;
    crypt::SecretBytes scalar_;
    std::shared_ptr<const ExternalSigner> external_;
    KeyAlgorithm public_key_;
    crypt::SecretBytes pkcs8_;
};

// The AlgorithmIdentifier of the key's signatures with the digest.
Bytes signature_algorithm_identifier(const PrivateKey& key, DigestAlgorithm algorithm);

// The digest of new signatures: SHA-384 for a P-384 key, SHA-256 otherwise.
DigestAlgorithm signing_digest(const KeyAlgorithm& key);

enum class KeyFamily : std::uint8_t { Rsa, Ecdsa, Ecdh };

// "an RSA", "an ECDSA", "a Ecdh".
std::string with_article(KeyFamily family);

}  // namespace folionix::sign
