#pragma once

#include "render/inspect_context.hpp"
#include "render/structure_report.hpp"

// The stages of the full inspection that build records of their own. Each reads through the
// pass's context, fills its part of the report and never fails: what cannot be read is left
// out, and only the page labels report problems, as warnings.
namespace folionix::render::inspect {

// Page-label number-tree bounds: units of nodes and entries taken, pending nodes, levels, and
// the sizes of prefixes and labels.
inline constexpr std::size_t kLabelTreeBudget = 200'000;
inline constexpr int kMaxLabelTreeDepth = 32;
inline constexpr std::size_t kMaxRawLabelPrefix = 2050;
inline constexpr std::size_t kMaxLabelBytes = 1024;
inline constexpr std::uint64_t kMaxLabelTotalBytes = 4u << 20;

// Bookmarks read at most, and the deepest level whose children are read.
inline constexpr std::size_t kMaxOutlineItems = 10'000;
inline constexpr std::size_t kMaxOutlineLevel = 33;

// Form-field levels walked, and ancestors followed up from a stray widget.
inline constexpr int kMaxFieldDepth = 32;
inline constexpr std::size_t kMaxFieldAncestors = 64;

// Object ids read from the layers' radio-button groups in total.
inline constexpr std::size_t kLayerGroupBudget = 4096;

// Page labels into the page entries, or one warning when the label tree is unusable.
void read_page_labels(const InspectContext& context, StructureReport& report);

// The bookmark tree and whether a bound cut it.
void read_outline(const InspectContext& context, StructureReport& report);

// Links, comments (sorted by page, then from the top down) and the attachments of
// file-attachment comments; a link that runs a script marks the report.
void read_annotations(const InspectContext& context, StructureReport& report);

// Display durations and transition effects of the pages that have either.
void read_transitions(const InspectContext& context, StructureReport& report);

// The terminal fields of the form's field trees, then of trees reached only from widgets.
void read_fields(const InspectContext& context, StructureReport& report);

// The optional-content groups with their default visibility, and the radio-button groups.
void read_layers(const InspectContext& context, StructureReport& report);
// The same over the document's catalog alone, without a pass's context (which walks the named
// destinations first).
void read_layers(const cos::Document& document, const std::optional<cos::Dictionary>& catalog,
                 StructureReport& report);

}  // namespace folionix::render::inspect
