#pragma once

#include <cstdint>
#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// Gives every widget of the push button an icon drawing the stored image (width and height in
// pixels, 0 counting as 1) and rebuilds its appearances. An existing TP is kept; else icon only.
Result<void> set_button_image(cos::Document& document, std::string_view full_name,
                              cos::ObjectId image, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::forms
