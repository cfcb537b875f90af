#pragma once

#include <array>
#include <optional>
#include <string>

// The sizes of the combine grid's page cards, as factors of their normal size.
namespace folionix::ui::combine {

inline constexpr std::array<float, 7> PAGE_SIZE_STEPS = {0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
inline constexpr float kSmallestPageSize = 0.6f;
inline constexpr float kLargestPageSize = 2.0f;

// The next step up from `size`, or the largest size when none is above it.
float larger_page_size(float size);
// The next step down from `size`, or the smallest size when none is below it.
float smaller_page_size(float size);
// "100%": the size as a whole percentage.
std::string page_size_percent(float size);

// The size a zoom key asks for: Ctrl with 0 the normal size, with Plus (or Equals) a step up,
// with Minus a step down; none for other keys and for Plus and Minus together.
struct ZoomKeys {
    bool reset = false;
    bool larger = false;
    bool smaller = false;
};
std::optional<float> page_size_for_keys(float size, ZoomKeys keys);

// The size a request leaves: clamped to the sizes there are; a request that is not a number
// leaves `size` as it is.
float requested_page_size(float size, float request);

}  // namespace folionix::ui::combine
