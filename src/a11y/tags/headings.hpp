#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::a11y::tags {

struct TaggedHeading {
    std::string title;  // white space collapsed, at most 256 characters, never empty
    std::uint64_t page_index = 0;
    std::optional<cos::ObjectId> element;  // when the element was reached through a reference
    std::uint8_t level = 1;
};

inline constexpr std::uint64_t kMaxHeadingWalkDepth = 256;
inline constexpr std::uint64_t kMaxHeadingWalkSteps = 1'000'000;
inline constexpr std::size_t kMaxHeadings = 10'000;
inline constexpr std::size_t kMaxTitleCharacters = 256;

// The headings of the structure tree in its order; an H takes its level from the Art, Part and
// Sect elements around it. Never fails: what is unusable is left out.
std::vector<TaggedHeading> tagged_headings(const cos::Document& document);

}  // namespace folionix::a11y::tags
