#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "forms/field.hpp"
#include "ui/canvas/screen_geometry.hpp"

namespace folionix::ui {
struct AppCore;
struct DocumentTab;
}

// The inline editor of a text form field, laid over the field's widget on the page.
namespace folionix::ui::canvas {

struct TabView;
struct FieldEditorText;
struct FieldEditorState;

// A new editor on the field's widget: the field's first value as its text, nothing selected.
FieldEditorText field_editor_for(const folionix::forms::Field& field, std::uint64_t widget);

// Closes the open editor; its text, when the field takes it and it differs from the field's
// value, becomes the tab's queued edit (in place of one already queued).
void commit_pending_field_value(DocumentTab& tab, const folionix::forms::FieldList& fields,
                                FieldEditorState& state);

// The edit the editor's text makes of its field, none when the field already holds that text
// (or is gone).
std::optional<engine::EditOp> value_change_for_field(const FieldEditorText& editor,
                                                     const folionix::forms::FieldList& fields);

// The edit the open editor's text makes, the editor closed with it: text still being typed when
// a command runs goes in first, as leaving the field would put it in. With nothing to put in the
// editor stays open.
std::optional<engine::EditOp> take_field_editor_change(TabView& view,
                                                       const engine::OpenDocument& doc);

// After the fill-in of `field` made from the closed editor failed: the editor opens again on the
// typed text, for the user to correct. False when that editor is not the one closed last, or
// another editor is open.
bool give_back_field_value(FieldEditorState& state, std::string_view field);

// The document's form fields as the tab last read them, read again when the document changed.
const folionix::forms::FieldList& form_fields_of(TabView& view, const engine::OpenDocument& doc);

// A primary press or click at `at` with the select tool: opens the editor on the text or choice
// field under it, or leaves the field notice of why the field can't be typed into. A text field
// opens at the press; a push button is kept for the frame's button step and a drop-down or list
// box opens only at the click (`buttons`), so a press that leaves the widget before its release
// does nothing. True when the press or click was a field's.
bool open_field_editor_at(TabView& view, const engine::OpenDocument& doc,
                          ScreenPoint at, bool buttons = true);

// A script's request to move the focus to the field `name`: the editor opens on the first
// widget, in Tab order, of the first field that is that field or lies below it, and the page
// view goes to its page when it is not shown. Nothing happens for a name without such a field,
// a field that can't be typed into, or a document that may not be filled in.
bool focus_field_named(TabView& view, const engine::OpenDocument& doc, const std::string& name);

// The open editor for this frame: drawn over its widget while the widget's page is shown,
// committed when it loses the focus, moved on by Tab and Shift+Tab, dropped by Escape or when
// its field is gone.
void field_editor_step(AppCore& app, TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
