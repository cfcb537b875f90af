#pragma once

#include <cstdint>
#include <string_view>

#include "sign/private_key.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::x509 {

// The self-signed X.509 v3 certificate of a new digital ID: issuer and subject the encoded Name,
// valid from `start` for `years` (added to the year alone), signed with the key (SHA-384 for a
// P-384 key, SHA-256 otherwise), with the critical key usage digitalSignature and
// nonRepudiation, a SHA-1 subject key identifier and the extended usages e-mail protection and
// document signing. No basic constraints: it is no CA.
Result<Certificate> self_signed_certificate(ByteView subject_name, const PrivateKey& key,
                                            const der::Time& start, std::uint32_t years,
                                            ByteView serial);

// Extension: SEQUENCE { OID, BOOLEAN TRUE only when critical, OCTET STRING value }.
Bytes encode_extension(std::string_view oid, bool critical, ByteView value);

// UTCTime for the years 1950 to 2049, GeneralizedTime otherwise, always in Z.
Bytes encode_time(const der::Time& time);

}  // namespace folionix::sign::x509
