#pragma once

// The interface's font set baked into the headless toolkit's atlas, as the window bakes it: the
// frames of a test then draw with the program's own faces and sizes.
#include <imgui.h>

#include <utility>

#include "ui/theme/interface_fonts.hpp"

namespace folionix::testing {

inline bool bake_interface_fonts(ui::fonts::FontSet set) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (!ui::theme::install_font_set(atlas, std::move(set), 1.0f)) return false;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(1));
    return true;
}

// Forgets the baked set when a test ends, so the binary's later tests draw as the toolkit
// starts; its own atlas goes with the toolkit's context.
struct ForgetFontSetAtEnd {
    ForgetFontSetAtEnd() = default;
    ForgetFontSetAtEnd(const ForgetFontSetAtEnd&) = delete;
    ForgetFontSetAtEnd& operator=(const ForgetFontSetAtEnd&) = delete;
    ~ForgetFontSetAtEnd() { ui::theme::forget_font_set(*ImGui::GetIO().Fonts); }
};

}  // namespace folionix::testing
