#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a text is set on pages: the page's text block, its line size and count.
namespace folionix::create {

inline constexpr double kTextMargin = 72;

struct TextLayout {
    double size;
    double leading;
    double line_width;
    std::size_t lines_per_page;
    double baseline_y;
};

// A size that is not finite or not above 0 is 11, others are held to 4...72.
TextLayout text_layout(double width, double height, double requested_size);

// Line ends as line feeds, a tab as four spaces.
std::string prepared_text(std::string_view text);

}  // namespace folionix::create
