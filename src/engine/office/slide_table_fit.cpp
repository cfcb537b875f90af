#include "engine/office/slide_table_fit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/office/office_model.hpp"

namespace folionix::engine::office {
namespace {

constexpr std::int64_t kDefaultSides = 91440;       // EMU, 0.1 in
constexpr std::int64_t kDefaultAboveBelow = 45720;  // EMU, 0.05 in
constexpr double kEmuPerPoint = 12700;
// A line of text, in type sizes: the standard faces' ascent and descent with some room.
constexpr double kLineHeight = 1.2;
// How much wider than the page's the reader may set a cell's text: in its default face (the
// theme's, which a reader without it replaces by what it has), and in the page's standard
// face, which has the page's widths but may kern and round differently.
constexpr double kDefaultFaceWidth = 1.15;
constexpr double kPageFaceWidth = 1.05;
// A line that fills its cell exactly is wrapped by a reader that rounds each advance up.
constexpr double kSubstituteFaceWidth = 1.02;

// Where each cell of a row starts in the grid and how many columns it covers.
struct Place {
    std::size_t column = 0, span = 1;
};

std::vector<Place> places(const std::vector<TableCell>& row, std::size_t columns) {
    std::vector<Place> out;
    std::size_t used = 0;
    for (const TableCell& cell : row) {
        const std::size_t span = static_cast<std::size_t>(std::max<std::uint64_t>(cell.span, 1));
        out.push_back({std::min(used, columns), span});
        used += span;
    }
    return out;
}

std::int64_t width_of(const Place& at, const std::vector<std::int64_t>& columns) {
    std::int64_t w = 0;
    for (std::size_t k = at.column; k < std::min(at.column + at.span, columns.size()); ++k)
        w += columns[k];
    return w;
}

// The cell's widest line and its line's height on the slide, in EMU; none for a cell without
// text or with sizes that are no numbers. `in_page_face` is the line set in the page's standard
// face, or in the widest face a reader without that one sets in its place.
struct Need {
    double width = 0, height = 0;
    double in_page_face = 0;
};

std::optional<Need> need_of(const TableCell& cell, double scale) {
    if (cell.text.empty() || !std::isfinite(cell.width) || !std::isfinite(cell.font_size))
        return std::nullopt;
    Need need{cell.width * scale * kEmuPerPoint,
              std::max(cell.font_size, 0.0) * kLineHeight * scale * kEmuPerPoint, 0};
    need.in_page_face = need.width * kPageFaceWidth;
    if (const auto substitute = widest_face_width(cell.typeface, cell.bold, cell.italic, cell.text,
                                                  cell.font_size);
        substitute && std::isfinite(*substitute))
        need.in_page_face = std::max(need.in_page_face, *substitute * kSubstituteFaceWidth * scale * kEmuPerPoint);
    return need;
}

// The margin that leaves `room` for `need` on both sides of it, if narrower than the default.
std::optional<std::int64_t> narrower(double room, double need, std::int64_t fallback) {
    const double each = (room - need) / 2;
    if (!(each < static_cast<double>(fallback)))
        return std::nullopt;
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(std::max(each, 0.0))), 0);
}

}  // namespace

SlideTableFit fit_slide_table(const Table& table, const std::vector<std::int64_t>& columns,
                              std::int64_t row_height, double scale) {
    SlideTableFit fit;
    bool fits = true;
    for (const auto& row : table.rows) {
        const std::vector<Place> at = places(row, columns.size());
        for (std::size_t i = 0; i < row.size() && fits; ++i) {
            const std::optional<Need> need = need_of(row[i], scale);
            if (!need)
                continue;
            fits = std::max(need->width * kDefaultFaceWidth, need->in_page_face) + 2.0 * kDefaultSides <=
                       static_cast<double>(width_of(at[i], columns)) &&
                   need->height + 2.0 * kDefaultAboveBelow <= static_cast<double>(row_height);
        }
    }
    if (fits)
        return fit;

    // A column's cells keep one margin, so that their text stays lined up: the one its widest
    // cell needs. A cell across columns needs its own.
    std::vector<double> widest(columns.size(), 0);
    for (const auto& row : table.rows) {
        const std::vector<Place> at = places(row, columns.size());
        for (std::size_t i = 0; i < row.size(); ++i)
            if (const auto need = need_of(row[i], scale);
                need && at[i].span == 1 && at[i].column < columns.size())
                widest[at[i].column] = std::max(widest[at[i].column], need->in_page_face);
    }
    fit.page_faces = true;
    for (const auto& row : table.rows) {
        const std::vector<Place> at = places(row, columns.size());
        double tallest = 0;
        for (const TableCell& cell : row)
            if (const auto need = need_of(cell, scale))
                tallest = std::max(tallest, need->height);
        const std::optional<std::int64_t> above_below =
            narrower(static_cast<double>(row_height), tallest, kDefaultAboveBelow);
        auto& margins = fit.cells.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) {
            CellMargins m;
            m.above_below = above_below;
            const double room = static_cast<double>(width_of(at[i], columns));
            if (at[i].span == 1 && at[i].column < columns.size()) {
                m.sides = narrower(room, widest[at[i].column], kDefaultSides);
            } else if (const auto need = need_of(row[i], scale)) {
                m.sides = narrower(room, need->in_page_face, kDefaultSides);
            }
            margins.push_back(m);
        }
    }
    return fit;
}

}  // namespace folionix::engine::office
