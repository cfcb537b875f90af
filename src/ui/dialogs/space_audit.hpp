#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

// How the bytes of a document's file divide among kinds of content, for the Space Audit.
namespace folionix::ui::optimize {

enum class SpaceCategory : std::uint8_t {
    Images, ContentStreams, Fonts, XObjectForms, StructureInfo, Bookmarks, Thumbnails, Comments,
    Forms, NamedDestinations, ColorSpaces, Shadings, Patterns, ExtGStates, EmbeddedFiles,
    DocumentOverhead,
};
inline constexpr std::size_t kSpaceCategoryCount = 16;

// The English label of a category's row.
std::string_view category_label(SpaceCategory category);

struct SpaceUsage {
    std::uint64_t bytes = 0;
    double percent = 0;
    SpaceCategory category = SpaceCategory::DocumentOverhead;

    bool operator==(const SpaceUsage&) const = default;
};

// Sixteen entries in category order from measured bytes per category (overhead ignored): the
// total is the larger of the file size and the measured sum, at least 1; Document Overhead is
// what the others leave of it; each percent is bytes × 100 / total.
std::vector<SpaceUsage> space_shares(const std::array<std::uint64_t, kSpaceCategoryCount>& measured,
                                     std::uint64_t file_size);

// Measures the objects reachable from the trailer, each counted once, by what it is or by the
// entry that leads to it, and shares them out against `file_size`.
std::vector<SpaceUsage> space_audit(const cos::Document& document, std::uint64_t file_size);

// A row of the table: the bytes without grouping and the percent with two decimals and "%".
std::string bytes_cell(std::uint64_t bytes);
std::string percent_cell(double percent);

}  // namespace folionix::ui::optimize
