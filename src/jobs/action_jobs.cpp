/*
 * Runs one action over a list of files in turn and leaves a single summary in the shared progress
 * record. run_files_job hands each file to run_file, which opens it in a session of its own,
 * applies the steps, saves the result and writes it, giving back a failure text or nothing.
 * Failures are collected and the loop goes on, so one bad file doesn't stop the rest. The progress
 * mutex is held just for the short updates, not while a file is processed.
 */
#include "jobs/action_jobs.hpp"

#include <exception>

#include "engine/commands/action_steps.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::jobs {
namespace {

// Rethrows the held exception to get at its type. An empty what(), or a type outside
// std::exception, keeps the default: "reading it failed unexpectedly (unknown error)".
std::string caught_text(std::string_view what, const std::exception_ptr& caught) {
    std::string message = "unknown error";
    try {
        std::rethrow_exception(caught);
    } catch (const std::exception& e) {
        if (*e.what() != '\0')
            message = e.what();
    } catch (...) {
    }
    return std::string(what) + " failed unexpectedly (" + message + ")";
}

std::string open_failure(const engine::OpenError& error) {
    switch (error.kind()) {
        case engine::OpenError::Kind::NotPdf:
            return "the file is not a readable PDF: " + error.reason();
        case engine::OpenError::Kind::PasswordRequired:
            return "the document is protected by a password";
        case engine::OpenError::Kind::WrongPassword:
            return "the password is incorrect";
        case engine::OpenError::Kind::Engine:
            break;
    }
    return error.error().to_string();
}

// Opens, runs every step and writes one file; the failure text when it doesn't get that far.
std::optional<std::string> run_file(ActionFile& file, const ActionFilesJob& job) {
    if (file.name.empty())
        return "invalid input parameter";
    engine::Engine session;
    session.readable_check = job.readable_check;
    // The optional lets the result be declared outside the try; it always holds a value past the
    // catch, which returns.
    std::optional<std::expected<std::uint64_t, engine::OpenError>> opened;
    try {
        opened = session.open_bytes(file.name, std::nullopt, file.bytes);
    } catch (...) {
        return caught_text("reading it", std::current_exception());
    }
    if (!*opened)
        return open_failure(opened->error());
    std::uint64_t id = **opened;
    if (const engine::OpenDocument* doc = session.find(id); !doc->loaded())
        return doc->not_editable_reason.value_or("");

    std::vector<std::string> log;  // what the steps noted; a batch run shows only failures
    for (const engine::ActionStep& step : job.action.steps) {
        auto outcome = engine::run_action_step(session, id, step, log, job.page_engine);
        if (!outcome)
            return std::string(engine::action_step_label(step.kind)) + ": " +
                   outcome.error().to_string();
        // A step may answer with another document id; the next step, the final lookup and the save
        // all follow the latest one.
        id = outcome->document;
    }
    const engine::OpenDocument* doc = session.find(id);
    if (doc == nullptr)
        return "the document was lost";
    // A rewrite would break a signature; a signed file keeps its bytes and gains an update.
    auto saved =
        doc->has_signed_signatures() ? session.write_document(id) : session.save_rewritten(id);
    if (!saved)
        return saved.error().to_string();

    // Keeps the writer's own error, which is reported in preference to the folder result's general
    // message.
    std::optional<std::string> write_error;
    const FolderFileWriter writer = [&](const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes) {
        platform::Result<void> written =
            job.writer ? job.writer(path, bytes) : platform::write_file_atomic(path, bytes);
        if (!written)
            write_error = written.error().to_string();
        return written;
    };
    const std::vector<OutputFile> outputs = {{file.name, *saved}};
    const FolderWriteResult written = write_files_to_folder(outputs, job.folder, writer);
    if (!written.all_written)
        return write_error.value_or(written.message);
    return std::nullopt;
}

void report_start(ActionProgress& progress, std::uint64_t index) {
    std::lock_guard lock(progress.mutex);
    progress.done = index;
}

}  // namespace

std::string action_summary(std::string_view action, std::uint64_t done,
                           const std::vector<std::string>& failures) {
    std::string summary(action);
    summary += ": ";
    // Only a count of exactly 1 takes the singular text; zero reads "0 files done".
    summary += done == 1 ? std::string(i18n::tr("1 file done"))
                         : i18n::fill_placeholders(i18n::tr("{n} files done"),
                                                   {{"n", std::to_string(done)}});
    if (!failures.empty()) {
        std::string list;
        for (const std::string& failure : failures) {
            if (!list.empty())
                list += "; ";
            list += failure;
        }
        summary += i18n::fill_placeholders(i18n::tr("; failed: {list}"), {{"list", list}});
    }
    return summary;
}

void run_files_job(ActionFilesJob job) {
    if (job.interface_language != nullptr)
        i18n::set_current_language(*job.interface_language);
    std::uint64_t done = 0;
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        // Counts files already passed, failed ones included, unlike the local done, which counts
        // successes. Three files show 0, 1, 2 and then the total.
        report_start(*job.progress, i);
        // Each file is dropped, session and all, before the next one is opened.
        ActionFile file = std::move(job.files[i]);
        std::optional<std::string> failure;
        try {
            failure = run_file(file, job);
        } catch (...) {
            // Catches what run_file lets through, such as an exception from a step or a save, so
            // that it costs this file alone.
            failure = caught_text("running the action", std::current_exception());
        }
        if (failure) {
            failures.push_back(file.name + ": " + *failure);
        } else {
            ++done;
        }
    }
    std::string summary = action_summary(job.action.name, done, failures);
    {
        // Both fields change under one lock, so a poll that finds the message also finds done
        // equal to total. The total is read here and never set, so the caller fills it in
        // beforehand.
        std::lock_guard lock(job.progress->mutex);
        job.progress->done = job.progress->total;
        job.progress->message = std::move(summary);
    }
}

}  // namespace folionix::jobs
