#include "edit/text/shape_text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "base/try.hpp"
#include "content/operands_matrix.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/page_content.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

namespace {

// A glyph at any reading size fits in this many points each way; larger fills are rules,
// backgrounds and pictures.
constexpr double kLargestGlyph = 72.0;
// Fewer shapes in a row are an icon or a bullet, not a line of letters.
constexpr std::size_t kFewestGlyphsInLine = 3;
// Nesting of q beyond this is not followed (a broken stream would otherwise grow the stack).
constexpr std::size_t kDeepestSave = 256;

struct ShapeBox {
    Box box{};
    std::size_t shapes = 0;
};

// The path under construction, in page space.
struct Path {
    std::optional<Box> bounds;
    std::size_t segments = 0;
    bool rectangles_only = true;

    void add(geom::Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (!bounds) {
            bounds = Box{p.x, p.y, p.x, p.y};
            return;
        }
        Box& b = *bounds;
        b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
};

std::optional<geom::Point> point_at(std::span<const cos::Object> operands, std::size_t at) {
    if (operands.size() < at + 2) return std::nullopt;
    const auto x = operands[at].as_number();
    const auto y = operands[at + 1].as_number();
    if (!x || !y) return std::nullopt;
    return geom::Point{*x, *y};
}

bool is_fill(std::string_view op) {
    return op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" ||
           op == "b*";
}

bool glyph_like(const Path& path) {
    if (!path.bounds || path.rectangles_only || path.segments < 3) return false;
    const Box& b = *path.bounds;
    const double w = b[2] - b[0];
    const double h = b[3] - b[1];
    return w > 0 && h > 0 && w <= kLargestGlyph && h <= kLargestGlyph;
}

// Same row: the two overlap by half the shorter height, and the gap between them is no wider
// than the taller one (a word space is narrower than a letter is tall).
bool same_row(const Box& line, const Box& glyph) {
    const double overlap = std::min(line[3], glyph[3]) - std::max(line[1], glyph[1]);
    const double shorter = std::min(line[3] - line[1], glyph[3] - glyph[1]);
    const double taller = std::max(line[3] - line[1], glyph[3] - glyph[1]);
    const double gap = std::max(glyph[0] - line[2], line[0] - glyph[2]);
    return overlap >= 0.5 * shorter && gap <= taller;
}

void join_row(std::vector<ShapeBox>& rows, const Box& glyph) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!same_row(it->box, glyph)) continue;
        Box& b = it->box;
        b = {std::min(b[0], glyph[0]), std::min(b[1], glyph[1]), std::max(b[2], glyph[2]),
             std::max(b[3], glyph[3])};
        ++it->shapes;
        return;
    }
    rows.push_back(ShapeBox{glyph, 1});
}

// The filled glyph-sized shapes of the page's own content, gathered into rows.
std::vector<ShapeBox> filled_shape_rows(const std::vector<content::Operation>& operations) {
    std::vector<ShapeBox> rows;
    std::vector<geom::Matrix> saved;
    geom::Matrix ctm = geom::Matrix::identity();
    Path path;
    for (const content::Operation& operation : operations) {
        const std::string_view op = operation.op;
        const std::span<const cos::Object> operands = operation.operands;
        if (op == "q") {
            if (saved.size() < kDeepestSave) saved.push_back(ctm);
        } else if (op == "Q") {
            if (!saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (op == "cm") {
            if (const auto m = content::operands_matrix(operands)) ctm = geom::Matrix::concat(*m, ctm);
        } else if (op == "m" || op == "l" || op == "c" || op == "v" || op == "y") {
            for (std::size_t at = 0; at + 1 < operands.size(); at += 2) {
                if (const auto p = point_at(operands, at)) path.add(ctm.transform_point(*p));
            }
            if (op != "m") ++path.segments;
            path.rectangles_only = false;
        } else if (op == "re") {
            const auto corner = point_at(operands, 0);
            const auto size = point_at(operands, 2);
            if (corner && size) {
                path.add(ctm.transform_point(*corner));
                path.add(ctm.transform_point({corner->x + size->x, corner->y + size->y}));
                path.add(ctm.transform_point({corner->x + size->x, corner->y}));
                path.add(ctm.transform_point({corner->x, corner->y + size->y}));
                path.segments += 4;
            }
        } else if (is_fill(op) || op == "S" || op == "s" || op == "n") {
            if (is_fill(op) && glyph_like(path)) join_row(rows, *path.bounds);
            path = Path{};
        }
    }
    return rows;
}

bool overlaps(const Box& a, const Box& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

}  // namespace

Result<std::vector<Box>> shape_text_lines(const cos::Document& document, std::size_t page_index) {
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    const std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(document, page_index));
    std::vector<Box> lines;
    for (const ShapeBox& row : filled_shape_rows(page.operations)) {
        if (row.shapes < kFewestGlyphsInLine) continue;
        // Shapes under real text are its decoration (a highlight, an underline's ends).
        const bool under_text = std::ranges::any_of(runs, [&](const TextRun& run) {
            return run.state.render_mode != 3 && overlaps(run.bounds, row.box);
        });
        if (!under_text) lines.push_back(row.box);
    }
    return lines;
}

}  // namespace folionix::edit
