/*
 * Converts picked files to PDFs in a folder the user chooses. The folder picker answers later, and
 * its answer starts a single pass that reads, converts, names and writes one file at a time. A
 * file that fails a step goes on a list with its reason and the pass moves on, so one bad file
 * doesn't stop the batch. The status line is set once, after the last file.
 */
#include "ui/window/files/convert_files.hpp"

#include <unordered_set>

#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "ui/files/named_file.hpp"
#include "jobs/path_text.hpp"
#include "platform/atomic_writer.hpp"
#include "ui/files/batch_names.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::files {

namespace {

// Pairs a file with the reason it was skipped, such as "notes.pdf (already a PDF)".
std::string left_out(std::string_view name, std::string_view reason) {
    return std::string(name) + " (" + std::string(reason) + ")";
}

}  // namespace

void pick_folder_and_convert(AppCore& app, std::vector<std::filesystem::path> paths) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::string(i18n::tr("Choose a folder for the exported files"));
    // The answer comes after this function has returned, so the continuation owns the list of
    // paths.
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [paths = std::move(paths)](AppCore& target, jobs::PickedPaths folders) {
                     // Cancelled: the picked files are dropped without a word.
                     if (const std::filesystem::path* folder = jobs::first_path(folders)) {
                         convert_files_to_pdf(target, paths, *folder);
                     }
                 });
}

void convert_files_to_pdf(AppCore& app, const std::vector<std::filesystem::path>& paths,
                          const std::optional<std::filesystem::path>& folder) {
    std::unordered_set<std::string> taken;
    std::vector<std::string> missing;
    std::size_t written = 0;
    // Dereferences `folder`, so it may only be called when a folder is set; the call below passes
    // no check otherwise. The link itself is looked at, not its target, so a dangling link still
    // counts as a used name.
    const auto exists = [&folder](std::string_view candidate) {
        std::error_code ec;
        (void)std::filesystem::symlink_status(*folder / std::string(candidate), ec);
        return !ec;
    };
    for (const std::filesystem::path& path : paths) {
        NamedFile read = read_named_file(path);
        const std::string& name = read.name;
        if (!read.contents) {
            missing.push_back(left_out(name, read.contents.error()));
            continue;
        }
        auto pdf =
            engine::file_to_pdf(name, cos::make_buffer(std::move(*read.contents)), app.engine.clock);
        if (!pdf) {
            missing.push_back(left_out(name, pdf.error().to_string()));
            continue;
        }
        // Success without conversion means the input was a PDF to begin with. It is reported and
        // not copied into the folder.
        if (!pdf->converted) {
            missing.push_back(left_out(name, i18n::tr("already a PDF")));
            continue;
        }
        const std::optional<std::string> output = take_batch_output_name(
            batch_output_stem(name), taken,
            folder ? std::function<bool(std::string_view)>(exists) : nullptr);
        if (!output) {
            missing.push_back(left_out(name, i18n::tr("no unused output name")));
            continue;
        }
        // Without a folder the files are still read and converted, so their own failures are named
        // first; those that get this far are listed under their output name.
        if (!folder) {
            missing.push_back(left_out(*output, i18n::tr("no output folder was chosen")));
            continue;
        }
        const auto data = pdf->bytes->bytes();
        if (auto saved = platform::write_file_atomic(*folder / *output, data); !saved) {
            missing.push_back(left_out(*output, saved.error().to_string()));
            continue;
        }
        ++written;
    }
    // Skipped files take precedence over the count: with three written and one left out, only the
    // one left out is named. An empty list of paths leaves the status line as it was.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& entry : missing) names += (names.empty() ? "" : ", ") + entry;
        app.set_status_with("Left out: {names}", {{"names", names}});
    } else if (written > 0 && folder) {
        app.set_status_with("Wrote {n} files to {dir}",
                            {{"n", std::to_string(written)}, {"dir", jobs::path_text(*folder)}});
    }
}

}  // namespace folionix::ui::files
