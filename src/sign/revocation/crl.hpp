#pragma once

#include <optional>
#include <vector>

#include "sign/revocation/status.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::revocation {

struct RevokedEntry {
    Bytes serial;  // normalised: one leading 0x00 of two or more octets removed
    der::Time revocation_date;

    bool operator==(const RevokedEntry&) const = default;
};

// One certificate revocation list (RFC 5280), DER only. Extensions of the list and of its
// entries are not read: a delta list is taken as a complete one.
struct Crl {
    Bytes tbs_der;                  // the tbsCertList element: the signed data
    Bytes signature_algorithm_der;  // the outer signatureAlgorithm element
    Bytes signature;                // without the BIT STRING's unused-bits octet
    Bytes issuer_der;               // the whole issuer Name element
    der::Time this_update;
    std::optional<der::Time> next_update;
    std::vector<RevokedEntry> revoked;  // in list order

    bool operator==(const Crl&) const = default;
};

Result<Crl> parse_crl(ByteView bytes);

// What the list says about `certificate`, issued by `issuer`, at `time`: Unknown when the list
// is another issuer's, its signature does not verify with the issuer's key or the time lies
// outside its updates.
RevocationStatus crl_status(const Crl& crl, const x509::Certificate& certificate,
                            const x509::Certificate& issuer, const der::Time& time);

// Whether `signature` over `signed_der`, made as the AlgorithmIdentifier encoding names, verifies
// with the signer's key. Every failure is false.
bool verify_issuer_signature(ByteView signed_der, ByteView algorithm_der, ByteView signature,
                             const x509::Certificate& signer);

}  // namespace folionix::sign::revocation
