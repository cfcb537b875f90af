#pragma once

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "i18n/language.hpp"
#include "ui/theme/theme_state.hpp"
#include "ui/theme/zoom.hpp"
#include "ui/window/native/early_fonts.hpp"
#include "ui/window/native/font_baker.hpp"
#include "ui/window/native/late_fallbacks.hpp"
#include "ui_services/interface_font_set.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui::native {

// The toolkit has no zoom: text is baked for one size. Until the fonts are baked again for the
// new factor (between frames), the baked glyphs are scaled so the layout is right at once.
class ToolkitZoom : public ZoomControl {
public:
    void disable_keyboard_zoom() override {}  // ImGui has no keyboard zoom of its own
    float zoom_factor() const override { return factor_; }
    void set_zoom_factor(float factor) override {
        factor_ = factor;
        ImGui::GetIO().FontGlobalScale = factor_ / baked_;
    }
    // A factor that can't size a font keeps the fonts as they are.
    bool bakeable() const { return std::isfinite(factor_) && factor_ > 0; }
    bool needs_baking() const { return bakeable() && factor_ != baked_; }
    // The fonts are now baked at the zoom factor: no scaling left.
    void baked_at(float factor) {
        baked_ = factor;
        ImGui::GetIO().FontGlobalScale = factor_ / baked_;
    }

private:
    float factor_ = 1;
    float baked_ = 1;
};

// The interface fonts of the window: the zoom they are baked for, the script variant installed,
// the installed fallbacks once a drawn text has needed them, and the baker that makes new atlases
// off the frame.
struct WindowFonts {
    // The text's opacity changes with the theme; the font texture is replaced between frames.
    bool upload = false;
    ToolkitZoom zoom;
    std::uint8_t installed_variant =
        static_cast<std::uint8_t>(system_fonts::fallback_choice(i18n::current_language().tag));
    LateFallbacks late_fallbacks;
    std::optional<fonts::Fallbacks> fallbacks;
    // The atlas drawn with once the first bake of the baker is swapped in (the early one till
    // then). The baker ends before the toolkit's context does.
    std::unique_ptr<ImFontAtlas> window_atlas;
    float wanted_factor = 1;
    std::optional<FontBaker> baker;
    // The installed fallbacks are read beside the window from its start, and put in the atlas
    // once a frame draws a character it lacks: a session that needs none bakes none.
    bool fallbacks_needed = false;
    // Since when frames that draw the missing-glyph sign have not been shown, waiting for them.
    std::optional<double> held_since;
    // The fallbacks were taken and the atlas that bakes them is not swapped in yet: what is
    // not drawn on demand (Hebrew, Arabic, the Indic scripts) waits for it.
    bool fallbacks_baking = false;
    // Font textures uploaded or drawn into, counted with the window's other texture changes so a
    // frame drawn with new glyphs is never taken for the picture shown.
    std::uint64_t texture_changes = 0;

    fonts::Fallbacks fallbacks_now() const { return fallbacks ? *fallbacks : fonts::Fallbacks{}; }
};

// Installed before the first frame so nothing is ever drawn with the toolkit's font.
void install_first_fonts(WindowFonts& fonts, EarlyFonts& early_fonts, bool dark);

// Between frames: asks the baker for new fonts when the script variant, the zoom or the
// fallbacks changed, swaps in what it baked, and tells the application how far the fallbacks
// have come.
void refresh_fonts(WindowFonts& fonts, theme::State& theme, ImGuiIO& io, bool gpu);

// The characters the atlas draws on demand that this frame shows, drawn in before it is
// compared with the picture shown; true when some over the frame's share are left for the next
// frames.
bool glyphs_on_demand(WindowFonts& fonts, bool dark, ImGuiIO& io);

// A frame whose picture differs from the one shown that draws a character the atlas lacks asks
// for the installed fallbacks. Until they are in the atlas (the Chinese, Japanese and Korean
// characters drawn on demand from the next frame, the others once the atlas baking them is
// swapped in) such a frame is not shown, so a label or a typed word never shows the
// missing-glyph sign for the moment the faces take: true when this one is held. `automated`:
// the automation channel is open and is told whether the frame drew the sign.
bool look_for_missing_glyphs(WindowFonts& fonts, theme::State& theme, bool automated,
                             ImGuiIO& io, bool same, double now);

}  // namespace folionix::ui::native
