/*
 * Draws the bodies of two confirmation dialogs and turns their clicks into fields of a
 * DialogOutcome. The removal body shows a checkbox and a count for each item and writes the ticks
 * straight into the caller's items, which then decide whether Remove is enabled. Neither body
 * edits the document: confirming sets `confirmed` and `close`, cancelling sets `close` alone, and
 * the caller acts on them.
 */
#include <array>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"

// Remove hidden information and Sanitize document: the rows found when the dialog opened, and
// a confirmation. The edits run after the pass.
namespace folionix::ui::dialogs {

namespace {

// A row button showing its English label translated.
RowButton hidden_button(std::string_view label) {
    RowButton button;
    button.label = label;
    return button;
}

std::uint32_t hidden_muted() {
    return theme::rgba(theme::palette().text_secondary);
}
std::uint32_t hidden_faint() {
    return theme::rgba(theme::palette().text_muted);
}

// The count at the right end of a row: the number, or "None found".
void hidden_info_count(std::uint64_t count) {
    const std::string text = hidden_info_count_text(count);
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    // Starts the text its own width before the content's right edge: with the edge at 400 and a
    // width of 70 it starts at 330. A negative start becomes 0, which SameLine takes as "right
    // after the checkbox".
    ImGui::SameLine(std::max(ImGui::GetContentRegionMax().x - width, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(hidden_muted())));
    widgets::label(text);
    ImGui::PopStyleColor();
}

void hidden_item_row(HiddenItem& item) {
    const std::string_view english = hidden_info_label(item.kind);
    // ImGui hides what follows "##" but counts it in the id, so two kinds whose translations
    // coincide still get separate checkboxes.
    const std::string label = std::string(i18n::tr(english)) + "##" + std::string(english);
    widgets::enabled_group(item.count > 0, [&] { widgets::checkbox(label.c_str(), &item.checked); });
    hidden_info_count(item.count);
}

}  // namespace

void remove_hidden_body(std::vector<HiddenItem>& items, std::span<const HiddenInfoKind> leftover,
                        DialogOutcome& outcome) {
    heading(i18n::tr("Remove hidden information"), 18);
    gap(4);
    if (!leftover.empty()) {
        message(redacted_text_remains_text(leftover));
        gap(4);
    }
    message(i18n::tr("Select the items to remove from this document."), hidden_muted());
    gap(8);
    for (HiddenItem& item : items)
        hidden_item_row(item);
    gap(6);
    message(i18n::tr("Form fields are flattened: their values stay visible. Saving rewrites the "
                     "whole file."),
            hidden_faint());
    gap(12);
    bool remove = false;
    bool cancel = false;
    // Comes after the rows, so a tick changed in this frame already counts for whether Remove is
    // enabled.
    remove_hidden_buttons(can_remove_hidden(items), remove, cancel);
    if (remove)
        outcome.confirmed = Dialog::RemoveHidden;
    if (remove || cancel)
        outcome.close = true;
}

void remove_hidden_buttons(bool can_remove, bool& remove, bool& cancel) {
    // The order matters: the clicked index 0 is read as Remove and the other as Cancel. The flags
    // are only ever set to true here, so the caller must start them as false.
    std::array<RowButton, 2> buttons{hidden_button("Remove"), hidden_button("Cancel")};
    buttons[0].enabled = can_remove;
    if (const auto clicked = button_row(buttons))
        (*clicked == 0 ? remove : cancel) = true;
}

void sanitize_body(DialogOutcome& outcome) {
    dialog_title("Sanitize document");
    message(i18n::tr("Sanitizing removes hidden information from the document: metadata, file "
                     "attachments, comments, form fields (flattened), hidden text and layers, "
                     "bookmarks, links, actions and scripts, and private application data."));
    gap(4);
    message(i18n::tr("Save the document afterwards; saving rewrites the whole file so nothing "
                     "removed stays in it."),
            hidden_muted());
    gap(12);
    const auto [sanitize, cancel] = widgets::confirm_cancel_row("Sanitize");
    if (sanitize)
        outcome.confirmed = Dialog::Sanitize;
    if (sanitize || cancel)
        outcome.close = true;
}

}  // namespace folionix::ui::dialogs
