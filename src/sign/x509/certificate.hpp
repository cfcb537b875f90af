#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/der/time.hpp"
#include "sign/distinguished_name.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/message.hpp"

namespace folionix::sign::x509 {

// Key usage bits: bit n is the KeyUsage named bit n.
inline constexpr std::uint16_t kDigitalSignature = 1 << 0;
inline constexpr std::uint16_t kNonRepudiation = 1 << 1;
inline constexpr std::uint16_t kKeyCertSign = 1 << 5;
inline constexpr std::uint16_t kCrlSign = 1 << 6;

// One X.509 v3 certificate (RFC 5280, DER), owning its encodings beside the decoded fields so
// that signatures over it can be checked and it can be written out unchanged.
struct Certificate {
    KeyAlgorithm public_key;
    Bytes der;                      // the whole certificate as parsed
    Bytes tbs_der;                  // the TBSCertificate element: what the issuer signed
    Bytes signature_algorithm_der;  // the outer signatureAlgorithm element
    Bytes signature;                // the signatureValue without its unused-bits octet
    Bytes serial;                   // the serialNumber's content octets as they stand
    DistinguishedName issuer;
    DistinguishedName subject;
    std::vector<std::string> ocsp_urls;
    std::vector<std::string> crl_urls;
    std::vector<std::string> unrecognized_critical_extensions;
    std::optional<Bytes> subject_key_id;
    std::optional<Bytes> authority_key_id;
    std::optional<std::vector<std::string>> extended_key_usage;
    std::optional<std::uint32_t> path_len;
    der::Time not_before;
    der::Time not_after;
    std::uint64_t version = 0;  // as encoded: 2 for version 3
    std::optional<std::uint16_t> key_usage;
    bool is_ca = false;
    bool has_basic_constraints = false;

    // not_before <= time <= not_after.
    bool valid_at(const der::Time& time) const;
    // Whether the certificate's signature verifies with the key (normally its issuer's).
    bool is_signed_by(const KeyAlgorithm& key) const;
    // Every octet of the serial, a leading 0x00 included, as upper-case hexadecimal.
    std::string serial_hex() const;
    // The PEM text of `der`, with LF line ends.
    std::string to_pem() const;

    bool operator==(const Certificate&) const = default;
};

// Exactly one DER certificate.
Result<Certificate> parse_certificate(ByteView bytes);

// The public key of a SubjectPublicKeyInfo; an unknown kind is a key, not an error.
Result<KeyAlgorithm> parse_spki(const der::Element& spki);

// Why the certificate may not sign documents, or nothing when it may.
std::optional<Message> check_signing_certificate(const Certificate& certificate);

// The same reason as a short text beginning "it ", for lists of digital IDs.
std::optional<std::string> signing_unusable_reason(const Certificate& certificate);

// The subject of a DER certificate without parsing the rest; nothing at any failure.
std::optional<DistinguishedName> subject_of(ByteView bytes);

}  // namespace folionix::sign::x509
