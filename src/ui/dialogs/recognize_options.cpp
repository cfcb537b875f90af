#include "ui/dialogs/recognize_options.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ui/dialogs/accessibility_options.hpp"

namespace folionix::ui::ocr {

OcrRequest ocr_request(const OcrOptions& options, std::uint64_t current_page,
                       std::uint64_t page_count) {
    OcrRequest request;
    request.language = options.language;
    request.resolution = options.resolution;
    request.skip_pages_with_text = !options.include_pages_with_text;
    switch (options.scope) {
    case PageChoice::AllPages: break;
    case PageChoice::CurrentPage: request.pages.push_back(current_page); break;
    case PageChoice::Range: {
        std::uint64_t first = options.first_page, last = options.last_page;
        a11y::clamp_range(first, last, page_count);
        for (std::uint64_t page = first; page <= last; ++page) request.pages.push_back(page - 1);
        break;
    }
    }
    return request;
}

bool models_installed() {
    std::vector<std::filesystem::path> folders;
    if (const char* models = std::getenv("FOLIONIX_MODELS"); models != nullptr && *models != 0)
        folders.emplace_back(models);
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != 0)
        folders.emplace_back(prefix);
    for (const char* system : {"/usr/share/tesseract-ocr/5/tessdata",
                               "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        folders.emplace_back(system);
    std::error_code error;
    return std::ranges::any_of(folders, [&](const std::filesystem::path& folder) {
        return std::filesystem::is_regular_file(folder / "eng.traineddata", error);
    });
}

}  // namespace folionix::ui::ocr
