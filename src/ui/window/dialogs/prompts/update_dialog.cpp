#include "ui/window/dialogs/prompts/update_dialog.hpp"

#include <imgui.h>

#include <array>
#include <utility>

#include "base/version.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/update_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui_services/updates.hpp"

namespace folionix::ui::dialogs {

namespace {

// The dialog's stage, the failure's reason or the newest version, and the page to offer.
struct ShownCheck {
    UpdateStage stage = UpdateStage::NotRun;
    std::string_view detail;
    std::string_view page = updates::releases_page;
};

ShownCheck shown_check(const updates::UpdateState& state) {
    if (std::holds_alternative<updates::Checking>(state)) return {UpdateStage::Checking, {}};
    if (const auto* failure = std::get_if<updates::CheckFailure>(&state))
        return {UpdateStage::Failed, failure->reason};
    if (const auto* release = std::get_if<updates::NewestRelease>(&state))
        return {UpdateStage::Done, release->version, release->page};
    return {};
}

void update_checking_row() {
    // A small turning arc stands in for a spinner widget.
    const float radius = 7;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 centre(at.x + radius, at.y + ImGui::GetTextLineHeight() / 2);
    const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.PathArcTo(centre, radius, start, start + 4.2f, 16);
    draw.PathStroke(theme::packed(theme::palette().accent), 0, 2.0f);
    ImGui::Dummy(ImVec2(radius * 2, ImGui::GetTextLineHeight()));
    ImGui::SameLine(0, 8);
    widgets::label(i18n::tr("Checking for a newer version…"));
}

// The cloud and the dialog's title.
void update_dialog_header(std::uint32_t colour) {
    prompt_header("cloud", colour, i18n::tr("Check for updates"), 16);
}

// "Download" and "Later" while a release page is offered, else "Close". The slot keeps the
// address only when "Download" was clicked in this frame.
void update_dialog_buttons(std::optional<std::string>& offered, bool& close) {
    const std::optional<std::string> address = std::exchange(offered, std::nullopt);
    if (address) {
        const std::array<RowButton, 2> buttons{RowButton{"Download"}, RowButton{"Later"}};
        if (const auto clicked = button_row(buttons)) {
            close = true;
            if (*clicked == 0) offered = address;
        }
    } else {
        const std::array<RowButton, 1> buttons{RowButton{"Close"}};
        if (button_row(buttons)) close = true;
    }
}

}  // namespace

void open_release_page(AppCore& app, std::string_view address) {
    app.open_url(address);
}

void update_dialog_content(const AppCore& app, std::optional<std::string>& open_address,
                           bool& close) {
    const theme::Palette p = theme::palette();
    const PromptStyle style = apply_prompt_style(p);
    const std::uint32_t secondary = theme::rgba(p.text_secondary);
    ImGui::Dummy(ImVec2(update_dialog_width, 0));
    update_dialog_header(theme::rgba(p.accent));
    gap(8);
    const ShownCheck shown = shown_check(app.prompts.update_check);
    const UpdateStage stage = shown.stage;
    const UpdateView view = update_view(stage, shown.detail, base::program_version, shown.page);
    if (stage == UpdateStage::Checking) {
        update_checking_row();
    } else if (view.strong) {
        heading(view.headline, 14);
    } else {
        message(view.headline);
    }
    if (!view.note.empty()) message(view.note, secondary);
    gap(10);
    // This build contacts nothing by itself: saying it asks a server would be untrue.
    message(i18n::tr("Nothing is contacted, downloaded or installed automatically: the releases "
                     "page opens in your browser only when you choose it."),
            secondary);
    gap(12);
    // The address is offered afresh each frame; only "Download" keeps it.
    open_address = view.offer;
    update_dialog_buttons(open_address, close);
}

void finish_update_dialog(AppCore& app, bool dismissed, bool close,
                          std::optional<std::string> open_address) {
    if (!dismissed && !close) return;
    app.prompts.update_dialog_open = false;
    if (!close || !open_address) return;
    open_release_page(app, *open_address);
}

}  // namespace folionix::ui::dialogs
