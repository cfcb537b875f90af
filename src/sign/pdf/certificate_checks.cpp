/*
 * Answers whether a certificate is within its validity period at a given time and whether its
 * chain meets a set of trusted certificates. The combined check uses one time for both.
 */
#include "sign/pdf/certificate_checks.hpp"

#include "sign/x509/chain.hpp"

namespace folionix::sign::pdf {

bool valid_at(const der::Time& time, const x509::Certificate& certificate) {
    return certificate.valid_at(time);
}

bool chains_to_trusted(const x509::Certificate& certificate,
                       const std::vector<x509::Certificate>& available, const der::Time& time,
                       const std::vector<x509::Certificate>& trusted) {
    // Trust goes by identity of encodings only; the chain's problem message plays no part.
    const x509::Chain chain = x509::build_chain(certificate, available, time);
    // Every link is compared, so a trusted intermediate is enough; an empty trusted list gives
    // false.
    for (const x509::Certificate* link : chain.certificates) {
        for (const x509::Certificate& anchor : trusted) {
            if (link->der == anchor.der) {
                return true;
            }
        }
    }
    return false;
}

bool valid_and_trusted_at(const der::Time& time, const x509::Certificate& certificate,
                          const std::vector<x509::Certificate>& available,
                          const std::vector<x509::Certificate>& trusted) {
    // The date comparison goes first, so no chain is built for a certificate outside its period.
    return valid_at(time, certificate) && chains_to_trusted(certificate, available, time, trusted);
}

}  // namespace folionix::sign::pdf
