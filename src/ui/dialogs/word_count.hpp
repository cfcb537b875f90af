#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "jobs/channel.hpp"
#include "render/page_engine.hpp"
#include "render/render_settings.hpp"

// The word count of the active document: its key, its totals and the count that runs on a
// worker thread. The record lives in the application state, so closing the dialog neither stops
// a count nor forgets its totals.
namespace folionix::ui {

struct WordCountRequest {
    bool current_page_only = false;
    std::uint64_t page = 0;  // 0-based; only meaningful with current_page_only
    std::uint64_t document = 0;
    std::uint64_t revision = 0;
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;

    // The page matters only when both ask for one page: moving between pages must not restart
    // a whole-document count.
    bool operator==(const WordCountRequest& other) const;
};

// One page's counts.
struct PageCount {
    std::uint64_t page = 0;  // 0-based
    std::uint64_t words = 0;
    std::uint64_t characters = 0;
    std::uint64_t characters_without_spaces = 0;
    bool operator==(const PageCount&) const = default;
};

struct WordCountTotals {
    std::vector<PageCount> pages;  // each page counted, in the order counted
    std::uint64_t words = 0;
    std::uint64_t characters = 0;
    std::uint64_t characters_without_spaces = 0;
    std::uint64_t pages_without_text = 0;
    bool unclassified_kept = false;
};

// A worker's one message: the totals, or an error text.
using WordCountMessage = std::expected<WordCountTotals, std::string>;

struct WordCountJob {
    WordCountRequest request;
    std::shared_ptr<jobs::Receiver<WordCountMessage>> receiver;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> progress =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

struct WordCountState {
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;
    bool current_page_only = false;
    std::optional<WordCountRequest> request;
    std::optional<WordCountJob> job;
    std::optional<WordCountMessage> result;
};

// What a worker reads: the document's bytes as the session holds them, drawn the way the page
// view draws them.
struct WordCountInput {
    cos::SharedBuffer bytes;
    std::optional<std::string> password;
    render::RenderSettings settings;
    std::shared_ptr<render::PageEngine> engine;
    std::vector<std::uint64_t> pages;
    std::uint64_t page_count = 0;  // the snapshot's: every entry of `pages` must be below it
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;
};

inline constexpr std::string_view kWordCountOutOfBounds =
    "the word-count page range is out of bounds";
inline constexpr std::string_view kWordCountCancelled = "word count cancelled";
inline constexpr std::string_view kWordCountStopped = "Word counting stopped unexpectedly.";

// Counts the pages on the calling thread, raising `progress` after each page and giving up with
// kWordCountCancelled once `cancel` is set. `wake` runs whenever `progress` was stored, so an idle
// window redraws its progress line. A page whose text can't be read ends the count with
// "page {n}: {cause}".
WordCountMessage count_words(const WordCountInput& input, std::atomic<std::uint64_t>& progress,
                             const std::atomic<bool>& cancel,
                             const std::function<void()>& wake = {});

// Brings the state up to the key of this frame: a new key cancels the running job (which is left
// to end on its own) and drops the stored result. True when the key changed.
bool settle_request(WordCountState& state, const WordCountRequest& current);

// Takes a finished job's message without waiting. Its message becomes the result only when it
// answers the current key and was not cancelled; a worker gone without a word is the error
// kWordCountStopped. True when the job ended in this call.
bool poll_job(WordCountState& state);

// The copy permission was refused: stop asking, cancel what runs, forget the totals.
void forget_counts(WordCountState& state);

}  // namespace folionix::ui
