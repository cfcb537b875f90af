/*
 * Runs the photo work on a detached worker and hands its outcome back through a shared,
 * mutex-guarded channel. A request either starts a worker or, while one is out, replaces the
 * waiting request; poll, called repeatedly, collects the result and starts the waiting request.
 * When no thread can be started, the same work runs on the calling thread. A held channel is what
 * marks a scan as running, and each outcome passes through apply_result, which sets the picture,
 * the message and the final flag.
 */
#include "ui/canvas/signature_scan.hpp"

#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "i18n/lookup.hpp"
#include "platform/thread_name.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::ui::canvas {

// One result travels from the worker; `closed` says the worker ended, sent or not.
struct SignatureScan::Channel {
    // Guards both fields below, which the worker writes and poll reads.
    std::mutex mutex;
    std::optional<ScanResult> result;
    bool closed = false;
};

namespace {

// Creating the thread can throw, for example when the system has none left; that becomes false so
// the caller can run the scan itself. The detached thread is never joined, so the job must own all
// it uses.
bool start_named_thread(std::function<void()> job) {
    try {
        std::thread worker(platform::counted_worker([job = std::move(job)] {
            platform::set_current_thread_name("signature-scan");
            job();
        }));
        worker.detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SignatureScan::SignatureScan(std::shared_ptr<const ScanPhoto> photo, ScanWork work,
                             ThreadStarter start_thread)
    : photo_(std::move(photo)), work_(std::move(work)),
      start_thread_(start_thread ? std::move(start_thread) : ThreadStarter(start_named_thread)) {}

// Turns exceptions from the photo work into an error text, so a fault can neither end the worker's
// thread nor reach the caller. It reads the photo, the work and the request, but not the current
// frame or sensitivity, which may have changed since.
ScanResult SignatureScan::run_scan(const SignatureScanRequest& request) const {
    const std::uint32_t side = request.final ? scan_final_side : scan_preview_side;
    try {
        if (!photo_ || !work_) return ScanErrorText{"unknown error"};
        auto cut = work_(*photo_, request.frame, request.sensitivity, side);
        if (!cut) return std::move(cut).error();
        return std::move(*cut);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        return ScanErrorText{what.empty() ? std::string("unknown error") : what};
    } catch (...) {
        return ScanErrorText{"unknown error"};
    }
}

bool SignatureScan::spawn_worker(const SignatureScanRequest& request,
                                 const std::function<void()>& repaint) {
    auto channel = std::make_shared<Channel>();
    // Closes the channel when the job goes, whether it ran or not: a worker that vanishes
    // without sending is seen as such.
    struct CloseOnExit {
        explicit CloseOnExit(std::shared_ptr<Channel> c) : channel(std::move(c)) {}
        CloseOnExit(const CloseOnExit&) = delete;
        CloseOnExit& operator=(const CloseOnExit&) = delete;
        std::shared_ptr<Channel> channel;
        ~CloseOnExit() {
            std::lock_guard lock(channel->mutex);
            channel->closed = true;
        }
    };
    // Shared because std::function needs a copyable job and CloseOnExit is not copyable. Its
    // destructor runs once, when the last copy of the job is gone.
    auto closer = std::make_shared<CloseOnExit>(channel);
    // The worker holds its own copies: the record may be gone when it finishes.
    auto job = [closer, photo = photo_, work = work_, request, repaint] {
        // A separate object on the worker's stack, so run_scan never touches the editor's record.
        // Its starter refuses every job, and run_scan starts none.
        SignatureScan alone(photo, work, [](std::function<void()>) { return false; });
        ScanResult result = alone.run_scan(request);
        {
            // The result and the closed flag are set under one lock, so poll cannot see the
            // channel closed before the result is in it. The lock is released before repaint,
            // which may lead to a poll.
            std::lock_guard lock(closer->channel->mutex);
            closer->channel->result = std::move(result);
            closer->channel->closed = true;
        }
        if (repaint) repaint();
    };
    if (!start_thread_(std::move(job))) return false;
    // Recorded only once the thread has started; a failed start leaves the previous values as they
    // were.
    in_flight_ = request;
    channel_ = std::move(channel);
    return true;
}

void SignatureScan::request(ScanPictureSlot& picture, bool final,
                            const std::function<void()>& repaint) {
    const SignatureScanRequest wanted{frame, sensitivity, final};
    // Cleared at once, as the picture on show does not answer this request yet.
    final_result_ = false;
    if (channel_) {
        // A newer request overwrites the one waiting, so intermediate settings are skipped: with A
        // running, B and then C requested, C alone follows A.
        pending_ = wanted;
        return;
    }
    if (!spawn_worker(wanted, repaint)) {
        channel_.reset();
        pending_.reset();
        // This blocks the caller until the scan is done, and the result is applied before
        // returning.
        apply_result(picture, wanted, run_scan(wanted));
    }
}

void SignatureScan::poll(ScanPictureSlot& picture, const std::function<void()>& repaint) {
    if (!channel_) return;
    std::optional<ScanResult> result;
    {
        std::lock_guard lock(channel_->mutex);
        if (!channel_->closed) return;
        result = std::move(channel_->result);
    }
    if (!result) result = ScanErrorText{"the scan stopped unexpectedly"};
    // Dropped before anything is started, so running() turns false unless a new worker takes over.
    channel_.reset();
    const std::optional<SignatureScanRequest> next = std::exchange(pending_, std::nullopt);
    if (!next) {
        apply_result(picture, in_flight_, std::move(*result));
        return;
    }
    // Newer settings wait: this result is shown but never counts as final.
    SignatureScanRequest answered = in_flight_;
    answered.final = false;
    apply_result(picture, answered, std::move(*result));
    if (!spawn_worker(*next, repaint)) {
        // Uses the current settings rather than the waiting ones, so that the result matches what
        // the editor shows and can count as final.
        const SignatureScanRequest now{frame, sensitivity, next->final};
        apply_result(picture, now, run_scan(now));
    }
}

void SignatureScan::apply_result(ScanPictureSlot& picture, const SignatureScanRequest& answered,
                                 ScanResult result) {
    // A final scan made at sensitivity 50 does not count once the setting has moved to 60, even
    // though its picture is still shown.
    final_result_ = answered.final && answered.frame == frame && answered.sensitivity == sensitivity;
    if (auto* found = std::get_if<ScanPicture>(&result)) {
        picture = std::make_shared<const ScanPicture>(std::move(*found));
        message_.reset();
        return;
    }
    // A failed scan empties the slot, so an earlier picture never stands beside an error message.
    picture.reset();
    if (const auto* photo = std::get_if<PhotoError>(&result)) {
        // An empty frame is the user's to mend and is said in their language; the photo work's
        // other errors are shown as the photo work words them.
        message_ = photo->kind == PhotoError::Kind::NoSignature
                       ? photo->to_string([](std::string_view english) { return i18n::tr(english); })
                       : photo->to_string();
    } else {
        message_ = std::get<ScanErrorText>(result).text;
    }
}

}  // namespace folionix::ui::canvas
