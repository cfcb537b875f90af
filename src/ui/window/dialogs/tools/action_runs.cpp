#include "ui/window/dialogs/tools/action_runs.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/action_jobs.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/dialogs/wizard_rules.hpp"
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
    app.job_polls.push_back([](App& target) { poll_run(target); });
}

}  // namespace

void choose_files(App& app, const settings::actions::CustomAction& action) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    request.title = i18n::fill_placeholders(i18n::tr("Files for {name}"), {{"name", action.name}});
    request.filters = {{"PDF", {"pdf"}}};
    // The run takes the action as it was at the click, whatever is edited meanwhile.
    launch_picker(app, std::move(request), std::nullopt,
                  [copy = action](AppCore& target, jobs::PickedPaths paths) {
                      run_picked_files(target.whole(), copy, std::move(paths));
                  });
}

void run_picked_files(App& app, const settings::actions::CustomAction& action,
                      jobs::PickedPaths paths) {
    choose_results_folder(app, action, std::move(paths));
}

void run_in_picked_folder(App& app, const settings::actions::CustomAction& action,
                          std::vector<std::filesystem::path> files, jobs::PickedPaths folders) {
    // Cancelled: no run and no message.
    if (const std::filesystem::path* folder = jobs::first_path(folders))
        start_run_in_folder(app, action, std::move(files), *folder);
}

void choose_results_folder(App& app, const settings::actions::CustomAction& action,
                           std::vector<std::filesystem::path> files) {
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
                         std::vector<std::filesystem::path> files, std::filesystem::path folder) {
    if (app.tool_records.action_run) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    auto progress = std::make_shared<jobs::ActionProgress>();
    progress->total = files.size();
    jobs::ActionFilesJob job;
    for (std::filesystem::path& path : files) {
        std::string name = path.filename().string();
        job.files.push_back({std::move(name), std::move(path), nullptr});
    }
    job.action = guided_action(action);
    job.folder = std::move(folder);
    job.interface_language = &i18n::current_language();
    job.progress = progress;
    job.page_engine = render::mupdf::mupdf_engine();
    job.readable_check = app.engine.readable_check;
    job.wake = app.wake;
    auto started = jobs::start_worker(jobs::kActionThreadName, [job = std::move(job)]() mutable {
        jobs::run_files_job(std::move(job));
    });
    if (!started) {
        // Nothing was recorded, so a later start is not refused as already running.
        app.set_status_with("Couldn't start the action: {e}", {{"e", started.error().to_string()}});
        return;
    }
    app.tool_records.action_run = progress;
    // The last run's summary would stand over this run's progress card until its time is up.
    app.begin_job_status();
    install_poll(app);
    poll_run(app);
}

void poll_run(App& app) {
    std::shared_ptr<jobs::ActionProgress>& run = app.tool_records.action_run;
    if (!run)
        return;
    std::optional<std::string> message;
    {
        std::lock_guard lock(run->mutex);
        message = std::move(run->message);
        run->message.reset();
    }
    // While the run works its progress card says which file it is at; the status line only
    // takes the summary.
    if (message) {
        run.reset();
        app.set_job_summary(std::move(*message));
    }
}

}  // namespace folionix::ui::actions_ui
