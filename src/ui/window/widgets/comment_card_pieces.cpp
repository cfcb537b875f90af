#include "ui/window/widgets/comment_card_pieces.hpp"

#include <imgui.h>

#include "i18n/bidi_display.hpp"
#include "i18n/lookup.hpp"
#include "ui/comments/comment_kinds.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::comments {

namespace {

constexpr float author_points = 12;
constexpr float date_points = 11;
constexpr std::uint8_t line_ending_styles = 10;

void label_in(theme::FontFamily family, float points, const std::string& text) {
    ImFont* font = theme::font(family, points);
    if (font != nullptr)
        ImGui::PushFont(font);
    widgets::label(text);
    if (font != nullptr)
        ImGui::PopFont();
}

}  // namespace

void reply_header(const ReplyHeading& reply, const theme::Palette& palette) {
    const std::string author = reply.author ? i18n::bidi::to_visual_multiline(*reply.author)
                                            : std::string(i18n::tr("Reply"));
    label_in(theme::FontFamily::Semibold, author_points, author);
    if (!reply.date)
        return;
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_muted)));
    label_in(theme::FontFamily::Proportional, date_points, *reply.date);
    ImGui::PopStyleColor();
}

bool line_ending_menu(std::uint8_t& style) {
    bool changed = false;
    for (std::uint8_t option = 0; option < line_ending_styles; ++option) {
        ImGui::PushID(option);
        const std::string label = line_ending_label(option);
        if (widgets::selectable(label.c_str(), option == style) && option != style) {
            style = option;
            changed = true;
        }
        ImGui::PopID();
    }
    return changed;
}

bool line_ending_submenus(std::array<std::uint8_t, 2>& endings) {
    const std::string names[] = {std::string(i18n::tr("Line start")),
                                 std::string(i18n::tr("Line end"))};
    bool changed = false;
    for (std::size_t end = 0; end < 2; ++end) {
        if (!widgets::begin_menu(names[end].c_str()))
            continue;
        changed = line_ending_menu(endings[end]) || changed;
        widgets::end_menu();
    }
    // Closed from the menu that holds the submenus: closing from inside a submenu would leave
    // the menu itself open.
    if (changed)
        ImGui::CloseCurrentPopup();
    return changed;
}

}  // namespace folionix::ui::comments
