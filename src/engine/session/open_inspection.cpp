/*
 * Runs the structure inspection on a detached worker and lets other threads wait for its stages,
 * sharing one mutex and one condition variable. The worker goes through run, which passes on the
 * load and the page verdict as the inspection tells them and then calls finish. Each waiting
 * method also wakes on the finish, so a stage that was never told can't hold it up. The report
 * travels separately, to the callback given to deliver_to.
 */
#include "engine/session/open_inspection.hpp"

#include <exception>
#include <thread>

#include "crypt/secret_bytes.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::engine {

using render::inspect::StructureError;

std::shared_ptr<OpenInspection> OpenInspection::start(const StructureInspection& inspect,
                                                      cos::SharedBuffer bytes,
                                                      std::optional<std::string> password) {
    if (!inspect || !bytes) return nullptr;
    auto inspection = std::make_shared<OpenInspection>();
    try {
        // The lambda holds its own shared_ptr, so the object stays alive for the detached thread
        // even when the caller drops the result early.
        std::thread(platform::counted_worker([inspection, inspect, bytes,
                                              password = std::move(password)]() mutable {
            inspection->run(inspect, bytes, password);
            // Wipes the worker's own copy of the password once the run is done; the lambda is
            // mutable so that it can write to its capture.
            if (password) crypt::cleanse(password->data(), password->size());
        })).detach();
    } catch (const std::exception&) {
        inspection->run(inspect, bytes, password);
        if (password) crypt::cleanse(password->data(), password->size());
    }
    return inspection;
}

void OpenInspection::run(const StructureInspection& inspect, const cos::SharedBuffer& bytes,
                         const std::optional<std::string>& password) {
    Report report;
    try {
        render::inspect::InspectionSteps steps{[this] { tell_loaded(); },
                                               [this](const Verdict& verdict) { tell(verdict); }};
        auto inspected = inspect(bytes, password, steps);
        if (inspected)
            report = std::make_shared<render::inspect::StructureReport>(std::move(*inspected));
        else
            tell(std::unexpected(inspected.error()));
    } catch (const std::exception& e) {
        // If a page count was told before the throw, tell keeps that count and the null report is
        // the only sign of the failure.
        tell(std::unexpected(StructureError{StructureError::Kind::Unreadable,
                                            std::string("the parser crashed: ") + e.what()}));
    }
    finish(std::move(report));
}

void OpenInspection::tell(const Verdict& verdict) {
    {
        std::lock_guard lock(mutex_);
        // The first word stands: a later one only repeats it.
        if (verdict_) return;
        verdict_ = verdict;
    }
    told_.notify_all();
}

void OpenInspection::tell_loaded() {
    {
        std::lock_guard lock(mutex_);
        loaded_ = true;
    }
    told_.notify_all();
}

void OpenInspection::finish(Report report) {
    std::function<void(Report)> take;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        report_ = std::move(report);
        // Taken under the same lock that sets finished_: deliver_to has either stored its callback
        // by now, or will see finished_ and call it itself, so a report is neither missed nor
        // delivered twice.
        take = std::move(take_);
    }
    told_.notify_all();
    // Called without the lock, so the callback may use this object again without deadlocking on
    // mutex_.
    if (take) take(report_);
}

OpenInspection::Refusal OpenInspection::load_refusal() {
    std::unique_lock lock(mutex_);
    told_.wait(lock, [this] { return loaded_ || verdict_.has_value() || finished_; });
    // Tested before the verdict: a file that loaded but whose page list was refused has no load
    // refusal, and verdict() gives the error.
    if (loaded_) return std::nullopt;
    if (verdict_ && !*verdict_) return verdict_->error();
    return render::inspect::StructureError{StructureError::Kind::Unreadable,
                                           "no readable page tree or cross-reference data was found"};
}

OpenInspection::Verdict OpenInspection::verdict() {
    std::unique_lock lock(mutex_);
    told_.wait(lock, [this] { return verdict_.has_value() || finished_; });
    // An inspection that ends without telling a count or a refusal wakes this through finished_
    // and is answered as having no pages.
    if (verdict_) return *verdict_;
    return std::unexpected(
        StructureError{StructureError::Kind::Unreadable, "the document has no pages"});
}

void OpenInspection::wait_finished() {
    std::unique_lock lock(mutex_);
    told_.wait(lock, [this] { return finished_; });
}

void OpenInspection::deliver_to(std::function<void(Report)> take) {
    std::unique_lock lock(mutex_);
    if (!finished_) {
        // A second call before the finish replaces the first callback, which is then never called.
        take_ = std::move(take);
        return;
    }
    Report report = report_;
    lock.unlock();
    take(std::move(report));
}

}  // namespace folionix::engine
