#pragma once

#include <optional>
#include <span>

#include "cos/object.hpp"
#include "geom/matrix.hpp"

namespace folionix::content {

// The matrix of exactly six numeric operands (the operands of "cm", the elements of a /Matrix
// array); none for any other count or a non-number among them.
std::optional<geom::Matrix> operands_matrix(std::span<const cos::Object> operands);

// The matrix of the last six operands, as content interpreters read "cm" and "Tm": operands in
// front of them are ignored; none with fewer than six or a non-number among the six.
std::optional<geom::Matrix> matrix_from_operands(std::span<const cos::Object> operands);

}  // namespace folionix::content
