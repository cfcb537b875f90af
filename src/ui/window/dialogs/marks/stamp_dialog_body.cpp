#include <array>
#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/app_state.hpp"
#include "ui/dialogs/marks_records.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Create Custom Stamp: a category and a name for the picture or PDF the user chose.
namespace folionix::ui::dialogs {

namespace {

void stamp_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

void category_choices(const std::vector<std::string>& categories, std::string& category) {
    ImGui::SetNextItemWidth(24);
    if (!widgets::begin_combo("##stamp_categories", "Categories", "", 24))
        return;
    for (const std::string& entry : categories) {
        // The category's own text, never translated.
        if (widgets::selectable((entry + "##stamp_category").c_str(), entry == category))
            category = entry;
    }
    widgets::end_combo();
}

// The category's text field with its hint and, when there are any, the existing categories
// to choose from.
void stamp_category_field(std::string& category, const std::vector<std::string>& categories) {
    widgets::text_field("##stamp_category_field", "Category:", category, 200);
    if (category.empty()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + padding.x, min.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            std::string(i18n::tr("e.g. My stamps")).c_str());
    }
    if (!categories.empty()) {
        ImGui::SameLine(0, 4);
        category_choices(categories, category);
    }
}

// "Category:" with its hint and the list of existing categories, then "Name:".
void create_rows(stamps::CreateStampForm& form, const std::vector<std::string>& categories) {
    stamp_label("Category:");
    stamp_category_field(form.category, categories);
    stamp_label("Name:");
    widgets::text_field("##stamp_name_field", "Name:", form.name, 200);
}

// The "stamp-create" grid: the category with its hint and the list of existing categories,
// then the name.
void custom_stamp_form(stamps::CreateStampForm& form, const std::vector<std::string>& categories) {
    // Cell padding on both sides: 10 points between the columns, 8 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5, 4));
    if (ImGui::BeginTable("stamp-create", 2, ImGuiTableFlags_None)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed, 80);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        create_rows(form, categories);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// "OK" (enabled only when `ok_enabled`) sets `ok` and `close`; "Cancel" sets `close`.
void custom_stamp_buttons(bool ok_enabled, bool& ok, bool& close) {
    std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    buttons[0].enabled = ok_enabled;
    if (const auto clicked = button_row(buttons)) {
        ok = *clicked == 0;
        close = true;
    }
}

}  // namespace

void create_stamp_body(marks::MarkDialogs& dialogs, const std::vector<settings::CustomStamp>& custom_stamps,
                       DialogOutcome& outcome) {
    stamps::CreateStampForm& form = dialogs.new_stamp;
    const std::vector<std::string> categories = stamps::category_list(custom_stamps);
    const theme::Palette p = theme::palette();

    dialog_title("Create Custom Stamp");
    message(i18n::fill_placeholders(i18n::tr("From {file}"), {{"file", form.file}}),
            theme::rgba(p.text_secondary));
    gap(8);
    custom_stamp_form(form, categories);
    gap(12);
    custom_stamp_buttons(stamps::stamp_ok(form), outcome.create_stamp, outcome.close);
}

void delete_stamp_item(std::size_t index, std::optional<std::size_t>& request) {
    if (widgets::menu_item((std::string(i18n::tr("Delete stamp")) + "##stamp_delete").c_str())) {
        request = index;
        ImGui::CloseCurrentPopup();
    }
}

void apply_stamp_deletion(settings::App& app, std::optional<std::size_t> request) {
    if (!request || *request >= app.settings.custom_stamps.size())
        return;
    stamps::delete_stamp(app.settings.custom_stamps, *request);
    app.quick_tool = settings::QuickTool{};
}

}  // namespace folionix::ui::dialogs
