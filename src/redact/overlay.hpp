#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "redact/error.hpp"
#include "redact/marks.hpp"

// The painting an applied mark leaves in its place: its areas filled with its fill colour and its
// overlay text written inside each, once or repeated. All pages of one application share one
// byte budget, so huge marks or long repeated text cannot grow a file without limit.
namespace folionix::redact {

inline constexpr std::uint64_t kOverlayBudget = 8'388'608;

// The font resources the overlay names; adding the overlay to a page provides them.
inline constexpr std::string_view kOverlayFontNames[3] = {"FXHelv", "FXTimes", "FXCour"};

struct PageMarks {
    std::uint64_t page = 0;
    std::vector<const RedactionMark*> marks;  // in mark order
};

struct PageOverlay {
    std::uint64_t page = 0;
    std::string content;  // empty when no mark of the page has a fill
};

// One page's overlay content; every byte written is taken off `budget`. A colour, coordinate or
// size that is not finite, or content beyond the budget, fails with AppearanceBudget.
Result<PageOverlay> page_overlay_content(const PageMarks& page, std::uint64_t& budget);

// One step over the page entries: takes the next entry off `remaining` and gives its overlay.
// Gives nothing when the entries are used up, and nothing after storing the failure in `error`,
// so that the caller stops there and looks at the slot.
std::optional<PageOverlay> mark_overlay_content(std::span<const PageMarks>& remaining,
                                                std::uint64_t& budget,
                                                std::optional<RedactError>& error);

// Every page's overlay against one shared budget; stops at the first failure.
Result<std::vector<PageOverlay>> write_overlays(std::span<const PageMarks> pages,
                                                std::uint64_t budget = kOverlayBudget);

}  // namespace folionix::redact
