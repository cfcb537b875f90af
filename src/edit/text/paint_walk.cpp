/*
 * Reads operands as numbers and tracks the matrix and fill colour in force through a run of
 * content operations. Operations have to be passed to follow in content order, because q copies
 * the current state and Q brings that copy back.
 */
#include "edit/text/paint_walk.hpp"

#include <cmath>

namespace folionix::edit {

std::optional<std::vector<double>> finite_operands(const content::Operation& op,
                                                   std::optional<std::size_t> count) {
    if (count && op.operands.size() != *count)
        return std::nullopt;
    std::vector<double> out;
    out.reserve(op.operands.size());
    for (const cos::Object& operand : op.operands) {
        const auto n = operand.as_number();
        if (!n || !std::isfinite(*n))
            return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

bool sets_fill_colour(const content::Operation& op) {
    return op.op == "g" || op.op == "rg" || op.op == "k" || op.op == "sc" || op.op == "scn";
}

// Negative a or d, a mirroring, still passes; a quarter turn fails, its a and d being 0.
bool upright_matrix(const geom::Matrix& m) {
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && std::abs(m.a) > 1e-9 &&
           std::abs(m.d) > 1e-9;
}

bool PaintWalk::follow(const content::Operation& op) {
    if (op.op == "q") {
        saved_.push_back(state_);
    } else if (op.op == "Q") {
        // A Q with no matching q leaves the state alone, as there is nothing to restore.
        if (!saved_.empty()) {
            state_ = std::move(saved_.back());
            saved_.pop_back();
        }
    } else if (sets_fill_colour(op)) {
        state_.fill.assign(1, op);
    } else if (op.op == "cm") {
        // The new matrix goes first, so it acts within the current one: after a scale by 2, a move
        // by 10 shifts by 20.
        if (const auto v = finite_operands(op, 6))
            state_.ctm = geom::Matrix::concat({(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]},
                                              state_.ctm);
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::edit
