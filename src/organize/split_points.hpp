#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace folionix::organize {

// How a document is split into parts.
struct SplitRule {
    // A new part after every n pages; 0 counts as 1.
    struct Every {
        std::uint64_t n = 1;
    };
    // A new part starts at each listed 0-based page position (any order, repeats allowed).
    struct At {
        std::vector<std::uint64_t> positions;
    };
    std::variant<Every, At> rule;

    static SplitRule every(std::uint64_t n) { return SplitRule{Every{n}}; }
    static SplitRule at(std::vector<std::uint64_t> positions) {
        return SplitRule{At{std::move(positions)}};
    }
};

// Pages [start, end) of one part; never empty.
struct PageRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    bool operator==(const PageRange&) const = default;
};

// The parts a rule cuts `page_count` pages into, in page order, covering every page once.
std::vector<PageRange> split_points(std::uint64_t page_count, const SplitRule& rule);

}  // namespace folionix::organize
