#include "ui/canvas/field_editor.hpp"

#include <algorithm>
#include <cfloat>
#include <utility>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "ui/canvas/field_editor_rules.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"

namespace folionix::ui::canvas {

namespace {

// The box's ground: a pale yellow that marks the field as being edited on any page colour.
constexpr ImU32 kEditorGround = IM_COL32(255, 255, 244, 255);
constexpr ImU32 kEditorInk = IM_COL32(0, 0, 0, 255);

struct EditorBuffer {
    std::string* text;
    std::optional<std::uint32_t> limit;
};

int editor_callback(ImGuiInputTextCallbackData* data) {
    auto* buffer = static_cast<EditorBuffer*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        buffer->text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = buffer->text->data();
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit && buffer->limit) {
        // The toolkit limits bytes, the field limits characters: cut what went past it.
        const std::string_view now(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        if (auto cut =
                over_limit_span(now, static_cast<std::size_t>(data->CursorPos), *buffer->limit)) {
            data->DeleteChars(static_cast<int>(cut->first), static_cast<int>(cut->second));
        }
    }
    return 0;
}

bool pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

bool inside(const std::array<float, 4>& rect, ImVec2 point) {
    return point.x >= rect[0] && point.y >= rect[1] && point.x <= rect[2] && point.y <= rect[3];
}

// The caret position nearest to `point` in the box just drawn, as the box lays out its text.
int caret_at(const ImGuiInputTextState& state, const std::string& text, bool password,
             ImVec2 point) {
    const ImVec2 item = ImGui::GetItemRectMin();
    const ImVec2 origin(item.x + ImGui::GetStyle().FramePadding.x,
                        item.y + ImGui::GetStyle().FramePadding.y);
    std::string masked;
    std::string_view shown = text;
    if (password) {
        // The box shows one mask glyph per character.
        masked.assign(static_cast<std::size_t>(ImTextCountCharsFromUtf8(text.c_str(), nullptr)),
                      '*');
        shown = masked;
    }
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const auto width_of = [&](std::string_view run) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, run.data(), run.data() + run.size()).x;
    };
    return static_cast<int>(nearest_char_index(shown, point.x - origin.x + state.ScrollX,
                                               point.y - origin.y, size, width_of));
}

// Puts `text` (as the field holds it) into the box the toolkit holds while it has the keyboard:
// an active box edits its own copy and would otherwise write the old text back. The caret goes
// to the end. The byte copy is made from the 16-bit characters, so its length is theirs.
void reload_active_text(ImGuiInputTextState& edit, const std::string& text) {
    edit.TextW.resize(static_cast<int>(text.size()) + 1);
    edit.CurLenW = ImTextStrFromUtf8(edit.TextW.Data, edit.TextW.Size, text.data(),
                                     text.data() + text.size());
    const ImWchar* wide_end = edit.TextW.Data + edit.CurLenW;
    edit.CurLenA = ImTextCountUtf8BytesFromStr(edit.TextW.Data, wide_end);
    edit.TextA.resize(edit.CurLenA + 1);
    ImTextStrToUtf8(edit.TextA.Data, edit.TextA.Size, edit.TextW.Data, wide_end);
    edit.TextAIsValid = true;
    // Escape inside the box puts back what it began with: now the new value.
    edit.InitialTextA = edit.TextA;
    edit.Stb.cursor = edit.Stb.select_start = edit.Stb.select_end = edit.CurLenW;
    edit.CursorClamp();
}

// The editor's own area over the field: above the page view, which draws the field's own
// appearance underneath, and all of it on the box's ground, since the stored appearance ("2.00"
// under a typed "2") would otherwise show wherever the one-line box is lower than the widget.
void begin_editor_area(const FieldEditorCall& call, ImVec2 size) {
    ImGui::SetNextWindowPos(call.rect_min);
    ImGui::SetNextWindowSize(ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    const std::string area = fmt::format("##form-editor-{}", call.document_id);
    ImGui::Begin(area.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar(3);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::GetWindowDrawList()->AddRectFilled(call.rect_min, call.rect_max, kEditorGround);
}

// The box's font size, ink, ground and margins; popped after the box.
void push_editor_style(const FieldEditorBox& box) {
    ImGui::SetWindowFontScale(box.font_points / ImGui::GetFont()->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Text, kEditorInk);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, kEditorGround);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, kEditorGround);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, kEditorGround);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(kFieldEditorMarginX, kFieldEditorMarginY));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
}

// The box's identity and the caret wishes kept under it.
struct EditorIds {
    ImGuiID id;
    ImGuiStorage* storage;
    ImGuiID click_pending;
    ImGuiID click_x;
    ImGuiID click_y;
    ImGuiID end_pending;
    ImGuiID select_pending;
};

EditorIds editor_ids() {
    return {ImGui::GetID("##text"),         ImGui::GetStateStorage(), ImGui::GetID("##click-pending"),
            ImGui::GetID("##click-x"),      ImGui::GetID("##click-y"), ImGui::GetID("##caret-end"),
            ImGui::GetID("##select-all")};
}

// The toolkit makes a box active only in the frame after it was asked to, so the caret wishes
// wait under the box's identity until then.
void keep_caret_wishes(FieldEditorState& state, const EditorIds& ids) {
    if (state.click) {
        ids.storage->SetInt(ids.click_pending, 1);
        ids.storage->SetFloat(ids.click_x, state.click->x);
        ids.storage->SetFloat(ids.click_y, state.click->y);
        state.click.reset();
        if (ImGui::GetActiveID() != ids.id)
            state.focus = true;
    }
    if (state.focus) {
        ImGui::SetKeyboardFocusHere();
        ids.storage->SetInt(ids.end_pending, state.caret_to_end ? 1 : 0);
        ids.storage->SetInt(ids.select_pending, state.select_all ? 1 : 0);
        state.focus = false;
        state.caret_to_end = false;
        state.select_all = false;
    }
}

// The caret where the click went, or at the end, once the box is active.
void place_waiting_caret(const EditorIds& ids, const std::string& field_text, bool password) {
    ImGuiInputTextState* edit = ImGui::GetInputTextState(ids.id);
    if (edit == nullptr) return;
    ImGuiStorage* storage = ids.storage;
    if (storage->GetInt(ids.click_pending) != 0) {
        const int at = caret_at(*edit, field_text, password,
                                ImVec2(storage->GetFloat(ids.click_x), storage->GetFloat(ids.click_y)));
        edit->Stb.cursor = edit->Stb.select_start = edit->Stb.select_end = at;
        edit->CursorClamp();
        storage->SetInt(ids.click_pending, 0);
        storage->SetInt(ids.end_pending, 0);
        storage->SetInt(ids.select_pending, 0);
    } else if (storage->GetInt(ids.end_pending) != 0 || storage->GetInt(ids.select_pending) != 0) {
        // In characters, as the box counts them, not bytes; a selection runs from the start.
        edit->Stb.cursor = edit->Stb.select_end = edit->CurLenW;
        edit->Stb.select_start = storage->GetInt(ids.select_pending) != 0 ? 0 : edit->CurLenW;
        storage->SetInt(ids.end_pending, 0);
        storage->SetInt(ids.select_pending, 0);
    }
}

// The text box itself; the editor's text takes what was typed, or back what it held when Escape
// was pressed, since the box then puts back the text it was given and the typed text is kept
// for the question whether it may go. Answers whether the box lost the keyboard.
bool edit_text_box(FieldEditorState& state, const FieldEditorBox& box, const EditorIds& ids,
                   bool multiline, float height_at_least, bool escape) {
    // The toolkit's box holds 16-bit characters: wider ones pass it as stand-ins, typed ones too.
    // It counts the bytes of the text it is given before turning them into its characters, so
    // a value handed over whole would come back cut or padded.
    welcome_wide_characters();
    std::string field_text = to_field_text(state.editor->text);
    if (std::exchange(state.reload_text, false)) {
        if (ImGuiInputTextState* edit = ImGui::GetInputTextState(ids.id);
            edit != nullptr && ImGui::GetActiveID() == ids.id) {
            reload_active_text(*edit, field_text);
        }
    }
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (box.char_limit)
        flags |= ImGuiInputTextFlags_CallbackEdit;
    if (box.password)
        flags |= ImGuiInputTextFlags_Password;
    std::string& text = state.editor->text;
    const std::string before_escape = escape ? text : std::string();
    EditorBuffer buffer{&field_text, box.char_limit};
    const WideField wide_field;
    if (multiline) {
        const float height =
            static_cast<float>(box.rows) * ImGui::GetTextLineHeight() + 2 * kFieldEditorMarginY;
        ImGui::InputTextMultiline("##text", field_text.data(), field_text.capacity() + 1,
                                  ImVec2(box.width, std::max(height, height_at_least)), flags,
                                  editor_callback, &buffer);
    } else {
        ImGui::SetNextItemWidth(box.width);
        ImGui::InputText("##text", field_text.data(), field_text.capacity() + 1, flags,
                         editor_callback, &buffer);
    }
    const bool lost_focus = ImGui::IsItemDeactivated();
    text = escape ? before_escape : from_field_text(field_text);
    place_waiting_caret(ids, field_text, box.password);
    return lost_focus;
}

// How the frame's keys end the edit: Escape asks first about typed text, and while that
// question is shown, or as it comes or goes, the box neither ends nor commits.
void end_of_edit(FieldEditorCall& call, FieldEditorState& state, const FieldEditorCommit& commit,
                 const FieldEditorFrame& frame) {
    const bool escape = frame.escape;
    const LeaveTyped leave =
        escape ? on_escape(has_typed_text(state.editor->opened, state.editor->text),
                           state.asking_discard)
               : LeaveTyped::stay;
    if (escape) state.asking_discard = leave == LeaveTyped::ask;
    if (escape && leave == LeaveTyped::stay) state.focus = true;  // back from the question
    const bool question = escape ? leave != LeaveTyped::close : state.asking_discard;
    if (question) return;
    switch (field_editor_end(frame)) {
        case FieldEditorEnd::Cancel:
            call.cancel = true;
            break;
        case FieldEditorEnd::NextField:
            call.tab = 1;
            break;
        case FieldEditorEnd::PreviousField:
            call.tab = 0;
            break;
        case FieldEditorEnd::TakeFocusBack:
            state.focus = true;
            break;
        case FieldEditorEnd::Commit:
            if (commit)
                commit(state);
            break;
        case FieldEditorEnd::Editing:
        case FieldEditorEnd::IntoDatePicker:
            break;
    }
}

}  // namespace

void show_field_editor(FieldEditorCall& call, FieldEditorState& state,
                       const FieldEditorCommit& commit) {
    // Without an edit no area is opened at all: even an empty one would take the pointer's
    // clicks from the page underneath.
    if (!state.editor)
        return;
    const ImVec2 size(call.rect_max.x - call.rect_min.x, call.rect_max.y - call.rect_min.y);
    begin_editor_area(call, size);
    const bool multiline = (call.field_flags & kFieldMultilineFlag) != 0;
    const FieldEditorBox box = field_editor_box(size.x, size.y, call.font_size, call.view_scale,
                                                multiline, call.field_flags, call.max_length);
    push_editor_style(box);

    // The identity stays while one field of one document is edited, so caret and selection
    // survive between frames, and differs for every other field.
    ImGui::PushID(fmt::format("{}/{}", call.document_id, call.identity).c_str());
    ImGui::PushID(state.editor->full_name.c_str());
    const EditorIds ids = editor_ids();
    keep_caret_wishes(state, ids);
    const bool escape = pressed(ImGuiKey_Escape);
    const bool lost_focus = edit_text_box(state, box, ids, multiline, size.y, escape);
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(4);

    FieldEditorFrame frame;
    frame.escape = escape;
    frame.tab = pressed(ImGuiKey_Tab);
    frame.enter = pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter);
    frame.shift = ImGui::GetIO().KeyShift;
    frame.lost_focus = lost_focus;
    frame.multiline = multiline;
    frame.pointer_in_date_picker =
        state.date_picker_rect && inside(*state.date_picker_rect, ImGui::GetIO().MousePos);
    frame.keep_focus = call.keep_focus;
    end_of_edit(call, state, commit, frame);
    ImGui::End();
}

}  // namespace folionix::ui::canvas
