#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace folionix::ui::content {

// Embedded font data, immutable and shared between copies of a style.
using FontData = std::shared_ptr<const std::vector<std::uint8_t>>;

// The text box that the content editor works on. Finishing an edit whose style equals the one
// the box had makes no change, and the paragraph preview is kept while the style stays equal.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    double size = 12;
    FontData font;                 // none: the family's built-in face
    std::array<double, 4> rect{};  // left, bottom, right, top
    std::string text;
    std::uint8_t family = 0;         // 0 Helvetica, 1 Times, 2 Courier
    std::array<double, 3> colour{};  // red, green, blue in 0..1
    std::uint8_t alignment = 0;

    // Member by member in the order above, stopping at the first difference. A shared font is
    // equal to itself without reading its bytes; distinct buffers compare their bytes. A NaN
    // measure is never equal, so finishing such a box always counts as a change.
    bool operator==(const TextStyle& other) const;
};

}  // namespace folionix::ui::content
