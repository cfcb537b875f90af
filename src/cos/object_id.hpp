#pragma once

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>

#include "base/gcc_uninitialized.hpp"

namespace folionix::cos {

// Identifies an indirect object; shown as "12 0 R".
struct ObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;

    // Compared inside an optional in a loop, the defaulted comparison draws GCC's false report.
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
    auto operator<=>(const ObjectId&) const = default;
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
};

}  // namespace folionix::cos

template <>
struct std::hash<folionix::cos::ObjectId> {
    std::size_t operator()(const folionix::cos::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.number} << 16) | id.generation);
    }
};

template <>
struct fmt::formatter<folionix::cos::ObjectId> : fmt::formatter<std::string_view> {
    auto format(const folionix::cos::ObjectId& id, fmt::format_context& ctx) const {
        return fmt::format_to(ctx.out(), "{} {} R", id.number, id.generation);
    }
};
