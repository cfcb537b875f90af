/*
 * Names the content types, bag types and bag attributes of PKCS #12 as dotted texts, which the
 * writer turns into DER with der::encode_oid.
 */
#pragma once

#include <string_view>

namespace folionix::sign::pkcs12 {

// Object identifiers of digital-ID files, as dotted texts.
inline constexpr std::string_view kDataOid = "1.2.840.113549.1.7.1";
inline constexpr std::string_view kEncryptedDataOid = "1.2.840.113549.1.7.6";
// A key bag in clear; write_digital_id uses the shrouded type below instead.
inline constexpr std::string_view kKeyBagOid = "1.2.840.113549.1.12.10.1.1";
inline constexpr std::string_view kShroudedKeyBagOid = "1.2.840.113549.1.12.10.1.2";
inline constexpr std::string_view kCertBagOid = "1.2.840.113549.1.12.10.1.3";
inline constexpr std::string_view kX509CertificateOid = "1.2.840.113549.1.9.22.1";
inline constexpr std::string_view kLocalKeyIdOid = "1.2.840.113549.1.9.21";
inline constexpr std::string_view kFriendlyNameOid = "1.2.840.113549.1.9.20";

}  // namespace folionix::sign::pkcs12
