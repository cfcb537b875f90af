#include "ui/canvas/overlays/fill_text_field.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "i18n/lookup.hpp"

namespace folionix::ui::canvas {

namespace {

// Room the caret takes after the last letter.
constexpr float kCaretWidth = 1;

// The toolkit scrolls a box a quarter of its width past the caret once typing reaches its right
// edge, and scrolls back only when the caret goes left of what is shown. A box that grows with
// its text would then keep the first letters out of sight with room to spare on the right, so
// while the whole text fits in `width` the box shows it from its first letter; a text too long
// for the box scrolls as in any text field.
void show_from_start_while_it_fits(ImGuiID id, const std::string& text, float width) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(id);
    if (state == nullptr || state->ScrollX == 0) return;
    // The toolkit keeps the caret within the box's width less one side's padding.
    const float room = width - ImGui::GetStyle().FramePadding.x;
    const float needed =
        ImGui::CalcTextSize(text.data(), text.data() + text.size()).x + kCaretWidth;
    if (needed <= room) state->ScrollX = 0;
}

}  // namespace

bool fill_text_field(std::string& text, float width, bool focus) {
    if (focus) ImGui::SetKeyboardFocusHere();
    show_from_start_while_it_fits(ImGui::GetID("##fill-text-edit"), text, width);
    ImGui::SetNextItemWidth(width);
    const std::string hint(i18n::tr("Type text"));
    ImGui::InputTextWithHint("##fill-text-edit", hint.c_str(), &text);
    return ImGui::IsItemDeactivated();
}

}  // namespace folionix::ui::canvas
