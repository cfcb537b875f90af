#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cos/byte_buffer.hpp"

#include "ui/dialogs/comment_summary.hpp"
#include "ui/dialogs/create_images.hpp"
#include "ui/dialogs/number_pages.hpp"
#include "ui/dialogs/replace_pages.hpp"

// The working records of Number pages, Replace Pages, the comment summary options, Create PDF
// from images and Compare files, kept in the application state for the run.
namespace folionix::ui::dialogs {

// A replacement file picked and read by the file actions, which the dialog checks and takes
// at the end of the frame.
struct PickedReplacement {
    std::string name;
    cos::Bytes bytes;
};

struct PageToolDialogs {
    NumberPagesForm number_pages;
    std::optional<PickedReplacement> picked_replacement;
    // Present while a replacement file waits for the dialog; only OK takes it out.
    std::optional<ReplaceRequest> replace_request;
    SummarySort summary_sort = SummarySort::Page;
    CreateImagesState create_images;
    // The old file of the last comparison chosen.
    std::optional<std::uint64_t> compare_selection;
};

}  // namespace folionix::ui::dialogs
