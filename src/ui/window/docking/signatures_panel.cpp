#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/docking/signature_entry_rows.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "sign/pdf/pdf_date.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui_services/icon_set.hpp"
#include "ui/window/dialogs/document/certificate_actions.hpp"
#include "ui/window/dialogs/document/snapshot_tabs.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/small_rows.hpp"

namespace folionix::ui::sign_ui {

namespace {

// Findings and the field line are set smaller than the headings.
constexpr float kDetailPoints = 11.5f;
// An open entry's details keep this much room from the panel's right edge, so wrapped lines and
// the action row end short of it.
constexpr float kDetailsRightMargin = 4;

// Where the details' text wraps, in the window's own coordinates.
float details_wrap_pos() { return ImGui::GetContentRegionMax().x - kDetailsRightMargin; }

std::string_view status_heading(sign::SignatureStatus status) {
    switch (status) {
    case sign::SignatureStatus::Valid: return "Signature is valid:";
    case sign::SignatureStatus::Invalid: return "Signature is INVALID:";
    default: return "Signature validity is UNKNOWN:";
    }
}

// Wrapped inside the details' margin: a certificate's names are often wider than the panel.
void detail_line(std::string_view label, const std::optional<std::string>& value) {
    if (!value) return;
    ImGui::PushTextWrapPos(details_wrap_pos());
    menus::detail_line(label, *value);
    ImGui::PopTextWrapPos();
}

std::string action_id(std::string_view english, std::string_view field) {
    return fmt::format("{}##signature-action:{}:{}", i18n::tr(english), field, english);
}

// The next button of a row that wraps: beside the last one while it fits the room left on the
// line, else at the start of the next line.
bool action_button(std::string_view english, std::string_view field, bool first) {
    const std::string id = action_id(english, field);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(id.c_str(), nullptr, true).x + 2 * style.FramePadding.x;
    const float right = ImGui::GetWindowPos().x + details_wrap_pos();
    if (!first && ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right)
        ImGui::SameLine();
    return widgets::button(id.c_str());
}

}  // namespace

void signature_actions(const sign::SignatureReport& report,
                       std::optional<panels::SignatureAction>& request) {
    using Kind = panels::SignatureAction::Kind;
    const auto& cert = report.signer_certificate;
    const std::string_view field = report.field_name;
    bool first = true;
    if (cert && report.status == sign::SignatureStatus::Unknown) {
        if (action_button("Add to trusted certificates", field, first))
            request = panels::SignatureAction{Kind::TrustCertificate, 0, {}, {*cert}};
        first = false;
    }
    if (action_button("View signed version", field, first))
        request = panels::SignatureAction{Kind::OpenSignedVersion, report.signed_length, {}, {},
                                          report.revision};
    if (!cert)
        return;
    if (action_button("Show certificate\u2026", field, false))
        request = panels::SignatureAction{Kind::ShowCertificates, 0, {}, viewer_chain(report)};
    if (action_button("Export certificate\u2026", field, false))
        request = panels::SignatureAction{Kind::ExportCertificate, 0, {}, {*cert}};
}

void signature_details(const sign::SignatureReport& report,
                       std::optional<panels::SignatureAction>& request,
                       const theme::Palette& palette) {
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 12));
    widgets::label(i18n::tr(status_heading(report.status)));
    ImGui::PopFont();
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, kDetailPoints));
    // The findings are read, not skimmed: the darker of the two greys.
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.text_secondary));
    ImGui::PushTextWrapPos(details_wrap_pos());
    const sign::Translator translate = [](std::string_view s) { return std::string(i18n::tr(s)); };
    for (const sign::Message& finding : report.messages)
        widgets::label("\u2022 " + finding.render(translate));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 12));
    widgets::label(i18n::tr("Signature Details"));
    ImGui::PopFont();
    detail_line("Reason", report.reason);
    detail_line("Location", report.location);
    if (report.signing_time_text)
        detail_line("Signing time", sign::pdf::format_pdf_date(*report.signing_time_text));
    detail_line("Algorithm", report.algorithm);
    if (const auto& cert = report.signer_certificate) {
        detail_line("Signer", cert->subject.to_string());
        detail_line("Issued by", cert->issuer.to_string());
        detail_line("Valid", cert->not_before.to_string() + " to " + cert->not_after.to_string());
    }
    if (report.page) {
        const std::string line = i18n::fill_placeholders(
            i18n::tr("Field: {field} on page {p}"),
            {i18n::Placeholder("field", report.field_name),
             i18n::Placeholder("p", std::to_string(*report.page + 1))});
        ImGui::PushFont(theme::font(theme::FontFamily::Proportional, kDetailPoints));
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.accent_text));
        // The toolkit widens a selectable's box by half the item spacing on either side.
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        const float pad_right = spacing - std::floor(spacing / 2);
        const float width = ImGui::GetContentRegionAvail().x - kDetailsRightMargin - pad_right;
        const ImVec2 size(std::max(1.0f, width), 0);
        if (widgets::selectable((line + "##signature-page:" + report.field_name).c_str(), false,
                                0, size))
            request = panels::SignatureAction{panels::SignatureAction::Kind::GoToPage,
                                              *report.page};
        ImGui::PopStyleColor();
        ImGui::PopFont();
    } else {
        widgets::label(fmt::format("{}: {}", i18n::tr("Field"), report.field_name));
    }
    ImGui::Dummy(ImVec2(0, 4));
    signature_actions(report, request);
}

namespace {

constexpr float kChevronSide = 20;
constexpr float kTitlePoints = 12.5f;

}  // namespace

void validate_all_button(std::optional<panels::SignatureAction>& request) {
    if (widgets::pill_button("signatures-validate-all", i18n::tr("Validate all"), false))
        request = panels::SignatureAction{};
}

// The signatures panel's notice is a step smaller than the other panels'.
void no_signatures() {
    panels::empty_notice("signature", i18n::tr("This document has no signatures."), 24, 32, 6);
}

bool signature_header(bool expanded, const widgets::StatusIcon& status, const std::string& title) {
    // The chevron says what a click does; the title row beside it toggles as well.
    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(row_top.x, row_top.y + (28 - kChevronSide) / 2));
    const bool chevron =
        icons::icon_button("signature-chevron", expanded ? "chevron-down" : "chevron-right",
                           kChevronSide, i18n::tr(expanded ? "Collapse" : "Expand"));
    const ImVec2 at(row_top.x + kChevronSide + 4, row_top.y);
    ImGui::SetCursorScreenPos(at);
    // The row's label is its text for automation; the text is drawn beside the icon below. The
    // title is a plain clickable label: the chevron shows whether the entry is open, so the row
    // takes no selection fill, nor a hovered one.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImVec4(0, 0, 0, 0));
    const bool clicked = panels::side_panel_row(title + "##signature", 28) || chevron;
    ImGui::PopStyleColor(3);
    const ImU32 tint = IM_COL32((status.rgb >> 16) & 0xFF, (status.rgb >> 8) & 0xFF,
                                status.rgb & 0xFF, 255);
    // Unlike the lists' row icons, the status keeps its place: an icon the set lacks shows as
    // the set's square in the status colour, so the entry still reads as having a state.
    const std::string icon = icons::icon_set().icons.contains(std::string(status.icon))
                                 ? std::string(status.icon)
                                 : "square";
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    icons::paint_icon(draw, ImVec2(at.x + 4, at.y + 5), ImVec2(at.x + 22, at.y + 23), icon, 16, tint);
    draw.AddText(theme::font(theme::FontFamily::Semibold, kTitlePoints), kTitlePoints,
                 ImVec2(at.x + 30, at.y + (28 - kTitlePoints) / 2),
                 theme::packed(theme::palette().text), title.c_str());
    return clicked;
}

}  // namespace folionix::ui::sign_ui

namespace folionix::ui::panels {

void apply_signature_action(AppCore& app, std::optional<sign_ui::SignOpening>& sign_opening,
                            SignatureAction request, std::optional<NavigationRequest>& navigate) {
    using Kind = SignatureAction::Kind;
    switch (request.kind) {
    case Kind::ValidateAll:
        if (app.run_command) app.run_command(app.whole(), "sign.validate");
        break;
    case Kind::GoToPage:
        navigate = navigation::Page{request.value};
        break;
    case Kind::TrustCertificate: sign_ui::trust_certificate(app, request.certificates.front()); break;
    case Kind::OpenSignedVersion: sign_ui::open_signed_version(app, request.value, request.revision); break;
    case Kind::ExportCertificate: sign_ui::export_certificate(app, request.certificates.front()); break;
    case Kind::ShowCertificates:
        app.prompts.certificate_viewer =
            sign_ui::CertificateViewerState{std::move(request.certificates), 0, 0};
        app.dialog.open(Dialog::CertificateViewer);
        break;
    case Kind::SignField: {
        const settings::DocumentTab* tab = app.current_tab();
        sign_opening = sign_ui::SignOpening{tab != nullptr ? tab->current_page : 0, {},
                                            std::move(request.field), std::nullopt};
        app.dialog.open(Dialog::Sign);
        break;
    }
    }
}

bool stamp_outside_fields(const engine::OpenDocument& doc, const sign::SignatureReport& report) {
    return report.document_timestamp && std::ranges::none_of(doc.signatures, [&](const auto& record) {
               return record.full_name == report.field_name;
           });
}

void signatures_panel(const engine::OpenDocument& doc, std::vector<std::string>& expanded,
                      std::optional<SignatureAction>& request) {
    sign_ui::validate_all_button(request);
    ImGui::Dummy(ImVec2(0, 6));
    if (doc.signatures.empty() && doc.signature_reports.empty()) {
        sign_ui::no_signatures();
        return;
    }
    // Every signature field, then the document time stamps that sit outside the fields.
    struct Entry {
        std::string_view name;
        bool is_signed = false;
        const sign::SignatureReport* report = nullptr;
        std::uint64_t revision() const { return report != nullptr ? report->revision : 0; }
    };
    std::vector<Entry> entries;
    for (const engine::SignatureRecord& record : doc.signatures)
        entries.push_back({record.full_name, record.is_signed, doc.signature_report(record.full_name)});
    for (const sign::SignatureReport& report : doc.signature_reports)
        if (stamp_outside_fields(doc, report)) entries.push_back({report.field_name, true, &report});
    // Listed as the document grew: signatures by the revision they signed, the empty fields
    // still waiting for one last; entries of one revision keep the order above.
    std::ranges::stable_sort(entries, {}, [](const Entry& e) {
        return std::pair{!e.is_signed, e.revision()};
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& record = entries[i];
        widgets::SignatureSummary summary;
        summary.field_name = std::string(record.name);
        summary.is_signed = record.is_signed;
        if (record.report != nullptr && record.is_signed) {
            summary.status = static_cast<std::uint8_t>(record.report->status);
            summary.revision = record.report->revision;
            summary.certifies = record.report->certified;
            summary.signer = record.report->signer_name;
        }
        // Entries open and close by field name: entries of one name open together.
        const std::string key(record.name);
        const sign::SignatureReport* report = record.report;
        const bool open = std::ranges::find(expanded, key) != expanded.end();
        ImGui::PushID(static_cast<int>(i));
        if (sign_ui::signature_header(open, widgets::signature_status_icon(summary),
                             widgets::signature_label(summary))) {
            if (open) {
                std::erase(expanded, key);
            } else {
                expanded.push_back(key);
            }
        }
        if (open) {
            ImGui::Dummy(ImVec2(0, 2));
            ImGui::Indent(44);
            if (!record.is_signed) {
                if (widgets::pill_button(fmt::format("signature-sign:{}", record.name),
                                         i18n::tr("Sign this field\u2026"), true))
                    request = SignatureAction{SignatureAction::Kind::SignField, 0,
                                                    std::string(record.name)};
            } else if (report != nullptr) {
                sign_ui::signature_details(*report, request, theme::palette());
            } else {
                widgets::label(fmt::format("{}: {}", i18n::tr("Field"), record.name));
            }
            ImGui::Unindent(44);
            ImGui::Dummy(ImVec2(0, 8));
        }
        ImGui::PopID();
    }
}

}  // namespace folionix::ui::panels
