// Typing in the paragraph: the hidden text field and the keys it takes, held keys moving the caret
// by the rows as laid out, the pointer's place in the text and the selection the format bar acts
// on.
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

// Character index (as the toolkit's text field counts) <-> byte offset of the UTF-8 text.
std::size_t byte_of_character(std::string_view text, int character) {
    std::size_t at = 0;
    for (int i = 0; i < character && at < text.size(); ++i) {
        // A run of ASCII, as most of a Latin paragraph is, counts a byte a character: the caret
        // of a long paragraph is found several times a frame.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        at += base::next_utf8(text, at).length;
    }
    return at;
}

int character_of_byte(std::string_view text, std::size_t byte) {
    int n = 0;
    for (std::size_t at = 0; at < byte && at < text.size(); at += base::next_utf8(text, at).length) ++n;
    return n;
}

namespace {

// Where a point on screen falls in the paragraph's text: on a line that is still the page's own,
// at the character boundary nearest the pointer where the page draws the glyphs (the preview's
// face sets them a little differently); elsewhere where the preview shows the characters.
std::size_t byte_at_screen(const EditState& editing, const edit_text::PreviewLayout& layout,
                           const engine::OpenDocument& doc, const PagePlacement& placement,
                           ImVec2 point, ImVec2 origin) {
    if (editing.source && only_words_changed(editing) && editing.page < doc.pages.size()) {
        const DocumentPages document{doc.pages};
        const DrawnPage drawn{static_cast<std::size_t>(editing.page), placement, document};
        const geom::Point at = drawn.screen_to_page_point({point.x, point.y});
        const std::string& page_text = editing.source->block.layout_text;
        const std::size_t kept = edit_text::unchanged_lines_end(page_text, editing.text);
        if (const auto byte = edit::caret_byte_at(editing.source->block, editing.source->page_runs,
                                                  {at.x, at.y})) {
            // The page line holding the byte must lie wholly in the untouched lines.
            const std::size_t feed = page_text.find('\n', *byte);
            const std::size_t line_end = feed == std::string::npos ? page_text.size() : feed + 1;
            if (line_end <= kept)
                return *byte;
        }
    }
    return edit_text::byte_at_point(layout, point.x - origin.x, point.y - origin.y);
}

}  // namespace

// Keeps the hidden text field's caret and selection where the pointer is on the paragraph,
// which the field itself can't know: it lays its text out in the interface font.
void follow_pointer(EditState& editing, const edit_text::PreviewLayout& layout,
                    const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                    ImVec2 origin, bool hovered) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr) return;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const auto hit = [&] {
        return character_of_byte(editing.text,
                                 byte_at_screen(editing, layout, doc, placement, mouse, origin));
    };
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && hovered) {
        const int at = hit();
        editing.drag_from = static_cast<std::size_t>(at);
        state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = at;
        state->CursorFollow = false;
    } else if (editing.drag_from && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        const int at = hit();
        state->Stb.select_start = static_cast<int>(*editing.drag_from);
        state->Stb.cursor = state->Stb.select_end = at;
    } else if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        editing.drag_from.reset();
    }
}

namespace {

// Whether something a range of characters can carry differs from the baseline.
bool range_change_pending(const EditState& editing) {
    text_format::FormatSnapshot format = format_snapshot(editing);
    format.selection = std::pair<std::size_t, std::size_t>{0, 0};
    return !text_format::text_edit_changes(format).style_ranges.empty();
}

// The selection is taken from the text box while it has the keyboard, and kept while the format
// bar or the options take the pointer; they show the selected characters' own format. A change
// made with nothing selected stays the whole paragraph's: the selection does not follow the box
// while such a change waits.
void follow_selection(EditState& editing, ImGuiID field) {
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr || ImGui::GetActiveID() != field || range_change_pending(editing))
        return;
    editing.selection.reset();
    if (state->HasSelection()) {
        const int a = std::min(state->Stb.select_start, state->Stb.select_end);
        const int b = std::max(state->Stb.select_start, state->Stb.select_end);
        const std::pair range{byte_of_character(editing.text, a),
                              byte_of_character(editing.text, b)};
        // Only blanks or line breaks selected: a change is the whole paragraph's.
        if (joined_selection(editing.text, range))
            editing.selection = range;
    }
    show_selection_format(editing);
}

}  // namespace

// After a change of the selected characters was applied, the paragraph is read from the page
// again for its new runs and place; the text being typed stays as it is.
void read_again(EditState& editing, const engine::OpenDocument& doc, const PagePlacement& placement,
                float view_right) {
    editing.reread = false;
    std::optional<EditState> fresh =
        read_paragraph(doc, placement, view_right, editing.page, editing.block);
    if (!fresh)
        return;
    editing.source = std::move(fresh->source);
    editing.paragraph_style = fresh->paragraph_style;
    editing.rect = fresh->rect;
    editing.box_width = std::max(editing.box_width, fresh->box_width);
}

// A change of the selected characters goes to the document at once, once the pointer has let go
// of the bar or the options, the text box has the focus back and no other edit waits.
void apply_selection_change(EditState& editing, DocumentTab& tab) {
    if (editing.applying || editing.refocus || tab.pending_operation ||
        ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
        return;
    if (auto op = selection_commit(editing)) {
        replace_queued_edit(tab, std::move(*op));
        editing.applying = true;
    }
}

namespace {

RowKeys row_keys_before(ImGuiID field) {
    RowKeys keys;
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr || ImGui::GetActiveID() != field) return keys;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.KeyCtrl || io.KeySuper || io.KeyAlt) return keys;
    const auto pressed = [](ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); };
    if (pressed(ImGuiKey_UpArrow)) keys.rows = -1;
    else if (pressed(ImGuiKey_DownArrow)) keys.rows = 1;
    else if (pressed(ImGuiKey_Home)) keys.edge = false;
    else if (pressed(ImGuiKey_End)) keys.edge = true;
    else return keys;
    keys.cursor = state->Stb.cursor;
    keys.anchor = state->HasSelection() ? state->Stb.select_start : state->Stb.cursor;
    keys.extend = io.KeyShift;
    return keys;
}

}  // namespace

void move_by_rows(const EditState& editing, const edit_text::PreviewLayout& layout, ImGuiID field,
                  const RowKeys& keys) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (!keys.cursor || state == nullptr) return;
    const std::size_t from = byte_of_character(editing.text, *keys.cursor);
    const std::size_t to = keys.edge ? edit_text::byte_at_row_edge(layout, from, *keys.edge)
                                     : edit_text::byte_rows_away(layout, from, keys.rows);
    const int at = character_of_byte(editing.text, to);
    state->Stb.cursor = state->Stb.select_end = at;
    state->Stb.select_start = keys.extend ? keys.anchor : at;
    state->Stb.has_preferred_x = 0;
}

// Typing that comes before the box holds the keyboard is kept for it, not dropped. The box takes
// the keyboard when the paragraph opens, and back once the format bar is done with: true when
// it had the keyboard already.
bool take_keyboard(EditState& editing, const edit_text::PreviewLayout& laid,
                   const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                   ImVec2 origin) {
    const bool had_keyboard = ImGui::GetActiveID() == field;
    if (had_keyboard) editing.focus_asked = false;
    if (!had_keyboard && (editing.focus || editing.refocus || editing.focus_asked))
        hold_keys(editing.held_keys);
    if (std::exchange(editing.focus, false)) {
        ImGui::SetKeyboardFocusHere();
        editing.focus_asked = true;
        editing.caret_to_end = true;
        // Typing starts where the user clicked into the paragraph.
        if (const auto click = std::exchange(editing.opening_click, std::nullopt)) {
            editing.caret_at = static_cast<int>(
                byte_at_screen(editing, laid, doc, placement, ImVec2(click->at(0), click->at(1)), origin));
        }
    } else if (editing.refocus && !ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
               !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        // Only once the options' drag or drop-down is done with: taking the focus back
        // earlier would end it.
        editing.refocus = false;
        editing.focus_asked = true;
        ImGui::SetKeyboardFocusHere();
    }
    return had_keyboard;
}

namespace {

// Typing goes on at the clicked place, else after the paragraph's last word, once the field has
// the keyboard. The field counts characters as the paragraph's text does: a character above
// U+FFFF is one stand-in there. Set on the field's state, not from a callback the field would
// call every frame, counting its whole text up to the caret three times over to give it.
void place_caret(EditState& editing, ImGuiID field) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (!editing.caret_to_end || state == nullptr || ImGui::GetActiveID() != field) return;
    int at = state->CurLenW;
    if (editing.caret_at)
        at = std::min(at, character_of_byte(editing.text, static_cast<std::size_t>(*editing.caret_at)));
    state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = at;
    state->Stb.has_preferred_x = 0;
    state->CursorFollow = true;
    editing.caret_to_end = false;
    editing.caret_at.reset();
}

// The field converts its whole text at each change and grows its buffers by half when typing
// fills them: the room is taken once, when it takes the keyboard, so that no keystroke waits for
// a copy of the text into memory the system hands over page by page.
void give_field_room(ImGuiID field) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr || ImGui::GetActiveID() != field) return;
    // Taken again only once typing (or a paste) has used half of it.
    if (state->TextW.Capacity >= state->CurLenW + state->CurLenW / 16 + 128) return;
    const int room = state->CurLenW + state->CurLenW / 8 + 256;
    state->TextW.reserve(room);
    // The field writes its text out in UTF-8 into four bytes a character of its wide text.
    state->TextA.reserve(room * 4 + 1);
}

// A held Home, End, Up or Down moves the caret by the rows the box shows before this frame.
void move_held_by_rows(const EditState& editing, const edit_text::PreviewLayout& layout,
                       ImGuiID field, const HeldKey& key) {
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr) return;
    RowKeys keys;
    keys.cursor = state->Stb.cursor;
    keys.anchor = state->HasSelection() ? state->Stb.select_start : state->Stb.cursor;
    keys.extend = key.shift;
    if (key.key == ImGuiKey_Home || key.key == ImGuiKey_End) keys.edge = key.key == ImGuiKey_End;
    else keys.rows = key.key == ImGuiKey_UpArrow ? -1 : 1;
    move_by_rows(editing, layout, field, keys);
}

}  // namespace

TypedField type_in_field(EditState& editing, DocumentTab& tab, ImGuiID field,
                         const ShownParagraph& box, bool escape, bool had_keyboard) {
    // Kept typing goes in once the caret stands where the box was opened at.
    const auto by_rows = [&](const HeldKey& key) {
        move_held_by_rows(editing, box.laid_before->layout, field, key);
    };
    const bool held_enter =
        had_keyboard && !editing.caret_to_end && hand_over_keys(editing.held_keys, field, by_rows);
    TypedField typed;
    typed.row_keys = row_keys_before(field);
    // Escape makes the field put back the text it was given; the typed text is kept for
    // the question whether it may go.
    const std::string before_escape = escape ? editing.text : std::string();
    std::string field_text = to_field_text(editing.text);
    const WideField wide_field;
    // A plain Enter breaks the line; Ctrl+Enter ends the typing, which applies it.
    ImGui::InputTextMultiline("##edit-text", &field_text, ImVec2(box.left + box.width, box.height),
                              ImGuiInputTextFlags_NoHorizontalScroll);
    editing.text = from_field_text(field_text);
    place_caret(editing, field);
    give_field_room(field);
    if (escape) editing.text = before_escape;
    typed.lost_focus = ImGui::IsItemDeactivated();
    tab.tools.paragraphs.typing = ImGui::IsItemActive();
    if (held_enter && !typed.lost_focus) {
        // The kept Ctrl+Enter ends the typing as one pressed in the box does.
        ImGui::ClearActiveID();
        typed.lost_focus = true;
    }
    typed.hovered = ImGui::IsItemHovered();
    return typed;
}

// What was typed this frame is laid out again before it is drawn.
std::shared_ptr<const LaidParagraph> lay_out_typed(TabView& view, EditState& editing,
                                                   const engine::OpenDocument& doc,
                                                   const ShownParagraph& box, ImGuiID field) {
    follow_selection(editing, field);
    const bool planning = refresh_plan(editing, doc);
    if (follow_commit(editing, doc) || planning) repaint_soon(view);
    want_characters(editing);
    std::shared_ptr<const LaidParagraph> laid_now = lay_out(editing, box.scale, box.box_width);
    // The box took its size from the layout before; the next frame sizes it to this one.
    if (laid_now != box.laid_before) repaint_soon(view);
    view.tab.tools.paragraphs.preview_laid = laid_lines_of(editing) != nullptr;
    return laid_now;
}

}  // namespace folionix::ui::canvas
