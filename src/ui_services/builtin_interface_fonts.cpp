// FOLIONIX_ALONE: the font paths reach this file alone as compile definitions.
#include "ui_services/builtin_interface_fonts.hpp"

// clang-format off
#define FOLIONIX_EMBED(symbol, file)                         \
    "    .section .rodata\n"                                 \
    "    .balign 16\n"                                       \
    "    .globl " #symbol "\n" #symbol ":\n"                 \
    "    .incbin \"" file "\"\n"                             \
    "    .globl " #symbol "_end\n" #symbol "_end:\n"         \
    "    .previous\n"

#ifdef FOLIONIX_INTERFACE_FONTS
__asm__(FOLIONIX_EMBED(folionix_ui_inter_regular, FOLIONIX_INTER_REGULAR)
        FOLIONIX_EMBED(folionix_ui_inter_medium, FOLIONIX_INTER_MEDIUM)
        FOLIONIX_EMBED(folionix_ui_inter_semibold, FOLIONIX_INTER_SEMIBOLD)
        FOLIONIX_EMBED(folionix_ui_jetbrains_mono, FOLIONIX_JETBRAINS_MONO));
// clang-format on

extern "C" {
extern const std::uint8_t folionix_ui_inter_regular[], folionix_ui_inter_regular_end[];
extern const std::uint8_t folionix_ui_inter_medium[], folionix_ui_inter_medium_end[];
extern const std::uint8_t folionix_ui_inter_semibold[], folionix_ui_inter_semibold_end[];
extern const std::uint8_t folionix_ui_jetbrains_mono[], folionix_ui_jetbrains_mono_end[];
}
#endif

namespace folionix::ui::fonts {

const BuiltinInterfaceFonts& builtin_interface_fonts() {
#ifdef FOLIONIX_INTERFACE_FONTS
    static const BuiltinInterfaceFonts fonts{
        {folionix_ui_inter_regular, folionix_ui_inter_regular_end},
        {folionix_ui_inter_medium, folionix_ui_inter_medium_end},
        {folionix_ui_inter_semibold, folionix_ui_inter_semibold_end},
        {folionix_ui_jetbrains_mono, folionix_ui_jetbrains_mono_end},
    };
#else
    static const BuiltinInterfaceFonts fonts{};
#endif
    return fonts;
}

}  // namespace folionix::ui::fonts
