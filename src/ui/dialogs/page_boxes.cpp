/*
 * Converts between page boxes and the margins the dialog shows, and builds the edit from the
 * user's choices. box_margins measures a box inward from the MediaBox, while page_boxes_edit takes
 * its pages from box_pages and decides whether the margins are written or the box is removed. One
 * edit carries one change for all its pages.
 */
#include "ui/dialogs/page_boxes.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::dialogs {

namespace {

// Returns a reference into `boxes`, so the result must not outlive it.
const organize::boxes::Rect& box_of(const organize::boxes::PageBoxes& boxes, BoxKind kind) {
    switch (kind) {
    case BoxKind::Crop: return boxes.crop;
    case BoxKind::Bleed: return boxes.bleed;
    case BoxKind::Trim: return boxes.trim;
    case BoxKind::Art: return boxes.art;
    default: return boxes.media;
    }
}

// A box reaching beyond the MediaBox would give a negative margin and counts as 0; 12.346 becomes
// 12.35.
double margin(double value) {
    return std::round(std::max(value, 0.0) * 100) / 100;
}

}  // namespace

std::array<double, 4> box_margins(const organize::boxes::PageBoxes& boxes, BoxKind kind) {
    if (kind == BoxKind::Media)
        return {0, 0, 0, 0};
    const organize::boxes::Rect& m = boxes.media;
    const organize::boxes::Rect& b = box_of(boxes, kind);
    // Left and bottom are measured from the lower edges, right and top from the upper ones: a
    // MediaBox from 0 to 612 and a box from 10 to 600 give left 10 and right 12.
    return {margin(b.x0 - m.x0), margin(b.y0 - m.y0), margin(m.x1 - b.x1), margin(m.y1 - b.y1)};
}

std::vector<std::uint64_t> box_pages(const PageBoxChoices& choices, std::uint64_t current_page,
                                     std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    switch (choices.range) {
    case BoxRange::All:
        for (std::uint64_t p = 0; p < page_count; ++p)
            pages.push_back(p);
        break;
    case BoxRange::Current:
        // Without pages the list stays empty, and page_count - 1 can't wrap.
        if (page_count > 0)
            pages.push_back(std::min(current_page, page_count - 1));
        break;
    case BoxRange::Range: {
        // From 3 to 9 in a document of 5 pages gives 2, 3 and 4; a start beyond the end gives no
        // pages.
        const std::uint64_t last = std::min(choices.to, page_count);
        for (std::uint64_t p = std::max<std::uint64_t>(choices.from, 1); p <= last; ++p)
            pages.push_back(p - 1);
        break;
    }
    }
    return pages;
}

engine::EditOp page_boxes_edit(const PageBoxChoices& choices,
                               std::span<const organize::boxes::PageBoxes> boxes,
                               std::uint64_t current_page) {
    engine::EditOp::SetPageBoxes op;
    op.pages = box_pages(choices, current_page, boxes.size());
    op.box_kind = static_cast<std::uint8_t>(choices.kind);
    const auto& m = choices.margins;
    const bool zeros = m[0] == 0 && m[1] == 0 && m[2] == 0 && m[3] == 0;
    // The MediaBox is what the margins are measured from, so it is never removed.
    bool removable = zeros && choices.kind != BoxKind::Media;
    if (removable && choices.kind != BoxKind::Crop) {
        // The box falls back to the CropBox: removing it gives the MediaBox only where the
        // CropBox is the whole MediaBox.
        for (const std::uint64_t page : op.pages) {
            // A single page with a differing CropBox turns the whole edit to margins, because the
            // change is shared by all its pages.
            if (page < boxes.size() && !(boxes[page].crop == boxes[page].media))
                removable = false;
        }
    }
    if (removable) {
        op.change.change = engine::BoxChange::Remove{};
    } else {
        op.change.change = engine::BoxChange::Margins{m[0], m[1], m[2], m[3]};
    }
    return engine::EditOp{std::move(op)};
}

}  // namespace folionix::ui::dialogs
