#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/presets.hpp"
#include "engine/session/readable_check.hpp"
#include "i18n/language.hpp"
#include "jobs/folder_output.hpp"
#include "render/page_engine.hpp"

// The Action Wizard's run: an action's steps applied to picked files, each opened in a private
// session that no tab sees, and the results written into a folder beside whatever it holds.
namespace folionix::jobs {

inline constexpr const char* kActionThreadName = "folionix-action";

// Shared between the run and the window; every field behind the mutex.
struct ActionProgress {
    std::mutex mutex;
    std::optional<std::string> message;  // the summary, once finished
    std::uint64_t done = 0;              // files started before the current one
    std::uint64_t total = 0;
};

// A picked file, read whole before the run starts: one that can't be read stops the run before
// anything is written.
struct ActionFile {
    std::string name;  // the file's name without its folder
    cos::SharedBuffer bytes;
};

struct ActionFilesJob {
    std::vector<ActionFile> files;
    engine::GuidedAction action;
    std::filesystem::path folder;
    const i18n::Language* interface_language = nullptr;  // the summary's language
    std::shared_ptr<ActionProgress> progress;
    std::shared_ptr<render::PageEngine> page_engine;  // draws pages for recognition and detection
    engine::ReadableCheck readable_check;  // how each saved file is read back (the window's)
    FolderFileWriter writer;               // empty: the atomic writer
};

// Runs the action over the files in order: a file fails at its first failing step, is written
// under its own name or the first free numbered one, and never replaces a file. The summary
// names the action, counts the files done and lists each failure. Runs on the calling thread.
// The window learns of each file and of the end only by polling the progress record.
void run_files_job(ActionFilesJob job);

// "{action}: 2 files done; failed: a.pdf: …".
std::string action_summary(std::string_view action, std::uint64_t done,
                           const std::vector<std::string>& failures);

}  // namespace folionix::jobs
