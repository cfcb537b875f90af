#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"

// How many bytes of a document's file each kind of content takes. Read-only; never fails.
namespace folionix::optimize {

enum class SpaceCategory : std::uint8_t {
    Images,
    ContentStreams,
    Fonts,
    XObjectForms,
    StructureInfo,
    Bookmarks,
    Thumbnails,
    Comments,
    Forms,
    NamedDestinations,
    ColorSpaces,
    Shadings,
    Patterns,
    ExtGStates,
    EmbeddedFiles,
    DocumentOverhead,
};
inline constexpr std::size_t SPACE_CATEGORY_COUNT = 16;
// Forms nested this deep in resources are counted whole, unwalked.
inline constexpr std::uint32_t MAX_AUDITED_FORM_DEPTH = 64;
// Each measured object counts its written form plus this much for its number and offset.
inline constexpr std::uint64_t OBJECT_OVERHEAD = 40;

// The English label of a category's row.
std::string_view category_label(SpaceCategory category);

struct SpaceRow {
    SpaceCategory category = SpaceCategory::DocumentOverhead;
    std::uint64_t bytes = 0;
    double percent = 0;

    bool operator==(const SpaceRow&) const = default;
};

// Sixteen rows in category order. Each object counts once, under the first walk that reaches
// it; pages and page-tree nodes are overhead; overhead is what the others leave of the file.
std::vector<SpaceRow> audit_space(const cos::Document& document, std::uint64_t file_length);

// The rows from measured bytes per category (overhead ignored): the total is the larger of the
// file length and their sum, at least 1; each percent is bytes × 100 / total.
std::vector<SpaceRow> space_rows(const std::array<std::uint64_t, SPACE_CATEGORY_COUNT>& measured,
                                 std::uint64_t file_length);

// One audit's state: which category each object number went to.
struct AuditContext {
    const cos::Document& document;
    std::unordered_map<std::uint32_t, SpaceCategory> categories;
};

void audit_resources(AuditContext& context, const cos::Dictionary& resources, std::uint32_t depth);
void audit_reachable(AuditContext& context, const cos::Object& value, SpaceCategory category);

// The dictionary a value resolves to, or an empty one.
cos::Dictionary resolved_dict(const cos::Document& document, const cos::Object* value);
std::vector<cos::Object> page_annots(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::optimize
