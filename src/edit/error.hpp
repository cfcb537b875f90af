#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"

namespace folionix::edit {

// The error of page decorations and flattening. Object-layer failures pass through unchanged so
// that their texts reach the user as the object layer wrote them.
class Error {
  public:
    enum class Kind : std::uint8_t {
        Cos,
        PageMissing,  // index: the 0-based page index
        Message,      // message: a ready text
        // A group move refuses text it can't shift as a whole; the session reports these two
        // in its own terms.
        VerticalTextInGroup,
        ClipTextInGroup,
    };

    // Implicit, so that object-layer failures propagate with FOLIONIX_TRY.
    Error(cos::Error error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static Error page_missing(std::uint64_t index) {
        Error e(Kind::PageMissing);
        e.index_ = index;
        return e;
    }
    static Error message(std::string text) { return Error(Kind::Message, std::move(text)); }
    static Error vertical_text_in_group() { return Error(Kind::VerticalTextInGroup); }
    static Error clip_text_in_group() { return Error(Kind::ClipTextInGroup); }

    Kind kind() const { return kind_; }
    std::uint64_t index() const { return index_; }
    const std::string& text() const { return message_; }

    // "page 3 does not exist", the message itself, or the object layer's text.
    std::string to_string() const;

    bool operator==(const Error&) const = default;

  private:
    explicit Error(Kind kind, std::string message = {})
        : kind_(kind), message_(std::move(message)), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    std::string message_;
    std::uint64_t index_ = 0;
    cos::Error cos_;  // meaningful for Cos only
};

using EditError = Error;

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::edit

template <>
struct fmt::formatter<folionix::edit::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::edit::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
