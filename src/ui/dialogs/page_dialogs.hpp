#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/page_boxes.hpp"

// The choices of the Rotate, Extract and Split dialogs, kept across openings, and what each
// turns into when confirmed.
namespace folionix::ui::dialogs {

// The pages a dialog works on: the document's page count, the tab's selected thumbnails
// (0-based) and its current page.
struct PageScope {
    std::uint64_t page_count = 0;
    std::set<std::uint64_t> selection;
    std::uint64_t current_page = 0;
};

// Rotate Pages.
enum class PageChoice : std::uint8_t { All = 0, Selection = 1, Range = 2 };
struct RotateOptions {
    std::uint64_t angle = 90;  // clockwise degrees: 90, 180 or 270
    std::uint64_t from = 1;    // 1-based range
    std::uint64_t to = 1;
    PageChoice choice = PageChoice::All;
    std::uint8_t parity = 0;       // 0 all, 1 even page numbers, 2 odd page numbers
    std::uint8_t orientation = 0;  // 0 all, 1 landscape, 2 portrait
};

// Opening: the range ends at the last page and a selection is preselected when there is one.
void prepare_rotate(RotateOptions& choices, const PageScope& scope);

// The pages the choices name before filtering, 0-based and ascending.
std::vector<std::uint64_t> rotate_candidates(const RotateOptions& choices,
                                             const PageScope& scope);

// The edit the dialog's OK makes: the candidates that pass the parity and orientation filters,
// turned by the chosen angle; none when no page is left.
std::optional<engine::EditOp> rotate_edit(const RotateOptions& choices, const PageScope& scope,
                                          std::span<const engine::PageInfo> pages);

// Extract Pages.
struct ExtractChoices {
    std::string name;  // the output name without extension
    bool separate = false;
    bool delete_after = false;
};

// The pages extracted: the selection in page order, else the current page; none without a
// document.
std::vector<std::uint64_t> extract_page_list(const PageScope& scope, bool has_document);
// "1 page selected." or "{n} pages selected.", translated.
std::string extract_count_text(std::uint64_t count);

// Split document.
enum class SplitMode : std::uint8_t { PagesPerFile = 0, BeforeSelected = 1, FileSize = 2, Bookmarks = 3 };
struct SplitChoices {
    SplitMode mode = SplitMode::PagesPerFile;
    std::uint64_t pages_per_file = 1;
    double max_mb = 10;
};
inline constexpr double split_min_mb = 0.05;
inline constexpr double split_max_mb = 2000;

// Megabytes of 1,048,576 bytes as whole bytes, towards zero; negatives and NaN give 0, values
// beyond the 64-bit range its largest number.
std::uint64_t megabytes_to_bytes(double megabytes);

// The dialog's plan of one frame and its summary line (translated).
struct SplitView {
    std::optional<SplitRequest> plan;  // none: the Split button stays disabled
    std::string summary;
};
// `bookmark_pages` are the 0-based pages of the top-level bookmarks in outline order. A
// selection that emptied while BeforeSelected was chosen falls back to PagesPerFile.
SplitView split_view(SplitChoices& choices, std::uint64_t page_count,
                     const std::set<std::uint64_t>& selection,
                     const std::vector<std::uint64_t>& bookmark_pages);

// All choices the page dialogs keep in the application state.
struct PageDialogState {
    RotateOptions rotate;
    ExtractChoices extract;
    SplitChoices split;
    PageBoxChoices page_boxes;
    // The dialog these choices were last prepared for; preparing happens once per opening.
    std::optional<OpenDialog> prepared;
};

}  // namespace folionix::ui::dialogs
