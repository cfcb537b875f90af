#include "ui/window/dialogs/tools/action_runs.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/action_jobs.hpp"
#include "jobs/whole_file.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/dialogs/wizard_rules.hpp"
#include "ui/toasts/toast_rules.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::actions_ui {

namespace {

constexpr const char* kAlreadyRunning = "An action is already running";

// The run's own record of the action: its shown name and the engine's steps.
engine::GuidedAction guided_action(const settings::actions::CustomAction& action) {
    engine::GuidedAction guided;
    guided.name = dialogs::shown_action_name(action);
    guided.built_in = action.built_in;
    for (const settings::actions::ActionStep& step : action.steps)
        if (auto known =
                engine::ActionStep::from_name(settings::actions::step_name(step.kind), step.text))
            guided.steps.push_back(std::move(*known));
    return guided;
}

void install_poll(App& app) {
    if (std::exchange(app.tool_records.action_poll_installed, true))
        return;
    app.job_polls.push_back([](AppCore& target) { poll_run(target.whole()); });
}

}  // namespace

void choose_files(App& app, const settings::actions::CustomAction& action) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    // The action's name as stored: a built-in action keeps its English name in the title.
    request.title =
        i18n::fill_placeholders(i18n::tr("Files for {name}"), {{"name", action.name}});
    request.filters = {{"PDF", {"pdf"}}};
    // The run takes the action as it was at the click, whatever is edited meanwhile.
    launch_picker(app, std::move(request), std::nullopt,
                  [copy = action](AppCore& target, jobs::PickedPaths paths) {
                      run_picked_files(target.whole(), copy, std::move(paths));
                  });
}

void run_picked_files(App& app, const settings::actions::CustomAction& action,
                      jobs::PickedPaths paths) {
    std::vector<jobs::ActionFile> files;
    for (const std::filesystem::path& path : paths) {
        std::string name = path.filename().string();
        auto bytes = jobs::read_whole_file_shared(path, jobs::kInterfaceReadLimit);
        if (!bytes) {
            // A run missing one of the picked files would read as done; nothing runs instead.
            app.set_status_with("Couldn't read {name}: {e}",
                                {{"name", name}, {"e", bytes.error().to_string()}});
            return;
        }
        files.push_back({std::move(name), std::move(*bytes)});
    }
    choose_results_folder(app, action, std::move(files));
}

void run_in_picked_folder(App& app, const settings::actions::CustomAction& action,
                          std::vector<jobs::ActionFile> files, jobs::PickedPaths folders) {
    // Cancelled: no run and no message.
    if (const std::filesystem::path* folder = jobs::first_path(folders))
        start_run_in_folder(app, action, std::move(files), *folder);
}

void choose_results_folder(App& app, const settings::actions::CustomAction& action,
                           std::vector<jobs::ActionFile> files) {
    if (files.empty())
        return;
    if (app.tool_records.action_run) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::string(i18n::tr("Choose a folder for the results"));
    start_picker(
        app, std::move(request), jobs::DocumentKey{},
        [action, files = std::move(files)](AppCore& target, jobs::PickedPaths folders) mutable {
            run_in_picked_folder(target.whole(), action, std::move(files), std::move(folders));
        });
}

void start_run_in_folder(App& app, const settings::actions::CustomAction& action,
                         std::vector<jobs::ActionFile> files, std::filesystem::path folder) {
    if (app.tool_records.action_run) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    auto progress = std::make_shared<jobs::ActionProgress>();
    progress->total = files.size();
    jobs::ActionFilesJob job;
    job.files = std::move(files);
    job.action = guided_action(action);
    job.folder = std::move(folder);
    job.interface_language = &i18n::current_language();
    job.progress = progress;
    job.page_engine = render::mupdf::mupdf_engine();
    job.readable_check = app.engine.readable_check;
    auto started = jobs::start_worker(jobs::kActionThreadName, [job = std::move(job)]() mutable {
        jobs::run_files_job(std::move(job));
    });
    if (!started) {
        // Nothing was recorded, so a later start is not refused as already running.
        app.set_status_with("Couldn't start the action: {e}", {{"e", started.error().to_string()}});
        return;
    }
    app.tool_records.action_run = progress;
    // The last run's summary would stand over this run's progress until its time is up.
    app.begin_job_status();
    install_poll(app);
    poll_run(app);
}

void poll_run(App& app) {
    std::shared_ptr<jobs::ActionProgress>& run = app.tool_records.action_run;
    if (!run)
        return;
    std::optional<std::string> message;
    std::uint64_t done = 0, total = 0;
    {
        std::lock_guard lock(run->mutex);
        message = std::move(run->message);
        run->message.reset();
        done = run->done;
        total = run->total;
    }
    if (message) {
        run.reset();
        app.set_job_summary(std::move(*message));
        return;
    }
    // An unchanged text keeps its display time; the frame comes back for it every
    // kActionPollSeconds.
    app.show_job_progress(toasts::action_progress_text(done, total));
}

}  // namespace folionix::ui::actions_ui
