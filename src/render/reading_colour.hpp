#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "render/render_settings.hpp"

namespace folionix::render::reading {

// One colour of the custom reading mode, written exactly as "#rrggbb" (no short form, no
// spaces, no alpha); otherwise the message naming the role ("text", "background") and the value.
std::expected<ByteColor, std::string> parse_hex_color(std::string_view role,
                                                      std::string_view value);

}  // namespace folionix::render::reading
