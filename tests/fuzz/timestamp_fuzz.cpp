// Reads arbitrary bytes as a time-stamp authority's response and as a time-stamp token (TSTInfo
// inside CMS): nothing may crash, read past the input or hang.
#include <cstddef>
#include <cstdint>

#include "sign/tsa/timestamp.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    static const tsa::TimestampRequest request =
        tsa::TimestampRequest::create(DigestAlgorithm::Sha256, Bytes(32)).value();
    (void)tsa::parse_response(input, request);
    if (const auto info = tsa::verify_token(input)) {
        if (const auto authority = tsa::authority_certificate(input)) {
            (void)tsa::authority_trusted_at(*authority, info->generation_time, {}, {*authority});
        }
    }
    return 0;
}
