#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "content/parse.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The operands of an operation as numbers; none when one is not a finite number or, given a
// count, when there are not exactly that many.
std::optional<std::vector<double>> finite_operands(const content::Operation& op,
                                                   std::optional<std::size_t> count = std::nullopt);

bool sets_fill_colour(const content::Operation& op);

// A matrix that neither turns nor flattens: boxes stay boxes through it.
bool upright_matrix(const geom::Matrix& m);

// Where a walk through content stands: the matrix and the last fill colour operator, saved by q
// and given back by Q, so that a shape found on the way is placed and coloured as it is drawn.
class PaintWalk {
public:
    explicit PaintWalk(const geom::Matrix& start = {}) : state_{start, {}} {}

    // Follows q, Q, cm and the fill colour operators; false for any other operation. A cm whose
    // six operands are not all finite numbers changes nothing, as a reader skips it.
    bool follow(const content::Operation& op);

    const geom::Matrix& ctm() const { return state_.ctm; }
    const std::vector<content::Operation>& fill() const { return state_.fill; }

private:
    struct State {
        geom::Matrix ctm;
        std::vector<content::Operation> fill;
    };
    State state_;
    std::vector<State> saved_;
};

}  // namespace folionix::edit
