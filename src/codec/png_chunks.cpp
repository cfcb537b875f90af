#include "codec/png_chunks.hpp"

namespace folionix::codec {

bool png_chunks_fit(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSignature = 8;
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    std::size_t at = kSignature;
    while (bytes.size() >= at + 8) {
        const std::uint64_t length = be32(at);
        // Length and type, then the data (a missing CRC at the very end is libpng's to judge).
        if (length > 0x7FFFFFFFu || at + 8 + length > bytes.size()) return false;
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' &&
                         bytes[at + 7] == 'D';
        at += 12 + static_cast<std::size_t>(length);
        if (end) break;
    }
    return true;
}

}  // namespace folionix::codec
