/*
 * Lays out dialog bodies afresh on each call and reports clicks only by setting fields of the
 * caller's outcome; no saving, reverting or recovering happens here. Where there is a decision to
 * make, the body ends in a button helper that turns the clicked index into flags and asks for the
 * close. The recovery body draws its heading and table through the recovery namespace's functions
 * and has no buttons of its own, so it asks to close only when there is nothing to offer.
 */
#include <array>
#include <chrono>
#include <span>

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

// Text in the link colour on a bare button: the hand cursor over it, true when clicked.
bool link(std::string_view text, const theme::Palette& p) {
    // One transparent colour serves the normal, hovered and pressed states, so no button
    // background ever shows behind the text.
    const ImVec4 none(0, 0, 0, 0);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(p.accent_text)));
    ImGui::PushStyleColor(ImGuiCol_Button, none);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, none);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, none);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    const bool clicked = widgets::small_button(std::string(text).c_str());
    // The hover test refers to the item drawn last, so it has to come straight after the button.
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::PopStyleVar();
    // Must match the four colours pushed above, or the link's colours would leak into later
    // widgets.
    ImGui::PopStyleColor(4);
    return clicked;
}

// Used both as the link's text and as the address handed back, so what is shown and what is opened
// can't differ.
constexpr std::string_view kMakerAddress = "https://quib.example";

}  // namespace

// Here the go-ahead comes first: index 0 reverts, while index 1 stores false and only closes.
void revert_buttons(DialogOutcome& outcome) {
    const std::array<RowButton, 2> buttons{RowButton{"Revert"}, RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.revert = *clicked == 0;
        outcome.close = true;
    }
}

// At most one flag ends up true: index 0 sets save_anyway, index 1 sets save_as, and index 2,
// Cancel, leaves both false. Without a click the outcome is untouched.
void overwrite_buttons(DialogOutcome& outcome) {
    const std::array<RowButton, 3> buttons{RowButton{"Save anyway"}, RowButton{"Save as…"},
                                           RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.save_anyway = *clicked == 0;
        outcome.save_as = *clicked == 1;
        outcome.close = true;
    }
}

// Never asks to close: a click on the link only hands over the address.
void about_body(App&, DialogOutcome& outcome) {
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
    if (link(kMakerAddress, theme::palette())) outcome.open_address = std::string(kMakerAddress);
    gap(24);
}

// A null document is tolerated: the quoted name is then empty and the buttons still work.
void revert_body(const engine::OpenDocument* doc, DialogOutcome& outcome) {
    dialog_title("Revert");
    message(i18n::fill_placeholders(
        i18n::tr("Revert to the previously saved version of “{name}”? Changes since then can't "
                 "be undone afterwards."),
        {{"name", doc != nullptr ? doc->name : std::string()}}));
    gap(12);
    revert_buttons(outcome);
}

void overwrite_changed_body(const files::FileState& files, const engine::Engine& engine,
                            DialogOutcome& outcome) {
    // Stays empty when no overwrite is pending or its document is no longer found; the question is
    // still asked.
    std::string name;
    if (files.pending_overwrite) {
        if (const engine::OpenDocument* doc = engine.find(files.pending_overwrite->document))
            name = doc->name;
    }
    dialog_title("Save over the changed file?");
    message(i18n::fill_placeholders(
        i18n::tr("“{name}” changed on disk after it was opened or last saved. Saving now "
                 "replaces that newer version with this one."),
        {{"name", name}}));
    gap(12);
    overwrite_buttons(outcome);
}

void recovery_body(const settings::recovery::RecoverySession* recovery, const engine::Engine& engine,
                   DialogOutcome& outcome) {
    // Nothing left to offer (every entry recovered or discarded elsewhere): nothing to ask.
    if (recovery == nullptr || recovery->offered.empty()) {
        outcome.close = true;
        return;
    }
    const theme::Palette p = theme::palette();
    recovery::recovery_heading(theme::rgba(p.accent));
    gap(6);
    message(
        i18n::tr("Quib Pro didn't shut down normally. These documents had changes that were "
                 "autosaved:"));
    gap(8);
    // A clock before zero is clamped first: cast directly, -1 would become the largest 64-bit
    // number and every age would be wrong.
    const auto now = static_cast<std::uint64_t>(std::max<std::int64_t>(engine.now_seconds(), 0));
    const float area = ImGui::GetIO().DisplaySize.y;
    // The 6 matches the 3 points of cell padding above and below each row in recovery_rows. With
    // 13-point text, 20 rows need 20 * 19 = 380, plus 8 is 388; a window 800 high allows 680, so
    // the list is 388 tall, while one 300 high allows 180 and the list is held at 200.
    const float rows = static_cast<float>(recovery->offered.size()) *
                       (ImGui::GetTextLineHeight() + 6);
    // As tall as its rows, up to the window's height less the text and buttons around it, and
    // never under 200 points, so a short list still reads as a list of its own.
    const float list_height = std::max(std::min(rows + 8, area - 120), 200.0f);
    // A width of 0 takes all the room left. The child is ended whatever begin returned, as the
    // toolkit requires.
    widgets::begin_child("##recoverable_area", ImVec2(0, list_height));
    recovery::recovery_rows(recovery->offered, now);
    widgets::end_child();
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::recovery {

void recovery_heading(std::uint32_t tint) {
    dialogs::prompt_header("clock-3", tint, i18n::tr("Recover unsaved documents?"), 18);
}

void recovery_rows(std::span<const settings::recovery::RecoveryMeta> offered,
                   std::uint64_t now_seconds) {
    const std::uint32_t muted = theme::rgba(theme::palette().text_secondary);
    // Cell padding on both sides: 18 points between the columns, 6 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 3));
    // EndTable may be called only when BeginTable returned true, but the padding pushed before it
    // has to be popped either way.
    if (ImGui::BeginTable("recoverable", 2)) {
        for (const auto& entry : offered) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // Only the name is in the medium face; the font is popped before the age column is
            // drawn.
            ImGui::PushFont(theme::font(theme::FontFamily::Medium, 13));
            widgets::label(entry.name);
            ImGui::PopFont();
            ImGui::TableNextColumn();
            std::string age = dialogs::snapshot_age_text(entry.saved_at, now_seconds);
            if (entry.encrypted)
                age += i18n::tr(" · password-protected");
            dialogs::message(age, muted);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::recovery
