#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jobs/open_worker.hpp"
#include "jobs/shared_slot.hpp"
#include "ui/files/insert_as_pages.hpp"
#include "ui/window/open/pending_open.hpp"

namespace folionix::ui {

struct App;

// A list shared with worker threads: they push, the frame takes everything at once.
template <typename T>
class SharedQueue {
  public:
    void push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    std::vector<T> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<T> items_;
};

struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct NamedFailure {
    std::string name;
    std::string error;
};

// A request from another instance or the host.
struct ExternalRequest {
    enum class Kind : std::uint8_t { OpenPaths, CloseWindow };
    Kind kind = Kind::OpenPaths;
    std::vector<std::string> paths;
};
using ExternalRequests = std::function<std::vector<ExternalRequest>()>;

// Files a picker thread chose for a purpose, bound to the document they were picked for.
struct PickedFiles {
    struct Binding {
        std::uint64_t document = 0;
        std::optional<std::uint64_t> revision;
    };
    std::optional<Binding> bound_to;
    std::uint32_t purpose = 0;
    std::string detail;
    std::vector<std::string> files;
};
// Applies one picked-file delivery (the file actions' handler); may throw, the frame guards it.
using PickedFilesHandler = std::function<void(struct App&, const PickedFiles&)>;

// Files dropped on a document: inserted at once where the view marked a place, else after a
// short delay so the page view can still mark one.
// Nothing is read in the frame of the drop: a worker reads the files during the delay (or the
// insertion does, without a window to wake), each checked for size first.
struct PendingInsert {
    std::vector<files::FileToInsert> files;
    std::uint64_t document = 0;
    std::optional<std::uint64_t> index;  // before which page; none: after the selection
    // The files while a worker reads them during the delay; `files` is empty meanwhile.
    std::optional<jobs::SharedSlot<std::vector<files::FileToInsert>>> reading;
    double not_before = 0;
    // Where the files were let go: the organise grid, the Pages panel's thumbnails or the page
    // area of the normal view. The last two hold whatever view the tab shows when they go in.
    enum class Target : std::uint8_t { PageGrid, Thumbnails, PageArea };
    Target target = Target::PageGrid;
};

namespace opening {

// Documents on their way into the window.
struct State {
    std::vector<PendingOpen> pending_opens;
    std::uint64_t next_request = 0;  // the last request number handed out
    // Set whenever the user starts an open (a picker for documents, a file, link or attachment
    // handed on to be opened) and never cleared: whether an open was ever asked for this run.
    bool open_started = false;
    // A reopened file of the last session asked for its password: the session's other
    // protected files open no further prompt.
    bool session_prompt_raised = false;
    // Reads and parses documents off the interface thread, one at a time in request order. No
    // thread exists until the first document is handed to it; the application stops it when it
    // goes away, and requests still queued then are dropped unanswered.
    std::unique_ptr<jobs::open_worker::Worker> open_worker =
        std::make_unique<jobs::open_worker::Worker>();
    std::shared_ptr<SharedQueue<NamedBytes>> new_documents =
        std::make_shared<SharedQueue<NamedBytes>>();
    std::shared_ptr<SharedQueue<NamedBytes>> deferred_documents =
        std::make_shared<SharedQueue<NamedBytes>>();
    std::shared_ptr<SharedQueue<NamedFailure>> open_failures =
        std::make_shared<SharedQueue<NamedFailure>>();
    std::shared_ptr<SharedQueue<PickedFiles>> picked_files =
        std::make_shared<SharedQueue<PickedFiles>>();
    std::optional<ExternalRequests> external_requests;
    PickedFilesHandler picked_files_handler;
    std::optional<PendingInsert> pending_insert;
};

}  // namespace opening
}  // namespace folionix::ui
