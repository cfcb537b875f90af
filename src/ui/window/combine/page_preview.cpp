#include "ui/window/combine/page_preview.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "i18n/bidi_display.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/combine/preview_page.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/combine/combine_prompts.hpp"
#include "ui/window/combine/page_card.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr const char* kPopup = "combine-preview";

bool key_pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key));
}

int key_step() {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || io.KeyCtrl)
        return 0;
    const bool back = key_pressed(ImGuiKey_LeftArrow) || key_pressed(ImGuiKey_PageUp);
    const bool forward = key_pressed(ImGuiKey_RightArrow) || key_pressed(ImGuiKey_PageDown);
    return back == forward ? 0 : forward ? 1 : -1;
}

}  // namespace

void page_preview(CombineState& state, std::uint32_t max_texture_side) {
    if (!state.preview)
        return;
    const CombineEntry* entry = state.find(state.preview->entry_id);
    const std::optional<PreviewedPage> shown = previewed_page(state);
    if (entry == nullptr || entry->lock != LockState::Open || entry->problem || !shown) {
        state.preview.reset();
        return;
    }
    state.preview->position = shown->position;
    state.preview->shown_page.reset();
    int step = key_step();
    bool close = false;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float width = std::max(0.86f * viewport->WorkSize.x, 320.0f);
    const float box_height = std::max(0.86f * viewport->WorkSize.y - 110, 200.0f);
    if (!ImGui::IsPopupOpen(kPopup))
        ImGui::OpenPopup(kPopup);
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    dim_backdrop();
    const bool open = widgets::begin_popup_modal(
        kPopup, nullptr,
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    if (!open)
        return;
    const theme::Palette palette = theme::palette();
    widgets::label(i18n::bidi::to_visual(entry->name));
    if (widgets::button(i18n::tr("Close").data()))
        close = true;
    ImGui::SameLine();
    widgets::label(i18n::fill_placeholders(i18n::tr("Page {p} of {n}"),
                                           {{"p", std::to_string(shown->position + 1)},
                                            {"n", std::to_string(shown->taken)}}));
    ImGui::Dummy(ImVec2(0, 8));
    preview_content(width, box_height, *entry, shown->page, palette,
                    ImGui::GetIO().DisplayFramebufferScale.x, std::min(max_texture_side, 2048u),
                    state.thumbnails);
    ImGui::Dummy(ImVec2(0, 8));
    if (widgets::gated_icon_button(shown->position > 0, "chevron-left", 26, "Previous page"))
        step = -1;
    ImGui::SameLine();
    if (widgets::gated_icon_button(shown->position + 1 < shown->taken, "chevron-right", 26,
                                   "Next page"))
        step = 1;
    if (key_pressed(ImGuiKey_Escape))
        close = true;
    if (backdrop_clicked())
        close = true;
    if (close)
        ImGui::CloseCurrentPopup();
    widgets::end_popup();
    if (close) {
        state.preview.reset();
        return;
    }
    if (step < 0 && state.preview->position > 0)
        --state.preview->position;
    if (step > 0 && state.preview->position + 1 < shown->taken)
        ++state.preview->position;
}

}  // namespace folionix::ui::combine
