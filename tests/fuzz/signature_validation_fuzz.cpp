// Opens arbitrary bytes as a PDF and validates its signatures and document time stamps: byte
// ranges against the file, CMS, legacy and time-stamp contents, the signed versions, the changes
// after signing, the security store and the search for time stamps outside fields. Nothing may
// crash, read past the input or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "sign/pdf/validate_signatures.hpp"
#include "sign/pdf/validation_cache.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    auto document = cos::Document::open(cos::make_buffer(bytes), {});
    if (!document) {
        return 0;
    }
    sign::pdf::ValidationCache cache;
    (void)sign::pdf::validate_signatures(*document, bytes, {}, cache);
    return 0;
}
