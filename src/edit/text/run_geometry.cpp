/*
 * Small measurements on text runs and their matrices, which leave out unusable input such as NaN
 * coordinates, bad indices or equal baselines instead of failing on it.
 */
#include "edit/text/run_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::edit {

std::optional<geom::Matrix> invert_matrix(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::nullopt;
    // The last two entries undo the translation after the linear part is inverted: scale 2 with a
    // shift of 10 in x has det 4 and gives -20 / 4 = -5.
    return geom::Matrix{m.d / det,
                        -m.b / det,
                        -m.c / det,
                        m.a / det,
                        (m.c * m.f - m.d * m.e) / det,
                        (m.b * m.e - m.a * m.f) / det};
}

std::optional<Box> runs_bounds(const std::vector<TextRun>& runs,
                               const std::vector<std::size_t>& indices) {
    std::optional<Box> out;
    for (const std::size_t index : indices) {
        if (index >= runs.size())
            continue;
        const Box& box = runs[index].bounds;
        if (!out) {
            out = box;
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            double& current = (*out)[i];
            const double incoming = box[i];
            if (std::isnan(incoming))
                continue;
            // The first box is copied whole, NaN included, so a later run's number has to replace
            // it here; min and max would not do so reliably.
            if (std::isnan(current))
                current = incoming;
            else
                current = i < 2 ? std::min(current, incoming) : std::max(current, incoming);
        }
    }
    return out;
}

std::optional<double> paragraph_line_spacing(const std::vector<std::vector<std::size_t>>& lines,
                                             const std::vector<TextRun>& runs) {
    // Goes from the last pair upwards: baselines 700, 686, 686 skip the equal pair and give 14.
    // Each line is represented by its first run.
    for (std::size_t k = lines.size(); k-- > 1;) {
        const auto& upper = lines[k - 1];
        const auto& lower = lines[k];
        if (upper.empty() || lower.empty() || upper.front() >= runs.size() ||
            lower.front() >= runs.size())
            continue;
        const double difference = runs[upper.front()].origin[1] - runs[lower.front()].origin[1];
        if (difference == 0 || std::isnan(difference))
            continue;
        return std::abs(difference);
    }
    return std::nullopt;
}

double ink_end(const TextRun& run) {
    double end = -1e300;
    for (const Box& box : run.glyph_boxes)
        end = std::max(end, box[2]);
    // Without glyph boxes the starting value would be returned, so the line extent stands in.
    return run.glyph_boxes.empty() ? run.line_extent[2] : end;
}

}  // namespace folionix::edit
