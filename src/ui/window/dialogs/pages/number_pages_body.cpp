#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Number pages: a run of pages, a style, a prefix and a start number, with a preview of the
// labels. The edit is rebuilt every frame; the standard row's OK applies it.
namespace folionix::ui::dialogs {

void number_pages_range_row(NumberPagesForm& form, std::uint64_t n) {
    tool_number_field("##label_from", "Pages from", form.first_page, 1, n, 80);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    tool_number_field("##label_to", "Pages to", form.last_page, 1, n, 80);
    tool_of_count(n);
}

void number_pages_body(NumberPagesForm& form, std::uint64_t n) {
    // Cell padding on both sides: 12 points between the columns, 8 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    if (ImGui::BeginTable("number-pages", 2)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        tool_label_cell("Pages");
        number_pages_range_row(form, n);

        tool_label_cell("Style");
        if (widgets::begin_combo("##label_style", "Style", label_style_text(form.style), 240)) {
            for (const LabelStyleItem& item : label_style_items) {
                const std::string shown = label_style_text(item.style) + "##style" +
                                          std::to_string(item.style);
                if (widgets::selectable(shown.c_str(), item.style == form.style))
                    form.style = item.style;
            }
            widgets::end_combo();
        }

        tool_label_cell("Prefix");
        // No limit here: a prefix past what a label may hold is refused, and said so, on OK.
        widgets::text_field("##label_prefix", "Prefix", form.prefix, 240);

        tool_label_cell("Start");
        auto start = static_cast<std::uint64_t>(form.start);
        if (tool_number_field("##label_start", "Start", start, number_pages_min_start,
                              number_pages_max_start, 100))
            form.start = static_cast<std::int32_t>(start);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void number_pages_dialog(NumberPagesForm& form, const settings::DocumentTab* tab,
                         std::uint64_t page_count, DialogOutcome& outcome) {
    dialog_title("Number pages");
    if (tab == nullptr)
        return;
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    clamp_number_pages(form, n);
    number_pages_body(form, n);
    // A first page typed past the last one carries the last one with it.
    form.last_page = std::max(form.last_page, form.first_page);
    gap(8);
    message(number_pages_line(form), theme::rgba(theme::palette().text_secondary));
    outcome.final_edit = number_pages_edit(form);
}

}  // namespace folionix::ui::dialogs
