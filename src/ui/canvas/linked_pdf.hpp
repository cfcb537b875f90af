#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "annot/links/link_info.hpp"

// A link into another PDF file, left by the canvas for the end of the frame (which decides
// whether it opens at once or asks first).
namespace folionix::ui::canvas {

struct LinkedPdfRequest {
    std::string file_spec;
    std::optional<std::uint64_t> page;  // 0-based page to show in the linked file
    std::optional<std::string> named_destination;
    std::uint64_t document = 0;  // the document whose link asked
    std::optional<annot::DestinationFit> view;  // how the page is shown, when the link says

    bool operator==(const LinkedPdfRequest&) const = default;
};

}  // namespace folionix::ui::canvas
