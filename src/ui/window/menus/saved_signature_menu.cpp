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
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/saved_mark_preview.hpp"

namespace folionix::ui::fill_sign {

namespace {

constexpr float card_height = 52;
constexpr float card_min_width = 140;
constexpr float card_radius = 4;
constexpr float mark_inset = 8;
constexpr float icon_side = 26;
// Between the card and each icon button: the card takes what the two buttons leave of the row.
constexpr float icon_gap = 8;

struct MarkRow {
    std::string_view kind;  // also names the preview's texture
    std::string_view place, change, remove;
};

constexpr MarkRow rows[] = {
    {"signature", "sign.fill.signature", "sign.fill.signature.change",
     "sign.fill.signature.remove"},
    {"initials", "sign.fill.initials", "sign.fill.initials.change", "sign.fill.initials.remove"},
};

// `shown` is already translated: the text lists find it at the call.
std::string with_what(std::string_view shown, std::string_view what) {
    return i18n::fill_placeholders(shown, {{"what", std::string(what)}});
}

// The card: white in every theme, the mark alone across it, outlined in the accent while the
// pointer is over it; "Use {what}" names it and "Place saved {what}" is its tip. True when
// clicked.
bool mark_card(const settings::SavedSignature& mark, const MarkRow& row, const std::string& what,
               float width, TextureCache& cache) {
    const std::string title = with_what(i18n::tr("Use {what}"), what);
    const ImGuiID id = ImGui::GetID(title.c_str());
    const auto button = chrome::flat_button(id, width, card_height);
    if (!button)
        return false;
    const theme::Palette p = theme::palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImRect& r = button->rect;
    draw->AddRectFilled(r.Min, r.Max, IM_COL32_WHITE, card_radius);
    paint_saved_preview(*draw,
                        ImRect(ImVec2(r.Min.x + mark_inset, r.Min.y + mark_inset),
                               ImVec2(r.Max.x - mark_inset, r.Max.y - mark_inset)),
                        mark, cache, "saved-" + std::string(row.kind));
    const bool hovered = ImGui::IsItemHovered();
    draw->AddRect(r.Min, r.Max, chrome::straight_colour(hovered ? p.accent : p.border),
                  card_radius);
    if (hovered)
        widgets::tooltip(with_what(i18n::tr("Place saved {what}"), what));
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = title;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return button->pressed || widgets::driver_clicked(id);
}

// A saved mark's row in `width` points: its card, then the pencil and the x. Where the card
// would keep less than its least width beside them, the buttons go under it and the card takes
// the whole width, so that neither runs past the edge of a narrow panel. The command of the
// control clicked.
std::optional<std::string_view> saved_mark_item(const settings::SavedSignature& mark,
                                                const MarkRow& row, const std::string& what,
                                                float width, TextureCache& cache) {
    std::optional<std::string_view> chosen;
    const float buttons = 2 * (icon_side + icon_gap);
    const bool beside = width - buttons >= card_min_width;
    const float card_width = beside ? width - buttons : std::max(width, 1.0f);
    if (mark_card(mark, row, what, card_width, cache))
        chosen = row.place;
    float icons_top = ImGui::GetCursorPosY();
    if (beside) {
        ImGui::SameLine(0, icon_gap);
        icons_top = ImGui::GetCursorPosY() + (card_height - icon_side) / 2;
    }
    ImGui::SetCursorPosY(icons_top);
    if (icons::icon_button("change", "pencil", icon_side,
                           with_what(i18n::tr("Change {what}"), what)))
        chosen = row.change;
    ImGui::SameLine(0, icon_gap);
    ImGui::SetCursorPosY(icons_top);
    if (icons::icon_button("remove", "x", icon_side,
                           with_what(i18n::tr("Remove saved {what}"), what)))
        chosen = row.remove;
    return chosen;
}

}  // namespace

std::optional<std::string_view> saved_signature_menu(const settings::Settings& settings,
                                                     EditorTextures& textures) {
    std::optional<std::string_view> chosen;
    // A menu grows to hold the entries, so they take at least 240 points; a panel has the width
    // it was given, and the entries keep within it.
    const bool grows = (ImGui::GetCurrentWindow()->Flags & ImGuiWindowFlags_AlwaysAutoResize) != 0;
    const float room = ImGui::GetContentRegionAvail().x;
    const float width = grows ? std::clamp(room, 240.0f, 248.0f) : std::clamp(room, 1.0f, 248.0f);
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
            if (const auto command = saved_mark_item(*mark, row, what, width, textures.menu[i]))
                chosen = command;
            ImGui::Dummy(ImVec2(0, 4));
        }
        ImGui::PopID();
    }
    return chosen;
}

}  // namespace folionix::ui::fill_sign
