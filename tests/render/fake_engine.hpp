#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "render/page_engine.hpp"
#include "render/renderer.hpp"

namespace folionix::render::testing {

struct FakeDocument : ParsedDocument {
    explicit FakeDocument(std::size_t n) : pages(n) {}
    std::size_t page_count() const override { return pages; }
    std::size_t pages;
};

// A page interpreter whose parsing and jobs the test scripts: it can fail to parse, parse
// slowly, and run a job through a test function that sleeps, throws or waits for cancellation.
class FakeEngine : public PageEngine {
public:
    std::size_t pages = 10;
    bool parse_fails = false;
    std::chrono::milliseconds parse_delay{0};
    std::function<PageOutput(const PageJob&, const InterpreterSettings&)> runner;

    std::atomic<int> parses{0};
    std::atomic<int> jobs_run{0};
    std::mutex names_mutex;
    std::set<std::string> worker_names;

    std::shared_ptr<ParsedDocument> parse(const cos::SharedBuffer&, const std::string&) override {
        {
            std::lock_guard lock(names_mutex);
            worker_names.insert(current_worker_name());
        }
        ++parses;
        std::this_thread::sleep_for(parse_delay);
        if (parse_fails) return nullptr;
        return std::make_shared<FakeDocument>(pages);
    }

    PageOutput run_page_job(ParsedDocument& doc, const InterpreterSettings& settings, bool,
                            const std::optional<ReadingColors>&, const PageJob& job) override {
        ++jobs_run;
        if (runner) return runner(job, settings);
        if (job.page >= doc.page_count()) {
            return PageOutput::failure("page " + std::to_string(job.page + 1) + " does not exist");
        }
        PageOutput out;
        out.width = 1;
        out.height = 1;
        out.pixels = {static_cast<std::uint32_t>(job.page)};
        return out;
    }

    std::expected<PageText, std::string> extract_text(ParsedDocument&, std::size_t,
                                                      const InterpreterSettings&,
                                                      TextExclusions) override {
        return PageText{};
    }
};

// Works (keeps a processor busy) for `how_long`, or until the job is cancelled when `settings`
// are given: the time limit counts processor time, which sleeping would not use.
inline void work_for(std::chrono::milliseconds how_long, const InterpreterSettings* settings = nullptr) {
    const auto until = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < until && !(settings && settings->cancelled())) {
    }
}

inline PageOutput image_of(const PageJob& job) {
    PageOutput out;
    out.width = 1;
    out.height = 1;
    out.pixels = {static_cast<std::uint32_t>(job.page)};
    return out;
}

}  // namespace folionix::render::testing
