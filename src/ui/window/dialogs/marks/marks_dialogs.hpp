#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "jobs/continuation.hpp"
#include "ui/widgets/colour_swatches.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/marks_form.hpp"

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::settings {
struct App;
struct CustomStamp;
}  // namespace folionix::settings

namespace folionix::ui {
struct App;
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::canvas {
struct TabView;
}  // namespace folionix::ui::canvas

namespace folionix::ui::links {
struct LinkDialogState;
}  // namespace folionix::ui::links

namespace folionix::ui::theme {
struct Palette;
}  // namespace folionix::ui::theme

namespace folionix::ui::comment_props {
struct CommentPropsForm;
}  // namespace folionix::ui::comment_props

namespace folionix::ui::marks {
struct MarkDialogs;

// The marks dialog's schematic picture of the current page (`page_w` by `page_h` points) with
// the mark being prepared, then its notes.
void preview(const MarksDialogState& s, MarksKind kind, double page_w, double page_h,
             std::uint64_t current_page, std::uint64_t page_count);
// Under the picture, one line each in the muted colour: the page pictured, how many pages the
// mark goes on and, for an update, that it replaces the marks there.
void preview_notes(std::uint64_t current_page, std::uint64_t page_count,
                   const pages::PageRange& range, bool update);
}  // namespace folionix::ui::marks

// The page marks, link, comment properties and custom stamp dialogs: their bodies, the openers
// that fill their records, and what their confirmations do.
namespace folionix::ui::dialogs {

// The link dialog's foot, right to left: "OK" (primary; greyed while `can_confirm` is false)
// sets `confirmed`, "Cancel" to its left sets `cancelled`.
void confirm_buttons(bool can_confirm, bool& confirmed, bool& cancelled);
// What the link dialog's foot was pressed for in this frame.
struct LinkDialogPresses {
    bool ok = false;
    bool cancel = false;
};
// The shown document's comment (`view` is its page view, if it has one); its colour rows offer
// and add to `recent_colours`, the pickers' shared list.
void comment_props_body(marks::MarkDialogs& dialogs, const engine::OpenDocument* doc,
                        const canvas::TabView* view, std::vector<swatches::Rgb>& recent_colours,
                        DialogOutcome& outcome);
void create_stamp_body(marks::MarkDialogs& dialogs, const std::vector<settings::CustomStamp>& custom_stamps,
                       DialogOutcome& outcome);

// The confirmations of this frame for these dialogs (`shown` is the dialog the frame drew):
// the comment properties, the marks (and the link record let go as its dialog closes), and the
// new stamp, which waits until the dialog has closed.
void act_on_comment_props_outcome(App& app, const DialogOutcome& outcome,
                                  const OpenDialog& shown);
void act_on_marks_outcome(App& app, DialogOutcome& outcome, const OpenDialog& shown,
                          bool closing);
void act_on_stamp_outcome(App& app, const DialogOutcome& outcome, const OpenDialog& shown);

// The marks dialog's source file: the picker, and reading the chosen file.
void browse_marks_source(App& app);
void load_marks_source(App& app, const std::filesystem::path& path);
void apply_marks_form(App& app, const OpenDialog& shown);

// A custom stamp from a picked file: the file read whole (its failure on the status line), then
// offered to the Create Stamp dialog (stamps::offer_stamp_image).
void read_stamp_file(App& app, const std::filesystem::path& path);
// The picker's continuation: the first chosen path, if any.
void on_stamp_file_chosen(AppCore& target, jobs::PickedPaths paths);
// "Create custom stamp…": asks for the file, then opens the dialog with it.
void pick_custom_stamp_file(App& app);

// The stamps panel's "Delete stamp" entry of a custom stamp's menu: records the request.
void delete_stamp_item(std::size_t index, std::optional<std::size_t>& request);
// After the tiles: removes the requested stamp at once and goes back to the Select tool.
void apply_stamp_deletion(settings::App& app, std::optional<std::size_t> request);

// A multi-line text box `size` points large, recorded for automation under `name`, with a grey
// hint while empty. True while it is being edited.
bool text_box(const char* id, std::string_view name, std::string& text, ImVec2 size,
              std::string_view hint);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::marks_ui {
// The page marks dialog's body, drawn by the dialog host.
void marks_dialog(AppCore& app, marks::MarkDialogs& dialogs, dialogs::DialogOutcome& outcome);
}  // namespace folionix::ui::marks_ui

namespace folionix::ui::link_ui {
// The link dialog over its state, for a document of `page_count` pages; the host closes it and
// makes the link's edit from what was pressed.
dialogs::LinkDialogPresses link_dialog(links::LinkDialogState& s, std::uint64_t page_count,
                                       const theme::Palette& p);
}  // namespace folionix::ui::link_ui

namespace folionix::ui::stamps {

// A picture read for a new custom stamp: the Create Stamp dialog filled with it and opened, or,
// for a file over the size limit, the refusal on the status line and the dialog left as it was.
void offer_stamp_image(App& app, std::string file,
                       std::shared_ptr<const std::vector<std::uint8_t>> bytes);

}  // namespace folionix::ui::stamps

namespace folionix::ui::links {

// Opens "Link Properties" for the link `link_index` of `page` when `existing` and the current
// document still has it, else "Create Link" over `rect`. Nothing opens without an active tab,
// or for a link gone when no rectangle is given; true when the dialog opened.
bool open_link_dialog(App& app, std::uint64_t page, std::optional<std::array<double, 4>> rect,
                      bool existing, std::uint64_t link_index);

}  // namespace folionix::ui::links

namespace folionix::ui::comments {

// Opens Comment Properties on the comment `index` of `page` of the current document, with its
// look as read; false, opening nothing, when the look can't be read.
bool comment_style(App& app, std::uint64_t page, std::uint64_t index);

// The comment properties dialog's pieces: the tab buttons, the General tab's rows (inside its
// two-column table) and the lock row under every tab.
void properties_tabs(std::uint8_t& tab);
void properties_general(comment_props::CommentPropsForm& form);
void properties_lock_row(comment_props::CommentPropsForm& form, bool can_make_default);

}  // namespace folionix::ui::comments
