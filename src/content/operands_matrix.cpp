#include "content/operands_matrix.hpp"

#include <array>

namespace folionix::content {

std::optional<geom::Matrix> operands_matrix(std::span<const cos::Object> operands) {
    if (operands.size() != 6) {
        return std::nullopt;
    }
    std::array<double, 6> v{};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto number = operands[i].as_number();
        if (!number) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    return geom::Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<geom::Matrix> matrix_from_operands(std::span<const cos::Object> operands) {
    if (operands.size() < 6) {
        return std::nullopt;
    }
    return operands_matrix(operands.last(6));
}

}  // namespace folionix::content
