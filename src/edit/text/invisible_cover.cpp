/*
 * Makes the edited text of an invisible paragraph visible: it fills in what the edit request
 * leaves unset, and builds the operations that paint a cover and switch to filled glyphs. The text
 * size is settled first, since the column width, the narrowing and the height of an upright cover
 * follow from it. Boxes are worked out in page space, and the cover's corners are taken back
 * through the matrix in force. Run indexes of a block that lie outside `runs` are skipped.
 */
#include "edit/text/invisible_cover.hpp"

#include <algorithm>
#include <cmath>

#include "edit/text/source_font_text.hpp"
#include "fonts/text_width.hpp"

namespace folionix::edit {
namespace {

content::Operation fill_mode() {
    return content::Operation::make("Tr", {cos::Object(std::int64_t{0})});
}

// The largest size at which every line's old text, set in Helvetica, is no wider than the scan's
// words on that line; none when no line has text to measure.
std::optional<double> size_spanning_lines(const TextBlock& block, const std::vector<TextRun>& runs) {
    std::optional<double> size;
    for (const std::vector<std::size_t>& line : block.lines) {
        std::string text;
        double left = 0, right = 0;
        bool first = true;
        for (const std::size_t index : line) {
            if (index >= runs.size())
                continue;
            const TextRun& run = runs[index];
            text += run.text;
            left = first ? run.bounds[0] : std::min(left, run.bounds[0]);
            right = first ? run.bounds[2] : std::max(right, run.bounds[2]);
            first = false;
        }
        // A trailing space shows nothing but would add to the measured width and so make the size
        // too small.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        const double unit = fonts::helvetica_text_width(text, 1.0);
        // Also keeps the division below from a zero width; written as negations so that a NaN is
        // skipped too.
        if (!(unit > 0) || !(right > left))
            continue;
        size = std::min(size.value_or((right - left) / unit), (right - left) / unit);
    }
    return size;
}

// The least a retyped line is narrowed to keep within its column; text that needs more wraps.
constexpr double kMinNarrowing = 0.8;

// The widest line of the text in Helvetica at `size`.
double widest_helvetica_line(std::string_view text, double size) {
    double widest = 0;
    // `<=` lets empty text, or text ending in a newline, measure an empty last line as 0; `from`
    // then passes the end and the loop stops.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        widest = std::max(widest, fonts::helvetica_text_width(text.substr(from, end - from), size));
        from = end + 1;
    }
    return widest;
}

}  // namespace

double visible_column_right(const TextBlock& block, const std::vector<TextRun>& runs, double size) {
    std::vector<bool> own(runs.size(), false);
    std::vector<std::size_t> objects;
    std::vector<double> baselines;
    for (const std::size_t index : block.runs) {
        if (index >= runs.size())
            continue;
        own[index] = true;
        objects.push_back(runs[index].text_object);
        baselines.push_back(runs[index].origin[1]);
    }
    // Starts at the block's own edge and first widens to the invisible runs (render mode 3) that
    // share a text object with it. The second loop then pulls the edge back, so it has to come
    // after.
    double right = block.bounds[2];
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        if (own[i] || run.state.render_mode != 3)
            continue;
        if (std::ranges::find(objects, run.text_object) != objects.end())
            right = std::max(right, run.bounds[2]);
    }
    // A recognised word further along the same baseline stays uncovered: the line stops a
    // space short of it.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        // Half a unit of slack lets a word that just touches the block's right edge count as
        // further along.
        if (own[i] || run.state.render_mode != 3 || run.bounds[0] < block.bounds[2] - 0.5)
            continue;
        // Baselines less than half the size apart are one line: at size 10, 700 and 704 match, 700
        // and 706 don't.
        const bool same_line = std::ranges::any_of(baselines, [&](double baseline) {
            return std::abs(run.origin[1] - baseline) < 0.5 * size;
        });
        if (same_line)
            right = std::min(right, run.bounds[0] - fonts::helvetica_text_width(" ", size));
    }
    // A word standing close by can pull the limit inside the block; the block's own edge is the
    // floor.
    return std::max(right, block.bounds[2]);
}

std::optional<double> visible_text_size(const TextBlock& block, const std::vector<TextRun>& runs) {
    if (!block.invisible)
        return std::nullopt;
    const auto spanning = size_spanning_lines(block, runs);
    if (!spanning)
        return std::nullopt;
    // Short words stretched over a wide scan could give a size taller than the line, so the
    // layer's size is the cap when it is known.
    return block.font_size > 0 ? std::min(*spanning, block.font_size) : *spanning;
}

Box visible_text_band(const TextRun& run, double size) {
    // At size 10 on a baseline of 700 the band runs from 697.5 to 708.
    return {run.bounds[0], run.origin[1] - 0.25 * size, run.bounds[2], run.origin[1] + 0.8 * size};
}

Box shown_paragraph_bounds(const TextBlock& block, const std::vector<TextRun>& runs) {
    const std::optional<double> size = visible_text_size(block, runs);
    if (!size)
        return block.bounds;
    Box out = block.bounds;
    bool first = true;
    for (const std::size_t index : block.runs) {
        if (index >= runs.size())
            continue;
        const Box band = visible_text_band(runs[index], *size);
        // The first band replaces the block's vertical edges instead of joining them, or the
        // row-high box would survive. The left and right edges stay the block's.
        out[1] = first ? band[1] : std::min(out[1], band[1]);
        out[3] = first ? band[3] : std::max(out[3], band[3]);
        first = false;
    }
    return out;
}

TextBlockEdit visible_text_request(const TextBlock& block, const std::vector<TextRun>& runs,
                                   std::string_view text, TextBlockEdit request) {
    if (!block.invisible || request.document_font || request.standard_font)
        return request;
    request.standard_font = StandardFontChoice{};
    // Must come before the width and the scaling, which both measure at this size. It can stay
    // unset when no line can be measured; `sized` is then false and neither is fitted.
    if (!request.font_size)
        request.font_size = visible_text_size(block, runs);
    // The layer squeezes or stretches each word to the scan's; the new text keeps its own widths
    // unless a little narrowing keeps it inside the scan's column.
    const bool sized = request.font_size && *request.font_size > 0;
    if (!request.width && sized && block.angle == 0)
        request.width = visible_column_right(block, runs, *request.font_size) - block.bounds[0];
    if (!request.horizontal_scaling) {
        // 100 is kept when the text fits or would need too much narrowing. In a column 200 wide, a
        // line of 220 gives 0.995 * 200 / 220, about 0.905, and is set at 90.5; a line of 250
        // gives 0.796, below the limit, and stays at 100 to wrap.
        request.horizontal_scaling = 100;
        const double wide = sized ? widest_helvetica_line(text, *request.font_size) : 0;
        if (request.width && wide > *request.width) {
            // A hair under the exact fit, so that the line-breaker's measure keeps it one line.
            const double fit = 0.995 * *request.width / wide;
            if (fit >= kMinNarrowing)
                request.horizontal_scaling = 100 * fit;
        }
    }
    if (!request.cover_color)
        request.cover_color = Rgb{1, 1, 1};
    return request;
}

Result<std::vector<content::Operation>> paragraph_cover_ops(
    const TextBlock& block, const std::vector<TextRun>& runs, const std::optional<Rgb>& cover,
    const geom::Matrix& ctm, std::optional<double> text_size) {
    std::vector<content::Operation> ops;
    if (!block.invisible)
        return ops;
    if (!cover) {
        ops.push_back(fill_mode());
        return ops;
    }
    for (const double component : *cover) {
        // Written so that a NaN component is refused as well.
        if (!(component >= 0 && component <= 1))
            return std::unexpected(
                Error::message("the cover colour must be RGB values from 0 to 1"));
    }
    const auto& [a, b, c, d, e, f] = ctm;
    // The corners below are divided by this, so a matrix that flattens the plane to a line or a
    // point has to be refused first.
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::unexpected(
            Error::message("the paragraph is drawn in a space it can't be covered in"));
    // q and Q keep the cover's fill colour from reaching the text that follows.
    ops.push_back(content::Operation::make("q", {}));
    ops.push_back(content::Operation::make(
        "rg",
        {content_number((*cover)[0]), content_number((*cover)[1]), content_number((*cover)[2])}));
    for (const std::size_t index : block.runs) {
        if (index >= runs.size())
            continue;
        Box box = runs[index].bounds;
        if (text_size && *text_size > 0 && block.angle == 0)
            box = visible_text_band(runs[index], *text_size);
        // The margin is a tenth of the box's height, held between 0.5 and 2: a height of 12 gives
        // 1.2, one of 3 gives 0.5 and one of 30 gives 2.
        const double pad = std::clamp(0.1 * std::abs(box[3] - box[1]), 0.5, 2.0);
        const std::pair<double, double> corners[] = {{box[0] - pad, box[1] - pad},
                                                     {box[2] + pad, box[1] - pad},
                                                     {box[2] + pad, box[3] + pad},
                                                     {box[0] - pad, box[3] + pad}};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto [x, y] = corners[i];
            // The inverse of the matrix: the path's coordinates will be multiplied by it when
            // drawn, so they are given in its space to land on the page corner (x, y).
            const double ux = (d * (x - e) - c * (y - f)) / det;
            const double uy = (a * (y - f) - b * (x - e)) / det;
            if (!std::isfinite(ux) || !std::isfinite(uy))
                return std::unexpected(Error::message("the paragraph's area can't be covered"));
            ops.push_back(content::Operation::make(i == 0 ? "m" : "l",
                                                   {content_number(ux), content_number(uy)}));
        }
        ops.push_back(content::Operation::make("h", {}));
    }
    // One fill paints all the rectangles. They are traced in the same direction, so under the
    // nonzero rule of `f` overlapping ones stay solid.
    ops.push_back(content::Operation::make("f", {}));
    ops.push_back(content::Operation::make("Q", {}));
    // Has to follow Q, which would otherwise restore the earlier render mode and leave the new
    // text invisible.
    ops.push_back(fill_mode());
    return ops;
}

}  // namespace folionix::edit
