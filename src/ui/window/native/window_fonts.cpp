#include "ui/window/native/window_fonts.hpp"

#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>

#include <utility>

#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/preview_families.hpp"
#include "ui/window/native/glyph_upload.hpp"
#include "ui/window/native/window_wake.hpp"

namespace folionix::ui::native {

namespace {

// Before the first frame the back end has no texture yet: it makes one from the atlas's pixels
// itself, so those only need the theme's text opacity.
void prepare_first_upload(bool dark) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    theme::apply_text_opacity(atlas, dark);
}

// The interface fonts with the installed fallbacks read so far (none before a text needed
// one), baked for the interface size.
// Before the first frame only: later ones are baked by the font baker.
void install_fonts(bool dark, const fonts::Fallbacks& fallbacks, float pixels_per_point) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    theme::install_font_set(atlas, fonts::font_definitions(fallbacks), pixels_per_point);
    prepare_first_upload(dark);
}

void upload_fonts(WindowFonts& fonts, bool gpu, bool dark) {
    ++fonts.texture_changes;
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    theme::apply_text_opacity(*io.Fonts, dark);
    if (gpu) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    } else {
        ImGui_ImplOpenGL2_DestroyFontsTexture();
        ImGui_ImplOpenGL2_CreateFontsTexture();
    }
    theme::drop_uploaded_colour_pixels(*io.Fonts);
}

}  // namespace

void install_first_fonts(WindowFonts& fonts, EarlyFonts& early_fonts, bool dark) {
    if (early_fonts.baked(fonts.installed_variant, fonts.zoom.zoom_factor())) {
        prepare_first_upload(dark);
    } else {
        install_fonts(dark, fonts.fallbacks_now(), fonts.zoom.zoom_factor());
    }
    fonts.wanted_factor = fonts.zoom.zoom_factor();
    fonts.baker.emplace(wake_window);
    widgets::preview_families().set_wake(wake_window);
    // Read now, so the first label in another script finds them read (a second and more).
    if (system_fonts::fallbacks_enabled())
        fonts.late_fallbacks.start(fonts.installed_variant, wake_window);
}

void refresh_fonts(WindowFonts& fonts, theme::State& theme, ImGuiIO& io, bool gpu) {
    // Only a new script variant or interface size needs new fonts; the first frame asks for the
    // variant installed before it, which is kept.
    const bool new_variant = std::exchange(theme.fonts_rebuild, false) &&
                             theme.font_variant != fonts.installed_variant;
    std::optional<fonts::Fallbacks> arrived =
        fonts.fallbacks_needed ? fonts.late_fallbacks.take() : std::nullopt;
    if (arrived) fonts.fallbacks = std::move(arrived);
    // Until the atlas that bakes the faces just read is swapped in (a second and more with a
    // Chinese face), the one drawn with draws their Chinese, Japanese and Korean characters on
    // demand.
    if (arrived)
        theme::draw_late_faces_on_demand(*io.Fonts, fonts::font_definitions(*fonts.fallbacks));
    const std::uint8_t variant = new_variant ? theme.font_variant : fonts.installed_variant;
    // The variant may have changed while the reading ran.
    if (fonts.fallbacks &&
        (new_variant || (arrived && fonts.late_fallbacks.variant() != variant))) {
        // Read once per process and variant: a variant used before costs no reading.
        fonts.fallbacks =
            fonts::installed_fallbacks(static_cast<system_fonts::FallbackChoice>(variant));
    }
    // The fonts are baked on the baker's thread; until they arrive the frames draw with the atlas
    // they have (characters it lacks as the missing-glyph sign, a new zoom scaled).
    const bool new_factor = fonts.zoom.bakeable() && fonts.zoom.zoom_factor() != fonts.wanted_factor;
    // A font name the preview list loaded is baked like the rest: the frames go on meanwhile.
    const bool new_previews = widgets::preview_families().take_added();
    if (new_variant || new_factor || arrived || new_previews) {
        fonts.installed_variant = theme.font_variant;
        fonts.wanted_factor = fonts.zoom.zoom_factor();
        fonts::FontSet set = fonts::font_definitions(fonts.fallbacks_now());
        widgets::preview_families().add_to(set);
        fonts.baker->request(std::move(set), fonts.wanted_factor);
        if (arrived) fonts.fallbacks_baking = true;
    }
    if (auto baked = fonts.baker->take()) {
        if (!fonts.baker->busy()) fonts.fallbacks_baking = false;
        std::unique_ptr<ImFontAtlas> old =
            std::exchange(fonts.window_atlas, std::move(baked->atlas));
        io.Fonts = fonts.window_atlas.get();
        upload_fonts(fonts, gpu, theme.dark);
        fonts.zoom.baked_at(baked->pixels_per_point);
        fonts.upload = false;
        // Nothing holds the old atlas's fonts between frames: the theme's lookups go by the
        // context's atlas, and the wait frames take the window's atlas each time they draw.
        drop_atlas(std::move(old));
    }
    if (std::exchange(fonts.upload, false)) upload_fonts(fonts, gpu, theme.dark);
    // Read faces count as installed once their glyphs are in the atlas drawn with.
    const auto stage = fonts.fallbacks_needed ? fonts.late_fallbacks.stage()
                                              : LateFallbacks::Stage::NotNeeded;
    theme.installed_fallbacks = static_cast<std::uint8_t>(
        stage == LateFallbacks::Stage::Installed && fonts.baker->busy()
            ? LateFallbacks::Stage::Read
            : stage);
}

bool glyphs_on_demand(WindowFonts& fonts, bool dark, ImGuiIO& io) {
    bool more = false;
    if (draw_and_upload_glyphs(*ImGui::GetDrawData(), *io.Fonts, dark, more))
        ++fonts.texture_changes;
    return more;
}

// How long frames that draw the missing-glyph sign wait unshown for the installed fallbacks:
// longer than their reading takes on a loaded machine, short enough that a character no
// installed face has never holds the window.
constexpr double missing_glyph_hold_seconds = 4;

bool look_for_missing_glyphs(WindowFonts& fonts, theme::State& theme, bool automated,
                             ImGuiIO& io, bool same, double now) {
    using Stage = LateFallbacks::Stage;
    if (same) return false;
    const bool waiting =
        system_fonts::fallbacks_enabled() &&
        (fonts.late_fallbacks.stage() != Stage::Installed || fonts.fallbacks_baking);
    if (!waiting && !automated) return false;
    const bool missing = draws_missing_glyph(*ImGui::GetDrawData(), *io.Fonts);
    if (!waiting || !missing) {
        fonts.held_since.reset();
        if (automated) theme.drew_missing_glyph = missing;
        return false;
    }
    if (fonts.late_fallbacks.stage() == Stage::NotNeeded)
        fonts.late_fallbacks.start(fonts.installed_variant, wake_window);
    fonts.fallbacks_needed = true;
    if (!fonts.held_since) fonts.held_since = now;
    const bool hold = now - *fonts.held_since < missing_glyph_hold_seconds;
    if (!hold && automated) theme.drew_missing_glyph = true;
    return hold;
}

}  // namespace folionix::ui::native
