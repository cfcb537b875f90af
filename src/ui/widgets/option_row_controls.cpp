#include "ui/widgets/option_row_controls.hpp"

#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/option_rows.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float resolution_combo_width = 100;
constexpr float two_sided_combo_width = 160;
constexpr float watermark_field_width = 70;
constexpr float watermark_min_points = 6;
constexpr float watermark_max_points = 300;

}  // namespace

bool print_resolution_row(double& dpi) {
    std::uint32_t whole = rounded_resolution(dpi);
    const std::uint32_t before = whole;
    label(i18n::tr("Resolution:"));
    ImGui::SameLine();
    // The dots-per-inch texts are the same in every language.
    if (begin_combo("##print_resolution", "Resolution", resolution_text(whole),
                    resolution_combo_width)) {
        for (const std::uint32_t option : print_resolutions) {
            const std::string entry = std::string(resolution_text(option));
            if (selectable(entry.c_str(), whole == option))
                whole = option;
        }
        end_combo();
    }
    const bool changed = whole != before || dpi != static_cast<double>(whole);
    dpi = whole;
    return changed;
}

bool two_sided_combo(std::uint8_t& value) {
    bool changed = false;
    if (begin_combo("##two_sided", "Two-sided", i18n::tr(two_sided_text(value)),
                    two_sided_combo_width)) {
        changed = label_combo_entries(two_sided_labels, value);
        end_combo();
    }
    return changed;
}

bool navigation_choices(std::uint8_t& value) {
    return label_combo_entries(navigation_entries, value);
}

bool page_layout_choices(std::uint8_t& value) {
    return label_combo_entries(page_layout_labels, value);
}

bool navigation_combo(std::uint8_t& value) {
    bool changed = false;
    // Closed it names the panel only; the list says that the page is shown beside it.
    if (begin_combo("##navigation_tab", i18n::tr("Navigation tab"),
                    i18n::tr(navigation_text(value)))) {
        changed = navigation_choices(value);
        end_combo();
    }
    return changed;
}

bool page_layout_combo(std::uint8_t& value) {
    bool changed = false;
    if (begin_combo("##page_layout", i18n::tr("Page layout"), i18n::tr(page_layout_text(value)))) {
        changed = page_layout_choices(value);
        end_combo();
    }
    return changed;
}

bool open_to_page_row(std::uint64_t& page_index, std::uint64_t page_count) {
    const std::uint64_t last = open_to_field_max(page_count);
    std::uint64_t shown = page_index >= last ? last : page_index + 1;
    const bool changed = drag_u64("##open_to_page", {}, shown, 1, last);
    if (changed)
        page_index = shown - 1;
    ImGui::SameLine();
    const std::string pages = fmt::format("{}", page_count);
    label(i18n::fill_placeholders(i18n::tr("of {pages}"), {{"pages", pages}}));
    return changed;
}

bool watermark_size_row(double& points, bool field_enabled) {
    points = watermark_size(points);
    label(i18n::tr("Size"));
    ImGui::SameLine();
    ImGui::BeginDisabled(!field_enabled);
    ImGui::SetNextItemWidth(watermark_field_width);
    float shown = static_cast<float>(points);
    const bool changed = drag_float("##wm_size", "Size", shown, 0.5f, watermark_min_points,
                                    watermark_max_points, "%.0f");
    if (changed)
        points = shown;
    ImGui::EndDisabled();
    return changed;
}

bool redaction_font_combo(std::uint8_t& font) {
    bool changed = false;
    if (begin_combo("##redaction_font", {}, label_of(font_labels, font))) {
        for (std::size_t i = 0; i < font_labels.size(); ++i) {
            const std::string entry = std::string(font_labels[i]);
            if (selectable(entry.c_str(), font == i) && font != i) {
                font = static_cast<std::uint8_t>(i);
                changed = true;
            }
        }
        end_combo();
    }
    return changed;
}

}  // namespace folionix::ui::widgets
