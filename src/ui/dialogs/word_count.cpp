/*
 * Counts words and characters page by page and keeps the dialog's request, job and result in step.
 * settle_request records what is wanted now and returns true when a new count is due, which it
 * leaves to the caller to start. count_words does the counting, reporting through an atomic number
 * and watching a cancel flag, and poll_job collects the message from the job's receiver.
 * settle_request and forget_counts only raise the job's cancel flag and leave the job in the
 * state, so poll_job has to tell a current result from an outdated one.
 */
#include "ui/dialogs/word_count.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/text/text_counts.hpp"
#include "engine/text/word_count_exclusions.hpp"
#include "render/pdf_context.hpp"

namespace folionix::ui {

bool WordCountRequest::operator==(const WordCountRequest& other) const {
    if (current_page_only != other.current_page_only || document != other.document ||
        revision != other.revision || exclude_tables != other.exclude_tables ||
        exclude_code != other.exclude_code || exclude_images != other.exclude_images)
        return false;
    // The page matters only when a single page is counted: two whole-document requests made on
    // pages 3 and 8 are equal, so turning pages doesn't restart the count.
    return !current_page_only || page == other.page;
}

namespace {

// Stores the pages counted so far and asks for a frame that shows them.
void report_progress(std::atomic<std::uint64_t>& progress, std::uint64_t counted,
                     const std::function<void()>& wake) {
    // Stored before the wake, so that the frame it asks for can read the new number.
    progress.store(counted);
    if (wake) wake();
}

}  // namespace

namespace {

WordCountMessage count_words_unguarded(const WordCountInput& input,
                                       std::atomic<std::uint64_t>& progress,
                                       const std::atomic<bool>& cancel,
                                       const std::function<void()>& wake) {
    // A page list from before the document lost pages counts nothing rather than a wrong page.
    if (std::ranges::any_of(input.pages, [&](std::uint64_t page) { return page >= input.page_count; }))
        return std::unexpected(std::string(kWordCountOutOfBounds));
    report_progress(progress, 0, wake);
    if (cancel.load())
        return std::unexpected(std::string(kWordCountCancelled));
    engine::WordCountOptions options;
    options.exclude_tables = input.exclude_tables;
    options.exclude_code = input.exclude_code;
    options.exclude_figures = input.exclude_images;
    WordCountTotals totals;
    engine::WordCountExclusions exclusions;
    // The search for content to leave out runs only when an option asks for it; otherwise the
    // exclusions stay empty and no page skips any marked content.
    if (input.exclude_tables || input.exclude_code || input.exclude_images) {
        auto found = engine::word_count_exclusions(input.bytes, input.password, options);
        if (!found)
            return std::unexpected(std::move(found).error());
        exclusions = std::move(*found);
    }
    totals.unclassified_kept = exclusions.unclassified_kept;
    if (!input.engine)
        return std::unexpected(std::string("no page engine"));
    render::PdfContext context(input.engine, input.bytes, input.settings);
    for (const std::uint64_t page : input.pages) {
        // Reports the finished pages, not the one about to be read: before the third page the
        // number is 2. Cancel is looked at once per page, so a page already started is read to its
        // end.
        report_progress(progress, totals.pages.size(), wake);
        if (cancel.load())
            return std::unexpected(std::string(kWordCountCancelled));
        // Built anew for each page, because it is moved into the extraction and the marked content
        // ids below belong to this page alone.
        render::TextExclusions skip;
        skip.exclude_tables = input.exclude_tables;
        skip.exclude_code = input.exclude_code;
        skip.exclude_images = input.exclude_images;
        if (const auto marked = exclusions.pages.find(page); marked != exclusions.pages.end()) {
            for (const std::int32_t mcid : marked->second)
                skip.mcids.insert(static_cast<std::uint32_t>(mcid));
        }
        auto text = context.extract_text(page, std::move(skip));
        if (!text) {
            // The count stops at the first page it can't read; the message says which one.
            const std::uint64_t number = page == UINT64_MAX ? page : page + 1;
            // Pages count from 0 inside and from 1 in the message. The totals gathered so far are
            // dropped with this return.
            return std::unexpected(fmt::format("page {}: {}", number, text.error()));
        }
        const std::string whole = text->text_range(0, text->chars.size());
        const engine::TextCounts counts = engine::count_text(whole);
        totals.words += counts.words;
        totals.characters += counts.characters;
        totals.characters_without_spaces += counts.characters_without_spaces;
        // Only a page with no text at all points to a scan that needs recognition; a page of
        // rules or dashes has text, just no words.
        if (whole.empty())
            ++totals.pages_without_text;
        totals.pages.push_back(
            {page, counts.words, counts.characters, counts.characters_without_spaces});
    }
    // The loop reports before each page, so the full number needs this last report.
    report_progress(progress, totals.pages.size(), wake);
    // A cancel that arrives during the last page still discards the totals.
    if (cancel.load())
        return std::unexpected(std::string(kWordCountCancelled));
    return totals;
}

}  // namespace

WordCountMessage count_words(const WordCountInput& input, std::atomic<std::uint64_t>& progress,
                             const std::atomic<bool>& cancel, const std::function<void()>& wake) {
    // A failure inside the count still ends in the one message the dialog waits for, saying what
    // went wrong, instead of a worker gone without a word.
    try {
        return count_words_unguarded(input, progress, cancel, wake);
    } catch (const std::exception& e) {
        const std::string_view what = e.what();
        // The text is copied into a string because what() belongs to the exception, which ends
        // with this handler.
        return std::unexpected(what.empty() ? std::string("unknown error") : std::string(what));
    } catch (...) {
        return std::unexpected(std::string("unknown error"));
    }
}

bool settle_request(WordCountState& state, const WordCountRequest& current) {
    // This can be called over and over: the same request leaves a running job and a finished
    // result alone.
    if (state.request && *state.request == current)
        return false;
    // The old job isn't waited for; its late message is dropped in poll_job.
    if (state.job)
        state.job->cancel->store(true);
    state.result.reset();
    state.request = current;
    return true;
}

// True means that a job ended and was cleared, even when its message was thrown away; false means
// there was none to ask or it is still running.
bool poll_job(WordCountState& state) {
    if (!state.job || !state.job->receiver)
        return false;
    auto received = state.job->receiver->try_recv();
    WordCountMessage message;
    if (received) {
        message = std::move(*received);
    } else if (received.error() == jobs::RecvError::Disconnected) {
        // The sender went away without a message; ending the job with an error keeps the dialog
        // from waiting forever.
        message = std::unexpected(std::string(kWordCountStopped));
    } else {
        return false;
    }
    // Comparing requests isn't enough. If the options change and change back while the job runs,
    // its request matches again, but its cancel flag is already set and its message may be just
    // the cancellation.
    const bool current = state.request && state.job->request == *state.request &&
                         !state.job->cancel->load();
    if (current)
        state.result = std::move(message);
    state.job.reset();
    return true;
}

// With the request gone, the next settle_request returns true even for the same options, and a job
// still running can't deliver its result.
void forget_counts(WordCountState& state) {
    if (state.job)
        state.job->cancel->store(true);
    state.request.reset();
    state.result.reset();
}

}  // namespace folionix::ui
