/*
 * Lists the PDF files of pinned folders on a worker thread and passes them to the interface
 * through a shared slot. The worker and the caller hold one handle each: the worker fills the slot
 * under its mutex, and the caller's later collection empties it. The number of handles also tells
 * whether the worker is gone, so a further copy kept elsewhere would hide a worker that ended
 * without a result.
 */
#include "ui_services/folders_ui.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "jobs/path_text.hpp"
#include "jobs/worker.hpp"

namespace folionix::ui::folders_ui {

namespace {

bool is_pdf_name(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const auto ext = name.substr(dot + 1);
    // Setting bit 0x20 folds ASCII capitals to small letters: 'P' (0x50) becomes 'p' (0x70), so
    // "PDF" and "Pdf" match too.
    return ext.size() == 3 && (ext[0] | 0x20) == 'p' && (ext[1] | 0x20) == 'd' &&
           (ext[2] | 0x20) == 'f';
}

}  // namespace

FolderScan scan_folder(const std::string& folder) {
    FolderScan scan{folder, {}, 0, false};
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        scan.unreadable = true;
        return scan;
    }
    std::vector<PdfFile> kept;
    std::size_t looked_at = 0;
    while (looked_at < max_entries_looked_at) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string_view raw = entry->d_name;
        if (raw == "." || raw == "..") {
            continue;
        }
        // Counted before the name check, so the limit bounds the entries read and not the PDF
        // files found: in a larger folder, files beyond the first 20000 entries are missed, in
        // whatever order readdir gives them.
        ++looked_at;
        if (!is_pdf_name(raw)) {
            continue;
        }
        const std::filesystem::path path = std::filesystem::path(folder) / std::string(raw);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        kept.push_back(
            {jobs::file_name_text(path), jobs::path_text(path),
             static_cast<std::uint64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    // Taken before the cut below: 250 matching files give found = 250 with 100 listed.
    scan.found = kept.size();
    std::sort(kept.begin(), kept.end(), [](const PdfFile& a, const PdfFile& b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.name < b.name;
    });
    if (kept.size() > max_listed_files) {
        kept.resize(max_listed_files);
    }
    scan.files = std::move(kept);
    return scan;
}

void scan_worker(ScanJob job) {
    std::vector<FolderScan> scans;
    scans.reserve(job.folders.size());
    for (const auto& folder : job.folders) {
        scans.push_back(scan_folder(folder));
    }
    {
        // The disk work is done by now, so the interface can wait on this lock only for the length
        // of a move.
        std::lock_guard lock(job.slot->mutex);
        job.slot->scans = std::move(scans);
    }
    jobs::request_repaint(job.repaint);
}

platform::Result<SharedScanSlot> start_scan(std::vector<std::string> folders,
                                            jobs::RepaintHandle repaint) {
    auto slot = std::make_shared<ScanSlot>();
    auto started =
        jobs::start_worker("folionix-folders",
                           [job = ScanJob{std::move(folders), slot, std::move(repaint)}]() mutable {
                               scan_worker(std::move(job));
                           });
    if (!started) {
        return std::unexpected(started.error());
    }
    return slot;
}

std::optional<std::vector<FolderScan>> collect_scans(SharedScanSlot& pending,
                                                     const std::vector<std::string>& pinned) {
    if (!pending) {
        return std::nullopt;
    }
    std::optional<std::vector<FolderScan>> scans;
    bool abandoned = false;
    {
        std::lock_guard lock(pending->mutex);
        scans = std::exchange(pending->scans, std::nullopt);
        // Counted under the lock: the worker lets go of its handle only after publishing, so an
        // empty slot nobody else holds means it ended without a result.
        abandoned = !scans && pending.use_count() == 1;
    }
    if (!scans) {
        // Released only after the locked block has ended, as dropping the last handle destroys the
        // mutex with the slot.
        if (abandoned) {
            pending.reset();
        }
        return std::nullopt;
    }
    pending.reset();
    // The pinned list may have changed while the scan ran.
    std::erase_if(*scans, [&](const FolderScan& scan) {
        return std::find(pinned.begin(), pinned.end(), scan.folder) == pinned.end();
    });
    return scans;
}

}  // namespace folionix::ui::folders_ui
