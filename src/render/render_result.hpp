#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/page_job.hpp"
#include "render/page_text.hpp"

namespace folionix::render {

// One job's result as a view receives it.
struct RenderResult {
    std::vector<std::uint32_t> pixels;
    std::vector<std::string> warnings;  // at most one: content that could not be read
    std::optional<std::string> error;
    PageJob job;
    std::shared_ptr<const PageText> text;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t elapsed_ms = 0;

    static RenderResult finish(const PageJob& job, std::chrono::steady_clock::time_point start,
                               PageOutput output, std::vector<std::string> warnings);
    static RenderResult failed(const PageJob& job, std::string message);

    // Bytes the result queue counts for it: reserved storage, not only the used part.
    std::uint64_t accounted_size() const;
};

std::uint32_t elapsed_ms_since(std::chrono::steady_clock::time_point start);

}  // namespace folionix::render
