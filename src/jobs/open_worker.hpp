#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/byte_buffer.hpp"
#include "engine/session/open_document.hpp"
#include "engine/session/open_error.hpp"
#include "engine/session/open_options.hpp"
#include "engine/session/secret_text.hpp"
#include "jobs/channel.hpp"
#include "jobs/dialog_thread.hpp"
#include "jobs/repaint.hpp"
#include "render/early_parse.hpp"
#include "render/page_engine.hpp"

// Documents are opened on one long-lived background thread, "folionix-open", so that parsing a
// large or damaged file never stalls the window. Each request carries its own reply channel and
// gets exactly one reply, in the order the requests were queued.
namespace folionix::jobs::open_worker {

// At most this many requests wait at once, which bounds the memory held by in-memory sources.
inline constexpr std::size_t kMaxQueued = 16;

inline constexpr std::string_view kQueueFullMessage = "too many documents are waiting to open";
inline constexpr std::string_view kStoppedMessage = "the document-open worker has stopped";
inline constexpr std::string_view kStartFailedPrefix = "couldn't start the document-open worker: ";
inline constexpr std::string_view kWorkerFailedMessage =
    "opening failed unexpectedly in the background worker";
inline constexpr const char* kThreadName = "folionix-open";

// Where the bytes come from.
struct FromFile {
    std::filesystem::path path;
};
struct FromLink {  // a file reached through a link in another document
    std::filesystem::path path;
};
struct FromRecovery {  // an autosaved snapshot: recovery folder and snapshot key
    std::filesystem::path folder;
    std::string key;
};
struct FromBytes {
    cos::SharedBuffer bytes;
};
using Source = std::variant<FromFile, FromLink, FromRecovery, FromBytes>;

// The reply kinds, numbered as the interface handles them.
enum class ReplyKind : std::uint8_t {
    Convert = 0,        // an image or a text file: `bytes` to turn into a new PDF
    Opened = 1,         // the open operation ran: `opened` holds its result, `bytes` its input
    ReadFailed = 2,     // `error`: reading the file failed
    LinkFailed = 3,     // `error`: reading the linked file failed
    RecoverFailed = 4,  // `error`: reading the recovery snapshot failed
    WorkerFailed = 5,   // `error`: kWorkerFailedMessage
};

using OpenResult = std::expected<engine::OpenDocument, engine::OpenError>;

struct Reply {
    ReplyKind kind = ReplyKind::WorkerFailed;
    std::uint64_t id = 0;
    cos::SharedBuffer bytes;
    std::optional<OpenResult> opened;
    std::string error;
    // The interpreter's parse of `bytes`, begun while the session opened them, for the
    // document's renderer; only beside a document that opened.
    std::shared_ptr<render::EarlyParse> early_parse;
};

// What the caller hands over for one document.
struct Submission {
    std::string name;
    std::optional<std::string> path_text;
    engine::OptionalSecret password;
    Source source;
};

// What the interface keeps until the reply has been handled; `reply` is polled without blocking
// each frame ("disconnected" means the worker ended without replying).
struct PendingOpen {
    Receiver<Reply> reply;
    std::uint64_t id = 0;
    std::string name;
};

// Reads a recovery snapshot. The recovery store lives above this module, so the application
// passes its reader in; the error is the system's text.
using RecoveryReader = std::function<std::expected<cos::Bytes, std::string>(
    const std::filesystem::path& folder, std::string_view key)>;

struct Request {
    engine::OpenOptions options;
    Sender<Reply> reply;
    std::string name;
    std::optional<std::string> path_text;
    engine::OptionalSecret password;
    Source source;
    std::uint64_t id = 0;
};

// The state shared by the interface thread and the worker.
class Shared {
public:
    explicit Shared(RecoveryReader read_recovery) : read_recovery_(std::move(read_recovery)) {}

    // Queues a request, or refuses it with kStoppedMessage or kQueueFullMessage.
    std::expected<void, std::string> push(Request request);
    // Makes this context the one woken after each reply.
    void set_notifier(RepaintHandle notifier);
    // At exit: drops every queued request unanswered (their channels disconnect) and the
    // notifier, and wakes the worker so it ends.
    void stop();

    // The worker's side: the next request, or none once stopped (stopping wins over requests
    // still queued).
    std::optional<Request> next();
    RepaintHandle notifier();
    const RecoveryReader& recovery_reader() const { return read_recovery_; }
    // The interpreter that parses a PDF's bytes beside the session's open; none: no early parse.
    void set_early_engine(std::shared_ptr<render::PageEngine> engine);
    std::shared_ptr<render::PageEngine> early_engine() const;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    RepaintHandle notifier_;
    bool stopped_ = false;
    RecoveryReader read_recovery_;
    mutable std::mutex early_mutex_;
    std::shared_ptr<render::PageEngine> early_engine_;
};

// The worker loop: handles requests one at a time until stopped.
void run(std::shared_ptr<Shared> shared);

// One request's reply; never throws (an unexpected failure becomes WorkerFailed).
Reply handle(const Shared& shared, Request& request);

// The session's open operation under a guard: anything thrown inside becomes the error "reading
// it failed unexpectedly ({what})".
OpenResult open_guarded(const engine::OpenOptions& options, std::string name,
                        std::optional<std::string> path_text, cos::SharedBuffer bytes,
                        std::optional<std::string_view> password);

// The application's handle on the worker: no thread exists until the first submission; dropping
// the handle stops the worker.
class Worker {
public:
    explicit Worker(RecoveryReader read_recovery = {}, ThreadStarter starter = {})
        : read_recovery_(std::move(read_recovery)), starter_(std::move(starter)) {}
    ~Worker() { stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts the worker if needed, makes `notifier` the context to wake (when given) and queues
    // the request under the next request number (the first is 1). The error is the text the
    // caller shows as "Couldn't open {name}: {e}".
    std::expected<PendingOpen, std::string> submit(Submission submission,
                                                   const engine::OpenOptions& options,
                                                   const RepaintHandle& notifier);

    // The same request handled at once on the calling thread, under the next request number:
    // the returned receiver already holds the reply. For opens asked before there is a window to
    // wake, which need no worker.
    PendingOpen open_now(Submission submission, const engine::OpenOptions& options);

    // Called every frame while a worker exists, so the worker wakes the current context.
    void set_notifier(const RepaintHandle& notifier);
    // See Shared::set_early_engine; kept for a worker started later.
    void set_early_engine(std::shared_ptr<render::PageEngine> engine);
    void stop();

    bool exists() const { return shared_ != nullptr; }

private:
    RecoveryReader read_recovery_;
    ThreadStarter starter_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<render::PageEngine> early_engine_;
    std::uint64_t counter_ = 0;
};

}  // namespace folionix::jobs::open_worker
