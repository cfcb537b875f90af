/*
 * Turns the dialog's options into a recognition request, converting the 1-based page range into
 * the 0-based list the job takes.
 */
#include "ui/dialogs/recognize_options.hpp"

#include <algorithm>

#include "engine/commands/ocr_engine.hpp"
#include "ui/dialogs/accessibility_options.hpp"

namespace folionix::ui::ocr {

OcrRequest ocr_request(const OcrOptions& options, std::uint64_t current_page,
                       std::uint64_t page_count) {
    OcrRequest request;
    request.language = options.language;
    request.resolution = options.resolution;
    // The option says include and the request says skip, hence the negation.
    request.skip_pages_with_text = !options.include_pages_with_text;
    switch (options.scope) {
    case PageChoice::AllPages: break;
    case PageChoice::CurrentPage: request.pages.push_back(current_page); break;
    case PageChoice::Range: {
        std::uint64_t first = options.first_page, last = options.last_page;
        // Works on local copies, so the options keep the numbers as typed. Pages 3 to 5 become 2,
        // 3, 4. The range must hold a page afterwards, because an empty list means every page.
        a11y_ui::clamp_range(first, last, page_count);
        for (std::uint64_t page = first; page <= last; ++page) request.pages.push_back(page - 1);
        break;
    }
    }
    return request;
}

bool models_installed() { return engine::ocr::models_installed(); }

}  // namespace folionix::ui::ocr
