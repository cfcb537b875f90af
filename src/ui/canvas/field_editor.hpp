#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

// The text box laid over a text form field while the user fills it in on the page: the field's
// text at the page's scale, in black on a pale ground, ended by Escape, Tab, or losing the
// keyboard focus (which commits).
namespace folionix::ui::canvas {

// The text being edited in place.
struct FieldEditorText {
    std::string full_name;  // of the field
    std::uint64_t widget = 0;
    std::string text;
    std::string opened{};  // the value the edit began with: what typing is measured against
};

// What a document tab keeps of an edit between frames.
struct FieldEditorState {
    std::optional<FieldEditorText> editor;  // none: no field is being edited
    // The editor whose value became the tab's queued edit as it closed: given back to the user
    // when that edit fails.
    std::optional<FieldEditorText> queued;
    std::optional<ImVec2> click;            // where the click that started the edit landed
    bool focus = false;                     // give the box the keyboard focus
    bool caret_to_end = false;              // with `focus`: the caret after the last character
    // With `focus`: the whole text selected, so typing replaces it (a field reached by Tab).
    bool select_all = false;
    std::optional<std::array<float, 4>> date_picker_rect;  // min x, min y, max x, max y
    std::int32_t picker_year = 0;    // the month a date field's picker shows ...
    std::uint32_t picker_month = 0;  // ... 1 to 12; 0 until the picker first opens
    std::optional<std::string> picker_text;  // the editor text the picker last read
    bool asking_discard = false;  // Escape asked whether the typed text may go
    // `editor.text` was replaced from outside the box (a recalculated value): the box takes it
    // in on its next frame instead of keeping its own copy.
    bool reload_text = false;
};

// The page view's call for the field being edited.
struct FieldEditorCall {
    std::uint64_t document_id = 0;
    ImVec2 rect_min;  // the widget on screen, interface points
    ImVec2 rect_max;
    std::uint32_t field_flags = 0;
    std::optional<std::uint32_t> max_length;
    float font_size = 12;        // PDF points, from the field's default appearance
    float view_scale = 1;        // interface points per PDF point
    std::uint64_t identity = 0;  // with the document id and field name: the box's identity
    bool keep_focus = false;
    // Answers: the page view drops the edit on `cancel` and moves on for `tab` (1 Tab,
    // 0 Shift+Tab, 2 neither).
    bool cancel = false;
    std::uint8_t tab = 2;
};

// Stores the edited value: takes `editor` away and queues the change when the field accepts
// the text and it differs from the field's value.
using FieldEditorCommit = std::function<void(FieldEditorState&)>;

// Draws the box for this frame (nothing while `state.editor` is absent) and applies what
// the frame's keys and focus ask.
void show_field_editor(FieldEditorCall& call, FieldEditorState& state,
                       const FieldEditorCommit& commit);

}  // namespace folionix::ui::canvas
