#include "ui/window/dialogs/prompts/add_symbol_window.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "codec/encode.hpp"
#include "i18n/lookup.hpp"
#include "ui/dialogs/symbol_picker.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/callback_edit.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/icon_textures.hpp"

namespace folionix::ui::dialogs {

namespace {

constexpr float symbol_window_width = 540;
constexpr float symbol_window_height = 420;
constexpr float symbol_grid_most_height = 420;
constexpr std::size_t symbol_search_most_chars = 100;
// The search row's two labels read the same in every language: they are not looked up.
constexpr const char* kSearchLabel = "Ara:";
constexpr const char* kColourLabel = "Renk:";

// The interface scale as the body text shows it (13 pixels at 100 %): the toolkit scales only
// its fonts, so the window scales its tiles and size to match.
constexpr float symbol_body_text_pixels = 13;
float symbol_scale() {
    const float scale = ImGui::GetFontSize() / symbol_body_text_pixels;
    return std::isfinite(scale) && scale >= 0.5f ? std::min(scale, 3.0f) : 1.0f;
}

void symbol_failure(AppCore& app, std::string_view message) {
    app.set_status_with("{e}", {{"e", std::string(message)}});
}

// The colour button of the search row: the toolkit's picker, alpha included.
void symbol_colour_button(SymbolColour& colour) {
    // The picker ends in a group whose own id is 0, so the id is taken from the name.
    const ImGuiID id = ImGui::GetID("##symbol_colour");
    float parts[4];
    for (std::size_t i = 0; i < 4; ++i) parts[i] = colour[i] / 255.0f;
    const bool changed = ImGui::ColorEdit4(
        "##symbol_colour", parts,
        ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel |
            ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf);
    WidgetNode node;
    node.id = id;
    node.role = "ColorButton";
    node.label = kColourLabel;
    node.value =
        fmt::format("#{:02x}{:02x}{:02x}{:02x}", colour[0], colour[1], colour[2], colour[3]);
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    if (!changed) return;
    for (std::size_t i = 0; i < 4; ++i) {
        colour[i] = static_cast<std::uint8_t>(std::lround(std::clamp(parts[i], 0.0f, 1.0f) * 255));
    }
}

// The search field and the colour button, each after its label, on one line.
void symbol_search_row(std::string& search, SymbolColour& colour) {
    const std::string search_label(kSearchLabel);
    ImGui::AlignTextToFramePadding();
    widgets::label(search_label);
    ImGui::SameLine();
    // Outlined as the dialogs' fields are: the field's fill matches the window's.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    widgets::limited_text_field("##symbol_search", search_label, search, symbol_search_most_chars,
                                ImGui::GetFontSize() * 14);
    ImGui::PopStyleVar();
    ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x * 3);
    widgets::label(kColourLabel);
    ImGui::SameLine();
    symbol_colour_button(colour);
}

// One icon button per matching icon, wrapping into rows; the clicked one's name, if any.
std::optional<std::string_view> symbol_grid(std::string_view search) {
    std::optional<std::string_view> chosen;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float room = ImGui::GetContentRegionAvail().x;
    // Whole pixels, so every tile's icon lands on the pixel grid alike.
    const float side = std::round(symbol_tile_side * symbol_scale());
    const auto per_row = static_cast<std::size_t>(
        std::max(1.0f, std::floor((room + spacing) / (side + spacing))));
    std::size_t column = 0;
    for (const icons::IconSource& icon : symbol_matches(icons::ICON_TABLE, search)) {
        if (column == per_row) column = 0;
        if (column > 0) ImGui::SameLine();
        ++column;
        if (icons::icon_button(icon.name, icon.name, side, icon.name)) chosen = icon.name;
    }
    return chosen;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> symbol_png(const icons::IconSource& icon,
                                                                 const SymbolColour& colour) {
    auto picture = icons::rasterise_icon(symbol_svg(icon.svg, colour), symbol_picture_side);
    if (!picture) return std::unexpected(std::string("The symbol's drawing can't be read"));
    return codec::write_png(symbol_picture_side, symbol_picture_side, picture->rgba);
}

void place_symbol(AppCore& app, const SymbolColour& colour, std::string_view name) {
    const std::optional<icons::IconSource> icon = icons::find_icon(name);
    if (!icon) {
        symbol_failure(app, "Symbol not found");
        return;
    }
    auto png = symbol_png(*icon, colour);
    if (!png) {
        symbol_failure(app, png.error());
        return;
    }
    // As an image picked from a file: the editing tools in hand and the new picture selected;
    // without a document nothing is added.
    editing::apply_callback_edit(
        app, fmt::format("{}.png", icon->name),
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*png)));
}

// The search and colour row, a separator and the symbols in a scroll area of at most 420
// points (at least 64 by 64); the symbol clicked, if any.
std::optional<std::string_view> symbol_picker_body(AddSymbolWindow& state, float scale) {
    symbol_search_row(state.search, state.colour);
    ImGui::Separator();
    const float least = 64 * scale;
    const float height = std::max(
        std::min(symbol_grid_most_height * scale, ImGui::GetContentRegionAvail().y), least);
    std::optional<std::string_view> chosen;
    if (widgets::begin_child("##symbol_grid",
                             ImVec2(std::max(ImGui::GetContentRegionAvail().x, least), height)))
        chosen = symbol_grid(state.search);
    widgets::end_child();
    return chosen;
}

void add_symbol_window(AppCore& app, AddSymbolWindow& state) {
    if (!state.open) return;
    const float scale = symbol_scale();
    // Sized and centred each time it appears, and sized again when the interface scale changes.
    const ImGuiCond size_when =
        scale != state.sized_for_scale ? ImGuiCond_Always : ImGuiCond_Appearing;
    state.sized_for_scale = scale;
    ImGui::SetNextWindowSize(ImVec2(symbol_window_width * scale, symbol_window_height * scale),
                             size_when);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool open = true;
    std::optional<std::string_view> chosen;
    const std::string title = std::string(i18n::tr("Add Symbol")) + "###add_symbol";
    if (widgets::begin_window(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) {
        chosen = symbol_picker_body(state, scale);
    }
    widgets::end_window();
    state.open = open && !chosen;
    if (chosen) place_symbol(app, state.colour, *chosen);
}

}  // namespace folionix::ui::dialogs
