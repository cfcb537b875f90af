#pragma once

#include "settings/value_result.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace folionix::settings {

using ByteColor = std::array<std::uint8_t, 3>;

// Colours remapped while pages are rendered; the document itself never changes.
struct ReadingParams {
    ByteColor text{};
    ByteColor background{};
    bool only_black = false;
    bool line_art = false;
    bool operator==(const ReadingParams&) const = default;
};

read::Result<ByteColor> rgb_from_value(const Json& v);
Json rgb_to_value(const ByteColor& c);

read::Result<ReadingParams> reading_params_from_value(const Json& v);
Json reading_params_to_value(const ReadingParams& p);

// The stored "reading_colors" member: {"params": ReadingParams or null}, or [that value].
read::Result<std::optional<ReadingParams>> reading_colors_from_value(const Json& v);
Json reading_colors_to_value(const std::optional<ReadingParams>& p);

}  // namespace folionix::settings
