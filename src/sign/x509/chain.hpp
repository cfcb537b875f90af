#pragma once

#include <optional>
#include <vector>

#include "sign/x509/certificate.hpp"

namespace folionix::sign::x509 {

// Chains stop at this many certificates.
inline constexpr std::size_t kMaxChainLength = 10;

// The end certificate and its issuers in order, pointing at the end certificate and into the
// caller's candidates, which must outlive it.
struct Chain {
    std::vector<const Certificate*> certificates;
    // Why the last certificate got no issuer, when a candidate with the right name and signature
    // was turned down.
    std::optional<Message> problem;
};

// Builds the chain by exact issuer-name encodings and issuer signatures, checking CA status,
// certificate signing, path length and, with a time, validity. It does not decide trust.
Chain build_chain(const Certificate& end, const std::vector<Certificate>& candidates,
                  const std::optional<der::Time>& time);

}  // namespace folionix::sign::x509
