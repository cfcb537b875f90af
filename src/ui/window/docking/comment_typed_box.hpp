#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/comments/panel_state.hpp"

// The Comments panel's card edit and reply boxes under the typed-text rule: Escape asks before
// typed text goes, and a press outside the box keeps what was typed.
namespace folionix::ui::panels {

// A card's edit or reply box that is being typed in or asks about its text, as the last frame
// left it: a press outside its area in the next frame keeps what was typed.
struct TypedBox {
    std::uint64_t document = 0;
    comments::CommentKey card{};
    bool reply = false;
    ImRect area{};  // the box with its buttons and question
    bool asking = false;
    bool refocus = false;
};

// One frame of a card's box: opened before the box is drawn, closed after its buttons.
struct TypedBoxFrame {
    ImGuiID id = 0;
    bool escape = false;
    std::string before_escape;
};

// Opened before the box is drawn; notes Escape and gives the box its focus back after a question.
TypedBoxFrame begin_typed_box(const char* id, const std::string& text);

// Closed after the box's buttons: Escape and the question below the box, and what the rule asks
// of the caller (`close` drops the text).
canvas::LeaveTyped end_typed_box(const TypedBoxFrame& frame, std::string& text,
                                 std::string_view opened, float width, TypedBox record);

// By the box's identity; only this window's frames use them.
std::map<ImGuiID, TypedBox>& typed_boxes();

}  // namespace folionix::ui::panels
