// Reads arbitrary bytes as a certificate revocation list and as an OCSP response, and asks each
// that parses about the responder's own certificate: nothing may crash, read past the input or
// hang.
#include <cstddef>
#include <cstdint>

#include "sign/revocation/crl.hpp"
#include "sign/revocation/ocsp.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    const auto crl = revocation::parse_crl(input);
    const auto ocsp = revocation::parse_ocsp_response(input);
    if (ocsp && ocsp->responder_certificate) {
        const x509::Certificate& certificate = *ocsp->responder_certificate;
        (void)revocation::ocsp_status(*ocsp, certificate, certificate, {2020, 1, 1, 0, 0, 0});
    }
    if (crl) {
        x509::Certificate certificate;
        certificate.issuer.der = crl->issuer_der;
        certificate.subject.der = crl->issuer_der;
        if (!crl->revoked.empty()) {
            certificate.serial = crl->revoked.front().serial;
        }
        (void)revocation::crl_status(*crl, certificate, certificate, crl->this_update);
    }
    return 0;
}
