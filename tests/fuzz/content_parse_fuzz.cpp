// Parses arbitrary bytes as page content, whole and as joined streams, and writes the
// operations back: nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/parse.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cos::ByteView bytes(data, size);
    const auto parsed = content::parse(bytes);
    // What the writer makes of the operations must read back as the same operations, or every
    // edit that rewrites a page would change what the page shows.
    const cos::Bytes written = content::write_operations(parsed.operations);
    if (content::parse(written).operations.size() != parsed.operations.size()) {
        std::abort();
    }
    // Three joined streams, so comments and operands crossing stream ends are exercised.
    const std::vector<std::uint64_t> ends = {size / 3, 2 * size / 3, size};
    (void)content::parse(bytes, ends);
    return 0;
}
