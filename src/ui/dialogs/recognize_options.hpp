#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The Recognize Text dialog's options, kept for the run, and what a confirmed recognition
// hands to the job.
namespace folionix::ui::ocr {

enum class PageChoice : std::uint8_t { AllPages = 0, CurrentPage = 1, Range = 2 };

inline constexpr std::array<std::uint32_t, 4> kResolutions = {600, 300, 150, 72};

struct OcrOptions {
    std::string language = "en";
    PageChoice scope = PageChoice::AllPages;
    std::uint64_t first_page = 1;  // 1-based
    std::uint64_t last_page = 1;
    std::uint32_t resolution = 300;  // dots per inch of the page images
    bool include_pages_with_text = false;
};

struct OcrRequest {
    std::vector<std::uint64_t> pages;  // 0-based; empty: every page
    std::string language;
    std::uint32_t resolution = 300;
    bool skip_pages_with_text = true;
};

OcrRequest ocr_request(const OcrOptions& options, std::uint64_t current_page,
                       std::uint64_t page_count);

// Whether the recognition engine finds its language data.
bool models_installed();

}  // namespace folionix::ui::ocr
