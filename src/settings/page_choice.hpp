#pragma once

#include <cstdint>
#include <vector>

namespace folionix::settings {

// The pages a prompt works on: all, the current one, or a range as typed (from 1, inclusive).
struct PageChoice {
    enum class Kind : std::uint8_t { All, Current, Range };
    Kind kind = Kind::All;
    std::uint64_t first = 0;
    std::uint64_t last = 0;

    std::vector<std::uint64_t> pages(std::uint64_t current, std::uint64_t page_count) const;
};

}  // namespace folionix::settings
