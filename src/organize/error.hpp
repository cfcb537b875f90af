#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"

namespace folionix::organize {

// The error of page organisation. Errors of the object layer pass through as they are, so their
// texts reach the user unchanged.
class Error {
  public:
    enum class Kind : std::uint8_t {
        Cos,
        NoPageTree,
        PageOutOfRange,
        LastPage,
        Refused,
        Invalid,
    };

    // Implicit, so that object-layer failures propagate with FOLIONIX_TRY.
    Error(cos::Error error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static Error no_page_tree() { return Error(Kind::NoPageTree); }
    static Error page_out_of_range(std::uint64_t position) {
        Error e(Kind::PageOutOfRange);
        e.position_ = position;
        return e;
    }
    static Error last_page() { return Error(Kind::LastPage); }
    static Error refused(std::string message) { return Error(Kind::Refused, std::move(message)); }
    static Error invalid(std::string message) { return Error(Kind::Invalid, std::move(message)); }

    Kind kind() const { return kind_; }
    std::uint64_t position() const { return position_; }
    const std::string& message() const { return message_; }

    std::string to_string() const;

    bool operator==(const Error&) const = default;

  private:
    explicit Error(Kind kind, std::string message = {})
        : kind_(kind), message_(std::move(message)), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    std::string message_;
    std::uint64_t position_ = 0;
    cos::Error cos_;  // meaningful for Cos only
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::organize

template <>
struct fmt::formatter<folionix::organize::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::organize::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
