#include "ui/window/widgets/small_rows.hpp"

#include <bit>

#include "ui/canvas/render_cache.hpp"
#include "ui/menus/small_pieces.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::menus {

namespace {

// Pixels per point of a preview picture: a letter page is about as wide as the preview.
constexpr float kGreyPreviewScale = 0.6f;

}  // namespace

std::function<std::optional<ImTextureID>(std::uint64_t)> tab_thumbnail(DocumentTab& tab,
                                                                        bool grey) {
    return [&tab, grey](std::uint64_t page) -> std::optional<ImTextureID> {
        if (page >= tab.page_count) return std::nullopt;
        tab.want_thumbnail(page, true);
        // The preview shows what prints: layers by their print states, not as on screen.
        canvas::RenderRequest request;
        request.page = page;
        request.scale = kGreyPreviewScale;
        request.key = canvas::print_key_bit | canvas::print_layers_key_bit |
                      (grey ? canvas::print_grey_key_bit : 0) |
                      std::bit_cast<std::uint32_t>(request.scale);
        request.option = 1;
        const auto print = tab.print_renders.find(page);
        const bool drawn = print != tab.print_renders.end() && print->second.texture;
        // A stale picture stays shown while its page is drawn again.
        if (!drawn || print->second.key != request.key) tab.render_requests.push_back(request);
        if (drawn) return reinterpret_cast<ImTextureID>(print->second.texture->id);
        if (const auto thumb = tab.thumbnail_renders.find(page);
            thumb != tab.thumbnail_renders.end() && thumb->second.texture)
            return reinterpret_cast<ImTextureID>(thumb->second.texture->id);
        return std::nullopt;
    };
}

void detail_line(std::string_view english, std::string_view value) {
    ImFont* font = theme::font(theme::FontFamily::Proportional, 11.5f);
    if (font != nullptr) ImGui::PushFont(font);
    widgets::label(detail_line_text(english, value));
    if (font != nullptr) ImGui::PopFont();
}

}  // namespace folionix::ui::menus
