/*
 * Reads, generates and uses the private keys of digital IDs. Generated keys are first encoded as
 * PKCS #8 and then read back through from_pkcs8, so local keys of either origin pass the same
 * checks and keep their encoding. The kind set there decides which secret member is filled: an
 * OpenSSL handle for RSA, a scalar for the two curves. External keys bypass this and hold only a
 * signer and a public key. Signing switches on the kind, whereas the algorithm identifier and the
 * digest choice go by the public key, so they work for external keys too.
 */
#include "sign/private_key.hpp"

#include <openssl/err.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/ec_curves.hpp"
#include "sign/ecdsa_sign.hpp"
#include "sign/random.hpp"
#include "sign/signature_algorithm.hpp"

namespace folionix::sign {
namespace {

constexpr std::string_view kP256Oid = "1.2.840.10045.3.1.7";
constexpr std::string_view kP384Oid = "1.3.132.0.34";
// Scalars shorter than this are not taken as keys, however many zeros they might lack.
constexpr std::size_t kMinScalarBytes = 24;

Error malformed(std::string_view text) { return Error::malformed(std::string(text)); }

// Drops the one zero byte DER puts before a positive INTEGER whose top bit is set: 00 C1 becomes
// C1. A lone 00 stays, so zero does not turn into an empty value.
Bytes unsigned_magnitude(ByteView content) {
    if (content.size() >= 2 && content[0] == 0) {
        content = content.subspan(1);
    }
    return Bytes(content.begin(), content.end());
}

// Takes the oldest queued error, then empties the queue so that a later failure cannot report a
// leftover. Falls back to "refused" when the queue is empty or the code has no text.
std::string openssl_reason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return reason != nullptr ? reason : "refused";
}

// The scalar padded to the curve's width; nothing when it is too short, too long, zero or not
// below the group order.
std::optional<crypt::SecretBytes> curve_scalar(const EcCurve& curve, ByteView scalar) {
    // For a curve 32 bytes wide, 24 to 32 bytes pass. The upper bound also keeps the subtraction
    // below from wrapping around.
    if (scalar.size() < kMinScalarBytes || scalar.size() > curve.width) {
        return std::nullopt;
    }
    crypt::SecretBytes padded(curve.width);
    // The number is big-endian, so the missing zeros belong in front: 31 bytes on a 32-byte curve
    // start at offset 1. The skipped bytes must already be zero in a new SecretBytes.
    std::copy(scalar.begin(), scalar.end(), padded.data() + (curve.width - scalar.size()));
    // Computing the public point doubles as the range check, since it yields nothing for a scalar
    // outside the group's range.
    if (!ec_public_point(curve, padded.view())) {
        return std::nullopt;
    }
    return padded;
}

// Looks for the optional [0] parameters inside an ECPrivateKey. The first such element decides: if
// it does not hold a readable object identifier, the search ends with nothing.
std::optional<std::string> curve_from_parameters(const std::vector<der::Element>& ec_key) {
    for (const der::Element& part : ec_key) {
        if (part.tag != 0xA0) {
            continue;
        }
        const auto inner = der::read_single_element(part.content, false);
        if (!inner) {
            return std::nullopt;
        }
        auto oid = der::oid_to_string(*inner);
        return oid ? std::optional<std::string>(std::move(*oid)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Unwraps PrivateKeyInfo, picks the branch by the algorithm identifier and fills in the secret and
// the public key together. A key is returned only after the branch has accepted it; other
// algorithms and curves are reported as unsupported, broken structures as malformed.
Result<PrivateKey> PrivateKey::from_pkcs8(ByteView bytes) {
    const der::ReadResult read = FOLIONIX_TRY(der::read_element(bytes, false));
    // The input is stored whole as the key's encoding at the end, so it must be exactly one
    // element.
    if (!read.rest.empty()) {
        return std::unexpected(malformed("trailing bytes after DER element"));
    }
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(read.element));
    // Version, algorithm and key octets are required; optional attributes after them are accepted.
    if (parts.size() < 3) {
        return std::unexpected(malformed("PrivateKeyInfo"));
    }
    const std::vector<der::Element> algorithm = FOLIONIX_TRY(der::children(parts[1]));
    if (algorithm.empty()) {
        return std::unexpected(malformed("key algorithm"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string(algorithm[0]));
    const der::Element inner = FOLIONIX_TRY(der::expect_tag(parts[2], 0x04, "private key"));
    PrivateKey key;
    if (oid == kEcPublicKeyOid) {
        const der::Element ec = FOLIONIX_TRY(der::read_single_element(inner.content, false));
        const std::vector<der::Element> ec_parts = FOLIONIX_TRY(der::children(ec));
        if (ec_parts.size() < 2) {
            return std::unexpected(malformed("ECPrivateKey"));
        }
        const der::Element scalar =
            FOLIONIX_TRY(der::expect_tag(ec_parts[1], 0x04, "EC private key"));
        std::string curve_oid;
        // The curve named in the algorithm identifier takes precedence. The parameters inside the
        // key are consulted only when the identifier has none.
        if (algorithm.size() >= 2) {
            curve_oid = FOLIONIX_TRY(der::oid_to_string(algorithm[1]));
        } else {
            const auto found = curve_from_parameters(ec_parts);
            if (!found) {
                return std::unexpected(malformed("EC curve"));
            }
            curve_oid = *found;
        }
        KeyAlgorithm::Kind kind;
        if (curve_oid == kP384Oid) {
            key.kind_ = Kind::P384;
            kind = KeyAlgorithm::Kind::EcdsaP384;
        } else if (curve_oid == kP256Oid) {
            key.kind_ = Kind::P256;
            kind = KeyAlgorithm::Kind::EcdsaP256;
        } else {
            return std::unexpected(Error::unsupported(fmt::format("elliptic curve {}", curve_oid)));
        }
        // The dereference relies on curve_of knowing both kinds that can be set just above.
        const EcCurve curve = *curve_of(kind);
        std::optional<crypt::SecretBytes> d = curve_scalar(curve, scalar.content);
        if (!d) {
            return std::unexpected(malformed(key.kind_ == Kind::P384 ? "P-384 key" : "P-256 key"));
        }
        key.public_key_.kind = kind;
        // The public point is computed from the scalar; one stored in the file is not read. The
        // dereference holds because curve_scalar returns only scalars for which this same
        // computation succeeded.
        key.public_key_.key = *ec_public_point(curve, d->view());
        key.scalar_ = std::move(*d);
    } else if (oid == kRsaEncryptionOid) {
        const der::Element rsa = FOLIONIX_TRY(der::read_single_element(inner.content, false));
        const std::vector<der::Element> numbers = FOLIONIX_TRY(der::children(rsa));
        // RSAPrivateKey begins with version, modulus and public exponent, hence indexes 1 and 2
        // below.
        if (numbers.size() < 3) {
            return std::unexpected(malformed("RSAPrivateKey"));
        }
        key.kind_ = Kind::Rsa;
        key.public_key_.kind = KeyAlgorithm::Kind::Rsa;
        key.public_key_.modulus = unsigned_magnitude(numbers[1].content);
        key.public_key_.exponent = unsigned_magnitude(numbers[2].content);
        // The d2i functions advance the pointer they are given, so each attempt gets its own copy.
        const unsigned char* p = bytes.data();
        EVP_PKEY* handle = d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(bytes.size()));
        if (handle == nullptr) {
            // The whole PKCS #8 structure is tried first, then the bare RSAPrivateKey within it.
            // Clearing the queue in between makes openssl_reason report the second attempt and not
            // the first.
            ERR_clear_error();
            const unsigned char* q = inner.content.data();
            handle = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &q,
                                    static_cast<long>(inner.content.size()));
        }
        if (handle == nullptr) {
            return std::unexpected(
                Error::malformed(fmt::format("RSA private key: {}", openssl_reason())));
        }
        // The shared pointer takes over the handle and frees it with the last owner.
        key.rsa_ = std::shared_ptr<EVP_PKEY>(handle, EVP_PKEY_free);
    } else {
        return std::unexpected(Error::unsupported(fmt::format("private key algorithm {}", oid)));
    }
    // Kept byte for byte, because key_content in the PKCS #12 writer encrypts exactly these bytes.
    key.pkcs8_ = crypt::SecretBytes(bytes);
    return key;
}

Result<PrivateKey> PrivateKey::generate_rsa(unsigned bits) {
    if (bits != 2048 && bits != 3072 && bits != 4096) {
        return std::unexpected(Error::unsupported(fmt::format("{}-bit RSA keys", bits)));
    }
    // Step by step: the one-call form takes variadic arguments, which the program's forwarders of
    // the library (crypt/openssl_forwarders.cpp) cannot pass on. A failed step leaves no key.
    const PkeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* made = nullptr;
    // The steps depend on each other: the key size can be set only after keygen_init. If a step
    // fails, made stays null and the check below reports it.
    if (context != nullptr && EVP_PKEY_keygen_init(context.get()) > 0 &&
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), static_cast<int>(bits)) > 0) {
        EVP_PKEY_generate(context.get(), &made);
    }
    const Pkey generated(made);
    if (!generated) {
        return std::unexpected(Error::crypto("RSA key generation failed"));
    }
    // The handle is exported as PKCS #8 so that from_pkcs8 can build the key. The structure is
    // freed before the size is examined, so the error path does not leak it; freeing null does
    // nothing.
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(generated.get());
    unsigned char* der = nullptr;
    const int size = info != nullptr ? i2d_PKCS8_PRIV_KEY_INFO(info, &der) : -1;
    PKCS8_PRIV_KEY_INFO_free(info);
    if (size <= 0) {
        return std::unexpected(Error::crypto("RSA key encoding failed"));
    }
    const crypt::SecretBytes encoded(ByteView(der, static_cast<std::size_t>(size)));
    // The buffer allocated by OpenSSL holds the key in clear, so it is overwritten as it is freed,
    // after the copy into SecretBytes.
    OPENSSL_clear_free(der, static_cast<std::size_t>(size));
    return from_pkcs8(encoded.view());
}

Result<PrivateKey> PrivateKey::generate_p256() {
    const EcCurve curve = *curve_of(KeyAlgorithm::Kind::EcdsaP256);
    crypt::SecretBytes scalar(32);
    std::optional<Bytes> point;
    // Draws 32 fresh bytes until they form a valid scalar. Rejecting bad draws keeps the choice
    // uniform, which reducing them modulo the group order would not. A failure of the random
    // source leaves the loop with its error.
    while (!point) {
        FOLIONIX_TRY_VOID(fill_random(scalar.span()));
        point = ec_public_point(curve, scalar.view());
    }
    // Version 1, the scalar and the public point under [1]. The curve is left out here because the
    // algorithm identifier below names it, where from_pkcs8 looks first.
    Bytes ec_key = der::encode_sequence(
        {der::encode_element(0x02, Bytes{1}), der::encode_element(0x04, scalar.view()),
         der::encode_element(0xA1, der::encode_bit_string(*point))});
    Bytes info = der::encode_sequence(
        {der::encode_element(0x02, Bytes{0}),
         der::encode_sequence({der::encode_oid(kEcPublicKeyOid), der::encode_oid(kP256Oid)}),
         der::encode_element(0x04, ec_key)});
    // Both plain buffers contain the scalar, so they are wiped once the wiping container has its
    // copy. The copy has to come first, since cleansing destroys the source.
    const crypt::SecretBytes secret_info{ByteView(info)};
    crypt::cleanse(ec_key.data(), ec_key.size());
    crypt::cleanse(info.data(), info.size());
    return from_pkcs8(secret_info.view());
}

// Leaves the handle, scalar and encoding empty. Callers that need the secret must check kind()
// first, as write_digital_id does.
PrivateKey PrivateKey::external(std::shared_ptr<const ExternalSigner> signer,
                                KeyAlgorithm public_key) {
    PrivateKey key;
    key.kind_ = Kind::External;
    key.external_ = std::move(signer);
    key.public_key_ = std::move(public_key);
    return key;
}

Result<Bytes> PrivateKey::sign(DigestAlgorithm algorithm, ByteView message) const {
    // Checked before the switch, so external signers are not asked for other digests either.
    if (algorithm != DigestAlgorithm::Sha256 && algorithm != DigestAlgorithm::Sha384 &&
        algorithm != DigestAlgorithm::Sha512) {
        return std::unexpected(
            Error::unsupported(fmt::format("{} for new signatures", digest_name(algorithm))));
    }
    switch (kind_) {
        case Kind::Rsa: {
            const char* name = algorithm == DigestAlgorithm::Sha256   ? "SHA256"
                               : algorithm == DigestAlgorithm::Sha384 ? "SHA384"
                                                                      : "SHA512";
            MdContext ctx(EVP_MD_CTX_new());
            // EVP_PKEY_get_size gives the largest possible signature, 256 bytes for a 2048-bit
            // key. The size variable goes in as the capacity and comes back as the length written,
            // to which the buffer is then cut.
            Bytes signature(static_cast<std::size_t>(EVP_PKEY_get_size(rsa_.get())));
            std::size_t size = signature.size();
            if (!ctx ||
                EVP_DigestSignInit_ex(ctx.get(), nullptr, name, nullptr, nullptr, rsa_.get(),
                                      nullptr) != 1 ||
                EVP_DigestSign(ctx.get(), signature.data(), &size, message.data(),
                               message.size()) != 1) {
                ERR_clear_error();
                return std::unexpected(Error::crypto("RSA signing failed"));
            }
            signature.resize(size);
            return signature;
        }
        case Kind::P256:
        case Kind::P384:
            // One call serves both curves, because from_pkcs8 sets the public key's kind along
            // with kind_.
            return ecdsa_sign(*curve_of(public_key_.kind), scalar_.view(), algorithm, message);
        case Kind::External:
            return external_->sign(algorithm, message);
    }
    return std::unexpected(Error::crypto("unknown key"));
}

Bytes signature_algorithm_identifier(const PrivateKey& key, DigestAlgorithm algorithm) {
    // Goes by the public key and not by key.kind(), which for an external key would only say
    // External.
    const bool rsa = key.public_key().kind == KeyAlgorithm::Kind::Rsa;
    const auto oid = signature_algorithm_oid(
        rsa ? SignatureScheme::Kind::RsaPkcs1v15 : SignatureScheme::Kind::Ecdsa, algorithm);
    const std::string_view chosen = oid.value_or(rsa ? "1.2.840.113549.1.1.11" : "1.2.840.10045.4.3.2");
    // RSA signature identifiers carry an explicit NULL as parameters, while ECDSA ones leave the
    // parameters out.
    return rsa ? der::encode_algorithm_identifier(chosen, der::encode_null())
               : der::encode_algorithm_identifier(chosen);
}

DigestAlgorithm signing_digest(const KeyAlgorithm& key) {
    // An external key on P-384 also gets SHA-384, since only the public key's algorithm is
    // examined.
    return key.kind == KeyAlgorithm::Kind::EcdsaP384 ? DigestAlgorithm::Sha384
                                                     : DigestAlgorithm::Sha256;
}

std::string with_article(KeyFamily family) {
    switch (family) {
        case KeyFamily::Rsa:
            return "an RSA";
        case KeyFamily::Ecdsa:
            return "an ECDSA";
        case KeyFamily::Ecdh:
            break;
    }
    return "a Ecdh";
}

}  // namespace folionix::sign
