/*
 * Carries a failed outline edit as a value: a kind, plus the bookmark path for NoBookmark or the
 * wrapped error for Organize and Cos. The constructors taking lower-layer errors are implicit, so
 * a function returning OutlineResult can pass such an error up without spelling out the
 * conversion. The formatter at the end prints the text of to_string().
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/error.hpp"
#include "organize/error.hpp"

namespace folionix::organize::outline {

// The error of outline editing; page-organisation and object-layer failures pass through with
// their own texts.
class OutlineError {
  public:
    enum class Kind : std::uint8_t {
        NoBookmark,
        MoveIntoItself,
        EmptyTitle,
        NoHeadings,
        Organize,
        Cos
    };

    OutlineError(organize::Error error)
        : kind_(error.kind() == organize::Error::Kind::Cos ? Kind::Cos : Kind::Organize),
          organize_(std::move(error)) {}
    OutlineError(cos::Error error) : kind_(Kind::Cos), organize_(std::move(error)) {}

    static OutlineError no_bookmark(std::vector<std::uint64_t> path) {
        OutlineError e(Kind::NoBookmark);
        e.path_ = std::move(path);
        return e;
    }
    static OutlineError move_into_itself() { return OutlineError(Kind::MoveIntoItself); }
    static OutlineError empty_title() { return OutlineError(Kind::EmptyTitle); }
    static OutlineError no_headings() { return OutlineError(Kind::NoHeadings); }

    Kind kind() const { return kind_; }
    const std::vector<std::uint64_t>& path() const { return path_; }
    const organize::Error& inner() const { return organize_; }

    std::string to_string() const;

    bool operator==(const OutlineError&) const = default;

  private:
    // organize_ needs some value here; using the same filler each time keeps it from making two
    // errors of one kind and path differ.
    explicit OutlineError(Kind kind) : kind_(kind), organize_(organize::Error::no_page_tree()) {}

    // Declared before organize_ because members initialise in this order: the converting
    // constructor reads error.kind() here before error is moved from.
    Kind kind_;
    std::vector<std::uint64_t> path_;
    organize::Error organize_;  // meaningful for Organize and Cos
};

template <typename T>
using OutlineResult = std::expected<T, OutlineError>;

}  // namespace folionix::organize::outline

template <>
struct fmt::formatter<folionix::organize::outline::OutlineError>
    : fmt::formatter<std::string_view> {
    auto format(const folionix::organize::outline::OutlineError& error,
                fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
