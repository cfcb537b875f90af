// Opens arbitrary bytes as a PDF and inspects it as every open does: the walks over the Info
// dictionary, annotations, form fields, fonts and forms, and name trees may meet any shape of
// object graph (cycles, deep nesting, wrong kinds) and must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "cos/document.hpp"
#include "render/inspect_document.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
    constexpr std::uint64_t kDecodeLimit = 1 << 20;
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc)
        return 0;
    (void)render::inspect::inspect_document(*doc, {}, size);
    return 0;
}
