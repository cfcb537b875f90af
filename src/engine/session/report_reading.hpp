#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "render/structure_report.hpp"

namespace folionix::engine {

// What reading a state's report takes: a clone of the state (its caches are shared and locked),
// its page entries, the size of its file and the XFA kind the form had when it was read.
struct ReportInput {
    cos::Document document;
    std::vector<render::inspect::PageEntry> pages;
    std::uint64_t file_size = 0;
    std::optional<bool> xfa_dynamic;
};

// The report of what one document state holds. Reading it visits every page's annotations and
// fonts, seconds on a file of thousands of pages, so it is read only when first asked for, on a
// thread of its own when the asker cannot wait. Shared by a record, its copies and the reading
// threads; keeps the last state read. A reading on its own thread can be cancelled once its
// state is superseded; asked for again, the state is then read anew.
class ReportReading : public std::enable_shared_from_this<ReportReading> {
  public:
    using Report = std::shared_ptr<const render::inspect::StructureReport>;
    using MakeInput = std::function<ReportInput()>;

    // The report of `state` of the file `file`, once read; null before.
    Report finished(const cos::SharedBuffer& file, std::uint64_t state);
    // Whether `state` is being read right now.
    bool under_way(const cos::SharedBuffer& file, std::uint64_t state);
    // Starts reading `state` on a thread of its own unless it is read or under way.
    void start(const cos::SharedBuffer& file, std::uint64_t state, const MakeInput& make);
    // The report of `state`: waits for a reading under way, else reads on this thread (a reading
    // that is never cancelled).
    Report wait(const cos::SharedBuffer& file, std::uint64_t state, const MakeInput& make);
    // Stops the reading under way on its own thread at its next page; nothing is kept of it.
    void cancel();
    // Puts `report` in place of the finished report of `state`; nothing when the slot holds
    // another state or no finished report.
    void replace(const cos::SharedBuffer& file, std::uint64_t state, Report report);
    // Takes `state` as under way by a reading made elsewhere (the open's structure inspection):
    // the report handed to the result is that state's, unless the reading was cancelled
    // meanwhile; a null one leaves the state to be read anew.
    std::function<void(Report)> expect(const cos::SharedBuffer& file, std::uint64_t state);

    // The report of what the input holds; a failure still gives what the page list knows. Once
    // `cancel` turns true the reading stops and gives null.
    static Report read(ReportInput input, const std::atomic<bool>* cancel = nullptr);

  private:
    struct Slot {
        std::uint64_t state = 0;
        std::weak_ptr<const cos::ByteBuffer> file;
        Report report;
        bool under_way = false;
        // Set for a reading on its own thread, which cancel() stops.
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    using Cancel = std::shared_ptr<std::atomic<bool>>;
    bool holds(const cos::SharedBuffer& file, std::uint64_t state) const;
    bool claim(const cos::SharedBuffer& file, std::uint64_t state, Cancel cancel = nullptr);
    void finish(const cos::SharedBuffer& file, std::uint64_t state, const Cancel& cancel,
                Report report);

    std::mutex mutex_;
    std::condition_variable finished_changed_;
    Slot slot_;
};

}  // namespace folionix::engine
