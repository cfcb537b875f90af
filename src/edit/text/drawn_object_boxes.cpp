/*
 * Walks the operations once, following the current matrix through q, Q and cm, and records a
 * bounding box for each Do or inline image in drawing order.
 */
#include "edit/text/drawn_object_boxes.hpp"

#include <cmath>

#include "geom/matrix.hpp"

namespace folionix::edit {

std::vector<Box> drawn_object_boxes(const std::vector<content::Operation>& operations) {
    std::vector<Box> out;
    std::vector<geom::Matrix> saved;
    geom::Matrix ctm;
    for (const content::Operation& operation : operations) {
        if (operation.op == "q") {
            saved.push_back(ctm);
        } else if (operation.op == "Q") {
            // A Q without a matching q leaves the matrix as it is.
            if (!saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (operation.op == "cm" && operation.operands.size() == 6) {
            double v[6];
            bool numbers = true;
            for (std::size_t i = 0; i < 6 && numbers; ++i) {
                const auto n = operation.operands[i].as_number();
                numbers = n && std::isfinite(*n);
                if (numbers) v[i] = *n;
            }
            // The new matrix applies before the current one: after a scale by 2, a move by 10
            // shifts by 20. A cm with a non-numeric or non-finite operand is skipped whole.
            if (numbers) ctm = geom::Matrix::concat({v[0], v[1], v[2], v[3], v[4], v[5]}, ctm);
        } else if (operation.op == "Do" || operation.inline_image) {
            // Both draw into the unit square of the current matrix.
            const geom::Rect r = ctm.transform_rect({0, 0, 1, 1});
            // Finite operands can still overflow once multiplied together, so the result is
            // checked again.
            if (std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1))
                out.push_back({r.x0, r.y0, r.x1, r.y1});
        }
    }
    return out;
}

}  // namespace folionix::edit
