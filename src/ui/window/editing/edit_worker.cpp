#include "ui/window/editing/edit_worker.hpp"

#include <atomic>
#include <utility>
#include <variant>

#include "engine/exchange/form_data_files.hpp"
#include "engine/session/detached_change.hpp"
#include "forms/readers.hpp"
#include "jobs/background_result.hpp"
#include "jobs/channel.hpp"
#include "ui/canvas/page_tool_lists.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/certified_edit.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/page_refresh_after_edit.hpp"

namespace folionix::ui::editing {

struct RunningEdit {
    std::uint64_t document = 0;
    engine::ActionName name;
    BeforeEdit before;
    std::shared_ptr<engine::DetachedChange> change;
    std::shared_ptr<jobs::Receiver<engine::Result<void>>> result;
    std::function<void(AppCore&)> then;
    std::function<void(AppCore&)> cancelled;
    // The share done, told by the worker and read by the card each frame.
    std::shared_ptr<std::atomic<float>> fraction = std::make_shared<std::atomic<float>>(0.0f);
    // The edited page's tool lists, written by the worker before it sends the outcome.
    std::shared_ptr<std::optional<canvas::PageToolLists>> lists =
        std::make_shared<std::optional<canvas::PageToolLists>>();
};

namespace {

// Field values up to this many bytes together are applied and drawn in a moment.
constexpr std::size_t kLongValuesBytes = 1u << 20;

std::size_t value_bytes(const engine::EditOp& op) {
    std::size_t bytes = 0;
    if (const auto* run = std::get_if<engine::EditOp::RunJavaScript>(&op.data)) {
        for (const engine::js::FieldChange& change : run->changes)
            if (change.values)
                for (const std::string& value : *change.values) bytes += value.size();
    } else if (const auto* batch = std::get_if<engine::EditOp::Batch>(&op.data)) {
        for (const engine::EditOp& inner : batch->operations) bytes += value_bytes(inner);
    }
    return bytes;
}

std::optional<std::size_t> tab_of(const AppCore& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document) return i;
    return std::nullopt;
}

// The changed copy's field list, read on the worker: the window would otherwise read it on its
// frame once the state is taken in, and a form's list grows with its values.
void read_fields_of_change(engine::DetachedChange& change) {
    engine::OpenDocument* made = change.session.find(change.id);
    if (made == nullptr || !made->document || made->undo.empty() ||
        !folionix::forms::acro_form(*made->document))
        return;
    made->fields_read =
        std::make_shared<const folionix::forms::FieldList>(engine::document_fields(*made->document));
    made->fields_read_state = made->state;
}

// A retyped paragraph's page, read on the worker from the changed copy: the edit-text tool,
// still chosen, would otherwise read the whole page again in the frame the change lands in.
void read_tool_lists_of_change(engine::DetachedChange& change,
                               std::optional<canvas::PageToolLists>& lists) {
    const auto* paragraph = std::get_if<engine::EditOp::EditParagraph>(&change.op.data);
    const engine::OpenDocument* made = change.session.find(change.id);
    if (paragraph == nullptr || made == nullptr || !made->document) return;
    lists = canvas::read_page_tool_lists(*made, paragraph->page);
}

EditStart applied_now(AppCore& app, std::size_t index, engine::EditOp op,
                      const std::function<void(AppCore&)>& then) {
    if (!apply_edit_to(app, index, std::move(op))) return EditStart::Failed;
    if (then) then(app);
    return EditStart::Applied;
}

}  // namespace

// Retyping a paragraph lays the page's text out again, which grows with the paragraph; an
// import reads its file and sets every field it names.
bool grows_with_content(const engine::EditOp& op) {
    return std::holds_alternative<engine::EditOp::EditParagraph>(op.data) ||
           std::holds_alternative<engine::EditOp::ImportFormData>(op.data) ||
           value_bytes(op) > kLongValuesBytes;
}

EditStart apply_edit_off_frame(AppCore& app, engine::EditOp op, std::function<void(AppCore&)> then,
                               std::function<void(AppCore&)> cancelled) {
    if (app.current_tab() == nullptr) return EditStart::Failed;
    return apply_edit_off_frame_to(app, *app.active_tab, std::move(op), std::move(then),
                                   std::move(cancelled));
}

EditStart apply_edit_off_frame_to(AppCore& app, std::size_t index, engine::EditOp op,
                                  std::function<void(AppCore&)> then,
                                  std::function<void(AppCore&)> cancelled) {
    if (index >= app.tabs.size()) return EditStart::Failed;
    // One at a time; another document's edit meanwhile is made on the window's thread.
    if (!app.run_waiting || app.edit_work.running || !grows_with_content(op))
        return applied_now(app, index, std::move(op), then);
    const std::uint64_t id = app.tabs[index].document_id;
    const engine::ActionName name = op.action_name();
    if (hold_for_certification(app, id, op)) return EditStart::Failed;
    const BeforeEdit before = view_before_edit(app, id, op);
    auto change = engine::begin_change(app.engine, id, op);
    if (!change) {
        show_failure(app, op, name, change.error());
        if (cancelled) cancelled(app);
        return EditStart::Failed;
    }
    auto job = std::make_shared<RunningEdit>();
    job->document = id;
    job->name = name;
    job->before = before;
    job->change = std::make_shared<engine::DetachedChange>(std::move(*change));
    job->then = std::move(then);
    job->cancelled = std::move(cancelled);
    auto [sender, receiver] = jobs::make_channel<engine::Result<void>>();
    job->result = std::make_shared<jobs::Receiver<engine::Result<void>>>(std::move(receiver));
    // The copy's session tells the worker's progress; the shares only grow, also when a route
    // that gave up is followed by another.
    job->change->session.edit_progress = [told = job->fraction](double share) {
        float shown = told->load(std::memory_order_relaxed);
        const float now = static_cast<float>(share);
        while (now > shown && !told->compare_exchange_weak(shown, now, std::memory_order_relaxed)) {
        }
    };
    jobs::Job work = [copy = job->change, told = job->fraction, lists = job->lists,
                      sender = std::move(sender), wake = app.wake]() mutable {
        engine::Result<void> applied = copy->apply();
        if (applied) {
            read_fields_of_change(*copy);
            read_tool_lists_of_change(*copy, *lists);
        }
        // The card reaches its end in the frames before the window takes the outcome.
        told->store(1.0f, std::memory_order_relaxed);
        sender.send(std::move(applied));
        if (wake) wake();
    };
    auto started = app.edit_work.launch
                       ? app.edit_work.launch(std::move(work))
                       : jobs::start_worker("folionix-edit", std::move(work),
                                            jobs::kBackgroundStackBytes);
    if (!started) {
        (void)engine::end_change(app.engine, *job->change, false);
        show_failure(app, job->change->op, name, engine::Error::message(started.error().to_string()));
        if (job->cancelled) job->cancelled(app);
        return EditStart::Failed;
    }
    app.edit_work.running = std::move(job);
    return EditStart::Started;
}

bool edit_running_of(const AppCore& app, std::uint64_t document) {
    return app.edit_work.running && app.edit_work.running->document == document;
}

bool after_running_edit(AppCore& app, std::uint64_t document, std::function<void(AppCore&)> then) {
    if (!edit_running_of(app, document)) return false;
    RunningEdit& job = *app.edit_work.running;
    job.then = [first = std::move(job.then), then = std::move(then)](AppCore& core) {
        if (first) first(core);
        if (then) then(core);
    };
    return true;
}

const engine::EditOp* running_edit_op(const AppCore& app, std::uint64_t document) {
    return edit_running_of(app, document) ? &app.edit_work.running->change->op : nullptr;
}

std::optional<std::string> running_edit_title(const AppCore& app) {
    if (!app.edit_work.running) return std::nullopt;
    return undo_status_label(app.edit_work.running->name);
}

float running_edit_fraction(const AppCore& app) {
    if (!app.edit_work.running) return 0;
    return app.edit_work.running->fraction->load(std::memory_order_relaxed);
}

bool cancel_running_edit(AppCore& app) {
    const std::shared_ptr<RunningEdit> job = std::exchange(app.edit_work.running, nullptr);
    if (!job) return false;
    // The worker may still be changing its copy: only the document is touched here. Dropping
    // the receiver drops the outcome it sends; the copy goes with the worker.
    engine::drop_change(app.engine, job->document);
    app.set_status_with("{label} was cancelled; the document is unchanged.",
                        {{"label", undo_status_label(job->name)}});
    if (job->cancelled) job->cancelled(app);
    return true;
}

void poll_edit(AppCore& app) {
    std::shared_ptr<RunningEdit>& running = app.edit_work.running;
    if (!running) return;
    auto received = running->result->try_recv();
    if (!received && received.error() == jobs::RecvError::Empty) return;
    const std::shared_ptr<RunningEdit> job = std::exchange(running, nullptr);
    engine::Result<void> applied =
        received ? std::move(*received)
                 : engine::Result<void>(std::unexpected(
                       engine::Error::message("the change stopped unexpectedly")));
    const engine::EditOp& op = job->change->op;
    const engine::Result<void> landed = engine::end_change(app.engine, *job->change, applied.has_value());
    // A document closed meanwhile takes nothing: there is nothing to tell.
    if (!landed && landed.error().kind() == engine::Error::Kind::NoSuchDocument) return;
    if (!applied || !landed) {
        // The status line says why; what the edit was made from comes back, so that a commit
        // refused (a character no face draws) leaves the typing open to be mended.
        show_failure(app, op, job->name, applied ? landed.error() : applied.error());
        if (job->cancelled) job->cancelled(app);
        return;
    }
    // What the edit carried grew the document: its report is read aside, not in a frame.
    const engine::OpenDocument* grown = app.engine.find(job->document);
    if (grown != nullptr && value_bytes(op) > kLongValuesBytes) grown->read_report_aside();
    if (const std::optional<std::size_t> index = tab_of(app, job->document)) {
        follow_edit(app, *index, op, job->before);
        const engine::OpenDocument* doc = app.engine.find(job->document);
        if (const auto view = app.tab_views.find(job->document); view != app.tab_views.end()) {
            view->second->tab.tools.objects.cache.clear();
            if (*job->lists && doc != nullptr)
                canvas::take_page_tool_lists(view->second->tab.tools, doc->revision(),
                                             std::move(**job->lists));
        }
    }
    if (job->then) job->then(app);
}

}  // namespace folionix::ui::editing
