/*
 * Runs text recognition on the calling thread, for the pages of one plan or for a list of files.
 * Both jobs get the shared recogniser first and report its absence as their outcome. The pages job
 * only collects results, whereas the files job carries each file through reading, opening,
 * recognising, saving and writing, and turns a failure at any of these steps into a line of the
 * summary. Outcomes are stored under the progress mutex, and the window is woken after the lock is
 * released.
 */
#include "jobs/ocr_jobs.hpp"

#include <exception>

#include "engine/commands/ocr_engine.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/whole_file.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::jobs {
namespace {

// `words` has meaning only while `failure` is empty; each failing return leaves it at 0.
struct FileOutcome {
    std::uint64_t words = 0;
    std::optional<std::string> failure;
};

FileOutcome recognize_file(const ::folionix::ocr::OcrEngine& recogniser, OcrFile& file,
                           const OcrFilesJob& job) {
    if (!file.bytes) {
        auto read = read_whole_file_shared(file.path, kInterfaceReadLimit);
        if (!read) return {0, read.error().to_string()};
        file.bytes = std::move(*read);
    }
    engine::Engine session;
    session.readable_check = job.readable_check;
    // A failure inside the opening code is this file's failure, not the job's end.
    std::optional<std::expected<std::uint64_t, engine::OpenError>> opened;
    try {
        opened = session.open_bytes(file.name, std::nullopt, file.bytes);
    } catch (const std::exception& e) {
        return {0, e.what()};
    } catch (...) {
        return {0, "opening failed unexpectedly"};
    }
    if (!*opened) return {0, opened->error().to_string()};
    const std::uint64_t id = **opened;
    const engine::OpenDocument* doc = session.find(id);
    // A document can open and still not be loaded, in which case its own reason, possibly empty,
    // becomes the failure.
    if (!doc->loaded()) return {0, doc->not_editable_reason.value_or("")};
    std::optional<engine::OcrPlan> plan =
        engine::page_images_for_ocr(session, id, {}, job.options);
    if (!plan) return {0, "the document could not be read"};
    render::PdfContext context = engine::ocr_context(*plan, job.page_engine);
    std::vector<engine::OcrPageResult> results;
    // A page that gives no result is left out and does not fail the file.
    for (std::uint64_t page : plan->selected)
        if (auto result = engine::recognize_page(recogniser, context, *plan, page))
            results.push_back(std::move(*result));
    auto words = engine::add_recognized_text(session, id, results, plan->revision);
    if (!words) return {0, words.error().to_string()};
    // With no words added, the file's own bytes go to the folder unchanged, without being saved
    // anew.
    cos::SharedBuffer out = file.bytes;
    if (*words > 0) {
        auto saved = session.write_document(id);
        if (!saved) return {0, saved.error().to_string()};
        // The saved bytes must open again before anything reaches the folder, so a result that
        // cannot be read back creates no file.
        if (auto reopened = session.reopen_saved(id, *saved); !reopened)
            return {0, reopened.error().to_string()};
        out = *saved;
    }
    // Keeps the bare error text. The folder message already names the file, and the caller puts
    // the name in front again, so it serves only when the writer never ran, as when no name could
    // be claimed.
    std::optional<std::string> write_error;
    const FolderFileWriter writer = [&](const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes) {
        platform::Result<void> written = job.writer ? job.writer(path, bytes)
                                                    : platform::write_file_atomic(path, bytes);
        if (!written) write_error = written.error().to_string();
        return written;
    };
    const std::vector<OutputFile> files = {{file.name, out}};
    const FolderWriteResult written = write_files_to_folder(files, job.folder, writer);
    if (!written.all_written) return {0, write_error.value_or(written.message)};
    return {*words, std::nullopt};
}

// `files` counts successes only. With 120 words, 2 files and one failure "c.pdf: x" the text is
// "Recognized 120 words in 2 files; failed: c.pdf: x".
std::string files_summary(std::uint64_t words, std::uint64_t files,
                          const std::vector<std::string>& failures) {
    const std::string w = std::to_string(words), n = std::to_string(files);
    std::string summary =
        files == 1 ? i18n::fill_placeholders(i18n::tr("Recognized {w} words in 1 file"), {{"w", w}})
                   : i18n::fill_placeholders(i18n::tr("Recognized {w} words in {n} files"),
                                             {{"w", w}, {"n", n}});
    if (!failures.empty()) {
        std::string list;
        for (const std::string& failure : failures) {
            if (!list.empty()) list += "; ";
            list += failure;
        }
        summary += i18n::fill_placeholders(i18n::tr("; failed: {list}"), {{"list", list}});
    }
    return summary;
}

}  // namespace

void recognize_pages_job(OcrPagesJob job) {
    OcrPagesProgress& progress = *job.progress;
    auto recogniser = engine::ocr::shared_engine();
    if (!recogniser) {
        {
            std::lock_guard lock(progress.mutex);
            progress.result = recogniser.error();
        }
        if (job.wake) job.wake();
        return;
    }
    render::PdfContext context = engine::ocr_context(job.plan, job.page_engine);
    const std::uint64_t total = job.plan.selected.size();
    std::vector<engine::OcrPageResult> results;
    // Without a report function the job cannot be cancelled and runs through all pages.
    const auto report = [&job](std::uint64_t done, std::uint64_t all) {
        return !job.report || job.report(done, all);
    };
    for (std::uint64_t i = 0; i < total; ++i) {
        // For 3 pages the calls are (0,3), (1,3), (2,3) and finally (3,3). A cancel answered at
        // (1,3) keeps what the first page gave and still ends with (3,3).
        if (!report(i, total)) break;
        if (job.wake) job.wake();
        if (auto result = engine::recognize_page(**recogniser, context, job.plan, job.plan.selected[i]))
            results.push_back(std::move(*result));
    }
    // Finished or stopped, the record ends at the page count; the answer no longer matters.
    report(total, total);
    {
        std::lock_guard lock(progress.mutex);
        // Set after a cancel too, and also when no page gave a result; a filled `result` is what
        // marks the job as ended.
        progress.result = std::move(results);
    }
    if (job.wake) job.wake();
}

void recognize_files_job(OcrFilesJob job) {
    // Must come before any translated text is built, both the folder messages and the summary.
    if (job.interface_language != nullptr) i18n::set_current_language(*job.interface_language);
    std::uint64_t words = 0, files = 0;
    std::vector<std::string> failures;
    auto recogniser = engine::ocr::shared_engine();
    if (!recogniser) {
        failures.push_back(recogniser.error());
    } else {
        for (std::size_t i = 0; i < job.files.size(); ++i) {
            {
                std::lock_guard lock(job.progress->mutex);
                job.progress->done = i;
            }
            if (job.wake) job.wake();
            // Moving the entry out lets this job's hold on the bytes end with the iteration, so
            // buffers do not pile up over a long list.
            OcrFile file = std::move(job.files[i]);
            const FileOutcome outcome = recognize_file(**recogniser, file, job);
            if (outcome.failure) {
                // The name is added here because most failure texts do not carry it; the loop then
                // goes on with the next file.
                failures.push_back(file.name + ": " + *outcome.failure);
            } else {
                words += outcome.words;
                ++files;
            }
        }
    }
    std::string summary = files_summary(words, files, failures);
    {
        std::lock_guard lock(job.progress->mutex);
        // The loop leaves `done` at the last file's index, so it is raised to the total in the
        // same lock that publishes the summary. This also holds when the recogniser was missing
        // and no file was tried.
        job.progress->done = job.progress->total;
        job.progress->message = std::move(summary);
    }
    if (job.wake) job.wake();
}

}  // namespace folionix::jobs
