#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/private_key.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign {

// One signing identity: the private key, the certificate whose public key is the key's, the
// other certificates that came with it (in the order found, not checked as a chain), and the
// name stored with it.
struct DigitalId {
    PrivateKey key;
    x509::Certificate certificate;
    std::vector<x509::Certificate> chain;
    std::optional<std::string> friendly_name;
};

namespace pkcs12 {

// A PKCS #12 file, binary, as base64 text or inside PEM armour, opened with the typed password.
// A wrong password is PasswordIncorrect; key derivation is bounded by kKdfBudget per file.
Result<DigitalId> load_digital_id(ByteView bytes, std::string_view password);

// The password-protected PKCS #12 file of an identity with a file key: PBES2 (PBKDF2-HMAC-SHA-256,
// AES-256-CBC) for certificates and key, an HMAC-SHA-256 MAC, 600000 iterations each.
Result<Bytes> write_digital_id(const DigitalId& identity, std::string_view password);

}  // namespace pkcs12
}  // namespace folionix::sign
