#pragma once

// How many bytes two texts share at their start or end, compared a block at a time: typing into
// a long paragraph compares the whole text once a keystroke, and memcmp does that at memory speed
// where a loop over characters takes a good part of a frame.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace folionix::base {

inline std::size_t common_prefix(std::string_view a, std::string_view b) {
    constexpr std::size_t kBlock = 256;
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at + kBlock <= shorter && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) at += kBlock;
    while (at < shorter && a[at] == b[at]) ++at;
    return at;
}

// At most `limit` bytes.
inline std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t limit) {
    constexpr std::size_t kBlock = 256;
    const std::size_t most = std::min({a.size(), b.size(), limit});
    const char* a_end = a.data() + a.size();
    const char* b_end = b.data() + b.size();
    std::size_t same = 0;
    while (same + kBlock <= most &&
           std::memcmp(a_end - same - kBlock, b_end - same - kBlock, kBlock) == 0)
        same += kBlock;
    while (same < most && a_end[-1 - static_cast<std::ptrdiff_t>(same)] == b_end[-1 - static_cast<std::ptrdiff_t>(same)])
        ++same;
    return same;
}

}  // namespace folionix::base
