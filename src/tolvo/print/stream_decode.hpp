#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tolvo/print/object.hpp"

namespace folionix::tolvo_print {

// How an inflate ended: whole, stopped at the output limit, or at damage (with what came before).
enum class InflateEnd : std::uint8_t { Done, Limit, Damaged };

struct Inflated {
    std::vector<std::uint8_t> bytes;
    InflateEnd end = InflateEnd::Done;
};

// Inflates zlib-wrapped data, or raw deflate data, giving at most `limit` bytes.
Inflated inflate_limited(std::span<const std::uint8_t> data, std::uint64_t limit, bool raw);

// Undoes PNG row prediction as /DecodeParms asks; data without prediction come back as they are.
std::optional<std::vector<std::uint8_t>> apply_png_predictor(std::vector<std::uint8_t> data,
                                                             const Dictionary* parms,
                                                             std::uint64_t cap);

}  // namespace folionix::tolvo_print
