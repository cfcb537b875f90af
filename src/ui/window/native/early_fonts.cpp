#include "ui/window/native/early_fonts.hpp"

#include <system_error>

#include "ui/theme/interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui::native {

EarlyFonts::EarlyFonts(std::uint8_t variant) : variant_(variant) {
    try {
        thread_ = std::thread([this] {
            // The built-in faces only: the installed fallbacks wait for a text that needs them.
            built_ = theme::install_font_set(*atlas_, fonts::base_font_definitions(), 1.0f);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the fonts are baked before the first frame, as without this.
    }
}

EarlyFonts::~EarlyFonts() {
    wait();
    // The interface fonts are remembered by their atlas's address, which a later atlas (a new
    // window's, or a toolkit context's own) may be given.
    theme::forget_font_set(*atlas_);
}

void EarlyFonts::wait() {
    if (thread_.joinable()) thread_.join();
}

ImGuiContext* EarlyFonts::create_context() {
    wait();
    return ImGui::CreateContext(atlas_.get());
}

bool EarlyFonts::baked(std::uint8_t variant, float pixels_per_point) const {
    return built_ && variant == variant_ && pixels_per_point == 1.0f;
}

}  // namespace folionix::ui::native
