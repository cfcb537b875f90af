#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "ui/canvas/render_schedule.hpp"

namespace folionix::ui::testing {

// A renderer that records every set of wanted pages and hands out the results a test queued.
struct QueuedRenderer : canvas::TabRenderer {
    std::vector<std::vector<canvas::RenderRequest>> synced;
    std::deque<canvas::RenderResult> results;
    bool inline_mode = false;
    void sync_requests(std::vector<canvas::RenderRequest> wanted) override {
        synced.push_back(std::move(wanted));
    }
    std::optional<canvas::RenderResult> next_result() override {
        if (results.empty()) return std::nullopt;
        canvas::RenderResult r = std::move(results.front());
        results.pop_front();
        return r;
    }
    bool is_inline() const override { return inline_mode; }
};

}  // namespace folionix::ui::testing
