#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace folionix::ui {

// A note over the page view on the window's popup background, in front of the page's own
// windows, for as long as this object lives: its name, where it was placed
// (ImGui::SetNextWindowPos before), and whether it takes clicks (a question does, a note never).
class NoticeCard {
  public:
    NoticeCard(const std::string& name, bool takes_input) {
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
        if (!takes_input) flags |= ImGuiWindowFlags_NoInputs;
        open_ = ImGui::Begin(name.c_str(), nullptr, flags);
        if (open_) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    }
    ~NoticeCard() {
        ImGui::End();
        ImGui::PopStyleVar(2);
        ImGui::PopStyleColor();
    }
    NoticeCard(const NoticeCard&) = delete;
    NoticeCard& operator=(const NoticeCard&) = delete;

    // Whether its contents are to be drawn this frame.
    bool open() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace folionix::ui
