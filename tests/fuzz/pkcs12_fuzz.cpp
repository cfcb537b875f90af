// Reads arbitrary bytes as a digital-ID file (binary, base64 or PEM PKCS #12) with an empty
// password: nothing may crash, read past the input or hang. The derivation budget bounds the
// work a file can ask for.
#include <cstddef>
#include <cstdint>

#include "sign/pkcs12/digital_id.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto id = pkcs12::load_digital_id(ByteView(data, size), "")) {
        (void)id->certificate.subject.to_string();
    }
    return 0;
}
