// FOLIONIX_ALONE: the icon's path reaches this file alone as a compile definition.
#include "app/app_icon.hpp"

#include "codec/decode.hpp"

// clang-format off
__asm__("    .section .rodata\n"
        "    .balign 16\n"
        "    .globl folionix_app_icon\nfolionix_app_icon:\n"
        "    .incbin \"" FOLIONIX_APP_ICON "\"\n"
        "    .globl folionix_app_icon_end\nfolionix_app_icon_end:\n"
        "    .previous\n");
// clang-format on

extern "C" {
// Declared as arrays so that each name stands for the address of its label in the assembly block;
// C linkage keeps the names equal to those labels.
extern const std::uint8_t folionix_app_icon[], folionix_app_icon_end[];
}

namespace folionix::app {

// The end label sits just past the last byte, so the two addresses give the length. The bytes live
// as long as the program.
std::span<const std::uint8_t> builtin_icon_png() {
    return {folionix_app_icon, folionix_app_icon_end};
}

std::expected<ui::WindowIcon, std::string> window_icon_from_png(std::span<const std::uint8_t> png) {
    auto picture = codec::decode_png(png);
    if (!picture) return std::unexpected(picture.error().to_string());
    // The pixels are moved out of the decoded picture, not copied.
    return ui::WindowIcon{static_cast<int>(picture->width), static_cast<int>(picture->height),
                          std::move(picture->pixels)};
}

}  // namespace folionix::app
