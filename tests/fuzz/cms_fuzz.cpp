// Reads arbitrary bytes as a CMS signature (BER) and as its embedded time-stamp token, finds the
// signer's certificate and checks the signer's signature with it: nothing may crash, read past
// the input or hang.
#include <cstddef>
#include <cstdint>

#include "sign/cms/signed_data.hpp"
#include "sign/cms/signer_check.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = cms::parse_signed_data(ByteView(data, size));
    if (!parsed) {
        return 0;
    }
    if (const x509::Certificate* certificate = parsed->signer_certificate()) {
        Notes notes;
        (void)cms::verify_signer_info(parsed->signer, certificate->public_key, {}, notes);
    }
    if (parsed->signer.timestamp_token) {
        (void)cms::parse_signed_data(*parsed->signer.timestamp_token);
    }
    return 0;
}
