#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "filters/decode.hpp"

namespace folionix::filters::testing {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

inline Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline std::string text(const Bytes& data) {
    return std::string(data.begin(), data.end());
}

// Runs a one-filter chain.
inline Result<Bytes> decode_one(FilterKind kind, const Bytes& data, std::uint64_t limit = kNoLimit,
                                bool strict = true, DecodeParams params = {}) {
    const Filter chain[] = {Filter{std::move(kind), params}};
    return decode(chain, data, limit, strict);
}

// The display text of the error, or "ok: <bytes as text>" on success, so that a table row can
// state either outcome in one string.
inline std::string outcome(const Result<Bytes>& result) {
    return result ? "ok: " + text(*result) : result.error().to_string();
}

}  // namespace folionix::filters::testing
