#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

// Pictures on the system clipboard. The toolkit's clipboard carries text only, so a PNG is handed
// to the X11 clipboard program (xclip), which keeps serving it after the call returns.
namespace folionix::ui {

// Copies RGBA pixels (row by row) as a PNG picture; the error text says why not.
std::expected<void, std::string> copy_picture_to_clipboard(std::uint32_t width,
                                                           std::uint32_t height,
                                                           std::span<const std::uint32_t> pixels);

}  // namespace folionix::ui
