#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <algorithm>

#include "ui/window/app_core.hpp"
#include "ui/window/frame/frame_steps.hpp"

namespace folionix::ui {

namespace {

// A modal anywhere in the stack answers Escape itself, pop-ups above it included (a drop-down
// of a dialog): the same press must not also close the dialog.
bool modal_open(const ImGuiContext& g) {
    for (const ImGuiPopupData& popup : g.OpenPopupStack) {
        if (popup.Window != nullptr && (popup.Window->Flags & ImGuiWindowFlags_Modal) != 0)
            return true;
    }
    return false;
}

PopupOwner popup_owner(const AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    return {doc != nullptr ? std::optional(doc->id) : std::nullopt, app.settings.docking_left_open,
            app.settings.docking_right, app.settings.right_panel_closed,
            app.settings.comments_panel_closed};
}

}  // namespace

void close_left_popups(AppCore& app, std::optional<PopupOwner>& last_owner, FrameInput& input) {
    // The logic step also runs before the interface has its first frame.
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const PopupOwner owner = popup_owner(app);
    const bool owner_changed = last_owner && *last_owner != owner;
    last_owner = owner;
    if (g.OpenPopupStack.Size == 0 || modal_open(g))
        return;
    // A menu of a document or panel that went away would act on what is shown now.
    if (owner_changed) {
        ImGui::ClosePopupsExceptModals();
        return;
    }
    if (input.consume_key(GLFW_KEY_ESCAPE, 0))
        ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

void keep_popups_inside() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImVec2 display = g.IO.DisplaySize;
    // A menu's rows reach past its frame by up to an item gap (popups opened while the main
    // window's zero padding is pushed have none of their own), so the frame keeps that far in.
    const ImVec2 margin(std::max(g.Style.ItemSpacing.x, g.Style.DisplaySafeAreaPadding.x),
                        std::max(g.Style.ItemSpacing.y, g.Style.DisplaySafeAreaPadding.y));
    for (ImGuiWindow* window : g.Windows) {
        // Menus and pop-ups that keep the place they opened at: a modal centres itself.
        if (!window->Active || (window->Flags & ImGuiWindowFlags_Popup) == 0 ||
            (window->Flags & ImGuiWindowFlags_Modal) != 0) {
            continue;
        }
        const ImVec2 inside(
            std::clamp(window->Pos.x, margin.x,
                       std::max(display.x - window->Size.x - margin.x, margin.x)),
            std::clamp(window->Pos.y, margin.y,
                       std::max(display.y - window->Size.y - margin.y, margin.y)));
        if (inside.x != window->Pos.x || inside.y != window->Pos.y)
            ImGui::SetWindowPos(window, inside, ImGuiCond_Always);
    }
}

}  // namespace folionix::ui
