// Reads arbitrary bytes as ASN.1 in DER and in BER mode and takes every element apart with each
// reader of the signature library: nothing may crash, read past the input, hang or recurse
// without bound.
#include <cstddef>
#include <cstdint>

#include "sign/der/element.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/time.hpp"
#include "sign/der/values.hpp"

using namespace folionix;
using namespace folionix::sign;

namespace {

// Definite lengths can nest as deep as the input is long; the walk stops well before the stack.
constexpr int kMaxWalkDepth = 64;

void walk(const der::Element& element, int depth) {
    (void)der::read_small_uint(element);
    (void)der::bit_string_bytes(element);
    (void)der::octet_string_bytes(element, "fuzz");
    (void)der::read_time(element);
    (void)der::decode_string(element);
    (void)der::oid_to_string(element);
    if ((element.tag & 0x20) == 0 || depth >= kMaxWalkDepth) {
        return;
    }
    if (const auto kids = der::children(element)) {
        for (const der::Element& kid : *kids) {
            walk(kid, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    for (const bool ber : {false, true}) {
        ByteView rest = input;
        while (!rest.empty()) {
            const auto read = der::read_element(rest, ber);
            if (!read) {
                break;
            }
            walk(read->element, 0);
            rest = read->rest;
        }
    }
    (void)der::parse_oid_text(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
