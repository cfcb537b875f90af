#include "platform/utf8.hpp"

#include "base/utf8.hpp"

namespace folionix::platform {

namespace {

// The length of the sequence that starts with this lead byte, 0 when it cannot start one.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace


std::size_t utf8_prefix_within(std::string_view text, std::size_t max_bytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t len = sequence_length(static_cast<unsigned char>(text[end]));
        if (len == 0) len = 1;
        if (end + len > max_bytes) {
            break;
        }
        end += len;
    }
    return end;
}

}  // namespace folionix::platform
