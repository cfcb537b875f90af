#include "render/early_parse.hpp"

#include <functional>
#include <thread>

#include "render/page_job.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::render {

namespace {

// Runs `parse` on a thread of its own and publishes its document to `progress`, unless every
// handle of `watcher` is gone by then.
void parse_on_thread(std::shared_ptr<PageEngine> engine,
                     std::function<std::shared_ptr<ParsedDocument>(PageEngine&)> parse,
                     std::shared_ptr<EarlyParse::Progress> progress,
                     std::weak_ptr<EarlyParse> watcher) {
    // The thread keeps the progress, never the handle: when every handle is gone the finished
    // parse has no owner but the thread and goes with it.
    std::thread(platform::counted_worker([engine = std::move(engine), parse = std::move(parse),
                                          progress, watcher] {
        std::shared_ptr<ParsedDocument> document = parse(*engine);
        if (watcher.expired())
            return;  // abandoned meanwhile
        {
            std::lock_guard lock(progress->mutex);
            progress->document = document;
            progress->done = true;
        }
        progress->done_changed.notify_all();
        // A document opens on its first page, and the session may still be listing the pages
        // of a large file: the page is interpreted meanwhile, so that its first drawing is only
        // drawing. A job that comes first waits for the reading, or opens another. It is held
        // to what a page job is held to: the renderer stops it when the page is no longer the
        // one shown first, past the time limit, or when the document goes.
        if (!document)
            return;
        InterpreterSettings settings;
        settings.cancel = progress->stop_preparing;
        {
            std::lock_guard lock(progress->mutex);
            // A program that ends draws no first page: its end waits for this thread.
            if (progress->stop_preparing->load() || platform::workers_told_to_stop())
                return;
            progress->clock = ThreadClock::of_this_thread();
            progress->used_at_start = progress->clock ? progress->clock->used()
                                                      : std::chrono::nanoseconds(0);
            progress->preparing = true;
        }
        engine->prepare_page(*document, settings, page_image_job(EarlyParse::prepared_page, 1));
        std::lock_guard lock(progress->mutex);
        progress->preparing = false;
    })).detach();
}

}  // namespace

std::shared_ptr<EarlyParse> EarlyParse::start(std::shared_ptr<PageEngine> engine,
                                              cos::SharedBuffer bytes) {
    auto progress = std::make_shared<Progress>();
    auto parse = std::make_shared<EarlyParse>(bytes, nullptr, progress);
    parse_on_thread(
        std::move(engine),
        [bytes = std::move(bytes)](PageEngine& e) { return parse_document(e, bytes, nullptr); },
        progress, parse);
    return parse;
}

std::shared_ptr<EarlyParse> EarlyParse::start_from_file(std::shared_ptr<PageEngine> engine,
                                                        std::shared_ptr<ArrivingFile> file) {
    auto progress = std::make_shared<Progress>();
    auto parse = std::make_shared<EarlyParse>(nullptr, file, progress);
    parse_on_thread(
        std::move(engine),
        [file = std::move(file)](PageEngine& e) { return parse_arriving_document(e, file); },
        progress, parse);
    return parse;
}

EarlyParse::~EarlyParse() {
    // A parse still reading the file ends at its next read instead of reading on for nobody.
    if (file_)
        file_->abandon();
}

bool EarlyParse::hand_over(cos::SharedBuffer bytes,
                           const std::optional<platform::FileIdentity>& read) {
    if (!file_ || !file_->hand_over(bytes, read))
        return false;
    bytes_ = std::move(bytes);
    return true;
}

bool EarlyParse::fits(const cos::SharedBuffer& bytes,
                      const std::shared_ptr<const std::string>& password) const {
    return bytes && bytes.get() == bytes_.get() && (!password || password->empty());
}

bool EarlyParse::preparing() const {
    std::lock_guard lock(progress_->mutex);
    return progress_->preparing;
}

std::chrono::nanoseconds EarlyParse::preparing_time() const {
    std::lock_guard lock(progress_->mutex);
    if (!progress_->preparing || !progress_->clock)
        return std::chrono::nanoseconds(0);
    return progress_->clock->used() - progress_->used_at_start;
}

void EarlyParse::stop_preparing() {
    progress_->stop_preparing->store(true);
}

std::shared_ptr<ParsedDocument> EarlyParse::wait() {
    std::unique_lock lock(progress_->mutex);
    progress_->done_changed.wait(lock, [&] { return progress_->done; });
    // Handed over once: the taker owns the reading from now on (the parse's thread may still be
    // preparing the first page in it, as any job would).
    return std::move(progress_->document);
}

}  // namespace folionix::render
