#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/commands/recognize_text.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// Text recognition started from the window: over pages of the open document (the words are
// committed as one undoable change) and over picked files made searchable into a folder. Both
// report in the status line; neither can be cancelled.
namespace folionix::ui::ocr_ui {

// Recognises the Recognize Text dialog's pages of the current document on "folionix-ocr".
void recognize_current_document(App& app);

// Asks for the folder the searchable copies go into, then starts the batch over the files.
void choose_folder_for_files(App& app, std::vector<std::filesystem::path> files);

// Recognises the files on "folionix-ocr-files", writing each copy into the folder under its own
// name (never over a file already there).
void start_file_batch(App& app, std::vector<std::filesystem::path> files,
                      engine::OcrOptions options, std::filesystem::path folder);

// Once a frame: the batch's progress or summary, then the page job's progress or its commit.
void poll_ocr(App& app);

// The page job's summary: words and pages recognised, then the pages left out, those that
// already had text apart from those that failed.
std::string page_summary(std::uint64_t words, std::uint64_t recognised, std::uint64_t had_text,
                         std::uint64_t failed);

// "Recognizing text… {what} {d} of {t}": the item being worked on, within 1..total.
std::string progress_text(bool files, std::uint64_t done, std::uint64_t total);

}  // namespace folionix::ui::ocr_ui
