#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"

namespace folionix::optimize {

// The error of an optimiser run. Object-layer failures pass through with their own text.
class Error {
  public:
    enum class Kind : std::uint8_t { NoPageTree, Cos, Cancelled };

    // Implicit, so that object-layer failures propagate with FOLIONIX_TRY.
    Error(cos::Error error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static Error no_page_tree() { return Error(Kind::NoPageTree); }
    static Error cancelled() { return Error(Kind::Cancelled); }

    Kind kind() const { return kind_; }

    // "the document has no page tree", the object layer's text, or "the optimization was
    // cancelled".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

  private:
    explicit Error(Kind kind) : kind_(kind), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    cos::Error cos_;  // meaningful for Cos only
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::optimize

template <>
struct fmt::formatter<folionix::optimize::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::optimize::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
