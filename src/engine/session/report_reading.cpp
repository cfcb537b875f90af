#include "engine/session/report_reading.hpp"

#include <exception>
#include <thread>

#include <fmt/format.h>

#include "render/inspect_document.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::engine {

bool ReportReading::holds(const cos::SharedBuffer& file, std::uint64_t state) const {
    // Saving keeps the state but gives it other bytes, whose size the report gives.
    return slot_.state == state && slot_.file.lock() == file;
}

ReportReading::Report ReportReading::finished(const cos::SharedBuffer& file, std::uint64_t state) {
    std::lock_guard lock(mutex_);
    return holds(file, state) ? slot_.report : nullptr;
}

bool ReportReading::under_way(const cos::SharedBuffer& file, std::uint64_t state) {
    std::lock_guard lock(mutex_);
    return holds(file, state) && slot_.under_way;
}

bool ReportReading::claim(const cos::SharedBuffer& file, std::uint64_t state, Cancel cancel) {
    // A cancelled reading left its state neither read nor under way: it is claimed again.
    if (holds(file, state) && (slot_.under_way || slot_.report)) return false;
    slot_ = Slot{state, file, nullptr, true, std::move(cancel)};
    return true;
}

void ReportReading::finish(const cos::SharedBuffer& file, std::uint64_t state, const Cancel& cancel,
                           Report report) {
    {
        std::lock_guard lock(mutex_);
        // Another state may have claimed the slot meanwhile: this report is then not wanted.
        if (holds(file, state) && slot_.under_way && slot_.cancel == cancel) {
            slot_.report = std::move(report);
            slot_.under_way = false;
            slot_.cancel = nullptr;
        }
    }
    finished_changed_.notify_all();
}

void ReportReading::start(const cos::SharedBuffer& file, std::uint64_t state, const MakeInput& make) {
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(mutex_);
        if (!claim(file, state, cancel)) return;
    }
    try {
        std::thread(platform::counted_worker(
                        [self = shared_from_this(), file, state, cancel, input = make()]() mutable {
                            self->finish(file, state, cancel,
                                         read(std::move(input), cancel.get()));
                        }))
            .detach();
    } catch (const std::exception&) {
        // No thread to be had: the state is read now, as if waited for.
        finish(file, state, cancel, read(make()));
    }
}

std::function<void(ReportReading::Report)> ReportReading::expect(const cos::SharedBuffer& file,
                                                                 std::uint64_t state) {
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(mutex_);
        if (!claim(file, state, cancel)) return [](Report) {};
    }
    return [self = shared_from_this(), weak = std::weak_ptr<const cos::ByteBuffer>(file), state,
            cancel](Report report) {
        if (cancel->load(std::memory_order_relaxed)) report = nullptr;
        const cos::SharedBuffer file = weak.lock();
        if (!file) return;
        // A null report leaves the state neither read nor under way: it is read when asked for.
        self->finish(file, state, cancel, std::move(report));
    };
}

void ReportReading::cancel() {
    std::lock_guard lock(mutex_);
    if (slot_.under_way && slot_.cancel) slot_.cancel->store(true, std::memory_order_relaxed);
}

void ReportReading::replace(const cos::SharedBuffer& file, std::uint64_t state, Report report) {
    std::lock_guard lock(mutex_);
    if (holds(file, state) && !slot_.under_way && slot_.report) slot_.report = std::move(report);
}

ReportReading::Report ReportReading::wait(const cos::SharedBuffer& file, std::uint64_t state,
                                          const MakeInput& make) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (claim(file, state)) {
            lock.unlock();
            Report report = read(make());
            finish(file, state, nullptr, report);
            return report;
        }
        finished_changed_.wait(lock, [&] { return !holds(file, state) || !slot_.under_way; });
        if (!holds(file, state)) break;
        if (slot_.report) return slot_.report;
        // The reading waited for was cancelled: this thread reads it.
    }
    lock.unlock();
    // Another state took the slot meanwhile: this one is read apart.
    return read(make());
}

ReportReading::Report ReportReading::read(ReportInput input, const std::atomic<bool>* cancel) {
    auto report = std::make_shared<render::inspect::StructureReport>();
    try {
        *report = render::inspect::inspect_document(input.document, input.pages, input.file_size,
                                                    cancel);
    } catch (const std::exception& e) {
        // A report of what the page list knows is still worth keeping.
        *report = {};
        report->version = input.document.version;
        report->pages = std::move(input.pages);
        report->file_size = input.file_size;
        report->warnings.push_back(
            fmt::format("Document structure inspection crashed and was skipped: {}", e.what()));
        report->fonts_not_gathered = true;
    }
    // The kind the form had when it was read stays: edits keep or drop the XFA whole, and a
    // dynamic form laid out on opening has fields of its own afterwards.
    report->xfa_dynamic = input.xfa_dynamic;
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return nullptr;
    return report;
}

}  // namespace folionix::engine
