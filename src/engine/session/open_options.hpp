#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace folionix::engine {

// A certificate the user trusts, as DER bytes; signature validation reads them.
struct TrustedCertificate {
    std::vector<std::uint8_t> der;

    bool operator==(const TrustedCertificate&) const = default;
};

// One list shared by the session and every open document, replaced whole when it changes.
using TrustedCertificates = std::shared_ptr<const std::vector<TrustedCertificate>>;

inline TrustedCertificates no_certificates() {
    return std::make_shared<const std::vector<TrustedCertificate>>();
}

// The certificates of PEM texts (the settings keep them so), in order; texts that hold none
// give none.
std::vector<TrustedCertificate> trusted_from_pem(const std::vector<std::string>& pem_texts);

// What every opening is given, the same for all documents of a session.
struct OpenOptions {
    std::int64_t now_seconds = 0;  // for validating signatures at the current time
    bool now_valid = false;        // false when the clock could not be read
    TrustedCertificates trusted = no_certificates();
    bool scripts_off = false;
};

}  // namespace folionix::engine
