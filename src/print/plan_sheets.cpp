#include "print/plan_sheets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::print {

namespace {

// Margins around what a mode draws, and the gap between grid cells.
constexpr double kMargin = 18;
constexpr double kGutter = 6;
constexpr double kLabelMargin = 8;
constexpr double kCutTick = 8;

struct SheetSize {
    double width = 0;
    double height = 0;
};

struct Paper {
    double short_side = 0;
    double long_side = 0;

    SheetSize portrait() const { return {short_side, long_side}; }
    SheetSize landscape() const { return {long_side, short_side}; }
    // Auto follows the page when `wide` tells its shape.
    SheetSize oriented(Orientation orientation, bool wide) const {
        switch (orientation) {
            case Orientation::Portrait:
                return portrait();
            case Orientation::Landscape:
                return landscape();
            case Orientation::Auto:
                break;
        }
        return wide ? landscape() : portrait();
    }
};

PrintError layout_error(const char* message) {
    return PrintError::layout(message);
}

Sheet blank_sheet(SheetSize size) {
    Sheet sheet;
    sheet.width = size.width;
    sheet.height = size.height;
    return sheet;
}

// A count from a real quotient as an unsigned cast saturates: negative and NaN give 0.
std::uint64_t saturating_count(double value) {
    if (!(value > 0))
        return 0;
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

Rect mapped_bounds(const Rect& r, const PlacementMatrix& m) {
    const double xs[4] = {r.x0, r.x1, r.x0, r.x1};
    const double ys[4] = {r.y0, r.y0, r.y1, r.y1};
    Rect out{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.e;
        const double y = m.b * xs[i] + m.d * ys[i] + m.f;
        out.x0 = std::min(out.x0, x);
        out.x1 = std::max(out.x1, x);
        out.y0 = std::min(out.y0, y);
        out.y1 = std::max(out.y1, y);
    }
    return out;
}

struct Selection {
    std::vector<std::uint64_t> pages;
    std::span<const pages::DisplaySize> sizes;

    std::size_t count() const { return pages.size(); }
    const pages::DisplaySize& size(std::size_t entry) const { return sizes[pages[entry]]; }
};

Result<std::vector<Sheet>> plan_size(const Selection& selection, const Layout& layout,
                                     const SizeMode& mode, const Paper& paper) {
    if (mode.fit == Fit::Custom && !(std::isfinite(mode.scale_percent) && mode.scale_percent > 0))
        return std::unexpected(layout_error("the scale must be more than 0%"));
    std::vector<Sheet> sheets;
    for (std::size_t entry = 0; entry < selection.count(); ++entry) {
        const auto [pw, ph] = selection.size(entry);
        const SheetSize size = paper.oriented(layout.orientation, pw > ph);
        const double fit = pw <= 0 || ph <= 0 ? 1
                                              : std::min((size.width - 2 * kMargin) / pw,
                                                         (size.height - 2 * kMargin) / ph);
        double s = fit;
        switch (mode.fit) {
            case Fit::Fit:
                break;
            case Fit::ActualSize:
                s = 1;
                break;
            case Fit::ShrinkOversized:
                s = std::min(fit, 1.0);
                break;
            case Fit::Custom:
                s = mode.scale_percent / 100;
                break;
        }
        Sheet sheet = blank_sheet(size);
        sheet.placements.push_back(
            {{0, 0, pw, ph},
             {s, 0, 0, s, (size.width - s * pw) / 2, (size.height - s * ph) / 2},
             selection.pages[entry]});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

Result<std::vector<Sheet>> plan_multiple(const Selection& selection, const Layout& layout,
                                         const MultipleMode& mode, const Paper& paper) {
    const std::uint64_t cells = std::uint64_t{mode.short_count} * mode.long_count;
    const std::uint64_t per_sheet = std::min<std::uint64_t>(cells, mode.per_sheet);
    if (cells < 1 || cells > kMaxGridCells || per_sheet < 1)
        return std::unexpected(layout_error("invalid number of pages per sheet"));

    SheetSize size;
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    const bool auto_orientation = layout.orientation == Orientation::Auto;
    if (mode.short_count == mode.long_count) {
        rows = columns = mode.short_count;
        const auto [pw, ph] = selection.size(0);
        const bool landscape =
            layout.orientation == Orientation::Landscape || (auto_orientation && pw > ph);
        size = landscape ? paper.landscape() : paper.portrait();
    } else if (layout.orientation == Orientation::Landscape ||
               (auto_orientation && mode.short_count < mode.long_count)) {
        size = paper.landscape();
        rows = mode.short_count;
        columns = mode.long_count;
    } else {
        size = paper.portrait();
        rows = mode.long_count;
        columns = mode.short_count;
    }
    const double W = size.width;
    const double H = size.height;
    const double cell_w = ((W - 2 * kMargin) - static_cast<double>(columns - 1) * kGutter) /
                          static_cast<double>(columns);
    const double cell_h =
        ((H - 2 * kMargin) - static_cast<double>(rows - 1) * kGutter) / static_cast<double>(rows);
    if (cell_w <= 0 || cell_h <= 0)
        return std::unexpected(layout_error("the page grid does not fit on the paper"));

    const std::uint64_t count = selection.count();
    const std::uint64_t sheet_count = (count + per_sheet - 1) / per_sheet;
    const bool stacked = mode.order == PageOrder::CutAndStack;
    std::vector<Sheet> sheets;
    for (std::uint64_t s = 0; s < sheet_count; ++s) {
        Sheet sheet = blank_sheet(size);
        if (stacked) {
            // Short ticks in the middle of each gutter, just inside the margins.
            for (std::uint64_t k = 1; k < columns; ++k) {
                const double x =
                    kMargin + static_cast<double>(k) * (cell_w + kGutter) - kGutter / 2;
                sheet.marks.push_back({x, kMargin, x, kMargin + kCutTick});
                sheet.marks.push_back({x, H - kMargin - kCutTick, x, H - kMargin});
            }
            for (std::uint64_t k = 1; k < rows; ++k) {
                const double y =
                    (H - kMargin) - static_cast<double>(k) * (cell_h + kGutter) + kGutter / 2;
                sheet.marks.push_back({kMargin, y, kMargin + kCutTick, y});
                sheet.marks.push_back({W - kMargin - kCutTick, y, W - kMargin, y});
            }
        }
        for (std::uint64_t p = 0; p < per_sheet; ++p) {
            // Cut and stack fills the first cell of every sheet first, so that the cut piles,
            // stacked, come out in order.
            const std::uint64_t entry = stacked ? s + sheet_count * p : s * per_sheet + p;
            if (entry >= count)
                continue;
            std::uint64_t column = 0;
            std::uint64_t row = 0;
            switch (mode.order) {
                case PageOrder::Horizontal:
                case PageOrder::CutAndStack:
                    column = p % columns;
                    row = p / columns;
                    break;
                case PageOrder::HorizontalReversed:
                    column = columns - 1 - p % columns;
                    row = p / columns;
                    break;
                case PageOrder::Vertical:
                    column = p / rows;
                    row = p % rows;
                    break;
                case PageOrder::VerticalReversed:
                    column = columns - 1 - p / rows;
                    row = p % rows;
                    break;
            }
            const double x0 = kMargin + static_cast<double>(column) * (cell_w + kGutter);
            const double top = (H - kMargin) - static_cast<double>(row) * (cell_h + kGutter);
            const double bottom = top - cell_h;
            const auto [pw, ph] = selection.size(entry);
            if (!(std::isfinite(pw) && std::isfinite(ph) && pw > 0 && ph > 0))
                return std::unexpected(layout_error("invalid page size"));
            const bool turned =
                mode.auto_rotate && (cell_h < cell_w) != (ph < pw) && std::abs(pw - ph) > 1;
            const double scale =
                turned ? std::min(cell_h / pw, cell_w / ph) : std::min(cell_h / ph, cell_w / pw);
            if (!(std::isfinite(scale) && scale > 0))
                return std::unexpected(layout_error("page size cannot be scaled to the grid"));
            // A turned page goes a quarter counter-clockwise.
            const PlacementMatrix matrix =
                turned ? PlacementMatrix{0,
                                         scale,
                                         -scale,
                                         0,
                                         x0 + (cell_w - ph * scale) / 2 + ph * scale,
                                         bottom + (cell_h - pw * scale) / 2}
                       : PlacementMatrix{scale,
                                         0,
                                         0,
                                         scale,
                                         x0 + (cell_w - pw * scale) / 2,
                                         bottom + (cell_h - ph * scale) / 2};
            const Rect clip{0, 0, pw, ph};
            if (mode.page_border)
                sheet.frames.push_back(mapped_bounds(clip, matrix));
            sheet.placements.push_back({clip, matrix, selection.pages[entry]});
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::vector<Sheet> plan_booklet(const Selection& selection, const BookletMode& mode,
                                const Paper& paper) {
    const SheetSize size = paper.landscape();
    const std::uint64_t count = selection.count();
    const std::uint64_t padded = (count + 3) / 4 * 4;
    const double half_w = size.width / 2 - kMargin;
    const double half_h = size.height - 2 * kMargin;
    const double half_x[2] = {kMargin, size.width / 2};

    const auto side = [&](std::uint64_t left, std::uint64_t right) {
        if (mode.right_binding)
            std::swap(left, right);
        Sheet sheet = blank_sheet(size);
        const std::uint64_t entries[2] = {left, right};
        for (int half = 0; half < 2; ++half) {
            if (entries[half] >= count)
                continue;
            const auto [pw, ph] = selection.size(entries[half]);
            const double s = pw <= 0 || ph <= 0 ? 1 : std::min(half_w / pw, half_h / ph);
            sheet.placements.push_back({{0, 0, pw, ph},
                                        {s, 0, 0, s, half_x[half] + (half_w - s * pw) / 2,
                                         kMargin + (half_h - s * ph) / 2},
                                        selection.pages[entries[half]]});
        }
        return sheet;
    };
    std::vector<Sheet> sheets;
    for (std::uint64_t i = 0; i < padded / 4; ++i) {
        const std::uint64_t j = 2 * i;
        if (mode.subset != BookletSubset::BackOnly)
            sheets.push_back(side(padded - 1 - j, j));
        if (mode.subset != BookletSubset::FrontOnly)
            sheets.push_back(side(j + 1, padded - 2 - j));
    }
    return sheets;
}

Result<std::vector<Sheet>> plan_poster(const Selection& selection, const Layout& layout,
                                       const PosterMode& mode, const Paper& paper) {
    const double overlap = mode.overlap;
    if (!(std::isfinite(mode.tile_scale_percent) && mode.tile_scale_percent > 0 &&
          std::isfinite(overlap) && overlap >= 0))
        return std::unexpected(layout_error("invalid tile scale or overlap"));
    const double f = mode.tile_scale_percent / 100;
    std::vector<Sheet> sheets;
    for (std::size_t entry = 0; entry < selection.count(); ++entry) {
        const auto [pw, ph] = selection.size(entry);
        const SheetSize size = paper.oriented(layout.orientation, pw > ph);
        const double W = size.width;
        const double H = size.height;
        const double tw = W - 2 * kMargin;
        const double th = H - 2 * kMargin;
        if (2 * overlap >= std::min(tw, th))
            return std::unexpected(layout_error("the overlap is larger than the tile"));
        const double sx = tw - overlap;
        const double sy = th - overlap;
        const std::uint64_t nx =
            std::max<std::uint64_t>(1, saturating_count(std::ceil((pw * f - overlap) / sx)));
        const std::uint64_t ny =
            std::max<std::uint64_t>(1, saturating_count(std::ceil((ph * f - overlap) / sy)));
        if (nx > kMaxPosterSheets || ny > kMaxPosterSheets / nx)
            return std::unexpected(layout_error("the poster would need more than 1024 sheets"));
        for (std::uint64_t r = 0; r < ny; ++r) {
            for (std::uint64_t c = 0; c < nx; ++c) {
                const double left = static_cast<double>(c) * sx;
                const double top = ph * f - static_cast<double>(r) * sy;
                Sheet sheet = blank_sheet(size);
                sheet.placements.push_back({{left / f, (top - th) / f, (left + tw) / f, top / f},
                                            {f, 0, 0, f, kMargin - left, (H - kMargin) - top},
                                            selection.pages[entry]});
                if (mode.cut_marks) {
                    // Ticks from 2 to 16 pt outside each corner of the tile, in the margin.
                    for (const double cx : {kMargin, W - kMargin}) {
                        for (const double cy : {kMargin, H - kMargin}) {
                            const double dx = cx == kMargin ? -1 : 1;
                            const double dy = cy == kMargin ? -1 : 1;
                            sheet.marks.push_back({cx + 2 * dx, cy, cx + 16 * dx, cy});
                            sheet.marks.push_back({cx, cy + 2 * dy, cx, cy + 16 * dy});
                        }
                    }
                }
                sheets.push_back(std::move(sheet));
            }
        }
    }
    return sheets;
}

std::vector<Sheet> plan_labels(const Selection& selection, const Layout& layout,
                               const LabelMode& mode, const Paper& paper) {
    const SheetSize size =
        layout.orientation == Orientation::Landscape ? paper.landscape() : paper.portrait();
    const double aw = size.width - 2 * kLabelMargin;
    const double ah = size.height - 2 * kLabelMargin;
    std::vector<Sheet> sheets;
    for (std::size_t entry = 0; entry < selection.count(); ++entry) {
        const std::uint64_t page = selection.pages[entry];
        const auto [pw, ph] = selection.size(entry);
        const std::optional<PrintedArea> printed =
            page < layout.printed_areas.size() ? layout.printed_areas[page] : std::nullopt;
        Rect area{0, 0, pw, ph};
        if (printed) {
            const Rect clamped{std::max(printed->rect.x0, 0.0), std::max(printed->rect.y0, 0.0),
                               std::min(printed->rect.x1, pw), std::min(printed->rect.y1, ph)};
            if (clamped.x1 - clamped.x0 > 1 && clamped.y1 - clamped.y0 > 1)
                area = clamped;
        }
        const double sw = area.x1 - area.x0;
        const double sh = area.y1 - area.y0;
        const bool turned = (sh < sw) != (ah < aw);
        unsigned q = 0;
        if (turned)
            q = printed && printed->turn_clockwise ? 3 : 1;
        if (mode.upside_down)
            q ^= 2;
        const bool odd = q % 2 == 1;
        const double s = sw <= 0 || sh <= 0 ? 1
                         : odd              ? std::min(ah / sw, aw / sh)
                                            : std::min(aw / sw, ah / sh);
        const double placed_w = odd ? sh * s : sw * s;
        const double placed_h = odd ? sw * s : sh * s;
        const double ex = (aw - placed_w) / 2 + kLabelMargin;
        const double fy = (ah - placed_h) / 2 + kLabelMargin;
        PlacementMatrix m;
        switch (q) {
            case 0:
                m = {s, 0, 0, s, ex, fy};
                break;
            case 1:
                m = {0, s, -s, 0, ex + placed_w, fy};
                break;
            case 2:
                m = {-s, 0, 0, -s, ex + placed_w, fy + placed_h};
                break;
            default:
                m = {0, -s, s, 0, ex, fy + placed_h};
                break;
        }
        m.e -= area.x0 * m.a + area.y0 * m.c;
        m.f -= area.x0 * m.b + area.y0 * m.d;
        Sheet sheet = blank_sheet(size);
        sheet.placements.push_back({area, m, page});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace

Result<std::vector<Sheet>> plan_sheets(std::span<const pages::DisplaySize> page_sizes,
                                       const Layout& layout) {
    Selection selection{{}, page_sizes};
    for (const std::uint64_t page : layout.pages)
        if (page < page_sizes.size())
            selection.pages.push_back(page);
    if (selection.pages.empty())
        return std::unexpected(PrintError::no_pages());
    const auto [pw, ph] = layout.paper;
    if (!(std::isfinite(pw) && std::isfinite(ph) && pw >= 72 && ph >= 72))
        return std::unexpected(layout_error("invalid paper size"));
    const Paper paper{std::min(pw, ph), std::max(pw, ph)};

    if (const auto* mode = std::get_if<SizeMode>(&layout.mode))
        return plan_size(selection, layout, *mode, paper);
    if (const auto* mode = std::get_if<MultipleMode>(&layout.mode))
        return plan_multiple(selection, layout, *mode, paper);
    if (const auto* mode = std::get_if<BookletMode>(&layout.mode))
        return plan_booklet(selection, *mode, paper);
    if (const auto* mode = std::get_if<PosterMode>(&layout.mode))
        return plan_poster(selection, layout, *mode, paper);
    return plan_labels(selection, layout, std::get<LabelMode>(layout.mode), paper);
}

}  // namespace folionix::print
