#pragma once

#include <condition_variable>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cos/byte_buffer.hpp"
#include "engine/session/open_options.hpp"
#include "render/structure_report.hpp"

namespace folionix::engine {

// The structure inspection of a document being opened, on a thread of its own beside the
// session's parse. The open waits for the page parser's load and, only when it has to, for its
// page list; the report of the structure, which takes seconds on a file of thousands of pages,
// arrives later and goes to whoever took it.
class OpenInspection {
  public:
    using Report = std::shared_ptr<render::inspect::StructureReport>;
    using Refusal = std::optional<render::inspect::StructureError>;
    using Verdict = std::expected<std::size_t, render::inspect::StructureError>;

    // Starts inspecting `bytes`; none without an inspection to run. With no thread to be had
    // the inspection runs here, whole.
    static std::shared_ptr<OpenInspection> start(const StructureInspection& inspect,
                                                 cos::SharedBuffer bytes,
                                                 std::optional<std::string> password);

    // Waits for the page parser's load: its refusal, or none once it loaded the file.
    Refusal load_refusal();
    // Waits for the page list: the refusal, or the number of pages the page parser lists.
    Verdict verdict();
    // Waits until the report is read (or the inspection refused the file).
    void wait_finished();
    // Hands the report to `take` once it is read (at once when it is): null when the
    // inspection refused the file.
    void deliver_to(std::function<void(Report)> take);

  private:
    void tell(const Verdict& verdict);
    void tell_loaded();
    void finish(Report report);
    void run(const StructureInspection& inspect, const cos::SharedBuffer& bytes,
             const std::optional<std::string>& password);

    std::mutex mutex_;
    std::condition_variable told_;
    bool loaded_ = false;
    std::optional<Verdict> verdict_;
    bool finished_ = false;
    Report report_;
    std::function<void(Report)> take_;
};

}  // namespace folionix::engine
