#pragma once

#include <fmt/format.h>

#include <expected>
#include <string>
#include <variant>

#include "annot/annot_error.hpp"
#include "cos/error.hpp"

namespace folionix::annot::measure {

// The error of every measurement operation: a message, or an annotation error passed through.
class MeasureError {
  public:
    MeasureError(AnnotError error) : value_(std::move(error)) {}
    // Object-layer failures reach the user as their display text.
    MeasureError(const cos::Error& error) : value_(error.to_string()) {}

    static MeasureError message(std::string text) { return MeasureError(std::move(text)); }

    std::string to_string() const;

    bool operator==(const MeasureError&) const = default;

  private:
    explicit MeasureError(std::string text) : value_(std::move(text)) {}

    std::variant<std::string, AnnotError> value_;
};

template <typename T>
using MeasureResultOf = std::expected<T, MeasureError>;

inline std::unexpected<MeasureError> measure_failure(std::string text) {
    return std::unexpected(MeasureError::message(std::move(text)));
}

// Shared by every operation that takes points.
inline constexpr double kMaxCoordinate = 1e9;
inline constexpr std::size_t kMaxVertices = 2048;
inline constexpr const char* kGeometryRangeMessage =
    "measurement geometry must be finite, within 1e9 user units, and have at most 2048 vertices";

}  // namespace folionix::annot::measure

template <>
struct fmt::formatter<folionix::annot::measure::MeasureError> : fmt::formatter<std::string_view> {
    auto format(const folionix::annot::measure::MeasureError& error,
                fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
