#pragma once

#include <string_view>

#include "crypt/secret_bytes.hpp"
#include "sign/bytes.hpp"

namespace folionix::sign::pkcs12 {

// The text's UTF-16 big-endian code units (a surrogate pair above U+FFFF), without byte-order
// mark or terminator: the form of friendly names. Ill-formed UTF-8 becomes U+FFFD.
Bytes utf16_be_bytes(std::string_view text);

// The password as the PKCS #12 key derivation and MAC key take it: UTF-16 big-endian followed by
// two zero bytes, so an empty password is 00 00. PBES2 takes the typed UTF-8 bytes instead.
crypt::SecretBytes kdf_password(std::string_view password);

// The password's UTF-16 big-endian code units without terminator, which the key derivation's
// form ends with two zero bytes.
Bytes password_bytes(std::string_view password);

}  // namespace folionix::sign::pkcs12
