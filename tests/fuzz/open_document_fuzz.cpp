// Opens arbitrary bytes as a PDF and loads every object: nothing may crash, hang or grow
// without bound.
#include <cstddef>
#include <cstdint>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = cos::make_buffer(cos::Bytes(data, data + size));
    // A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
    auto doc = cos::Document::open(bytes, cos::PasswordCredentials{}, 1 << 20);
    if (!doc) {
        return 0;
    }
    std::size_t visited = 0;
    cos::for_each_object(*doc, [&](cos::ObjectId, const cos::SharedObject&) {
        return ++visited < 10'000;
    });
    return 0;
}
