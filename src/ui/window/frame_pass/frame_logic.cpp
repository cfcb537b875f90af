#include <algorithm>
#include <exception>

#include <GLFW/glfw3.h>

#include "base/exception_text.hpp"
#include "i18n/environment.hpp"
#include "i18n/language.hpp"
#include "ui/window/app.hpp"
#include "ui/window/automation/automation_hooks.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/dialogs/tools/action_runs.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/tab_actions.hpp"
#include "ui/window/page_view/copy_text.hpp"
#include "ui/window/page_view/tab_tool.hpp"
#include "ui/window/files/dropped_files.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/launch_options.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/window/open/open_submit.hpp"

namespace folionix::ui {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Anything that asks the user something holds back document opens.
bool opens_held(const App& app) {
    return app.dialog.is_open() || app.prompts.save_prompt || app.prompts.open_password_prompt ||
           app.prompts.unlock_prompt || app.prompts.link_prompt || app.prompts.update_dialog_open ||
           app.dialogs.busy->load();
}

bool deferred_held(const App& app) {
    return !app.opening.pending_opens.empty() || app.prompts.open_password_prompt ||
           app.prompts.notice_prompt || app.dialog.is_open() || app.prompts.save_prompt ||
           app.prompts.link_prompt;
}

bool has_properties_arg(std::uint8_t id) {
    return id == static_cast<std::uint8_t>(Dialog::Properties) ||
           id == static_cast<std::uint8_t>(Dialog::Marks) ||
           id == static_cast<std::uint8_t>(Dialog::Export);
}

void open_named_bytes(App& app, NamedBytes& entry, bool show_panel) {
    auto opened = app.finish_open(entry.name, cos::make_buffer(std::move(entry.bytes)), show_panel);
    if (!opened) {
        app.set_status_with("Couldn't open {name}: {e}", Pairs{{"name", entry.name}, {"e", opened.error()}});
    }
}

}  // namespace

void install_language(const std::string& tag) {
    i18n::set_current_language(i18n::language_for_setting(tag));
}

void bump_dialog_generation(App& app) {
    const std::optional<std::uint8_t> now =
        app.dialog.is_open() ? std::optional(app.dialog.id) : std::nullopt;
    const bool changed = now != app.seen_dialog ||
                         (now && has_properties_arg(*now) && app.dialog.data != app.seen_dialog_arg);
    if (changed) {
        app.seen_dialog = now;
        app.seen_dialog_arg = app.dialog.data;
        ++app.dialog_generation;
    }
}

void apply_pending_opens(App& app) {
    std::vector<PendingOpen> opens = std::exchange(app.opening.pending_opens, {});
    std::vector<PendingOpen> remaining;
    std::size_t i = 0;
    for (; i < opens.size(); ++i) {
        if (opens_held(app)) break;
        PendingOpen& open = opens[i];
        auto reply = open.reply.try_recv();
        if (!reply) {
            // The worker answers in order: a later reply found ready here was sent after this
            // one was looked at, and taking it first would put its tab before this one's.
            if (reply.error() == jobs::RecvError::Empty) break;
            app.set_status_with("Couldn't open {name}: the background worker stopped",
                                Pairs{{"name", open.name}});
            continue;
        }
        if (reply->id != open.request) {
            remaining.push_back(std::move(open));
            continue;
        }
        files::apply_open_reply(app, open, *reply);
    }
    for (; i < opens.size(); ++i) remaining.push_back(std::move(opens[i]));
    // Opens started by the steps above queue behind the ones still waiting.
    for (PendingOpen& added : app.opening.pending_opens)
        remaining.push_back(std::move(added));
    app.opening.pending_opens = std::move(remaining);
}

void apply_handover_queues(App& app) {
    for (NamedBytes& entry : app.opening.new_documents->take()) {
        app.shown_content = true;
        open_named_bytes(app, entry, true);
    }
    if (!deferred_held(app)) {
        for (NamedBytes& entry : app.opening.deferred_documents->take()) {
            open_named_bytes(app, entry, !app.shown_content);
        }
    }
    for (const NamedFailure& failure : app.opening.open_failures->take()) {
        app.set_status_with("Couldn't open {name}: {e}", Pairs{{"name", failure.name}, {"e", failure.error}});
    }
}

void apply_external_requests(App& app, WindowCommands& commands) {
    if (!app.opening.external_requests)
        return;
    for (const ExternalRequest& request : (*app.opening.external_requests)()) {
        if (request.kind == ExternalRequest::Kind::CloseWindow) {
            commands.close = true;
            continue;
        }
        for (const std::string& path : request.paths) app.open_path(path);
    }
}

void apply_picked_files(App& app) {
    for (const PickedFiles& entry : app.opening.picked_files->take()) {
        bool applies = !entry.bound_to;
        if (entry.bound_to) {
            const auto* tab = app.current_tab();
            const engine::OpenDocument* doc = app.engine.find(entry.bound_to->document);
            const std::optional<std::uint64_t> revision =
                doc ? std::optional(doc->revision()) : std::nullopt;
            applies = tab != nullptr && tab->document_id == entry.bound_to->document &&
                      revision == entry.bound_to->revision;
        }
        if (!applies) {
            app.set_status_tr(
                "The document changed while you were choosing a file, so nothing was changed.");
            continue;
        }
        if (!app.opening.picked_files_handler)
            continue;
        try {
            app.opening.picked_files_handler(app, entry);
        } catch (...) {
            const std::string why = base::exception_text(std::current_exception(), "unknown error");
            app.set_status_with("That didn't work: an internal error stopped it ({m}).",
                                Pairs{{"m", why}});
        }
    }
}

namespace {

// How soon the window looks again for field appearances being completed on a thread.
constexpr double kAppearancePollSeconds = 0.05;
// How soon the window looks again at a running optimisation: its worker never wakes the window,
// so these frames move its card and take its result.
constexpr double kOptimizePollSeconds = 0.05;
// How soon the window looks again at a running text recognition, so its progress moves on
// without input.
constexpr double kRecognitionPollSeconds = 0.2;

// The field appearances a large form's opening left for later arrive from their thread: the
// document's view draws its pages from the completed state once its revision moves on.
void settle_form_appearances(App& app, WindowCommands& commands) {
    app.engine.settle_appearances();
    if (app.engine.completing_appearances()) commands.request_repaint_after(kAppearancePollSeconds);
}

}  // namespace

void App::update(FrameInput& input, WindowCommands& commands) {
    rescue_tiny_window(window_size_fix, input, commands);
    bump_dialog_generation(*this);
    install_language(settings.language);
    refresh_open_notifier(*this);
    apply_pending_opens(*this);
    settle_form_appearances(*this, commands);
    follow_front_tab_tool(*this, tool, tool_before_space);
    apply_appearance(*this, combine, frame_ready, shown_content, input, commands);
    apply_pending_insert(*this, input, commands);
    route_dropped_files(*this, input, commands);
    apply_handover_queues(*this);
    apply_launch_options_kept(*this);
    apply_external_requests(*this, commands);
    js::note_shown_pages(*this);
    js::take_script_effects(*this);
    handle_automation(*this, control.get(), input, commands);
    apply_quit_and_close(*this, input, commands);
    run_periodic_tasks(*this, input, commands);
    poll_update_check(*this);
    poll_printing(*this, commands);
    // Shortcuts pressed behind an edit that failed would act on a document without it.
    if (!commands::run_pending_tab_action(*this)) queued_commands.clear();
    std::vector<QueuedCommand> queued = std::exchange(queued_commands, {});
    close_left_popups(*this, popup_owner, input);
    apply_keyboard(*this, input, commands);
    // Ctrl+C (or Ctrl+Insert) copies the page view's selected text unless a field has the keys.
    if (active_tab && !input.text_input_focused &&
        (input.consume_key(GLFW_KEY_C, ModCtrl) || input.consume_key(GLFW_KEY_INSERT, ModCtrl))) {
        copy_selected_text(*this, *active_tab);
    }
    settle_window_focus(*this, input);
    run_queued_commands(*this, std::move(queued));
    poll_export(*this, commands);
    // Before the jobs' polls: what waited for the edit (a save) may install its own poll.
    editing::poll_edit(*this);
    for (auto& poll : job_polls) {
        if (poll) poll(*this);
    }
    if (tool_records.optimize_job) commands.request_repaint_after(kOptimizePollSeconds);
    if (tool_records.page_ocr_job || tool_records.file_ocr_job)
        commands.request_repaint_after(kRecognitionPollSeconds);
    if (tool_records.action_run) commands.request_repaint_after(actions_ui::kActionPollSeconds);
    apply_picked_files(*this);
    drain_picker_results(*this);
    // After everything that may switch the shown tab this frame.
    drop_error_of_other_document();
}

}  // namespace folionix::ui
