#include "render/early_parse.hpp"

#include <thread>

#include "render/page_job.hpp"

namespace folionix::render {

std::shared_ptr<EarlyParse> EarlyParse::start(std::shared_ptr<PageEngine> engine,
                                              cos::SharedBuffer bytes) {
    auto progress = std::make_shared<Progress>();
    auto parse = std::make_shared<EarlyParse>(bytes, progress);
    // The thread keeps the progress, never the handle: when every handle is gone the finished
    // parse has no owner but the thread and goes with it.
    std::weak_ptr<EarlyParse> watcher = parse;
    std::thread([engine = std::move(engine), bytes = std::move(bytes), progress, watcher] {
        std::shared_ptr<ParsedDocument> document = parse_document(*engine, bytes, nullptr);
        if (watcher.expired()) return;  // abandoned meanwhile
        {
            std::lock_guard lock(progress->mutex);
            progress->document = document;
            progress->done = true;
        }
        progress->done_changed.notify_all();
        // A document opens on its first page, and the session may still be listing the pages
        // of a large file: the page is interpreted meanwhile, so that its first drawing is only
        // drawing. A job that comes first waits for the reading, or opens another.
        if (document) engine->prepare_page(*document, InterpreterSettings{}, page_image_job(0, 1));
    }).detach();
    return parse;
}

bool EarlyParse::fits(const cos::SharedBuffer& bytes,
                      const std::shared_ptr<const std::string>& password) const {
    return bytes && bytes.get() == bytes_.get() && (!password || password->empty());
}

std::shared_ptr<ParsedDocument> EarlyParse::wait() {
    std::unique_lock lock(progress_->mutex);
    progress_->done_changed.wait(lock, [&] { return progress_->done; });
    // Handed over once: the taker owns the reading from now on (the parse's thread may still be
    // preparing the first page in it, as any job would).
    return std::move(progress_->document);
}

}  // namespace folionix::render
