#include "ui/window/widgets/format_text_section.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/canvas/overlays/text_box_face.hpp"
#include "ui/panels/font_choice_lists.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"
#include "ui/window/widgets/format_toolbar.hpp"
#include "ui_services/font_discovery.hpp"

namespace folionix::ui::content {

namespace {

constexpr float font_list_width = 240;
constexpr float font_list_height = 640;

constexpr float heading_space = 10;
// The standard fonts, the installed ones and their search; choosing a standard font drops a
// font file the box had.
void font_choice(engine::AddedItemSpec& style, const jobs::RepaintHandle& repaint) {
    const std::string shown = canvas::text_box_font_label(style);
    // Room for the standard fonts, the search and the installed fonts' own scroll area, and for
    // names wider than the box.
    ImGui::SetNextWindowSizeConstraints(ImVec2(font_list_width, 0), ImVec2(FLT_MAX, font_list_height));
    if (!widgets::begin_combo("##format-font", i18n::tr("Font"), shown, format_font_width)) return;
    panels::covering_font_list(style.text, style.font, style.bold, style.italic);
    panels::font_family_list(style.font, style.family, style.bold, style.italic,
                             fonts::system_font_families(repaint));
    widgets::end_combo();
}

void size_choice(engine::AddedItemSpec& style) {
    if (!widgets::begin_combo("##format-size", i18n::tr("Font size"),
                              panels::font_size_label(style.size), format_size_width)) {
        return;
    }
    panels::font_size_list(style.size);
    widgets::end_combo();
}

// A swatch of the current colour; its pop-up offers the named, recent and other colours.
void colour_choice(engine::AddedItemSpec& style, std::vector<swatches::Rgb>& recent) {
    const std::string_view name = i18n::tr("Text colour");
    if (widgets::colour_swatch("format-colour", style.colour, name, false)) {
        ImGui::OpenPopup("##format-colour-menu");
    }
    ImGui::SameLine();
    widgets::label(name);
    if (!ImGui::BeginPopup("##format-colour-menu")) return;
    if (const auto picked = widgets::colour_picker("format-colour-picker", style.colour, recent)) {
        style.colour = *picked;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// The section's first row: the family box when it is offered, then the size.
void font_size_row(engine::AddedItemSpec& style, bool offer_fonts, const jobs::RepaintHandle& repaint) {
    if (offer_fonts) {
        font_choice(style, repaint);
        ImGui::SameLine();
    }
    size_choice(style);
}

}  // namespace

std::optional<engine::AddedItemSpec> format_text_section(const engine::AddedItemSpec& style,
                                                         ImU32 note_colour, bool offer_fonts,
                                                         std::vector<swatches::Rgb>& recent,
                                                         const jobs::RepaintHandle& repaint) {
    engine::AddedItemSpec copy = style;
    ImGui::Dummy(ImVec2(0, heading_space));
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
    widgets::label(i18n::tr("Format text"));
    ImGui::PopFont();

    font_size_row(copy, offer_fonts, repaint);

    bool bold = copy.bold;
    bool italic = copy.italic;
    // An alignment number the buttons don't know stays until a button is chosen.
    const auto shown = static_cast<TextAlign>(copy.alignment <= 3 ? copy.alignment : 0);
    TextAlign align = shown;
    format_toolbar(bold, italic, align);
    copy.bold = bold;
    copy.italic = italic;
    if (align != shown) copy.alignment = static_cast<std::uint8_t>(align);

    colour_choice(copy, recent);

    ImGui::PushStyleColor(ImGuiCol_Text, note_colour);
    ImGui::PushTextWrapPos(0);
    widgets::label(i18n::tr("Thai and Arabic use regular fallback fonts when available."));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();

    if (canvas::same_text_look(copy, style)) return std::nullopt;
    return copy;
}

}  // namespace folionix::ui::content
