#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/error.hpp"
#include "engine/session/engine.hpp"
#include "jobs/dialog_thread.hpp"
#include "settings/app_state.hpp"
#include "settings/recovery_session.hpp"
#include "ui/commands/command_state.hpp"
#include "ui/theme/theme.hpp"
#include "ui/theme/theme_state.hpp"
#include "ui/widgets/status_history.hpp"
#include "ui/window/dialogs/prompts/prompts_state.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/file_state.hpp"
#include "ui/window/open/open_state.hpp"
#include "ui/wait/wait_work.hpp"

namespace folionix::ui {

struct App;

namespace canvas {
// The page view of a document: its tab's view state and its renderer.
struct TabView;
}  // namespace canvas

// Crash recovery of this instance: where snapshots go, what the autosave remembers and what
// earlier runs left to recover.
using RecoveryState = settings::recovery::RecoverySession;

// Runs a registry command by id; the command layer installs it.
using CommandRunner = std::function<void(App&, std::string_view id)>;

// The view the window shows: Home, or a document tab.
enum class ViewKind : std::uint8_t { Home = 0, Tab = 1 };

// What every part of the window reads beside its own record: the settings part, the document
// session with the documents arriving, their files on disk and their crash recovery, the status
// line, the prompts, the command layer's state, the file dialogs, the pointer tool, the
// appearance as last applied, the tab views and the hooks to run a command or wake the window. A
// part's function that needs no more than this and its own record takes `AppCore&`, so its file
// does not parse the records of every other part. `ui::App` is its one derived record (inside
// the core, plain `App` names the settings part it derives from).
struct AppCore : settings::App {
    AppCore();
    ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    engine::Engine engine;

    // Theme, fonts, interface zoom, scroll speed and motion as last applied: the page view
    // scrolls and zooms by it, the commands, Preferences and the frame change it.
    theme::State theme;
    // Stores the appearance mode and applies the theme it gives when that differs from the one
    // shown. Without the toolkit's side (before the window exists) only the mode and the flag
    // are set.
    void switch_theme(theme::ThemeMode mode);

    // The whole application record, for a call into a function that needs more than this.
    ui::App& whole();
    const ui::App& whole() const;
    // Drops the shortcut commands queued for later frames: what follows a failed action.
    void drop_queued_commands();

    // The status-line message: absent when none; `status_since` is the input time of the first
    // frame that showed it, 0 until then. Every setter puts it back to 0, so each message gets its
    // full display time from the first frame that draws it.
    std::optional<std::string> status_text;
    double status_since = 0;
    // Information goes after its display time, an error at the user's next action.
    widgets::StatusKind status_kind = widgets::StatusKind::Information;
    // The last messages, which the status line's history button lists.
    widgets::StatusHistory status_history;
    bool status_history_open = false;
    // The message is a finished job's summary: no job's progress replaces it while it shows.
    bool status_is_summary = false;
    // The document shown when the message was set: an error belongs to it, and to the command
    // that made it, so it goes when another document is shown or the next command runs.
    std::optional<std::uint64_t> status_document;
    std::uint64_t dialog_generation = 0;
    // Whether the program's window had the input focus in this frame's input: a drag in the
    // docking area ends when it goes, since the button's release may be seen by another window.
    bool window_focused = true;
    // The small prompts and notices waiting for an answer.
    dialogs::Prompts prompts;
    // The command layer's own state: page clipboard, pending close, the one-shot tool's flags
    // (the edit path reads them after every change).
    commands::CommandState command_state;
    // The edit running on a worker while its document stays shown (a long paragraph's retyping).
    editing::EditWork edit_work;

    // The file dialogs: the picker back end (chosen at creation), the busy flag that allows one
    // dialog at a time, the queue of their answers (drained at the end of every frame) and the
    // control that ends a dialog still open when the application goes away.
    jobs::DialogServices<AppCore> dialogs;

    CommandRunner run_command;
    // After a committed edit, what the document's scripts said and asked for during it is
    // applied; installed with the window's state, whose command layer applies script effects.
    std::function<void(ui::App&, std::uint64_t document)> take_edit_effects;
    // Wakes the window from a worker thread; installed by the window.
    std::function<void()> wake;
    // Runs long work of a command on a thread of its own while the window keeps answering;
    // installed by the window. Without it the work runs on the calling thread.
    WaitingRunner run_waiting;
    // Runs the work through run_waiting, or on the calling thread without a window.
    void wait_for_work(const WaitCard& card, const std::function<void(WaitProgress&)>& work);
    // The running jobs' polls: text recognition, optimisation, actions. Like a picker's
    // continuation a poll is handed the core; one that reads a part's record asks `whole()`.
    std::vector<std::function<void(AppCore&)>> job_polls;

    // Documents arriving: requests waiting for the open worker, documents and picked files handed
    // over by other threads, files dropped on a document.
    opening::State opening;
    // The command line's options, kept back while the files it named are being opened.
    std::optional<std::vector<std::pair<std::string, std::string>>> launch_options;
    // Files of the open documents on disk: stamps, the watcher, held saves, closed files.
    files::FileState file_state;
    // The snapshots of unsaved documents; none when no recovery folder could be had.
    std::optional<RecoveryState> recovery;

    // The page area's pointer tool, which the keys, the tool strip, the overlays and the page
    // view all read: 0 Select, 1 Hand.
    std::uint8_t tool = 0;
    // The look new text boxes take, in every tab: the one last chosen in the Format text rows.
    engine::AddedItemSpec new_text_box_style;

    // Page views of the document tabs, by document id.
    std::map<std::uint64_t, std::unique_ptr<canvas::TabView>> tab_views;

    // The current view and tab.
    ViewKind view() const { return active_tab ? ViewKind::Tab : ViewKind::Home; }
    const engine::OpenDocument* current_document() const;

    // Replace the status message; `text` is shown unchanged (already translated and filled).
    // Its words say whether it is an error.
    void set_status(std::string text);
    void set_status(std::string text, widgets::StatusKind kind);
    // The engine's own words for a failed operation.
    void set_status_error(engine::Error error);
    // The translated, filled message.
    void set_status_with(std::string_view message,
                         const std::vector<std::pair<std::string, std::string>>& placeholders);
    void set_status_tr(std::string_view message) { set_status_with(message, {}); }
    // A finished job's summary: any other message replaces it, a job's progress does not, so
    // a progress report that arrives after the job ended (its own or another job's) cannot hide
    // how the job ended.
    void set_job_summary(std::string text);
    void set_job_summary_with(std::string_view message,
                              const std::vector<std::pair<std::string, std::string>>& placeholders);
    // A running job's progress: shown when it differs from the message (an unchanged text
    // keeps its display time), unless a job's summary is on the status line. Gives whether it
    // was shown.
    bool show_job_progress(std::string text);
    // A new job starts: the message standing (the last job's summary, say) gives way to its
    // progress.
    void begin_job_status();
    // A command starts: an error an earlier command left is no longer news, whatever this one
    // ends with (a job's summary stays: it tells of work that went on meanwhile).
    void end_standing_error();
    // An error set over another document than the one now shown is dropped: it would read as
    // this document's.
    void drop_error_of_other_document();

    bool tab_has_unsaved_changes(std::size_t tab) const;
    bool any_unsaved_changes() const;
    std::optional<std::string> tab_title(std::size_t tab) const;

    // Hands a checked or built-in address (never one straight from a document) to the desktop's
    // browser or mail program and keeps a copy in `last_opened_url`, whether or not the handler
    // could be started; a failed start goes to the status line.
    void open_url(std::string_view address);
    // The last address handed over by open_url.
    std::string last_opened_url;

    // Hands a file to the open worker; its answer arrives in `opening.pending_opens`. A refusal
    // (too many documents waiting, worker stopped) goes to the status line. `then_command` runs
    // once the document is shown.
    void open_path(const std::string& path, std::optional<std::string> then_command = std::nullopt);
    // Opens bytes at once on this thread and shows them in a new tab.
    std::expected<std::uint64_t, std::string> finish_open(const std::string& name,
                                                          cos::SharedBuffer bytes, bool show_panel);
    // Adds an opened document to the session and shows it in a new, current tab.
    std::uint64_t install_document(engine::OpenDocument document);
    // Closes a tab and its document.
    void close_tab(std::size_t tab);
};

}  // namespace folionix::ui
