/*
 * Turns the choice of light or dark into a palette, an ImGui style and the opacity of the font
 * atlas's pixels. Applying a theme stores its palette together with the current context and
 * rebuilds that context's style; widgets then get the palette back as long as the same context is
 * current. For text, the atlas's colour pixels are written from its 8-bit coverage pixels, and
 * they can be freed later while the coverage stays.
 */
#include "ui/theme/theme.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

namespace folionix::ui::theme {

namespace {

constexpr Palette light_palette{
    .chrome_bg = rgb(0xe9e9eb),
    .panel_bg = rgb(0xffffff),
    .header_bg = rgb(0xffffff),
    .canvas_bg = rgb(0xf1f1f3),
    .popup_bg = rgb(0xffffff),
    .border = rgb(0xdadade),
    .separator = rgb(0xe8e8eb),
    .text = rgb(0x222226),
    .text_secondary = rgb(0x5e5e66),
    .text_muted = rgb(0x6b6b73),
    .icon = rgb(0x44444b),
    .hover_bg = rgb(0xf0f0f3),
    .pressed_bg = rgb(0xe4e4e9),
    .accent_soft = rgb(0xe6eefd),
    .accent = rgb(0x1b63e0),
    .accent_text = rgb(0x1755c4),
    .selection_bg = rgb(0xe3ecfd),
    .input_bg = rgb(0xffffff),
    .accent_fill = rgb(0x1b63e0),
    .shadow = rgb(0x000000, 0x22),
    .radius = 6,
    .dark = false,
};

constexpr Palette dark_palette{
    .chrome_bg = rgb(0x1b1b1e),
    .panel_bg = rgb(0x26262a),
    .header_bg = rgb(0x26262a),
    .canvas_bg = rgb(0x19191c),
    .popup_bg = rgb(0x2e2e33),
    .border = rgb(0x3c3c43),
    .separator = rgb(0x333339),
    .text = rgb(0xececef),
    .text_secondary = rgb(0xaeaeb6),
    .text_muted = rgb(0x97979e),
    .icon = rgb(0xd4d4da),
    .hover_bg = rgb(0x34343a),
    .pressed_bg = rgb(0x3e3e45),
    .accent_soft = rgb(0x233a63),
    .accent = rgb(0x4b8bf5),
    .accent_text = rgb(0x8cb6fa),
    .selection_bg = rgb(0x243657),
    .input_bg = rgb(0x1e1e22),
    .accent_fill = rgb(0x3d7dee),
    .shadow = rgb(0x000000, 0x78),
    .radius = 6,
    .dark = true,
};

// The palette of the last theme applied, with the context it was applied to: a widget drawing
// into another context (or before the first frame) gets the light palette.
struct StoredPalette {
    // Only compared with the current context, not dereferenced. It is null until the first apply.
    const ImGuiContext* context = nullptr;
    Palette palette = light_palette;
};
StoredPalette stored_palette;

// The alpha given here replaces the colour's own, so one palette entry can serve at several
// strengths: 0x66 is 102, which becomes 0.4.
ImVec4 vec(Color c, std::uint8_t alpha) {
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha / 255.0f);
}

ImVec4 vec(Color c) {
    return vec(c, c.a);
}

// The toolkit's colours for the palette; everything not set here keeps the preset's.
void set_colors(ImGuiStyle& style, const Palette& p) {
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = vec(p.text);
    c[ImGuiCol_WindowBg] = vec(p.panel_bg);
    c[ImGuiCol_PopupBg] = vec(p.popup_bg);
    c[ImGuiCol_Border] = vec(p.border);
    c[ImGuiCol_Separator] = vec(p.separator);
    // Hovered and active separators keep the resting colour, so they don't light up under the
    // pointer.
    c[ImGuiCol_SeparatorHovered] = vec(p.separator);
    c[ImGuiCol_SeparatorActive] = vec(p.separator);
    c[ImGuiCol_TableBorderLight] = vec(p.separator);
    c[ImGuiCol_TableBorderStrong] = vec(p.separator);
    // Buttons are flat until hovered; framed controls sit on the input colour.
    c[ImGuiCol_Button] = vec(p.panel_bg, 0);
    c[ImGuiCol_ButtonHovered] = vec(p.hover_bg);
    c[ImGuiCol_ButtonActive] = vec(p.pressed_bg);
    c[ImGuiCol_FrameBg] = vec(p.input_bg);
    c[ImGuiCol_FrameBgHovered] = vec(p.hover_bg);
    c[ImGuiCol_FrameBgActive] = vec(p.pressed_bg);
    // Selected rows and open menu items.
    c[ImGuiCol_Header] = vec(p.selection_bg);
    c[ImGuiCol_HeaderHovered] = vec(p.hover_bg);
    c[ImGuiCol_HeaderActive] = vec(p.pressed_bg);
    c[ImGuiCol_TextSelectedBg] = vec(p.selection_bg);
    c[ImGuiCol_NavHighlight] = vec(p.accent);
    c[ImGuiCol_CheckMark] = vec(p.text);
    c[ImGuiCol_SliderGrab] = vec(p.text);
    c[ImGuiCol_SliderGrabActive] = vec(p.text);
    c[ImGuiCol_TableRowBgAlt] = vec(p.hover_bg);
    // Scroll bars float over the content and are drawn in the foreground colour.
    c[ImGuiCol_ScrollbarBg] = vec(p.panel_bg, 0);
    c[ImGuiCol_ScrollbarGrab] = vec(p.text, 0x66);
    c[ImGuiCol_ScrollbarGrabHovered] = vec(p.text, 0x99);
    c[ImGuiCol_ScrollbarGrabActive] = vec(p.text);
}

void set_sizes(ImGuiStyle& style) {
    style.FrameRounding = 6;
    style.GrabRounding = 6;
    style.TabRounding = 6;
    style.FrameBorderSize = 0;  // controls have no outline
    style.WindowRounding = 10;
    style.WindowBorderSize = 1;
    style.PopupRounding = 8;
    style.PopupBorderSize = 1;
    style.ItemSpacing = ImVec2(8, 6);
    style.FramePadding = ImVec2(10, 5);
    // Popups and menus take the window padding: the menus' inner margin.
    style.WindowPadding = ImVec2(6, 6);
    style.ScrollbarSize = 8;
    style.ScrollbarRounding = 4;
}

}  // namespace

std::string_view mode_label(ThemeMode mode) {
    for (const ModeEntry& e : mode_entries)
        if (e.mode == mode)
            return e.label;
    // A mode absent from the table gets the first entry's label, so the table must have at least
    // one entry.
    return mode_entries[0].label;
}

std::optional<ThemeMode> mode_for_command(std::string_view id) {
    for (const ModeEntry& e : mode_entries)
        if (e.command == id)
            return e.mode;
    return std::nullopt;
}

ThemeMode toggled_mode(bool dark_in_effect) {
    return dark_in_effect ? ThemeMode::Light : ThemeMode::Dark;
}

bool effective_dark(ThemeMode mode, std::optional<bool> platform_dark) {
    switch (mode) {
        case ThemeMode::Light:
            return false;
        case ThemeMode::Dark:
            return true;
        case ThemeMode::System:
            // With no answer from the desktop, System means light.
            return platform_dark.value_or(false);
    }
    return false;
}

Palette palette_for(bool dark) {
    return dark ? dark_palette : light_palette;
}

Palette palette() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // The result is a copy, so a caller holding one across a later apply keeps the old colours and
    // has to ask again.
    if (context == nullptr || context != stored_palette.context)
        return light_palette;
    return stored_palette.palette;
}

void apply(bool dark) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr)
        return;
    const Palette p = palette_for(dark);
    stored_palette = {context, p};

    // Rebuilt from the preset each time, so no setting of the other theme survives.
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    set_colors(style, p);
    set_sizes(style);
    // The whole style is replaced, so changes made to it elsewhere, such as scaled sizes, are lost
    // and must be made again after each call.
    ImGui::GetStyle() = style;
}

void point_at_widgets() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // HoveredId is 0 when no widget is under the pointer; a disabled widget keeps the ordinary
    // cursor.
    if (context == nullptr || context->HoveredId == 0 || context->HoveredIdDisabled)
        return;
    // Only the arrow is replaced, so a text or resize cursor chosen by a widget stays. ImGui
    // resets both the cursor and the hovered id at the start of a frame, so this has to run after
    // the frame's widgets.
    if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Arrow) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
}

std::array<std::uint8_t, 256> text_opacity_table(bool dark) {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        // Both curves keep 0 and 255 fixed and raise the coverage between them, more strongly for
        // dark at middle values: 128 becomes 192 in dark and 152 in light.
        const double opacity = dark ? 2 * c - c * c : std::pow(c, 0.75);
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(opacity * 255));
    }
    return table;
}

void apply_text_opacity(ImFontAtlas& atlas, bool dark) {
    // Both pixel copies must already exist, since this fills the colour copy without allocating
    // it.
    if (atlas.TexPixelsAlpha8 == nullptr || atlas.TexPixelsRGBA32 == nullptr)
        return;
    const std::array<std::uint8_t, 256> table = text_opacity_table(dark);
    const std::size_t n =
        static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight);
    for (std::size_t i = 0; i < n; ++i) {
        // Reading from the coverage copy makes a repeated call or a change of theme start afresh
        // instead of compounding the curve. The pixels are white, so the tint comes from the
        // vertex colour alone.
        atlas.TexPixelsRGBA32[i] = IM_COL32(255, 255, 255, table[atlas.TexPixelsAlpha8[i]]);
    }
}

void drop_uploaded_colour_pixels(ImFontAtlas& atlas) {
    // The colour copy is freed only while the coverage copy exists, because ImGui can make the
    // colours again from it.
    if (atlas.TexPixelsAlpha8 == nullptr || atlas.TexPixelsRGBA32 == nullptr)
        return;
    IM_FREE(atlas.TexPixelsRGBA32);
    // Cleared so that the atlas doesn't free the same block again and later null checks see that
    // it is gone.
    atlas.TexPixelsRGBA32 = nullptr;
}

Palette preview_palette(std::span<const ThemeVariant> variants) {
    // Only the first variant counts: tag 1 gives the dark palette, another tag or an empty list
    // the light one.
    return palette_for(!variants.empty() && variants.front().tag == 1);
}

std::uint32_t packed(Color c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}

std::uint32_t packed(std::uint32_t rgba) {
    // The input holds red in its top byte and alpha in its lowest. With ImGui's default byte
    // order, 0x1b63e0ff becomes 0xffe0631b.
    return IM_COL32((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}

}  // namespace folionix::ui::theme
