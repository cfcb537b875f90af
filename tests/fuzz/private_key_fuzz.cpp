// Reads arbitrary bytes as a PKCS #8 private key (RSA, or EC with its SEC 1 key inside):
// nothing may crash, read past the input or hang.
#include <cstddef>
#include <cstdint>

#include "sign/private_key.hpp"

using namespace folionix;
using namespace folionix::sign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto key = PrivateKey::from_pkcs8(ByteView(data, size))) {
        (void)key->public_key().name();
    }
    return 0;
}
