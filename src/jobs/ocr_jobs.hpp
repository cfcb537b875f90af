#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/recognize_text.hpp"
#include "engine/session/readable_check.hpp"
#include "i18n/language.hpp"
#include "jobs/folder_output.hpp"
#include "render/page_engine.hpp"

// The two text recognition jobs of the window, each run on a worker thread of its own: over the
// pages of the open document (results handed back for the window to commit), and over files
// that are made searchable into a folder without being opened in tabs.
namespace folionix::jobs {

inline constexpr const char* kOcrPagesThreadName = "folionix-ocr";
inline constexpr const char* kOcrFilesThreadName = "folionix-ocr-files";

// The pages job's outcome, handed to the window behind the mutex.
struct OcrPagesProgress {
    using Outcome = std::variant<std::vector<engine::OcrPageResult>, std::string>;

    std::mutex mutex;
    std::optional<Outcome> result;  // page results, or why recognition could not start
};

// Takes (pages finished, page count) and answers whether to go on: false once the user cancelled.
// The window hands in its own progress record's report.
using PagesReport = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct OcrPagesJob {
    engine::OcrPlan plan;
    std::shared_ptr<OcrPagesProgress> progress;
    std::shared_ptr<render::PageEngine> page_engine;
    PagesReport report{};          // before each page and once at the end; may be empty
    std::function<void()> wake{};  // after each page and at the end; may be empty
};

// Recognises the plan's pages one by one, checking for a cancel before each. A cancelled job
// keeps the pages finished before the cancel. Runs on the calling thread.
void recognize_pages_job(OcrPagesJob job);

// A file to recognise: its bytes, or (when they are null) the path the worker reads it from,
// so picked files are read one at a time off the interface thread.
struct OcrFile {
    std::string name;
    cos::SharedBuffer bytes;
    std::filesystem::path path{};
};

// Shared between the files job and the window; every field behind the mutex.
struct OcrFilesProgress {
    std::mutex mutex;
    std::optional<std::string> message;  // the summary, once finished
    std::uint64_t done = 0;              // files started before the current one
    std::uint64_t total = 0;
};

struct OcrFilesJob {
    std::vector<OcrFile> files;
    engine::OcrOptions options;
    std::filesystem::path folder;
    const i18n::Language* interface_language = nullptr;  // the summary's language
    std::shared_ptr<OcrFilesProgress> progress;
    std::shared_ptr<render::PageEngine> page_engine;
    engine::ReadableCheck readable_check;  // how each saved file is read back (the window's)
    FolderFileWriter writer;  // empty: the atomic writer
    std::function<void()> wake{};  // after each file and at the end; may be empty
};

// Opens each file in a private session, adds the recognised words and writes the result into
// the folder under the file's name, never over an existing file. The summary counts the words
// and the files written and names each failure. Runs on the calling thread.
void recognize_files_job(OcrFilesJob job);

}  // namespace folionix::jobs
