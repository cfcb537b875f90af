#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cos/byte_buffer.hpp"
#include "platform/file_identity.hpp"
#include "render/arriving_file.hpp"
#include "render/cancel_flag.hpp"
#include "render/page_engine.hpp"
#include "render/thread_clock.hpp"

namespace folionix::render {

// The interpreter's parse of a document's bytes, started on a thread of its own while the
// session is still opening the same bytes, so that the two readings of a large file overlap
// instead of following each other. The renderer made for the document takes the parse as its
// own (see Renderer::take_early_parse); it is made without a password, so it stands in only for
// a renderer that needs none. Dropping every handle abandons it: the thread finishes the parse
// and lets the result go.
class EarlyParse {
  public:
    static std::shared_ptr<EarlyParse> start(std::shared_ptr<PageEngine> engine,
                                             cos::SharedBuffer bytes);
    // Started before the session has read the file: the parse reads the file itself until
    // hand_over gives it the session's bytes, so that it need not wait for the whole file.
    static std::shared_ptr<EarlyParse> start_from_file(std::shared_ptr<PageEngine> engine,
                                                       std::shared_ptr<ArrivingFile> file);
    ~EarlyParse();
    EarlyParse(const EarlyParse&) = delete;
    EarlyParse& operator=(const EarlyParse&) = delete;

    // For a parse started from the file: the session's bytes of it, and the identity the file
    // kept while they were read. False when they may not be the bytes the parse read: the parse
    // is abandoned and this handle fits nothing.
    bool hand_over(cos::SharedBuffer bytes, const std::optional<platform::FileIdentity>& read);

    // Whether this parse may be used in place of a parse of `bytes` with `password`: the very
    // same bytes (not equal ones) and no password.
    bool fits(const cos::SharedBuffer& bytes,
              const std::shared_ptr<const std::string>& password) const;
    // Waits for the parse to end; nothing when it failed (an encrypted file, a damaged one).
    std::shared_ptr<ParsedDocument> wait();

    // After the parse, the first page is interpreted ahead, under the page jobs' memory budget
    // and cancel. The page it prepares, whether it still does, and how much processor time that
    // took so far; stopping it ends the interpreting at its next check.
    static constexpr std::uint64_t prepared_page = 0;
    bool preparing() const;
    std::chrono::nanoseconds preparing_time() const;
    void stop_preparing();

    struct Progress {
        std::mutex mutex;
        std::condition_variable done_changed;
        bool done = false;
        std::shared_ptr<ParsedDocument> document;
        SharedCancel stop_preparing = make_cancel_flag();
        bool preparing = false;
        std::optional<ThreadClock> clock;  // the preparing thread's
        std::chrono::nanoseconds used_at_start{0};
    };

    EarlyParse(cos::SharedBuffer bytes, std::shared_ptr<ArrivingFile> file,
               std::shared_ptr<Progress> progress)
        : bytes_(std::move(bytes)), file_(std::move(file)), progress_(std::move(progress)) {}

  private:
    cos::SharedBuffer bytes_;
    std::shared_ptr<ArrivingFile> file_;  // until the hand-over, or abandoned with the handle
    std::shared_ptr<Progress> progress_;
};

}  // namespace folionix::render
