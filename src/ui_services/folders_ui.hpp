#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "jobs/repaint.hpp"
#include "platform/error.hpp"

namespace folionix::ui::folders_ui {

// One PDF file of a pinned folder.
struct PdfFile {
    std::string name;  // invalid UTF-8 shown as U+FFFD
    std::string path;
    std::uint64_t size = 0;
    std::optional<std::int64_t> modified;  // last write, nanoseconds since 1970
    bool operator==(const PdfFile&) const = default;
};

// What one scan found in one pinned folder.
struct FolderScan {
    std::string folder;
    std::vector<PdfFile> files;  // the newest, at most max_listed_files
    std::uint64_t found = 0;     // before the list was cut
    bool unreadable = false;     // the folder could not be listed at all
};

// A huge folder costs a bounded amount of work and memory.
inline constexpr std::size_t max_entries_looked_at = 20000;
inline constexpr std::size_t max_listed_files = 100;

// The PDF files directly in the folder, newest first (equal times by name); hidden names are
// left out, links are followed to regular files. Never fails: an unlistable folder is marked.
FolderScan scan_folder(const std::string& folder);

// Where the worker publishes the scans of all folders at once; the interface takes them out.
struct ScanSlot {
    std::mutex mutex;
    std::optional<std::vector<FolderScan>> scans;
};
using SharedScanSlot = std::shared_ptr<ScanSlot>;

struct ScanJob {
    std::vector<std::string> folders;  // in pinned order
    SharedScanSlot slot;
    jobs::RepaintHandle repaint;
};

// The thread body: scans the folders one after the other, publishes them in one step, then asks
// for a repaint.
void scan_worker(ScanJob job);

// Starts scan_worker on the "folionix-folders" thread with a new slot and returns the interface's
// handle; a thread that can't be started releases the job unrun.
platform::Result<SharedScanSlot> start_scan(std::vector<std::string> folders,
                                            jobs::RepaintHandle repaint);

// The interface's collection step. With scans published: takes them, keeps those of folders that
// are still pinned, and releases the slot. With none published while the worker has already let
// go of its handle: releases the slot so that a new scan can start. Otherwise nothing.
std::optional<std::vector<FolderScan>> collect_scans(SharedScanSlot& pending,
                                                     const std::vector<std::string>& pinned);

}  // namespace folionix::ui::folders_ui
