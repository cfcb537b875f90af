#pragma once

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {
struct PageDialogState;
}  // namespace folionix::ui::dialogs

// The accessibility commands that act on the current document from the window.
namespace folionix::ui::alt_text {

// Opens Set Alternate Text on the figures of the current tab's document, with a fresh record
// (one text per figure, as the figure has it, nothing changed). Without a current tab, or when
// its document is no longer open, nothing happens.
void open(AppCore& app, ToolRecords& records, dialogs::PageDialogState& page_dialogs);

}  // namespace folionix::ui::alt_text

namespace folionix::ui::a11y {

// Tags the document's form fields as one undoable step and shows the Tags panel, whether or not
// the step went in: the panel shows what the fields have, tagged now or before.
void tag_form_fields(AppCore& app);

}  // namespace folionix::ui::a11y
