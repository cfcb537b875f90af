/*
 * Writes the page content that covers redacted areas and prints their overlay text. write_overlays
 * calls mark_overlay_content until it returns nothing, and each call takes one page off the span
 * and has page_overlay_content paint the fills and then, through text_block, the text. All output
 * goes through Writer, which charges one byte budget shared by all pages. A failure ends the run
 * through the separate error slot, and the overlays already built are then dropped.
 */
#include "redact/overlay.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "redact/number_text.hpp"

namespace folionix::redact {

namespace {

// Standard width tables of Helvetica, Times-Roman and Courier.
constexpr int kWidthTables[3] = {0, 4, 8};

bool finite(double v) {
    return std::isfinite(v);
}

// Appends pieces while the budget lasts; the first piece that does not fit fails the page.
class Writer {
  public:
    Writer(std::string& out, std::uint64_t& budget) : out_(out), budget_(budget) {}

    bool fits(std::uint64_t bytes) const { return bytes <= budget_; }

    // A piece is written whole or not at all: on failure neither the output nor the budget
    // changes. The budget is the caller's own variable, so what one page spends is gone for the
    // next.
    Result<void> put(std::string_view piece) {
        if (!fits(piece.size()))
            return std::unexpected(RedactError::appearance_budget());
        budget_ -= piece.size();
        out_ += piece;
        return {};
    }

  private:
    std::string& out_;
    std::uint64_t& budget_;
};

std::string numbers(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) {
        if (!text.empty())
            text += ' ';
        text += format_number(v);
    }
    return text;
}

Result<void> text_block(Writer& out, const RedactionMark& mark, const Area& area,
                        const Rgb& colour) {
    const auto fail = [] { return std::unexpected(RedactError::appearance_budget()); };
    const double w = area.x1 - area.x0, h = area.y1 - area.y0;
    // The font's enum value indexes both the width table and the resource name, so those lists
    // must keep the enum's order. The cap at 2 keeps the index in range.
    const auto font =
        static_cast<std::size_t>(std::min<std::uint8_t>(static_cast<std::uint8_t>(mark.font), 2));
    const int table = kWidthTables[font];
    const std::string& text = mark.overlay_text;
    const bool automatic = !(mark.font_size > 0);
    // An automatic size is 70 percent of the height, at most 12, then shrunk to leave 1 unit free
    // on each side. With height 10 and width 52 it starts at 7; text 100 wide there shrinks it to
    // 3.5. A size given by the mark is not shrunk.
    double size = automatic ? std::min(0.7 * h, 12.0) : mark.font_size;
    const double width = fonts::standard_text_width(table, text, size);
    if (automatic && width > w - 2 && width > 0)
        size *= std::max(w - 2, 0.0) / width;
    // Text under size 2 is left out without an error, and the area keeps its plain fill.
    if (size < 2)
        return {};
    std::string line = text;
    double rows = 1;
    if (mark.repeat) {
        // The added space is the gap between copies, and the floor of 0.01 avoids dividing by zero
        // when the text has no width. With a unit of 24 and an area 102 wide, 4 copies fit in a
        // row.
        const double unit = std::max(fonts::standard_text_width(table, text + " ", size), 0.01);
        const double columns = std::max(1.0, std::floor((w - 2) / unit));
        rows = std::max(1.0, std::floor(h / (1.2 * size)));
        if (!finite(columns) || !finite(rows) || !out.fits(static_cast<std::uint64_t>(columns)) ||
            !out.fits(static_cast<std::uint64_t>(rows)))
            return fail();
        const auto n = static_cast<std::uint64_t>(columns);
        // Counts n copies joined by n - 1 spaces: 3 copies of 4 bytes take 14. Testing it first
        // means an oversized line is refused before it is built.
        if (!out.fits(n * (text.size() + 1) - 1))
            return fail();
        line.clear();
        for (std::uint64_t i = 0; i < n; ++i) {
            if (i > 0)
                line += ' ';
            line += text;
        }
    }
    const std::string literal = fonts::pdf_literal_string(fonts::winansi_text(line));
    const auto row_count = static_cast<std::uint64_t>(rows);
    // Each row repeats the literal followed by the 4 bytes of " Tj ". This is a lower bound, and
    // the positioning operators are charged when they are written.
    if (!out.fits((literal.size() + 4) * row_count))
        return fail();
    const double lw = fonts::standard_text_width(table, line, size);
    const double x = mark.alignment == 0   ? area.x0 + 1
                     : mark.alignment == 2 ? area.x1 - 1 - lw
                                           : area.x0 + (w - lw) / 2;
    // Centres the block of rows in the area, then drops 0.95 of the size from its top to the first
    // baseline. For y0 0, height 30, size 10 and 2 rows, the block is 24 high with its top at 27,
    // so the baselines are 17.5 and 5.5.
    double y = area.y0 + (rows * 1.2 * size + h) / 2 - 0.95 * size;
    if (!finite(lw) || !finite(x) || !finite(y))
        return fail();
    // The area is set as the clipping path, so text too wide or too tall for it is cut at the
    // edge. The closing Q restores the state and lifts the clip.
    FOLIONIX_TRY_VOID(out.put("q " + numbers({area.x0, area.y0, w, h}) + " re W n BT " +
                              numbers({colour[0], colour[1], colour[2]}) + " rg /" +
                              std::string(kOverlayFontNames[font]) + " " + format_number(size) +
                              " Tf "));
    for (std::uint64_t row = 0; row < row_count; ++row) {
        // Tm sets an absolute position, so each row is placed from x and y and not relative to the
        // row before.
        FOLIONIX_TRY_VOID(out.put("1 0 0 1 " + numbers({x, y}) + " Tm "));
        FOLIONIX_TRY_VOID(out.put(literal));
        FOLIONIX_TRY_VOID(out.put(" Tj "));
        y -= 1.2 * size;
    }
    return out.put("ET Q\n");
}

}  // namespace

Result<PageOverlay> page_overlay_content(const PageMarks& page, std::uint64_t& budget) {
    PageOverlay overlay{page.page, {}};
    Writer out(overlay.content, budget);
    const auto fail = [] { return std::unexpected(RedactError::appearance_budget()); };
    for (const RedactionMark* mark : page.marks) {
        // A mark without a fill paints nothing at all, its overlay text included.
        if (!mark->fill)
            continue;
        const Rgb& fill = *mark->fill;
        if (!finite(fill[0]) || !finite(fill[1]) || !finite(fill[2]))
            return fail();
        for (const Area& a : mark->areas) {
            if (!finite(a.x0) || !finite(a.y0) || !finite(a.x1) || !finite(a.y1))
                return fail();
        }
        FOLIONIX_TRY_VOID(out.put("q " + numbers({fill[0], fill[1], fill[2]}) + " rg\n"));
        for (const Area& a : mark->areas) {
            const double w = a.x1 - a.x0, h = a.y1 - a.y0;
            // Two finite coordinates can still be so far apart that their difference overflows to
            // infinity, so the width and height are tested again.
            if (!finite(w) || !finite(h))
                return fail();
            FOLIONIX_TRY_VOID(out.put(numbers({a.x0, a.y0, w, h}) + " re f\n"));
        }
        FOLIONIX_TRY_VOID(out.put("Q\n"));
        if (mark->overlay_text.empty())
            continue;
        const Rgb& c = mark->text_color;
        if (!out.fits(mark->overlay_text.size()) || !finite(mark->font_size) || !finite(c[0]) ||
            !finite(c[1]) || !finite(c[2]))
            return fail();
        const Rgb colour{std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0),
                         std::clamp(c[2], 0.0, 1.0)};
        // Text is written after all of the mark's fills, so an overlapping area of the same mark
        // cannot paint over it.
        for (const Area& a : mark->areas)
            FOLIONIX_TRY_VOID(text_block(out, *mark, a, colour));
    }
    return overlay;
}

std::optional<PageOverlay> mark_overlay_content(std::span<const PageMarks>& remaining,
                                                std::uint64_t& budget,
                                                std::optional<RedactError>& error) {
    // An empty result means either that no pages are left or that one failed; the caller tells
    // them apart by `error`. Once it is set, further calls do nothing.
    if (remaining.empty() || error)
        return std::nullopt;
    const PageMarks& page = remaining.front();
    remaining = remaining.subspan(1);
    Result<PageOverlay> overlay = page_overlay_content(page, budget);
    if (!overlay) {
        error = std::move(overlay.error());
        return std::nullopt;
    }
    return std::move(*overlay);
}

Result<std::vector<PageOverlay>> write_overlays(std::span<const PageMarks> pages,
                                                std::uint64_t budget) {
    std::vector<PageOverlay> overlays;
    std::optional<RedactError> error;
    while (std::optional<PageOverlay> overlay = mark_overlay_content(pages, budget, error))
        overlays.push_back(std::move(*overlay));
    // The result is all or nothing: one failing page discards the overlays of the pages before it.
    if (error)
        return std::unexpected(std::move(*error));
    return overlays;
}

}  // namespace folionix::redact
