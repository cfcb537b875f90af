/*
 * Draws the certificate viewer each frame and then carries out what was clicked in it. The
 * app-level body parses the trusted list and hands it with the viewer's state to
 * certificate_viewer, which draws the chain, the details and OK. The two columns share the state's
 * selection, an index into the chain that is clamped before either is drawn. Clicks come back up
 * as a closed flag and an action holding a copy of the certificate, so settings and files are
 * touched only after drawing has ended.
 */
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/dialogs/certificate_view.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/document/certificate_actions.hpp"
#include "ui/window/dialogs/document/certificate_viewer.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/widgets/dialog_heading.hpp"

// The Certificate Viewer: the chain on the left, the selected certificate on the right in three
// tabs, with trusting and exporting it.
namespace folionix::ui::sign_ui {

using dialogs::CertificateView;
using dialogs::gap;

namespace {

// With the 16 points between them the two columns take 200 + 16 + 440 = 656 points.
constexpr float kChainWidth = 200;
constexpr float kDetailsWidth = 440;
constexpr float kChainIndent = 12;

}  // namespace

// One certificate of the chain list, `row` rows from the top: indented 12 points a row, shown
// by its subject's name and selected by a click.
void certificate_chain_row(std::size_t row, std::size_t& selected, std::size_t index,
                           const sign::x509::Certificate& certificate) {
    // The selectable gives up what the indent takes, so all rows end at the same right edge: row 3
    // starts 36 points in and is 164 wide.
    const float indent = static_cast<float>(row) * kChainIndent;
    if (indent > 0) {
        ImGui::Dummy(ImVec2(indent, 0));
        // Zero spacing keeps the indent exact; the style's item spacing would otherwise be added
        // to it.
        ImGui::SameLine(0, 0);
    }
    // ImGui hides what follows "##" but uses it for the widget's identity. The index keeps two
    // certificates with the same subject name apart.
    const std::string label =
        certificate.subject.display_name() + "##certificate-chain-" + std::to_string(index);
    if (widgets::selectable(label.c_str(), selected == index, 0, ImVec2(kChainWidth - indent, 0)))
        selected = index;
}

// The root at the top, each certificate below the one that issued it.
void certificate_chain_list(CertificateViewerState& state) {
    // The group makes the whole list one item, which lets the details be placed beside it with
    // SameLine. The empty item holds the column at full width even when the chain has no rows.
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(kChainWidth, 0));
    const std::size_t n = state.chain.size();
    for (std::size_t row = 0; row < n; ++row) {
        // The chain is stored with the root last and drawn with the root first. With three
        // certificates, rows 0, 1 and 2 show indexes 2, 1 and 0. The selection keeps the chain
        // index, not the row.
        const std::size_t index = n - 1 - row;
        certificate_chain_row(row, state.selected, index, state.chain[index]);
    }
    ImGui::EndGroup();
}

// Summary, Details and Trust as pills, the current one in the accent style; a click sets the
// tab, also the current one.
void certificate_tabs(std::uint8_t& tab) {
    // The order matters: a position here is the tab number that certificate_details tests, 0 for
    // Summary, 1 for Details and the rest for Trust.
    static constexpr std::array<std::string_view, 3> kTabs = {"Summary", "Details", "Trust"};
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        // The identity is built from the untranslated name, so it doesn't depend on the interface
        // language.
        const std::string id = "certificate-tab:" + std::string(kTabs[i]);
        if (widgets::pill_button(id, i18n::tr(kTabs[i]), tab == i))
            tab = static_cast<std::uint8_t>(i);
    }
}

namespace {

// Needs a selection inside the chain, which certificate_details checks before calling.
void trust_tab(const CertificateViewerState& state,
               std::span<const sign::x509::Certificate> trusted, CertificateAction& action) {
    const CertificateTrust trust = trust_of(state.chain, state.selected, trusted);
    // The wrap position counts from the window's left edge, not from the cursor. Without the
    // cursor's x the text would wrap at 440 points of the window, well inside this right-hand
    // column.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kDetailsWidth);
    switch (trust) {
        case CertificateTrust::Direct:
            widgets::label(i18n::tr("This certificate is in your list of trusted certificates."));
            break;
        case CertificateTrust::ThroughChain:
            widgets::label(i18n::tr(
                "This certificate is trusted through a certificate above it in the chain."));
            break;
        case CertificateTrust::None:
            widgets::label(
                i18n::tr("This certificate is not trusted. Signatures made with it show an unknown "
                         "identity."));
            break;
    }
    ImGui::PopTextWrapPos();
    gap(8);
    // A certificate trusted only through its chain can still be added in its own right; one
    // already in the list gets no button.
    if (trust != CertificateTrust::Direct &&
        widgets::pill_button("certificate-trust", i18n::tr("Add to Trusted Certificates"), false))
        action =
            CertificateAction{CertificateAction::Kind::AddToTrusted, state.chain[state.selected]};
}

}  // namespace

void certificate_details(CertificateViewerState& state,
                         std::span<const sign::x509::Certificate> trusted,
                         const theme::Palette& palette, CertificateAction& action) {
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(kDetailsWidth, 0));
    // False only for an empty chain when certificate_viewer has clamped the selection: 0 is not
    // below 0, and the column stays blank at its full width.
    if (state.selected < state.chain.size()) {
        const sign::x509::Certificate& certificate = state.chain[state.selected];
        sign_ui::certificate_tabs(state.tab);
        gap(8);
        // Built anew each frame and kept in a local, since the grids only borrow its rows as
        // spans.
        const CertificateView view = certificate_view(certificate, i18n::tr);
        if (state.tab == 0)
            certificate_rows_area(0, view.summary, palette);
        else if (state.tab == 1)
            certificate_rows_area(1, view.details, palette);
        else
            trust_tab(state, trusted, action);
        gap(8);
        if (widgets::pill_button("certificate-export", i18n::tr("Export\u2026"), false))
            action = CertificateAction{CertificateAction::Kind::Export, certificate};
    }
    ImGui::EndGroup();
}

}  // namespace folionix::ui::sign_ui

namespace folionix::ui::dialogs {

namespace {

// Entries that don't parse as certificates are left out, so the result can be shorter than the
// stored list.
std::vector<sign::x509::Certificate> trusted_certificates(const AppCore& app) {
    std::vector<sign::x509::Certificate> trusted;
    for (const engine::TrustedCertificate& t : engine::trusted_from_pem(app.settings.trusted))
        if (auto parsed = sign::x509::parse_certificate(t.der))
            trusted.push_back(std::move(*parsed));
    return trusted;
}

}  // namespace

void certificate_viewer_body(AppCore& app, DialogOutcome& outcome) {
    // Opened with no certificate handed over there is nothing to show.
    if (!app.prompts.certificate_viewer) {
        outcome.close = true;
        return;
    }
    // Read from the settings every frame, so a certificate added at the end of this frame counts
    // as trusted when the next one is drawn. The viewer only borrows the list.
    const std::vector<sign::x509::Certificate> trusted = trusted_certificates(app);
    const sign_ui::ViewerFrame frame =
        sign_ui::certificate_viewer(*app.prompts.certificate_viewer, trusted, theme::palette());
    if (frame.closed)
        outcome.close = true;
    using Kind = sign_ui::CertificateAction::Kind;
    // Each place that sets a kind other than None also stores the certificate, so the optional is
    // filled in both branches. A new kind must do the same.
    if (frame.action.kind == Kind::AddToTrusted)
        sign_ui::trust_certificate(app, *frame.action.certificate);
    else if (frame.action.kind == Kind::Export)
        sign_ui::export_certificate(app, *frame.action.certificate);
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::sign_ui {

// Cell padding applies on both sides of a cell, so the gaps are twice the values pushed: 6 + 6 =
// 12 and 2.5 + 2.5 = 5.
void certificate_rows_area(std::uint8_t key, std::span<const dialogs::CertificateField> rows,
                           const theme::Palette& palette) {
    // 12 points between the columns and 5 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 2.5f));
    const std::string id = "##certificate-grid-" + std::to_string(key);
    // BeginTable returns false when the table is clipped away, and EndTable may be called only
    // after true. The style pop stands outside because the push always happened.
    if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_SizingFixedFit,
                          ImVec2(kDetailsWidth, 0))) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        dialogs::certificate_rows(rows, palette);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// The selection is clamped before the columns are drawn, as both read it: 5 in a chain of three
// becomes 2, and an empty chain gives 0.
ViewerFrame certificate_viewer(CertificateViewerState& state,
                               std::span<const sign::x509::Certificate> trusted,
                               const theme::Palette& palette) {
    using namespace dialogs;
    ViewerFrame frame;
    dialog_heading("Certificate Viewer");
    message(i18n::tr("This dialog shows the details of a certificate and its chain."),
            theme::rgba(palette.text_secondary));
    gap(8);
    // A selection left beyond the chain shows its last certificate rather than nothing.
    state.selected = state.chain.empty() ? 0 : std::min(state.selected, state.chain.size() - 1);
    frame.action = CertificateAction{};
    certificate_viewer_body(state, palette, trusted, frame.action);
    gap(10);
    certificate_viewer_buttons(frame.closed);
    return frame;
}

void certificate_viewer_body(CertificateViewerState& state, const theme::Palette& palette,
                             std::span<const sign::x509::Certificate> trusted,
                             CertificateAction& action) {
    certificate_chain_list(state);
    // Works on whole columns because each of the two functions wraps its widgets in a group.
    ImGui::SameLine(0, 16);
    certificate_details(state, trusted, palette, action);
}

namespace {

// The pill "OK" in the primary style; true when it was clicked in this frame.
bool certificate_ok_button() {
    bool clicked = false;
    dialogs::ok_button(clicked);
    return clicked;
}

}  // namespace

// Assigns rather than adds to the flag, so a true left from before is cleared when OK isn't
// clicked.
void certificate_viewer_buttons(bool& close) { close = certificate_ok_button(); }

}  // namespace folionix::ui::sign_ui
