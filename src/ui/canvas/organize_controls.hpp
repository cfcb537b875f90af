#pragma once

#include <cstdint>
#include <string>

// The rules of the organise view's header: what its status text says and which of its size
// controls may be used.
namespace folionix::ui::canvas {

inline constexpr float organize_scale_step = 1.25f;
inline constexpr float organize_scale_largest = 3.0f;
inline constexpr float organize_scale_smallest = 0.5f;
inline constexpr float organize_scale_reset = 1.0f;

// "Page {p} of {n}" with nothing selected, else "1 page selected" or "{n} pages selected".
std::string organize_status_text(std::uint64_t current_page, std::uint64_t page_count,
                                 std::uint64_t selected);

// The size buttons are usable only strictly inside the range: the page view clamps whatever
// they ask for, so at an end the button would do nothing.
constexpr bool can_enlarge_pages(float scale) { return scale < organize_scale_largest; }
constexpr bool can_shrink_pages(float scale) { return scale > organize_scale_smallest; }

// The scale as a whole percentage, "100%".
std::string organize_scale_label(float scale);

}  // namespace folionix::ui::canvas
