#include "ui/window/menus/saved_signature_menu.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/settings_record.hpp"
#include "ui/fill_sign/texture_cache.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/saved_mark_preview.hpp"

namespace folionix::ui::fill_sign {

namespace {

constexpr float card_height = 52;
constexpr float card_min_width = 140;
constexpr float icon_side = 28;
constexpr float preview_width = 64;

struct MarkRow {
    std::string_view place, change, remove;
};

constexpr MarkRow rows[] = {
    {"sign.fill.signature", "sign.fill.signature.change", "sign.fill.signature.remove"},
    {"sign.fill.initials", "sign.fill.initials.change", "sign.fill.initials.remove"},
};

// `shown` is already translated: the text lists find it at the call.
std::string with_what(std::string_view shown, std::string_view what) {
    return i18n::fill_placeholders(shown, {{"what", std::string(what)}});
}

// The card: the mark's preview, "Use {what}" over "Place saved {what}"; true when clicked.
bool mark_card(const settings::SavedSignature& mark, const std::string& what, float width,
               TextureCache& cache) {
    const std::string title = with_what(i18n::tr("Use {what}"), what);
    const ImGuiID id = ImGui::GetID(title.c_str());
    const auto button = chrome::flat_button(id, width, card_height);
    if (!button)
        return false;
    const theme::Palette p = theme::palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImRect& r = button->rect;
    const theme::Color fill = frame::mix(frame::fade(p.hover_bg, button->feedback.hover),
                                         p.pressed_bg, button->feedback.press);
    draw->AddRectFilled(r.Min, r.Max, IM_COL32_WHITE, p.radius);
    if (fill.a > 0)
        draw->AddRectFilled(r.Min, r.Max, chrome::straight_colour(fill), p.radius);
    draw->AddRect(r.Min, r.Max, theme::packed(p.border), p.radius);
    paint_saved_preview(
        *draw,
        ImRect(ImVec2(r.Min.x + 6, r.Min.y + 6), ImVec2(r.Min.x + 6 + preview_width, r.Max.y - 6)),
        mark, cache);
    const float text_x = r.Min.x + preview_width + 14;
    draw->PushClipRect(r.Min, ImVec2(r.Max.x - 4, r.Max.y), true);
    draw->AddText(theme::font(theme::FontFamily::Semibold, 13), 13, ImVec2(text_x, r.Min.y + 9),
                  theme::packed(p.text), title.c_str());
    const std::string place = with_what(i18n::tr("Place saved {what}"), what);
    draw->AddText(theme::font(theme::FontFamily::Proportional, 11.5f), 11.5f,
                  ImVec2(text_x, r.Min.y + 28), theme::packed(p.text_muted), place.c_str());
    draw->PopClipRect();
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = title;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return button->pressed || widgets::driver_clicked(id);
}

}  // namespace

std::optional<std::string_view> saved_signature_menu(const settings::Settings& settings,
                                                     EditorTextures& textures) {
    std::optional<std::string_view> chosen;
    const float width = std::clamp(ImGui::GetContentRegionAvail().x, 240.0f, 248.0f);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const MarkRow& row = rows[i];
        const std::string what(i == 0 ? i18n::tr("signature") : i18n::tr("initials"));
        const std::optional<settings::SavedSignature>& mark =
            i == 0 ? settings.signature : settings.initials;
        ImGui::PushID(static_cast<int>(i));
        if (!mark) {
            if (chrome::icon_text_button("##add-mark", "plus",
                                         with_what(i18n::tr("Add {what}"), what), 30))
                chosen = row.place;
        } else {
            const float card_width = std::max(width - 2 * (icon_side + 4), card_min_width);
            if (mark_card(*mark, what, card_width, textures.menu[i]))
                chosen = row.place;
            ImGui::SameLine(0, 4);
            const float icons_top = ImGui::GetCursorPosY() + (card_height - icon_side) / 2;
            ImGui::SetCursorPosY(icons_top);
            if (icons::icon_button("change", "pencil", icon_side,
                                   with_what(i18n::tr("Change {what}"), what)))
                chosen = row.change;
            ImGui::SameLine(0, 4);
            ImGui::SetCursorPosY(icons_top);
            if (icons::icon_button("remove", "x", icon_side,
                                   with_what(i18n::tr("Remove saved {what}"), what)))
                chosen = row.remove;
        }
        ImGui::PopID();
        ImGui::Dummy(ImVec2(0, 4));
    }
    return chosen;
}

}  // namespace folionix::ui::fill_sign
