#include "ui/window/frame/status_history_view.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/status_history.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui {

namespace {

constexpr float kHistoryWrap = 420;
// The error mark of a listed message: a red that reads on both themes' popups.
constexpr ImU32 kErrorMark = IM_COL32(0xd9, 0x3a, 0x2f, 0xff);

bool is_modifier_key(int key) {
    return key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER;
}

void history_list(const widgets::StatusHistory& history) {
    const theme::Palette p = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(p.text_muted));
    widgets::label(i18n::tr("Recent messages"));
    ImGui::PopStyleColor();
    ImGui::Separator();
    for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
        const bool error = entry->kind == widgets::StatusKind::Error;
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float line = ImGui::GetTextLineHeight();
        if (error) {
            ImGui::GetWindowDrawList()->AddRectFilled(
                ImVec2(at.x, at.y + 2), ImVec2(at.x + 3, at.y + line - 2), kErrorMark);
        }
        ImGui::SetCursorScreenPos(ImVec2(at.x + 10, at.y));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kHistoryWrap);
        if (error) ImGui::PushStyleColor(ImGuiCol_Text, kErrorMark);
        widgets::label(entry->text);
        if (error) ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
    }
}

}  // namespace

bool frame_has_user_action(const FrameInput& input) {
    for (int button = 0; button < 3; ++button) {
        if (ImGui::IsMouseClicked(button)) return true;
    }
    if (std::ranges::any_of(input.keys, [](const KeyEvent& key) {
            return key.pressed && !is_modifier_key(key.key);
        })) {
        return true;
    }
    // Key presses handed to the toolkit directly (the automation channel's) and typed text.
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.InputQueueCharacters.empty()) return true;
    for (int key = 0; key < IM_ARRAYSIZE(io.KeysDown); ++key) {
        if (!is_modifier_key(key) && ImGui::IsKeyPressed(key, false)) return true;
    }
    return false;
}

void status_history_button(AppCore& app, float side) {
    // The place stays in the row whether or not there is a message yet, so that the tabs beside
    // it do not move when the first one comes.
    if (app.status_history.empty()) {
        ImGui::Dummy(ImVec2(side, side));
        return;
    }
    if (icons::icon_button("status-history", "clock", side, i18n::tr("Recent messages"),
                           app.status_history_open)) {
        ImGui::OpenPopup("##status_history_list");
    }
    // The list opens under the button, its right edge at the button's.
    const ImVec2 below(ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y + 4);
    ImGui::SetNextWindowPos(below, ImGuiCond_Always, ImVec2(1, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 10));
    app.status_history_open = ImGui::BeginPopup("##status_history_list");
    if (app.status_history_open) {
        history_list(app.status_history);
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui
