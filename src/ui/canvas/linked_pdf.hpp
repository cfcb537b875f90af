#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/links/file_link_error.hpp"

// A link into another PDF file, left by the canvas for the end of the frame, and whether it may
// open at once or must wait for the user's consent.
namespace folionix::ui::canvas {

struct LinkedPdfRequest {
    std::string file_spec;
    std::optional<std::uint64_t> page;  // 0-based page to show in the linked file
    std::optional<std::string> named_destination;
    std::uint64_t document = 0;  // the document whose link asked

    bool operator==(const LinkedPdfRequest&) const = default;
};

struct LinkedPdfDecision {
    std::filesystem::path path;
    // True: the user confirms first. Only a plain relative link that stays inside the linking
    // document's folder opens at once; rooted paths, "~", Windows drive and share forms and
    // relative links climbing out of the folder could name any file of the computer.
    bool confirm = true;

    bool operator==(const LinkedPdfDecision&) const = default;
};

// Resolves the file specification against the linking document's path and decides.
std::expected<LinkedPdfDecision, engine::FileLinkError> decide_linked_pdf(
    const std::optional<std::filesystem::path>& document_path, std::string_view file_spec);

}  // namespace folionix::ui::canvas
