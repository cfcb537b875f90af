#include "ui/docking/inspector_area.hpp"

#include <imgui.h>

namespace folionix::ui::docking {

namespace {

// The toolkit context lives on the interface thread only, so its data needs no lock here.
struct StoredArea {
    const ImGuiContext* context = nullptr;
    tolvo_ui::docking::Box area;
};
StoredArea stored;

}  // namespace

void store_inspector_area(const tolvo_ui::docking::Box& area) {
    stored = {ImGui::GetCurrentContext(), area};
}

std::optional<tolvo_ui::docking::Box> stored_inspector_area() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context != stored.context) return std::nullopt;
    return stored.area;
}

}  // namespace folionix::ui::docking
