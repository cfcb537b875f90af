#pragma once

#include <optional>
#include <string_view>

namespace folionix::ui {

// Whether the OpenGL renderer draws without a graphics processor: the driver's own answer when
// it gives one (Mesa's "accelerated" query), else a renderer name of Mesa's software rasterisers
// (llvmpipe, softpipe, swrast).
bool is_software_renderer(std::string_view renderer, std::optional<bool> accelerated);

}  // namespace folionix::ui
