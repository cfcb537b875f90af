#include "ui/window/menus/measurement_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "annot/measure/measurement_list.hpp"
#include "i18n/lookup.hpp"
#include "ui/panels/measurement_rows.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/measure_export.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::menus {
namespace {

constexpr float list_height_limit = 140;

void coloured_label(std::string_view text, ImU32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour));
    widgets::label(text);
    ImGui::PopStyleColor();
}

void wrapped(std::string_view english) {
    ImGui::PushTextWrapPos(0);
    coloured_label(i18n::tr(english), theme::packed(theme::palette().text_secondary));
    ImGui::PopTextWrapPos();
}

// The document's measurements, listed again only when the document changed.
const annot::measure::MeasurementList& saved_measurements(App& app, const engine::OpenDocument& doc) {
    widgets::MeasurementsPanelCache& cache = app.side_panels.measurements;
    if (cache.document != doc.id || cache.read_at != doc.revision()) {
        cache.list = doc.document ? annot::measure::list_measurements(*doc.document)
                                  : annot::measure::MeasurementList{};
        cache.document = doc.id;
        cache.read_at = doc.revision();
    }
    return cache.list;
}

}  // namespace

void measurement_panel(App& app, float height) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) {
        widgets::label(i18n::tr("Open a PDF to measure it."));
        return;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kinds{{
        {"Distance", "measure.distance"},
        {"Perimeter", "measure.perimeter"},
        {"Area", "measure.area"},
    }};
    std::optional<std::string_view> chosen;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (k > 0) ImGui::SameLine();
        const bool on = app.quick_tool.kind == settings::QuickTool::Kind::Measure && app.quick_tool.sub == k;
        const std::string label = fmt::format("{}##measure-kind", i18n::tr(kinds[k].first));
        const float width = ImGui::CalcTextSize(widgets::shown_label(label.c_str()).data()).x + 12;
        if (widgets::selectable(label.c_str(), on, 0, ImVec2(width, 0))) chosen = kinds[k].second;
    }
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr) {
        if (chosen) commands::invoke(app, *chosen);
        return;
    }
    const float top = ImGui::GetCursorPosY();
    ImGui::Dummy(ImVec2(0, 4));
    wrapped("Click vertices. Enter or double-click finishes a perimeter or area. Click the first point to close an area.");
    wrapped("Shift constrains to 45 degrees. Backspace removes a vertex. Escape cancels.");
    ImGui::Separator();

    const annot::measure::MeasurementList& list = saved_measurements(app, *doc);
    widgets::label(fmt::format("{}: {}", i18n::tr("Saved measurements"), list.saved.size()));
    if (!list.unsupported.empty()) {
        coloured_label(fmt::format("{}: {}", i18n::tr("Unsupported measurements"), list.unsupported.size()),
                       IM_COL32(0xBE, 0x78, 0x1E, 255));
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", panels::unsupported_lines(list.unsupported).c_str());
        }
    }
    std::optional<std::size_t> picked;
    if (!list.saved.empty()) {
        const float row = ImGui::GetTextLineHeightWithSpacing();
        const float room = height - (ImGui::GetCursorPosY() - top) - 2 * row - 16;
        const float rows_height = std::clamp(row * static_cast<float>(list.saved.size()) + 8, 64.0f,
                                             std::max(64.0f, std::min(list_height_limit, room)));
        if (widgets::begin_child("measurement-list", ImVec2(0, rows_height), false)) {
            for (std::size_t i = 0; i < list.saved.size(); ++i) {
                ImGui::PushID(static_cast<int>(i));
                if (widgets::selectable(panels::measurement_row(list.saved[i]).c_str())) picked = i;
                ImGui::PopID();
            }
        }
        widgets::end_child();
    }
    const bool export_clicked = widgets::button(i18n::tr("Export measurements as CSV").data());

    if (picked) {
        // Going to a measurement selects it on its page and puts the measure tool away.
        const annot::measure::SavedMeasurement& m = list.saved[*picked];
        settings::DocumentTab& stored = app.tabs[*app.active_tab];
        stored.selected_comment = std::pair{m.page_index, m.annot_index};
        app.quick_tool = {};
        canvas::tab_view_for(app, *app.active_tab).tab.go_to_page(m.page_index);
    }
    if (chosen) commands::invoke(app, *chosen);
    if (export_clicked) commands::export_measurements(app);
}

}  // namespace folionix::ui::menus
