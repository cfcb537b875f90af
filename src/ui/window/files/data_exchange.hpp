#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "jobs/continuation.hpp"

namespace folionix::ui {
struct AppCore;
}

// Form data in and out of documents: each command asks for a file, and its answer is handled
// in a later frame on the interface thread.
namespace folionix::ui::pickers {

// "comment.export" (true, false) and "form.export_data" (false, true).
void export_data(AppCore& app, bool comments, bool form_data);
// "comment.import" and "form.import_data": the answer is bound to the current document, so a file chosen after the
// document changed or lost its tab is refused.
void import_data(AppCore& app);
// "form.merge_data": several data files or PDF forms into one CSV table.
void pick_data_files_to_merge(AppCore& app);
// Builds the table of the files read for merging and asks where to save it.
void save_spreadsheet(AppCore& app, std::vector<std::pair<std::string, cos::Bytes>> files);
// "export.docx", "export.pptx", "export.html", "export.rtf" (kinds 0 to 3): the file is made
// before the picker opens, so the picked path only receives bytes.
void export_office(AppCore& app, std::uint8_t kind);
// A PDF made before the picker opens (so the picked path only receives bytes), offered in the
// save dialog "Export" under stem + ".pdf".
// A library function the program does not call; its tests keep it in working order.
void export_prepared_pdf(AppCore& app, std::vector<std::uint8_t> bytes, std::string_view stem);

}  // namespace folionix::ui::pickers

namespace folionix::ui::files {

// The bodies the pickers' answers run.
void write_exported_data(AppCore& app, std::uint64_t document, bool comments, bool fields,
                    const std::filesystem::path& path);
void import_data_file(AppCore& app, const std::filesystem::path& path);
void read_data_files_to_merge(AppCore& app, const jobs::PickedPaths& paths);
void write_spreadsheet(AppCore& app, const std::string& table, std::size_t files,
                             const std::filesystem::path& path);
void write_office_export(AppCore& app, const std::vector<std::uint8_t>& bytes,
                         const std::filesystem::path& path);
// "Exported to {path}", or "Couldn't write {name}: {e}" naming the whole path.
void write_exported_pdf(AppCore& app, const std::vector<std::uint8_t>& bytes,
                        const std::filesystem::path& path);

// Runs the data exchange command `id`; false when the id is not one of them.
bool run_data_exchange_command(AppCore& app, std::string_view id);

}  // namespace folionix::ui::files
