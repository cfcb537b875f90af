#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobs/open_worker.hpp"
#include "jobs/shared_slot.hpp"
#include "settings/app_state.hpp"
#include "settings/app_storage.hpp"
#include "settings/autosave.hpp"
#include "ui/canvas/snapshot_image.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/compare/side_by_side.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/dialogs/export_state.hpp"
#include "ui/dialogs/marks_records.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/dialogs/properties.hpp"
#include "ui/dialogs/scripts_state.hpp"
#include "ui/dialogs/symbol_picker.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/field_props/field_dialog.hpp"
#include "ui/files/insert_as_pages.hpp"
#include "ui/fill_sign/signature_editor.hpp"
#include "ui/fill_sign/texture_cache.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"
#include "ui/frame/window_frame.hpp"
#include "ui/window/frame/job_progress_overlay.hpp"
#include "ui/palette/command_palette.hpp"
#include "ui/print/print_state.hpp"
#include "ui/theme/theme.hpp"
#include "ui/theme/theme_state.hpp"
#include "ui/widgets/colour_swatches.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/script_runner.hpp"
#include "ui/window/frame/popup_owner.hpp"
#include "ui/window/frame/shortcut_row.hpp"
#include "ui/window/frame/window_rescue.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/native/memory_trim.hpp"
#include "ui/window/open/pending_open.hpp"
#include "ui/window/page_view/view_menus.hpp"
#include "ui_services/updates.hpp"

namespace folionix::ui {

namespace control {
// The automation channel's state; defined with the channel.
struct State;
}  // namespace control

namespace js {
// A page change's scripts running on a worker; defined with the page actions.
struct PageScriptsRun;
}  // namespace js

// The save prompt's choice; defined with the close requests.
enum class SaveChoice : std::uint8_t;

// A command whose shortcut was pressed while text was being edited.
struct QueuedCommand {
    std::string id;
    bool bound = false;
    std::uint64_t document = 0;
};

// A command family of a part above the command layer (the file actions, the dialogs): runs `id`
// when it is one of its own and answers whether it was. The window installs them.
using CommandFamily = bool (*)(struct App&, std::string_view id);

// The one record of everything the main window knows between frames: the shared core every
// part reads and one record per part. The settings, options and recovery work on its settings
// part; the document session holds the documents, and each document tab of the settings part
// names one of them.

struct App final : AppCore {
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    std::optional<std::uint8_t> seen_dialog;  // none: no dialog was open
    std::uint8_t seen_dialog_arg = 0;
    // The last area snapshot, kept even when no clipboard program takes pictures.
    std::optional<canvas::SnapshotImage> last_snapshot;
    // The choices of the page dialogs, kept across openings.
    dialogs::PageDialogState page_dialogs;
    // The field-properties and Duplicate Field records and each document's field selection.
    field_props::FieldDialogs field_dialogs;
    // Page marks, link, comment properties and custom stamp dialogs.
    marks::MarkDialogs mark_dialogs;
    // Word count, export, optimiser, PDF/A, checker, alt text and OCR: choices, counts, jobs.
    ToolRecords tool_records;
    // The script, action, redaction and clean-up dialogs' records.
    dialogs::ToolDialogsState tool_dialogs;
    // Document Properties' working copies and the Protect Using Password form.
    dialogs::PropertyDialogs property_dialogs;
    // Number pages, Replace Pages, comment summary, images and compare choices.
    dialogs::PageToolDialogs page_tools;
    // The page scripts of a page change running beside the window, while they run.
    std::shared_ptr<js::PageScriptsRun> page_scripts;
    // The comparison the page area shows side by side, while one is active.
    std::optional<compare::CompareSession> compare;
    // The comment tool bar's recent colours and this frame's chosen colour.
    swatches::CommentBarRecord comment_bar;

    // Quitting and commands.
    std::vector<QueuedCommand> queued_commands;
    std::vector<ShortcutRow> shortcuts;  // the registry's shortcut rows, in registry order
    std::vector<CommandFamily> command_families;
    canvas::ViewMenus view_menus;
    // What the open pop-ups belonged to in the last frame: the document and the side panels.
    std::optional<PopupOwner> popup_owner;
    bool quitting = false;
    // Set once every unsaved document was answered for: the next frame lets the window close.
    bool close_allowed = false;
    std::shared_ptr<std::atomic<bool>> unsaved_flag = std::make_shared<std::atomic<bool>>(false);
    std::optional<std::function<void(bool)>> unsaved_notifier;
    bool full_screen = false;
    // The combine-files workspace: its list, history and view state.
    combine::CombineState combine;
    // The form is shown as people filling it in will see it, its preparation paused.
    bool form_preview = false;
    // The side-panel page last chosen from View > Side panels (Comments 0 … Compare 10); 255 none.
    std::uint8_t side_panel_page = 255;
    // The side panels' memory between frames and their one-frame requests.
    widgets::SidePanelsState side_panels;
    // The Fill & Sign signature or initials being made.
    std::optional<fill_sign::SignatureEditor> signature_editor;
    fill_sign::EditorTextures signature_textures;
    // The open Sign dialog's record; none while it is closed.
    std::optional<sign_ui::SignDialogState> sign_dialog;
    // An opener's request for the Sign dialog, taken up when the dialog is next drawn.
    std::optional<sign_ui::SignOpening> sign_opening;
    // Opening the Sign dialog lists the certificate database's identities (set by the program
    // at start-up, off in a bare state so tests never read the user's database).
    bool store_ids_enabled = false;
    std::optional<std::uint8_t> tool_before_space;

    // Background work.
    double last_autosave = 0;
    printing::State printing;
    exports::State exports;
    // The card over the window that the optimiser and the print job fill while they run.
    widgets::JobProgressOverlay progress_overlay;
    // The print jobs fill the card: true from their first progress shown until the last one ends,
    // so that only a card they filled is taken down.
    bool print_progress_shown = false;

    // Appearance and window.
    std::string window_title;
    // The placement the window was restored at and whether its first real size was looked at.
    WindowSizeFix window_size_fix;
    std::optional<std::pair<std::string, std::string>> custom_frame;
    std::uint8_t decorations_applied = 2;  // 1 hidden, 0 shown, 2 unknown
    float right_panel_width = 330;  // the side panel at the right edge when docking is off
    frame::WindowFrameState window_frame;
    bool frame_ready = false;
    bool shown_content = false;
    bool sync_open = false;
    // The date pattern being typed in Preferences; none: the field shows the session's.
    std::optional<std::string> date_pattern_edit;

    // Services.
    // What "Check for updates" asks; none opens the releases page instead.
    updates::SharedChecker update_checker;
    // The script host that runs the script console's input; none in a build without one.
    js::ScriptRunner run_script;

    // Automation: the socket path given with "--control" and the channel's state.
    std::optional<std::string> control_path;
    std::shared_ptr<control::State> control;

    // The Add Symbol window: a free-floating window beside the dialogs, not one of them.
    dialogs::AddSymbolWindow add_symbol;

    // The palette's selection and last area between frames (its open flag and query are the
    // settings part's `palette_open` and `palette_query`).
    palette::State palette;
    std::optional<palette::Rect> palette_area;

    // When freed memory was last handed back to the system.
    MemoryTrim memory_trim;

    // --- operations ---

    // The frame: logic step, then drawing pass; the save hook stores the settings.
    void update(FrameInput& input, WindowCommands& commands);
    void ui(FrameInput& input, WindowCommands& commands);
    // The content the drawing pass hands to its regions each frame, in window points.
    struct ContentArea {
        float x = 0, y = 0, w = 0, h = 0;
    };
    // The central panel in full-screen reading.
    void fullscreen_content(FrameInput& input, ContentArea area);
    // The central panel otherwise: the docking area, or the classic layout's one view.
    void central_content(FrameInput& input, ContentArea area, std::uint32_t fill);
    // The right side panel of the classic layout.
    void right_panel_content(FrameInput& input, ContentArea area);
    void save(settings::AppStorage& storage, bool minimised);
    std::string settings_json() const;
    // The form's fields are edited rather than filled in: the tools panel shows the form group,
    // or a field tool is in hand, and the form is not being previewed.
    bool form_editing_active() const;
    // The unsaved-changes prompt's answer: 1 save, 2 cancel, 0 close without saving.
    void resolve_save_prompt(SaveChoice choice, WindowCommands& commands);
    // Deletes this instance's recovery snapshots once nothing is left unsaved.
    void clear_recovery_when_all_saved();
};

// Counts the changes of the modal dialog (a kind, or the tab or kind of a dialog that has one):
// an answer that belongs to a dialog compares the count it was asked at with the count now.
void bump_dialog_generation(App& app);

}  // namespace folionix::ui
