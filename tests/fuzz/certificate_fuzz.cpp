// Reads arbitrary bytes as an X.509 certificate (DER, and as PEM text) and runs the checks that
// validation asks of one: nothing may crash, read past the input or hang.
#include <cstddef>
#include <cstdint>

#include "sign/x509/certificate.hpp"
#include "sign/x509/pem.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    if (const auto certificate = x509::parse_certificate(input)) {
        (void)certificate->is_signed_by(certificate->public_key);
        (void)x509::check_signing_certificate(*certificate);
        (void)x509::signing_unusable_reason(*certificate);
        (void)certificate->subject.display_name();
        (void)certificate->issuer.to_string();
        (void)certificate->serial_hex();
    }
    (void)x509::subject_of(input);
    (void)x509::parse_certificates(input);
    return 0;
}
