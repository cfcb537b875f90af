#include "ui/widgets/item_edited.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace folionix::ui::widgets {

void mark_item_edited() {
    const ImGuiID item = ImGui::GetItemID();
    if (ImGui::GetActiveID() == 0 || ImGui::GetActiveID() == item) ImGui::MarkItemEdited(item);
}

}  // namespace folionix::ui::widgets
