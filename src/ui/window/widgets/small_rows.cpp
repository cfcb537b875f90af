#include "ui/window/widgets/small_rows.hpp"

#include <algorithm>
#include <bit>

#include <imgui_internal.h>

#include "ui/canvas/render_cache.hpp"
#include "ui/menus/small_pieces.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::menus {

namespace {


// The value cell of a property row: wide enough for a path or a title to read at a glance.
constexpr float kPropertyValueWidth = 420;

void coloured_label(theme::Color colour, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(colour));
    widgets::label(text);
    ImGui::PopStyleColor();
}

}  // namespace

std::function<std::optional<ImTextureID>(std::uint64_t)> tab_thumbnail(DocumentTab& tab) {
    return [&tab](std::uint64_t page) -> std::optional<ImTextureID> {
        if (page >= tab.page_count) return std::nullopt;
        tab.want_thumbnail(page, true);
        // A stale picture stays shown while its page is drawn again.
        if (const auto print = tab.print_renders.find(page);
            print != tab.print_renders.end() && print->second.texture)
            return reinterpret_cast<ImTextureID>(print->second.texture->id);
        if (const auto thumb = tab.thumbnail_renders.find(page);
            thumb != tab.thumbnail_renders.end() && thumb->second.texture)
            return reinterpret_cast<ImTextureID>(thumb->second.texture->id);
        return std::nullopt;
    };
}

void keep_print_previews(DocumentTab& tab, std::span<const print_ui::PreviewWish> wishes,
                         bool grey) {
    // Images made in the other colour mode show the wrong thing: they all go at once.
    if (tab.print_grey != grey) {
        tab.print_grey = grey;
        tab.print_renders.clear();
    }
    std::erase_if(tab.print_renders, [&](const auto& held) {
        return std::ranges::find(wishes, held.first, &print_ui::PreviewWish::page) == wishes.end();
    });
    for (const print_ui::PreviewWish& wish : wishes) {
        if (wish.page >= tab.page_count) continue;
        // The preview shows what prints: layers by their print states, not as on screen.
        canvas::RenderRequest request;
        request.page = wish.page;
        request.scale = wish.scale;
        request.key = canvas::print_key_bit | canvas::print_layers_key_bit |
                      (grey ? canvas::print_grey_key_bit : 0) |
                      print_ui::preview_scale_key(wish.scale);
        request.option = 1;
        const auto held = tab.print_renders.find(wish.page);
        // Asked again every frame until it arrives: the scheduler keeps only what is asked.
        if (held == tab.print_renders.end() || !held->second.texture ||
            held->second.key != request.key)
            tab.render_requests.push_back(request);
    }
}

namespace {

// The row's label cell, leaving the value's cell current.
void property_label_cell(theme::Color label_colour, std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Rows of text share the grid's rhythm with its rows of fields.
    ImGui::AlignTextToFramePadding();
    coloured_label(label_colour, i18n::tr(english));
    ImGui::TableNextColumn();
}

}  // namespace

void property_row(theme::Color label_colour, theme::Color dim_colour, std::string_view english,
                  const std::string& value) {
    property_label_cell(label_colour, english);
    property_value_cell(dim_colour, value);
}

void property_row(theme::Color label_colour, theme::Color dim_colour, std::string_view english,
                  const std::string& value, std::string_view drawn) {
    property_label_cell(label_colour, english);
    property_value_cell(dim_colour, value, drawn);
}

void property_value_cell(theme::Color dim_colour, std::string_view value) {
    property_value_cell(dim_colour, value, value);
}

void property_value_cell(theme::Color dim_colour, std::string_view value, std::string_view drawn) {
    ImGui::BeginGroup();
    const float left = ImGui::GetCursorScreenPos().x;
    if (value.empty()) {
        coloured_label(dim_colour, "\u2014");
    } else {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kPropertyValueWidth);
        widgets::label(drawn, value);
        ImGui::PopTextWrapPos();
    }
    // The group's extent is what the cell measures: a short value still claims the full width.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, left + kPropertyValueWidth);
    ImGui::EndGroup();
}

void detail_line(std::string_view english, std::string_view value) {
    ImFont* font = theme::font(theme::FontFamily::Proportional, 11.5f);
    if (font != nullptr) ImGui::PushFont(font);
    widgets::label(detail_line_text(english, value));
    if (font != nullptr) ImGui::PopFont();
}

}  // namespace folionix::ui::menus
