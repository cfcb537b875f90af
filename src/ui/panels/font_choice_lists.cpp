#include "ui/panels/font_choice_lists.hpp"

#include <imgui.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "i18n/interface_labels.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::panels {

namespace {

// The search text of each open family list, by the list's id; kept while the program runs, so
// reopening a list shows its last search.
std::string& search_text(ImGuiID list) {
    static std::map<ImGuiID, std::string> texts;
    return texts[list];
}

}  // namespace

std::string font_size_label(double size) {
    return fmt::format("{} pt", size);
}

std::vector<widgets::InstalledFont> installed_font_entries(
    const std::vector<engine::FontFile>& found) {
    std::vector<widgets::InstalledFont> entries;
    entries.reserve(found.size());
    for (const engine::FontFile& file : found)
        entries.push_back({file.path, 0, file.family, file.postscript_name});
    return entries;
}

void installed_font_list(std::span<const widgets::InstalledFont> fonts,
                         std::string_view lowered_search, engine::SharedBytes& custom_font,
                         bool& bold, bool& italic) {
    widgets::EmbedChoice slot{custom_font, bold, italic};
    widgets::embedding_font_list(fonts, lowered_search, slot);
    custom_font = slot.chosen;
    bold = slot.flag_a;
    italic = slot.flag_b;
}

void font_family_list(engine::SharedBytes& custom_font, std::uint8_t& standard_font, bool& bold,
                      bool& italic, const std::optional<std::vector<engine::FontFile>>& installed) {
    for (std::size_t i = 0; i < standard_font_names.size(); ++i) {
        const bool chosen = !custom_font && standard_font == i;
        const std::string label = std::string(standard_font_names[i]) + "##standard-font";
        if (widgets::selectable(label.c_str(), chosen)) {
            standard_font = static_cast<std::uint8_t>(i);
            custom_font.reset();
        }
    }
    ImGui::Separator();
    std::string& search = search_text(ImGui::GetID("quib-font-search"));
    ImGui::SetNextItemWidth(-FLT_MIN);
    widgets::input_text("##quib-font-search", search, 0, "Font ara...");
    if (!installed) {
        widgets::label("Fontlar yukleniyor...");
        return;
    }
    widgets::label(fmt::format("{} font", installed->size()));
    const std::string lowered = i18n::unicode_lower(search);
    const std::vector<widgets::InstalledFont> entries = installed_font_entries(*installed);
    const auto rows = static_cast<float>(widgets::listed_fonts(entries, lowered).size());
    const float height = std::min(installed_fonts_height,
                                  rows * ImGui::GetFrameHeightWithSpacing() +
                                      ImGui::GetStyle().WindowPadding.y * 2);
    const engine::SharedBytes before = custom_font;
    if (widgets::begin_child("##installed-font-list", ImVec2(0, std::max(height, 1.0f)))) {
        installed_font_list(entries, lowered, custom_font, bold, italic);
    }
    widgets::end_child();
    // A chosen font closes the list, as choosing a standard font does.
    if (custom_font != before) ImGui::CloseCurrentPopup();
}

void font_size_list(double& size) {
    for (const double preset : preset_font_sizes) {
        const std::string label = font_size_label(preset) + "##preset-size";
        if (widgets::selectable(label.c_str(), size == preset) && size != preset) size = preset;
    }
}

}  // namespace folionix::ui::panels
