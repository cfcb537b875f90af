/*
 * Brackets a card's text box each frame, so that Escape asks before typed text is dropped.
 * begin_typed_box reads the record kept from the last frame and opens a group; end_typed_box
 * settles Escape and the question, closes the group and stores or erases the record. The two must
 * be called in pairs with the same ID scope, or the record is not found.
 */
#include "ui/window/docking/comment_typed_box.hpp"

#include <utility>

#include "ui/canvas/overlays/discard_question.hpp"

namespace folionix::ui::panels {

std::map<ImGuiID, TypedBox>& typed_boxes() {
    static std::map<ImGuiID, TypedBox> boxes;
    return boxes;
}

TypedBoxFrame begin_typed_box(const char* id, const std::string& text) {
    TypedBoxFrame frame;
    frame.id = ImGui::GetID(id);
    const auto known = typed_boxes().find(frame.id);
    const bool asking = known != typed_boxes().end() && known->second.asking;
    // Checked before the box is drawn, since the box gives up the keyboard on Escape. While the
    // question shows, Escape counts without focus.
    frame.escape = (ImGui::GetActiveID() == frame.id || asking) &&
                   ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    // Escape makes the toolkit's box put back the text it opened with: kept here for the question.
    if (frame.escape) frame.before_escape = text;
    // Cleared as it is read, so focus is requested once, for the next widget drawn.
    if (known != typed_boxes().end() && std::exchange(known->second.refocus, false))
        ImGui::SetKeyboardFocusHere();
    ImGui::BeginGroup();
    return frame;
}

// Records the box for the next frame while it is typed in or asking.
canvas::LeaveTyped end_typed_box(const TypedBoxFrame& frame, std::string& text,
                                 std::string_view opened, float width, TypedBox record) {
    using canvas::LeaveTyped;
    const auto known = typed_boxes().find(frame.id);
    record.asking = known != typed_boxes().end() && known->second.asking;
    LeaveTyped leave = LeaveTyped::stay;
    if (frame.escape) {
        text = frame.before_escape;
        leave = canvas::on_escape(canvas::has_typed_text(opened, text), record.asking);
        record.asking = leave == LeaveTyped::ask;
        record.refocus = leave == LeaveTyped::stay;
    }
    // Skipped in the frame that first asks; the stored flag brings up the question in the next
    // one.
    if (record.asking && leave != LeaveTyped::ask) {
        switch (canvas::discard_question_row(width)) {
        case canvas::DiscardAnswer::discard: leave = LeaveTyped::close; break;
        case canvas::DiscardAnswer::keep_editing:
            record.asking = false;
            record.refocus = true;
            break;
        default: break;
        }
    }
    ImGui::EndGroup();
    record.area = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // A pending refocus counts as typing, otherwise the record would be erased before
    // begin_typed_box could act on it.
    const bool typing = ImGui::GetActiveID() == frame.id || record.asking || record.refocus;
    if (leave == LeaveTyped::close || !typing) {
        typed_boxes().erase(frame.id);
    } else {
        typed_boxes()[frame.id] = record;
    }
    return leave;
}

}  // namespace folionix::ui::panels
