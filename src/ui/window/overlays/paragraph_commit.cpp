// Committing the typed paragraph: when it goes to the document (the tool left, the keyboard lost,
// a save waiting), what it waits for first, and how an edit's outcome comes back to it.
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

namespace {

// How soon the window looks again for the commit's lines while they are being made.
constexpr double commit_poll_seconds = 0.03;

}  // namespace

void commit(TabView& view, const engine::OpenDocument& doc) {
    std::optional<EditState> done = std::exchange(view.text_edit, std::nullopt);
    view.tab.tools.paragraphs.open.reset();
    if (!done) return;
    if (auto op = paragraph_commit(*done)) {
        replace_queued_edit(view.tab, std::move(*op));
        land_paragraph(view, *done, doc.revision());
        view.committed_paragraph = std::move(done);
    }
}

// Escape over the paragraph, or the answer to the question it raised below the box.
LeaveTyped typed_text_answer(bool escape, EditState& editing, ScreenPoint below,
                             std::uint64_t document_id) {
    if (escape) {
        const LeaveTyped leave =
            on_escape(has_typed_text(editing.initial, editing.text), editing.asking_discard);
        editing.asking_discard = leave == LeaveTyped::ask;
        return leave;
    }
    switch (discard_question_area("edit-text", document_id, below)) {
    case DiscardAnswer::discard: editing.asking_discard = false; return LeaveTyped::close;
    case DiscardAnswer::keep_editing: editing.asking_discard = false; return LeaveTyped::stay;
    default: return LeaveTyped::ask;
    }
}

BeforeCommit before_commit(EditState& editing, const engine::OpenDocument& doc) {
    if (editing.overflow_kept || editing.text == editing.initial) return BeforeCommit::Go;
    const std::string joined = edit_text::join_paragraph_lines(editing.text);
    if (editing.overflow_asked_for == joined) return BeforeCommit::Ask;
    // The plan of this text tells first, as the check does; else the commit made on a copy for
    // it; else the check tries one, unless one of them is still being made.
    bool overflows = false;
    if (editing.plan && editing.planned_for == joined) {
        overflows = editing.plan->overflows();
    } else if (editing.committed && editing.committed_for == joined) {
        overflows = editing.committed->runs_into_text_below;
    } else if (editing.planning.valid() || editing.committing.valid()) {
        return BeforeCommit::Measuring;
    } else {
        overflows = engine::paragraph_text_overflows(doc, editing.page, editing.block, joined);
    }
    if (!overflows) return BeforeCommit::Go;
    editing.overflow_asked_for = joined;
    return BeforeCommit::Ask;
}

// What waited for the paragraph's commit (a save) commits it itself, before it goes on: true
// when something waited and has now run.
bool hand_to_waiting(EditState& editing) {
    std::function<void()> then = std::move(editing.after_answer);
    if (!then) return false;
    then();
    return true;
}

bool ask_before_commit(TabView& view, const engine::OpenDocument& doc, std::function<void()> then) {
    if (!view.text_edit) return false;
    EditState& editing = *view.text_edit;
    const BeforeCommit verdict = before_commit(editing, doc);
    if (verdict == BeforeCommit::Go) return false;
    editing.closing = verdict == BeforeCommit::Measuring;
    editing.after_answer = std::move(then);
    return true;
}

// The open paragraph's place in the tab's tools, while it is open: what the tool opens next
// must not be mistaken for it.
bool paragraph_left(bool tool, const DocumentTab& tab, const EditState& editing) {
    const auto& open = tab.tools.paragraphs.open;
    return !tool || !open || open->first != editing.page || open->second != editing.block;
}

// The next frame comes soon: a worker's result, the page's fonts or a new layout are due.
void repaint_soon(TabView& view) {
    view.repaint_after = std::min(view.repaint_after.value_or(commit_poll_seconds), commit_poll_seconds);
}

// Turning to another tool, or opening another paragraph, commits the one being edited; text
// that would run into the text below waits for the user's answer, the paragraph shown.
void commit_if_left(bool tool, TabView& view, const engine::OpenDocument& doc) {
    DocumentTab& tab = view.tab;
    if (!view.text_edit || !paragraph_left(tool, tab, *view.text_edit)) return;
    const BeforeCommit verdict = before_commit(*view.text_edit, doc);
    view.text_edit->closing = verdict == BeforeCommit::Measuring;
    if (verdict != BeforeCommit::Go) {
        // The paragraph left stays until its commit may go (a heavy font is measured on a
        // worker for seconds); the one clicked next opens after it. What is typed meanwhile,
        // with the left one's field no longer holding the keyboard, is the next one's.
        if (tool && tab.tools.paragraphs.open) hold_keys(view.keys_before_paragraph);
        return;
    }
    const auto next = tab.tools.paragraphs.open;
    const bool reopen = tool && next.has_value();
    if (!hand_to_waiting(*view.text_edit)) commit(view, doc);
    if (reopen) tab.tools.paragraphs.open = next;
}

// The answer to the question, a lost keyboard or a commit waited for ends the paragraph: undone,
// committed, or kept open while the format bar has the pointer.
void settle_paragraph(bool tool, TabView& view, EditState& editing, const engine::OpenDocument& doc,
                      OverflowAnswer answer, bool lost_focus) {
    DocumentTab& tab = view.tab;
    // A paragraph left for another tool or paragraph goes on to where the user went.
    const bool left = paragraph_left(tool, tab, editing);
    // A save waiting for the commit closes the paragraph though its field keeps the keyboard.
    const bool waited_for = static_cast<bool>(editing.after_answer);
    const auto next = tab.tools.paragraphs.open;
    if (answer == OverflowAnswer::Undo) {
        std::function<void()> then = std::move(editing.after_answer);
        view.text_edit.reset();
        if (!left) tab.tools.paragraphs.open.reset();
        if (then) then();
    } else if (answer == OverflowAnswer::Keep) {
        editing.overflow_kept = true;
        editing.overflow_asked_for.reset();
        if (hand_to_waiting(editing)) return;
        commit(view, doc);
        if (left && tool && next) tab.tools.paragraphs.open = next;
    } else if (lost_focus && pressed_on_format_bar(editing)) {
        editing.refocus = true;
    } else if ((lost_focus || (editing.closing && (!tab.tools.paragraphs.typing || waited_for))) &&
               !editing.overflow_asked_for) {
        // Text that would run into the block below is never committed without asking.
        const BeforeCommit verdict = before_commit(editing, doc);
        editing.closing = verdict == BeforeCommit::Measuring;
        if (verdict != BeforeCommit::Go || hand_to_waiting(editing)) return;
        commit(view, doc);
        if (left && tool && next) tab.tools.paragraphs.open = next;
    } else if (editing.closing) {
        editing.closing = false;  // typed on: measured again at the next commit
    }
}

}  // namespace folionix::ui::canvas
