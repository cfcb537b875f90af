/*
 * Places one block at the cursor and, when it runs past the content area, spreads it over the
 * following areas in slices. The block is first laid out whole by place_item; if it does not fit,
 * its items are taken back off the page as pieces. Each pass then picks a cut, puts the pieces
 * above it on the current page and asks next_content_area for room for the rest. Pieces keep the
 * coordinates of the first placement until they are put down, when dx and dy move them to their
 * area.
 */
#include <algorithm>
#include <limits>

#include "xfa/layout/layout.hpp"

namespace folionix::xfa {
namespace {

// Slack in points, so that rounding in added heights does not send a block that just fits to the
// next area.
constexpr double kTolerance = 0.01;

struct Extent {
    double top = 0, bottom = 0;
};

// The vertical room of a text line, picture or field; none for fills and lines, which are cut.
std::optional<Extent> own_extent(const PageItem& item) {
    // The text's y is taken as its baseline: size 10 at y 100 covers 92 to 102.
    if (const auto* text = std::get_if<TextItem>(&item))
        return Extent{text->y - 0.8 * text->size, text->y + 0.2 * text->size};
    if (const auto* picture = std::get_if<PictureItem>(&item))
        return Extent{picture->y, picture->y + picture->h};
    if (const auto* field = std::get_if<PlacedField>(&item))
        return Extent{field->y, field->y + field->h};
    return std::nullopt;
}

void shift(PageItem& item, double dx, double dy) {
    std::visit(
        [&](auto& placed) {
            using T = std::decay_t<decltype(placed)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                placed.x1 += dx, placed.x2 += dx, placed.y1 += dy, placed.y2 += dy;
            } else {
                placed.x += dx, placed.y += dy;
            }
        },
        item);
}

// One item of a block being split. A span replaces the item's own extent, so pieces given the same
// span fall on the same side of a cut, fills and lines among them.
struct Piece {
    PageItem item;
    std::optional<Extent> span;
    std::optional<Extent> extent() const { return span ? span : own_extent(item); }
};

// Splits the pieces at y `cut` into what stays above it and what goes on below.
void cut_pieces(std::vector<Piece>& pieces, double cut, std::vector<PageItem>& stays) {
    std::vector<Piece> rest;
    for (Piece& piece : pieces) {
        if (const auto extent = piece.extent()) {
            // A piece with an extent is never divided. Its top alone decides, so one that crosses
            // the cut stays whole on the upper side.
            if (extent->top < cut - kTolerance)
                stays.push_back(std::move(piece.item));
            else
                rest.push_back(std::move(piece));
        } else if (auto* fill = std::get_if<FillItem>(&piece.item)) {
            if (fill->y + fill->h <= cut + kTolerance) {
                stays.push_back(std::move(piece.item));
            } else if (fill->y >= cut - kTolerance) {
                rest.push_back(std::move(piece));
            } else {
                // A fill from 100 to 150 cut at 120 becomes one of height 20 at 100 and one of
                // height 30 at 120.
                FillItem upper = *fill;
                upper.h = std::max(cut - fill->y, 0.0);
                FillItem lower = *fill;
                lower.y = cut;
                lower.h = std::max(fill->y + fill->h - cut, 0.0);
                stays.push_back(upper);
                rest.push_back({lower, std::nullopt});
            }
        } else if (auto* line = std::get_if<LineItem>(&piece.item)) {
            // The end points may come in either order, so they are sorted into an upper and a
            // lower one before the cut is compared with them.
            const bool first_upper = line->y1 <= line->y2;
            const double ux = first_upper ? line->x1 : line->x2;
            const double uy = first_upper ? line->y1 : line->y2;
            const double lx = first_upper ? line->x2 : line->x1;
            const double ly = first_upper ? line->y2 : line->y1;
            // A level line is settled by this test or the next, so the division by ly - uy below
            // never sees zero.
            if (cut >= ly) {
                stays.push_back(std::move(piece.item));
            } else if (cut <= uy) {
                rest.push_back(std::move(piece));
            } else {
                // The x where the line meets the cut: from (0, 100) to (40, 200) with the cut at
                // 150, cx is 0 + 40 * 50 / 100 = 20.
                const double cx = ux + (lx - ux) * (cut - uy) / (ly - uy);
                LineItem upper = *line;
                upper.x1 = ux, upper.y1 = uy, upper.x2 = cx, upper.y2 = cut;
                LineItem lower = *line;
                lower.x1 = cx, lower.y1 = cut, lower.x2 = lx, lower.y2 = ly;
                stays.push_back(upper);
                rest.push_back({lower, std::nullopt});
            }
        }
    }
    pieces = std::move(rest);
}

}  // namespace

Result<void> Layout::place_block(const TemplateItem& item, double x, double w, double h,
                                 const LayoutContext& context, unsigned depth,
                                 std::uint64_t instance) {
    // A negative height would pull the cursor back up.
    h = std::max(h, 0.0);
    // A function and not a stored value, because a move to another content area changes the
    // result.
    const auto bottom_limit = [&] {
        return state == AreaState::Unpaginated ? 792.0 + kTolerance
                                               : content.y + content.h + kTolerance;
    };
    const auto current_cursor = [&] { return state == AreaState::Unpaginated ? 0.0 : cursor; };
    // A block that fits a whole area but not the rest of this one moves on uncut. With an area
    // from 36 to 756 and the cursor at 700, a height of 100 would end at 800, so it moves; a
    // height of 800 stays and is split below.
    if (state == AreaState::Used && bottom_limit() < cursor + h && h <= content.h + kTolerance) {
        if (auto moved = next_content_area(); !moved)
            return moved;
    }
    // Taken after the possible move, so that items from this index on are the block's own on its
    // page.
    const std::size_t first = pages.empty() ? 0 : pages.back().items.size();
    keep_spans.clear();
    const double top = current_cursor();
    if (auto placed = place_item(item, {x, top, w, h}, context, depth, instance); !placed)
        return placed;
    if (pages.empty())
        return {};

    const double block_bottom = top + h;
    const double page_limit = pages.back().height + kTolerance;
    // Items may hang out below the block's stated height, so their real bottoms are gathered too.
    double lowest = block_bottom;
    std::vector<PageItem>& items = pages.back().items;
    for (std::size_t i = first; i < items.size(); ++i)
        if (const auto extent = own_extent(items[i]))
            lowest = std::max(lowest, extent->bottom);
    // The stated height is held to the content area but the items only to the page edge, so text
    // that hangs into the bottom margin does not cause a split.
    if (block_bottom <= bottom_limit() && lowest <= page_limit) {
        keep_spans.clear();
        if (state != AreaState::Unpaginated) {
            cursor += h;
            state = AreaState::Used;
        }
        return {};
    }

    // Split the block into page-sized slices.
    std::vector<Piece> pieces;
    for (std::size_t i = first; i < items.size(); ++i)
        pieces.push_back({std::move(items[i]), std::nullopt});
    items.resize(first);
    const double longest_span =
        state == AreaState::Unpaginated ? 792.0 + kTolerance : content.h + kTolerance;
    for (const KeepSpan& span : keep_spans) {
        // A span taller than a whole area could never be kept together, so its pieces are cut one
        // by one. Spans reaching outside this block's items are skipped as well, which keeps the
        // index below in range.
        if (span.bottom - span.top > longest_span || span.first < first ||
            span.end > first + pieces.size())
            continue;
        for (std::size_t i = span.first; i < span.end; ++i)
            pieces[i - first].span = Extent{span.top, span.bottom};
    }
    keep_spans.clear();

    const double start_x = content.x;
    double dx = 0, dy = 0;
    double block_top = top;
    for (bool first_pass = true;; first_pass = false) {
        const double area_bottom = state == AreaState::Unpaginated ? 792.0 : content.y + content.h;
        // The limit is in the pieces' first coordinates, hence the added dy. An area less than 1
        // point high takes all that is left; otherwise the loop could go on through such areas
        // without placing anything.
        const double limit =
            content.h < 1 ? std::numeric_limits<double>::infinity() : dy + area_bottom;
        std::vector<Extent> obstacles;
        for (const Piece& piece : pieces)
            if (const auto extent = piece.extent(); extent && extent->top < limit - kTolerance)
                obstacles.push_back(*extent);
        std::sort(obstacles.begin(), obstacles.end(),
                  [](const Extent& a, const Extent& b) { return a.top < b.top; });
        // With the limit at 756, a text line from 750 to 762 moves the cut up to 750 and so opens
        // the next slice.
        double moved_up = limit;
        for (const Extent& obstacle : obstacles)
            if (obstacle.top < moved_up - kTolerance && obstacle.bottom > moved_up + kTolerance)
                moved_up = obstacle.top;
        double cut = moved_up;
        // The cut would leave nothing of the block here. On the first pass in a used area the
        // whole block moves on; otherwise the cut goes back to the limit, and a piece too tall for
        // the area stays on it whole, so the loop still advances.
        if (moved_up <= block_top + kTolerance) {
            const bool move_whole =
                first_pass && state == AreaState::Used && block_top > content.y + kTolerance;
            cut = move_whole ? block_top : limit;
        }
        std::vector<PageItem> slice;
        cut_pieces(pieces, cut, slice);
        for (PageItem& placed : slice) {
            shift(placed, dx, -dy);
            pages.back().items.push_back(std::move(placed));
        }
        if (pieces.empty())
            break;
        if (auto moved = next_content_area(); !moved)
            return moved;
        dx = content.x - start_x;
        // Read after the move, when content is the new area: a cut at 756 and an area starting at
        // 36 give dy 720, so a piece at 756 lands at 36.
        dy = cut - content.y;
        block_top = cut;
    }
    if (state != AreaState::Unpaginated) {
        // The lowest point is brought into the last area's coordinates, so 900 with dy 720 gives
        // 180. It is capped at the area's bottom, and the cursor does not move up.
        cursor = std::max(cursor, std::min(lowest - dy, content.y + content.h));
        state = AreaState::Used;
    }
    return {};
}

}  // namespace folionix::xfa
