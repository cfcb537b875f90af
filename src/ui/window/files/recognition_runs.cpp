/*
 * Runs text recognition on worker threads, at most one job for an open document's pages and one
 * for a batch of files. Each start function shares a progress object with its worker and keeps it
 * in app.tool_records, where its presence marks the job as running. poll_ocr, called by the frame
 * once install_poll has added it, takes the outcome under the progress lock, clears the record and
 * reports. Page results are added to the document first, against the revision they were made from.
 */
#include "ui/window/files/recognition_runs.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/ocr_jobs.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::ocr_ui {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kAlreadyRunning = "Text recognition is already running";

engine::OcrOptions recognition_settings(const App& app) {
    const ocr::OcrOptions& chosen = app.tool_records.ocr;
    engine::OcrOptions options;
    options.language = chosen.language;
    options.dpi = static_cast<float>(chosen.resolution);
    // The stored choice says whether to include pages with text and the engine's option whether to
    // skip them, so the flag is inverted.
    options.skip_pages_with_text = !chosen.include_pages_with_text;
    return options;
}

// The one-or-many choice by comparing with 1, each form its own (translated) text.
std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
    if (n == 1) return std::string(one);
    return i18n::fill_placeholders(many, {{"n", std::to_string(n)}});
}

std::function<void()> waker(const App& app) { return app.wake; }

// The frame polls text recognition first, before the other jobs, once a job has been started.
void install_poll(App& app) {
    // Sets the flag and reads its old value in one step, so later jobs don't insert a second poll.
    // The poll stays installed after a job ends and does nothing while no job is recorded.
    if (std::exchange(app.tool_records.ocr_poll_installed, true)) return;
    app.job_polls.insert(app.job_polls.begin(), [](AppCore& target) { poll_ocr(target.whole()); });
}

void poll_file_batch(App& app) {
    // A reference to the record itself, so the reset below is what lets the next batch start.
    std::shared_ptr<jobs::OcrFilesProgress>& job = app.tool_records.file_ocr_job;
    if (!job) return;
    std::optional<std::string> message;
    std::uint64_t done = 0, total = 0;
    {
        // The lock lives in its own block because the mutex belongs to the progress object: the
        // reset below may drop the last owner, and the guard must have let go by then.
        std::lock_guard lock(job->mutex);
        message = std::move(job->message);
        // A moved-from optional still counts as holding a value, so it is emptied explicitly.
        job->message.reset();
        done = job->done;
        total = job->total;
    }
    // The message is the sign that the batch has ended; without one the job is still running.
    if (!message) {
        app.show_job_progress(progress_text(true, done, total));
        return;
    }
    job.reset();
    app.set_job_summary(std::move(*message));
}

void commit_pages(App& app, const PageOcrRun& run, std::vector<engine::OcrPageResult> results) {
    std::uint64_t recognised = 0, had_text = 0, failed = 0;
    // Each result lands in one count: no note means recognised, a note with the failed flag means
    // failed, and any other note counts as a page that already had text.
    for (const engine::OcrPageResult& result : results) {
        if (!result.note) {
            ++recognised;
        } else if (result.failed) {
            ++failed;
        } else {
            ++had_text;
        }
    }
    // The words belong to the state the pages were drawn from; a document changed since then
    // is refused by the engine with its own message.
    auto words = engine::add_recognized_text(app.engine, run.document_id, results, run.revision);
    if (!words) {
        // A refusal is an error: it stands until the user acts, like any other failed edit.
        app.set_status_error(std::move(words).error());
        app.status_is_summary = true;
        return;
    }
    const engine::OpenDocument* doc = app.engine.find(run.document_id);
    // Several tabs can show the same document, so each match is brought up to date. Its page list
    // is synced before the tab is clamped to the document.
    for (std::size_t i = 0; doc != nullptr && i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id != run.document_id) continue;
        canvas::tab_view_for(app, i).tab.sync_pages(doc->pages);
        editing::clamp_tab_to_document(app, i);
    }
    app.set_job_summary(page_summary(*words, recognised, had_text, failed));
}

void poll_page_job(App& app) {
    std::optional<PageOcrRun>& job = app.tool_records.page_ocr_job;
    if (!job) return;
    // Words that come while their document is being saved (or changed on a worker) wait for
    // that to end: the session takes no change meanwhile, and a save leaves the pages they were
    // placed on as they were.
    const engine::OpenDocument* doc = app.engine.find(job->document_id);
    const bool held = doc != nullptr && doc->held();
    std::optional<jobs::OcrPagesProgress::Outcome> result;
    {
        std::lock_guard lock(job->progress->mutex);
        // While the document is held the result stays in the progress object, and a later poll
        // takes it from there.
        if (!held) {
            result = std::move(job->progress->result);
            job->progress->result.reset();
        }
    }
    if (!result) {
        app.show_job_progress(progress_text(false, job->steps->done(), job->steps->total()));
        return;
    }
    // Copied before the reset, since job refers to the record being cleared and commit_pages still
    // needs the document and revision.
    const PageOcrRun run = *job;
    job.reset();
    if (auto* failure = std::get_if<std::string>(&*result)) {
        app.set_job_summary(std::move(*failure));
        return;
    }
    commit_pages(app, run, std::get<std::vector<engine::OcrPageResult>>(std::move(*result)));
}

}  // namespace

// With 120 words, 3 recognised pages, 1 that had text and 0 failed, the English message is
// "Recognized 120 words on 3 pages; 1 page already had text". Counts of zero add no clause at the
// end.
std::string page_summary(std::uint64_t words, std::uint64_t recognised, std::uint64_t had_text,
                         std::uint64_t failed) {
    const std::string word_text =
        counted(words, i18n::tr("Recognized 1 word"), i18n::tr("Recognized {n} words"));
    const std::string page_text = counted(recognised, i18n::tr("1 page"), i18n::tr("{n} pages"));
    std::string message = i18n::fill_placeholders(i18n::tr("{words} on {pages}"),
                                                  {{"words", word_text}, {"pages", page_text}});
    if (had_text > 0)
        message += counted(had_text, i18n::tr("; 1 page already had text"),
                           i18n::tr("; {n} pages already had text"));
    if (failed > 0)
        message += counted(failed, i18n::tr("; 1 page couldn't be recognized"),
                           i18n::tr("; {n} pages couldn't be recognized"));
    return message;
}

std::string progress_text(bool files, std::uint64_t done, std::uint64_t total) {
    const std::uint64_t all = std::max<std::uint64_t>(total, 1);
    // Shows the item being worked on, not the number finished: 0 done of 3 reads "1 of 3", and 3
    // done stays at "3 of 3". A total of 0 reads "1 of 1".
    const std::uint64_t at = std::min(done + 1, all);
    const std::string_view text = files ? i18n::tr("Recognizing text… file {d} of {t}")
                                        : i18n::tr("Recognizing text… page {d} of {t}");
    return i18n::fill_placeholders(text, {{"d", std::to_string(at)}, {"t", std::to_string(all)}});
}

void recognize_current_document(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    if (app.tool_records.page_ocr_job) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    const std::uint64_t id = tab->document_id;
    // The pages are recognised as the user sees them: typed text and queued gestures go in
    // first, else the recognised layer would be refused as made on an older document.
    if (commands::settle_document(app, id, [id](AppCore& core) {
            // Starts over from the top once the document has settled, but only if it is still the
            // one shown, so recognition never moves to another document.
            if (const settings::DocumentTab* shown = core.current_tab();
                shown != nullptr && shown->document_id == id)
                recognize_current_document(core.whole());
        }) != commands::Settled::Ready)
        return;
    // Looked up again because settling may have changed the tabs, which would leave the earlier
    // pointer stale.
    tab = app.current_tab();
    if (tab == nullptr) return;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr) return;
    if (!doc->loaded()) {
        app.set_status(doc->not_editable_reason.value_or(""));
        return;
    }
    const ocr::OcrRequest request =
        ocr::ocr_request(app.tool_records.ocr, tab->current_page, doc->page_count());
    std::optional<engine::OcrPlan> plan =
        engine::page_images_for_ocr(app.engine, doc->id, request.pages, recognition_settings(app));
    if (!plan) return;
    auto progress = std::make_shared<jobs::OcrPagesProgress>();
    // The document, the revision and the page count are read here, before the plan is moved into
    // the job.
    const PageOcrRun run{progress, plan->document, plan->revision};
    // The status line reads "page 1 of N" before the worker's first report.
    run.steps->report(0, plan->selected.size());
    jobs::PagesReport report = [steps = run.steps](std::uint64_t done, std::uint64_t total) {
        return steps->report(done, total);
    };
    auto started = jobs::start_worker(
        jobs::kOcrPagesThreadName,
        [job = jobs::OcrPagesJob{std::move(*plan), progress, render::mupdf::mupdf_engine(),
                                 std::move(report), waker(app)}]() mutable {
            jobs::recognize_pages_job(std::move(job));
        });
    if (!started) {
        app.set_status_with("Couldn't start text recognition: {e}",
                            Pairs{{"e", started.error().to_string()}});
        return;
    }
    // Recorded only once the worker has started, so a failed start leaves nothing behind that
    // would refuse the next try.
    app.tool_records.page_ocr_job = run;
    app.begin_job_status();
    install_poll(app);
    // Polling at once sets the progress text without waiting for the next frame.
    poll_ocr(app);
}

void choose_folder_for_files(App& app, std::vector<std::filesystem::path> files) {
    // Checked before the picker opens, so the user isn't asked for a folder in vain.
    if (app.tool_records.file_ocr_job) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    // Read now and carried along, so the batch keeps these settings even if they change while the
    // picker is open.
    engine::OcrOptions options = recognition_settings(app);
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::string(i18n::tr("Choose a folder for the searchable files"));
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [files = std::move(files), options = std::move(options)](
                     AppCore& target, jobs::PickedPaths folders) mutable {
                     // Cancelled: no job and no message.
                     if (const std::filesystem::path* folder = jobs::first_path(folders))
                         start_file_batch(target.whole(), std::move(files), std::move(options), *folder);
                 });
}

void start_file_batch(App& app, std::vector<std::filesystem::path> files,
                      engine::OcrOptions options, std::filesystem::path folder) {
    // Checked again, since another batch may have started while the folder was being chosen.
    if (app.tool_records.file_ocr_job) {
        app.set_status_tr(kAlreadyRunning);
        return;
    }
    auto progress = std::make_shared<jobs::OcrFilesProgress>();
    // Set before the worker exists, so no lock is needed yet.
    progress->total = files.size();
    jobs::OcrFilesJob job;
    for (std::filesystem::path& path : files) {
        // Taken before the path is moved away below. A path ending in a separator, such as
        // "scans/", has an empty file name and gets the fallback.
        std::string name = path.filename().string();
        job.files.push_back({name.empty() ? std::string("file.pdf") : std::move(name), nullptr,
                             std::move(path)});
    }
    job.options = std::move(options);
    job.folder = std::move(folder);
    job.interface_language = &i18n::current_language();
    job.progress = progress;
    job.page_engine = render::mupdf::mupdf_engine();
    job.readable_check = app.engine.readable_check;
    job.wake = waker(app);
    auto started = jobs::start_worker(jobs::kOcrFilesThreadName, [job = std::move(job)]() mutable {
        jobs::recognize_files_job(std::move(job));
    });
    if (!started) {
        app.set_status_with("Couldn't start text recognition: {e}",
                            Pairs{{"e", started.error().to_string()}});
        return;
    }
    app.tool_records.file_ocr_job = progress;
    app.begin_job_status();
    install_poll(app);
    poll_ocr(app);
}

void poll_ocr(App& app) {
    poll_file_batch(app);
    // Polled second, so when both jobs run, the page job's status call comes last.
    poll_page_job(app);
}

}  // namespace folionix::ui::ocr_ui
