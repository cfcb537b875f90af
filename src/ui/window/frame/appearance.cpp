#include <cmath>

#include "i18n/language.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui {

namespace {

std::uint8_t script_variant() {
    return static_cast<std::uint8_t>(system_fonts::fallback_choice(i18n::current_language().tag));
}

bool positive_normal(float v) {
    return std::isnormal(v) && v > 0;
}

}  // namespace

// The toolkit zoom for the interface scale: a chosen scale over the monitor's own pixels per
// point, else the automatic scale when it is sensible.
float interface_zoom(const AppCore& app, std::optional<float> native_pixels_per_point) {
    if (app.settings.ui_scale) {
        const float native = native_pixels_per_point && positive_normal(*native_pixels_per_point)
                                 ? *native_pixels_per_point
                                 : 1.0f;
        return *app.settings.ui_scale / native;
    }
    const float a = app.theme.auto_scale;
    return std::isfinite(a) && a >= 0.5f && a <= 3.0f ? a : 1.0f;
}

void apply_appearance(AppCore& app, const combine::CombineState& combine, bool& frame_ready,
                      bool& shown_content, FrameInput& input, WindowCommands& commands) {
    // Fonts: installed on the first frame, again only when the script variant changes.
    const std::uint8_t variant = script_variant();
    if (!app.theme.fonts_installed) {
        app.theme.font_variant = variant;
        app.theme.fonts_installed = true;
        app.theme.fonts_rebuild = true;
        if (app.theme.apply_theme)
            app.theme.apply_theme(app.theme.dark);
    } else {
        frame_ready = true;
        if (variant != app.theme.font_variant) {
            app.theme.font_variant = variant;
            app.theme.fonts_rebuild = true;
        }
    }

    app.theme.platform_dark = input.platform_dark;
    const bool dark = theme::effective_dark(app.settings.theme, input.platform_dark);
    if (dark != app.theme.dark) {
        app.theme.dark = dark;
        if (app.theme.apply_theme)
            app.theme.apply_theme(dark);
    }

    if (app.theme.zoom_control != nullptr) {
        apply_zoom(*app.theme.zoom_control, interface_zoom(app, input.native_pixels_per_point),
                   app.theme.applied_zoom);
    }

    if (app.view() == ViewKind::Tab || (combine.open && combine.active) ||
        app.dialog.is_open() || app.prompts.open_password_prompt) {
        shown_content = true;
    }

    static constexpr float line_points[] = {50, 100, 200};
    app.theme.scroll_line_points = line_points[static_cast<int>(app.settings.scroll_speed) % 3];

    if (app.theme.motion_probe && input.time - app.theme.motion_probe_at >= motion_probe_interval) {
        app.theme.motion_probe_at = input.time;
        if (const std::optional<bool> reduced = app.theme.motion_probe())
            app.theme.reduced_motion = *reduced;
    }
    bool animations = true;
    switch (app.settings.animation_effects) {
    case settings::AnimationEffects::On: animations = true; break;
    case settings::AnimationEffects::Off: animations = false; break;
    case settings::AnimationEffects::System:
        animations = !app.theme.reduced_motion;
        break;
    }
    if (animations != app.theme.animations_on) {
        app.theme.animations_on = animations;
        if (app.theme.set_animations)
            app.theme.set_animations(animations);
    }

    // With Ctrl held the wheel zooms the page view (which scrolls by the wheel itself otherwise):
    // one wheel line of 100 points zooms by about 10 %. It is recorded for this pass only.
    if ((input.held_mods & ModCtrl) && !input.wheel.empty()) {
        double lines = 0;
        for (const WheelEvent& w : input.wheel) {
            const double step = (w.x + w.y) * app.theme.scroll_line_points;
            if (std::isfinite(step)) lines += step;
        }
        const auto zoom = static_cast<float>(std::exp(0.001 * lines));
        app.theme.wheel_zoom = theme::WheelZoom{input.toolkit_pass, positive_normal(zoom) ? zoom : 1.0f};
    }
    (void)commands;
}

}  // namespace folionix::ui
