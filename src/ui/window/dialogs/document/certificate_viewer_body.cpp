#include <imgui.h>

#include <array>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/dialogs/certificate_view.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/document/certificate_viewer.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"

// The Certificate Viewer: the certificate's summary and details as two grids of label and
// value, or a plain notice when no certificate was handed to it.
namespace folionix::ui::dialogs {

void certificate_rows_area(std::uint8_t key, std::span<const CertificateField> rows) {
    // 12 points between the columns and 5 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 2.5f));
    const std::string id = "##certificate-grid-" + std::to_string(key);
    if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        certificate_rows(rows);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void certificate_viewer_body(App& app, DialogOutcome& outcome) {
    dialog_title("Certificate Viewer");
    if (!app.prompts.certificate_view) {
        message(i18n::tr("No certificate to show."));
        message(i18n::tr("This build does not read the certificates of signatures yet, so none "
                         "can be shown here."),
                theme::rgba(theme::palette().text_secondary));
    } else {
        const CertificateView& view = *app.prompts.certificate_view;
        if (!view.subject.empty()) heading(view.subject, 15);
        gap(6);
        if (widgets::begin_tab_bar("##certificate-tabs")) {
            if (widgets::begin_tab_item(
                    (std::string(i18n::tr("Summary")) + "##certificate").c_str())) {
                gap(6);
                certificate_rows_area(0, view.summary);
                widgets::end_tab_item();
            }
            if (widgets::begin_tab_item(
                    (std::string(i18n::tr("Details")) + "##certificate").c_str())) {
                gap(6);
                certificate_rows_area(1, view.details);
                widgets::end_tab_item();
            }
            widgets::end_tab_bar();
        }
    }
    gap(16);
    const RowButton close{"Close"};
    if (button_row(std::span(&close, 1))) outcome.close = true;
}

}  // namespace folionix::ui::dialogs
