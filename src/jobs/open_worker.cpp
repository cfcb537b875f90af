#include "jobs/open_worker.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/error.hpp"
#include "engine/links/file_link.hpp"
#include "create/input_kind.hpp"
#include "jobs/whole_file.hpp"
#include "jobs/worker.hpp"
#include "log/log.hpp"
#include "platform/error.hpp"

namespace folionix::jobs::open_worker {

namespace {

Reply failure(ReplyKind kind, std::uint64_t id, std::string text) {
    Reply reply;
    reply.kind = kind;
    reply.id = id;
    reply.error = std::move(text);
    return reply;
}

// The request's bytes in `out` (with the identity a file kept while it was read), or the reply
// that reports why they could not be read.
std::optional<Reply> fetch_bytes(const Shared& shared, const Request& request,
                                 IdentifiedBytes& out) {
    if (const auto* file = std::get_if<FromFile>(&request.source)) {
        auto read = read_whole_file_identified(file->path);
        if (!read)
            return failure(ReplyKind::ReadFailed, request.id, read.error().to_string());
        out = std::move(*read);
        return std::nullopt;
    }
    if (const auto* link = std::get_if<FromLink>(&request.source)) {
        auto bytes = engine::read_linked_pdf(link->path);
        if (!bytes)
            return failure(ReplyKind::LinkFailed, request.id, bytes.error().to_string());
        out.bytes = cos::make_buffer(std::move(*bytes));
        return std::nullopt;
    }
    if (const auto* snapshot = std::get_if<FromRecovery>(&request.source)) {
        if (!shared.recovery_reader()) {
            return failure(ReplyKind::RecoverFailed, request.id, "crash recovery is off");
        }
        auto bytes = shared.recovery_reader()(snapshot->folder, snapshot->key);
        if (!bytes)
            return failure(ReplyKind::RecoverFailed, request.id, bytes.error());
        out.bytes = cos::make_buffer(std::move(*bytes));
        return std::nullopt;
    }
    out.bytes = std::get<FromBytes>(request.source).bytes;
    return std::nullopt;
}

// The interpreter's parse of a file to open, begun before the session reads it, or nothing.
std::shared_ptr<render::EarlyParse> parse_file_early(
    const Request& request, const std::shared_ptr<render::PageEngine>& early_engine) {
    const auto* file = std::get_if<FromFile>(&request.source);
    if (!file || !early_engine) return nullptr;
    auto arriving = render::ArrivingFile::open(file->path);
    if (!arriving) return nullptr;
    return render::EarlyParse::start_from_file(early_engine, std::move(arriving));
}

}  // namespace

std::expected<void, std::string> Shared::push(Request request) {
    std::lock_guard lock(mutex_);
    if (stopped_)
        return std::unexpected(std::string(kStoppedMessage));
    if (queue_.size() >= kMaxQueued)
        return std::unexpected(std::string(kQueueFullMessage));
    queue_.push_back(std::move(request));
    wake_.notify_one();
    return {};
}

void Shared::set_notifier(RepaintHandle notifier) {
    std::lock_guard lock(mutex_);
    notifier_ = std::move(notifier);
}

void Shared::stop() {
    std::deque<Request> dropped;
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(queue_);
    notifier_.reset();
    wake_.notify_one();
    // `dropped` goes after the lock: releasing senders takes their channels' locks.
}

std::optional<Request> Shared::next() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_)
        return std::nullopt;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    return request;
}

void Shared::set_early_engine(std::shared_ptr<render::PageEngine> engine) {
    std::lock_guard lock(early_mutex_);
    early_engine_ = std::move(engine);
}

std::shared_ptr<render::PageEngine> Shared::early_engine() const {
    std::lock_guard lock(early_mutex_);
    return early_engine_;
}

RepaintHandle Shared::notifier() {
    std::lock_guard lock(mutex_);
    return notifier_;
}

OpenResult open_guarded(const engine::OpenOptions& options, std::string name,
                        std::optional<std::string> path_text, cos::SharedBuffer bytes,
                        std::optional<std::string_view> password) {
    std::string what;
    try {
        return engine::OpenDocument::open(options, std::move(name), std::move(path_text),
                                          std::move(bytes), password);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (what.empty())
        what = "unknown error";
    return std::unexpected(engine::OpenError::engine(
        engine::Error::message(fmt::format("reading it failed unexpectedly ({})", what))));
}

Reply handle(const Shared& shared, Request& request) {
    try {
        // The renderer's parse of a large file takes as long as the session's open: both run
        // at once, and the parse starts before the session has read the file, from the file
        // itself. With a password given the file is encrypted and the early parse (made without
        // one) would fail, so none is started.
        const auto password = engine::view_of(request.password);
        const auto early_engine = password ? nullptr : shared.early_engine();
        std::shared_ptr<render::EarlyParse> early = parse_file_early(request, early_engine);
        IdentifiedBytes read;
        if (auto failed = fetch_bytes(shared, request, read))
            return std::move(*failed);
        cos::SharedBuffer bytes = std::move(read.bytes);
        const auto kind = create::detect_input_kind(request.name, bytes->bytes());
        Reply reply;
        reply.id = request.id;
        if (kind == create::InputKind::Image || kind == create::InputKind::Text) {
            reply.kind = ReplyKind::Convert;
            reply.bytes = std::move(bytes);
            return reply;
        }
        // PDF or unknown: damaged files and wrong names still reach the parser and its repair.
        // The bytes ride along so a password prompt can retry without reading the file again.
        reply.kind = ReplyKind::Opened;
        reply.bytes = bytes;
        // A parse that may have read another state of the file than the session's bytes is
        // dropped for one of those bytes.
        if (early && !early->hand_over(bytes, read.unchanged)) early.reset();
        if (!early && early_engine) early = render::EarlyParse::start(early_engine, bytes);
        reply.early_parse = std::move(early);
        reply.opened = open_guarded(request.options, request.name, request.path_text,
                                    std::move(bytes), password);
        // A file that did not open (a password prompt, an error) abandons its early parse.
        if (!*reply.opened) reply.early_parse.reset();
        return reply;
    } catch (...) {
        return failure(ReplyKind::WorkerFailed, request.id, std::string(kWorkerFailedMessage));
    }
}

void run(std::shared_ptr<Shared> shared) {
    while (std::optional<Request> request = shared->next()) {
        Reply reply = handle(*shared, *request);
        // A receiver that is gone (the interface dropped the pending open) discards it.
        request->reply.send(std::move(reply));
        request_repaint(shared->notifier());
    }
}

std::expected<PendingOpen, std::string> Worker::submit(Submission submission,
                                                       const engine::OpenOptions& options,
                                                       const RepaintHandle& notifier) {
    if (!shared_) {
        auto shared = std::make_shared<Shared>(read_recovery_);
        shared->set_early_engine(early_engine_);
        Job job = [shared] { run(shared); };
        auto started = starter_ ? starter_(std::string(kThreadName), std::move(job))
                                : start_worker(std::string(kThreadName), std::move(job));
        if (!started) {
            return std::unexpected(fmt::format("{}{}", kStartFailedPrefix, started.error()));
        }
        shared_ = std::move(shared);
    }
    if (notifier)
        shared_->set_notifier(notifier);

    auto [sender, receiver] = make_channel<Reply>();
    const std::uint64_t id = counter_ + 1;
    Request request{options,
                    std::move(sender),
                    submission.name,
                    std::move(submission.path_text),
                    std::move(submission.password),
                    std::move(submission.source),
                    id};
    if (auto queued = shared_->push(std::move(request)); !queued) {
        return std::unexpected(queued.error());
    }
    counter_ = id;
    return PendingOpen{std::move(receiver), id, std::move(submission.name)};
}

PendingOpen Worker::open_now(Submission submission, const engine::OpenOptions& options) {
    Shared shared(read_recovery_);
    shared.set_early_engine(early_engine_);
    auto [sender, receiver] = make_channel<Reply>();
    const std::uint64_t id = ++counter_;
    Request request{options,
                    sender,
                    submission.name,
                    std::move(submission.path_text),
                    std::move(submission.password),
                    std::move(submission.source),
                    id};
    sender.send(handle(shared, request));
    return PendingOpen{std::move(receiver), id, std::move(submission.name)};
}

void Worker::set_notifier(const RepaintHandle& notifier) {
    if (shared_)
        shared_->set_notifier(notifier);
}

void Worker::set_early_engine(std::shared_ptr<render::PageEngine> engine) {
    early_engine_ = engine;
    if (shared_)
        shared_->set_early_engine(std::move(engine));
}

void Worker::stop() {
    if (shared_)
        shared_->stop();
}

}  // namespace folionix::jobs::open_worker
