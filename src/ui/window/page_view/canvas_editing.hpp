#pragma once

#include "engine/session/open_document.hpp"
#include "ui/canvas/page_tools.hpp"

namespace folionix::ui {
struct App;
}

// The window's side of the canvas's editing tools: what the tools read of the document and the
// settings each frame, and what the page view does with the requests they leave.
namespace folionix::ui::canvas {

struct TabView;

// Adds the form fields, the page objects and added items, the text style and the saved marks to
// the tools' context of this frame.
void add_editing_context(PageToolContext& context, const App& app, TabView& view,
                         const engine::OpenDocument& doc);

// After the canvas: returns to picking after a field was added, keeps the form selection shared
// with the field dialogs and draws the typing field of an open text box.
void editing_tools_step(App& app, TabView& view, const engine::OpenDocument& doc);

// With the page's requests: a clicked signature field shown in the Signatures panel when it is
// signed, else signed into; the Fill & Sign signature or initials editor asked for; last, the
// notice of a field that cannot be filled in.
void signature_field_step(App& app, TabView& view, const engine::OpenDocument& doc);
void fill_sign_editor_step(App& app, TabView& view);
void field_notice_step(App& app, TabView& view);

// "Prepare a form": the tools panel shows the form group and, with a tab, the form is edited:
// its page shows the fields as boxes to pick, move and resize.
void begin_form_preparation(App& app);

}  // namespace folionix::ui::canvas
