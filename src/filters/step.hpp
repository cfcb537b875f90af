#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "filters/error.hpp"

namespace folionix::filters {

// A failed decoding step keeps what it decoded before the damage, so that tolerant decoding can
// hand it on. It is empty for LimitExceeded, Unsupported and the predictor's parameter errors.
struct StepFailure {
    Error error;
    std::vector<std::uint8_t> partial;
};

using StepResult = std::expected<std::vector<std::uint8_t>, StepFailure>;

inline std::unexpected<StepFailure> step_failure(Error error,
                                                 std::vector<std::uint8_t> partial = {}) {
    return std::unexpected(StepFailure{std::move(error), std::move(partial)});
}

// PDF white space: NUL, TAB, LF, FF, CR and SPACE (vertical tab is not).
constexpr bool is_white_space(std::uint8_t b) {
    return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20;
}

}  // namespace folionix::filters
