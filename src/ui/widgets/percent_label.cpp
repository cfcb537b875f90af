/*
 * Turns an opacity fraction into whole-percent text and draws it in a faded version of the given
 * colour.
 */
#include "ui/widgets/percent_label.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float percent_label_points = 12;

}  // namespace

std::string percent_text(float value) {
    // NaN is tested first because std::clamp would hand it back unchanged. An input of 1.7 is held
    // to 1 and reads "100%".
    const float held = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
    // nearbyint rounds as the current mode says, which is to nearest with halves to even.
    return fmt::format("{:.0f}%", std::nearbyint(held * 100.0f));
}

theme::Color percent_label_colour(theme::Color premultiplied) {
    return frame::scaled(premultiplied, 0.7f);
}

void percent_label(float value, theme::Color premultiplied) {
    ImFont* font = theme::font(theme::FontFamily::Medium, percent_label_points);
    if (font != nullptr) ImGui::PushFont(font);
    // The fade is applied while the channels are still premultiplied; ImGui expects straight
    // alpha, so the conversion comes last.
    ImGui::PushStyleColor(ImGuiCol_Text,
                          theme::packed(frame::straight(percent_label_colour(premultiplied))));
    label(percent_text(value));
    ImGui::PopStyleColor();
    // Popped only if it was pushed, which keeps ImGui's font stack balanced.
    if (font != nullptr) ImGui::PopFont();
}

}  // namespace folionix::ui::widgets
