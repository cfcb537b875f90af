#include "ui/canvas/overlays/held_keys.hpp"

#include <array>

#include <imgui_internal.h>

namespace folionix::ui::canvas {
namespace {

constexpr std::array<int, 8> caret_and_delete_keys{
    ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_UpArrow, ImGuiKey_DownArrow,
    ImGuiKey_Home,      ImGuiKey_End,        ImGuiKey_Backspace, ImGuiKey_Delete};

// The toolkit's text field takes keys as these codes of its text editor (they are not in its
// headers); Shift added to a move extends the selection.
enum FieldKey : int {
    field_left = 0x200000,
    field_right = 0x200001,
    field_up = 0x200002,
    field_down = 0x200003,
    field_line_start = 0x200004,
    field_line_end = 0x200005,
    field_text_start = 0x200006,
    field_text_end = 0x200007,
    field_delete = 0x200008,
    field_backspace = 0x200009,
    field_word_left = 0x20000C,
    field_word_right = 0x20000D,
    field_shift = 0x400000,
};

// The key's move or deletion in the field, as the field makes it when the key is pressed in it.
void press_in_field(ImGuiInputTextState& state, const HeldKey& key) {
    const int shift = key.shift ? field_shift : 0;
    switch (key.key) {
    case ImGuiKey_LeftArrow: state.OnKeyPressed((key.ctrl ? field_word_left : field_left) | shift); break;
    case ImGuiKey_RightArrow: state.OnKeyPressed((key.ctrl ? field_word_right : field_right) | shift); break;
    case ImGuiKey_UpArrow: state.OnKeyPressed(field_up | shift); break;
    case ImGuiKey_DownArrow: state.OnKeyPressed(field_down | shift); break;
    case ImGuiKey_Home: state.OnKeyPressed((key.ctrl ? field_text_start : field_line_start) | shift); break;
    case ImGuiKey_End: state.OnKeyPressed((key.ctrl ? field_text_end : field_line_end) | shift); break;
    case ImGuiKey_Backspace:
        // Ctrl takes the word before the caret, as a selection first.
        if (key.ctrl && !state.HasSelection()) state.OnKeyPressed(field_word_left | field_shift);
        state.OnKeyPressed(field_backspace);
        break;
    case ImGuiKey_Delete:
        if (key.ctrl && !state.HasSelection()) state.OnKeyPressed(field_word_right | field_shift);
        state.OnKeyPressed(field_delete);
        break;
    default: break;
    }
}

bool deletes(const HeldKey& key) {
    return key.key == ImGuiKey_Backspace || key.key == ImGuiKey_Delete;
}

// This frame's caret and delete keys go to the end of `held`, read by no widget in this frame
// nor pressed again in the next while they are held down.
void take_frame_keys(HeldKeys& held) {
    ImGuiIO& io = ImGui::GetIO();
    for (const int key : caret_and_delete_keys) {
        const int index = ImGui::GetKeyIndex(key);
        if (index < 0 || !ImGui::IsKeyPressed(index)) continue;
        held.presses.emplace_back(HeldKey{key, io.KeyCtrl, io.KeyShift});
        io.KeysDownDuration[index] = 1e-4f;
    }
}

void take_characters(HeldKeys& held, ImVector<ImWchar>& queue) {
    for (const ImWchar c : queue) held.presses.emplace_back(char32_t{c});
    queue.resize(0);
}

}  // namespace

void hold_keys(HeldKeys& held) {
    if (ImGui::GetActiveID() != 0 || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return;
    ImGuiIO& io = ImGui::GetIO();
    take_frame_keys(held);
    take_characters(held, io.InputQueueCharacters);
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
    // A plain Enter is a line break, typed where it came; Ctrl+Enter ends the typing.
    if (enter && io.KeyCtrl) held.enter = true;
    else if (enter) held.presses.emplace_back(char32_t{U'\n'});
}

bool moves_by_rows(const HeldKey& key) {
    const bool row_key = key.key == ImGuiKey_Home || key.key == ImGuiKey_End ||
                         key.key == ImGuiKey_UpArrow || key.key == ImGuiKey_DownArrow;
    return row_key && !key.ctrl;
}

bool hand_over_keys(HeldKeys& held, ImGuiID field, const MoveByRows& by_rows) {
    ImGuiIO& io = ImGui::GetIO();
    // What reached the queue this frame was typed after everything held.
    ImVector<ImWchar> fresh;
    fresh.swap(io.InputQueueCharacters);
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    std::size_t given = 0;
    bool deleted = false;
    for (; given < held.presses.size(); ++given) {
        const auto* key = std::get_if<HeldKey>(&held.presses[given]);
        if (key == nullptr) break;
        // The rows show a deletion only once it is laid out: a row key after one waits a frame.
        if (moves_by_rows(*key) && deleted) break;
        if (moves_by_rows(*key)) by_rows(*key);
        else if (state != nullptr) press_in_field(*state, *key);
        deleted = deleted || deletes(*key);
    }
    // The field takes this frame's characters after the moves above, so the characters up to the
    // next key go now, and that key in the next frame.
    for (; given < held.presses.size(); ++given) {
        const auto* c = std::get_if<char32_t>(&held.presses[given]);
        if (c == nullptr) break;
        io.AddInputCharacter(static_cast<unsigned int>(*c));
    }
    held.presses.erase(held.presses.begin(), held.presses.begin() + static_cast<long>(given));
    if (held.presses.empty()) {
        for (const ImWchar c : fresh) io.InputQueueCharacters.push_back(c);
        return std::exchange(held.enter, false);
    }
    // Still more held: this frame's own typing waits behind it.
    take_frame_keys(held);
    take_characters(held, fresh);
    return false;
}

}  // namespace folionix::ui::canvas
