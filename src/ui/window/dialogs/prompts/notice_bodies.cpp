#include <array>
#include <chrono>

#include <imgui.h>

#include "base/version.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/prompt_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/files/file_state.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// About, Revert, the changed-file prompt and the crash-recovery offer: fixed texts and at most
// one decision each.
namespace folionix::ui::dialogs {

namespace {

std::uint32_t secondary(const theme::Palette& p) {
    return theme::rgba(p.text_secondary);
}

}  // namespace

void about_body(App&, DialogOutcome&) {
    heading(i18n::tr("About"), 16);
    ImGui::Separator();
    gap(12);
    heading("Quib Pro", 24);  // the product's name is the same in every language
    widgets::label(i18n::fill_placeholders(i18n::tr("Version {v}"),
                                           {{"v", std::string(base::program_version)}}));
    gap(10);
    widgets::label("A desktop program to read, organise, comment and sign PDF documents.");
    gap(24);
    heading("Quib Software", 22);
    widgets::label("Document tools for people who work with PDF every day.");
    widgets::label("quib.example");
    gap(24);
}

void revert_body(const engine::OpenDocument* doc, DialogOutcome& outcome) {
    dialog_title("Revert");
    message(i18n::fill_placeholders(
        i18n::tr("Revert to the previously saved version of “{name}”? Changes since then can't "
                 "be undone afterwards."),
        {{"name", doc != nullptr ? doc->name : std::string()}}));
    gap(12);
    const std::array<RowButton, 2> buttons{RowButton{"Revert"}, RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.revert = *clicked == 0;
        outcome.close = true;
    }
}

void overwrite_changed_body(const files::FileState& files, const engine::Engine& engine,
                            DialogOutcome& outcome) {
    const std::optional<std::uint64_t> elsewhere =
        files.pending_overwrite ? files.pending_overwrite->open_elsewhere : std::nullopt;
    std::string name;
    if (files.pending_overwrite) {
        if (const engine::OpenDocument* doc = engine.find(files.pending_overwrite->document))
            name = doc->name;
    }
    if (elsewhere) {
        dialog_title("Save over a file open in another tab?");
        const std::filesystem::path& target = files.pending_overwrite->target;
        message(i18n::fill_placeholders(
            i18n::tr("“{file}” is open in another tab. Saving “{name}” there replaces that file; "
                     "the other tab then shows the new version, or offers it if it has unsaved "
                     "changes."),
            {{"file", target.filename().string()}, {"name", name}}));
    } else {
        dialog_title("Save over the changed file?");
        message(i18n::fill_placeholders(
            i18n::tr("“{name}” changed on disk after it was opened or last saved. Saving now "
                     "replaces that newer version with this one."),
            {{"name", name}}));
    }
    gap(12);
    const std::array<RowButton, 3> buttons{RowButton{"Save anyway"}, RowButton{"Save as…"},
                                           RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.save_anyway = *clicked == 0;
        outcome.save_as = *clicked == 1;
        outcome.close = true;
    }
}

void recovery_body(const settings::recovery::RecoverySession* recovery, const engine::Engine& engine,
                   DialogOutcome& outcome) {
    // Nothing left to offer (every entry recovered or discarded elsewhere): nothing to ask.
    if (recovery == nullptr || recovery->offered.empty()) {
        outcome.close = true;
        return;
    }
    const theme::Palette p = theme::palette();
    prompt_header("clock-3", theme::rgba(p.accent), i18n::tr("Recover unsaved documents?"), 18);
    gap(6);
    message(
        i18n::tr("Quib Pro didn't shut down normally. These documents had changes that were "
                 "autosaved:"));
    gap(8);
    const auto now = static_cast<std::uint64_t>(std::max<std::int64_t>(engine.now_seconds(), 0));
    const float area = ImGui::GetIO().DisplaySize.y;
    const float rows = static_cast<float>(recovery->offered.size()) *
                       (ImGui::GetTextLineHeight() + 6);
    widgets::begin_child("##recoverable_area",
                         ImVec2(0, std::min(rows + 8, std::max(area - 120, 200.0f))));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 3));
    if (ImGui::BeginTable("recoverable", 2)) {
        for (const auto& entry : recovery->offered) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushFont(theme::font(theme::FontFamily::Medium, 13));
            widgets::label(entry.name);
            ImGui::PopFont();
            ImGui::TableNextColumn();
            std::string age = snapshot_age_text(entry.saved_at, now);
            if (entry.encrypted)
                age += i18n::tr(" · password-protected");
            message(age, secondary(p));
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    widgets::end_child();
}

}  // namespace folionix::ui::dialogs
