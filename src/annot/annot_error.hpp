#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"

namespace folionix::annot {

// The one error of every annotation operation. Object-layer failures pass through unchanged so
// their texts reach the user as they are.
class AnnotError {
  public:
    enum class Kind : std::uint8_t {
        NoPageTree,
        PageMissing,
        NoComment,
        Message,
        NotRestylable,
        UndrawableText,
        Cos,
    };

    // Implicit, so that object-layer failures propagate with FOLIONIX_TRY.
    AnnotError(cos::Error error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static AnnotError no_page_tree() { return AnnotError(Kind::NoPageTree); }
    static AnnotError page_missing(std::uint64_t page) {
        AnnotError e(Kind::PageMissing);
        e.page_ = page;
        return e;
    }
    static AnnotError no_comment(std::uint64_t page, std::uint64_t position) {
        AnnotError e(Kind::NoComment);
        e.page_ = page;
        e.position_ = position;
        return e;
    }
    static AnnotError message(std::string text) {
        return AnnotError(Kind::Message, std::move(text));
    }
    // `kind` is the annotation's /Subtype as text.
    static AnnotError not_restylable(std::string kind) {
        return AnnotError(Kind::NotRestylable, std::move(kind));
    }
    static AnnotError undrawable_text(std::string text) {
        return AnnotError(Kind::UndrawableText, std::move(text));
    }

    Kind kind() const { return kind_; }
    std::uint64_t page() const { return page_; }
    std::uint64_t position() const { return position_; }
    // Message and UndrawableText: the text; NotRestylable: the comment kind.
    const std::string& text() const { return text_; }

    std::string to_string() const;

    bool operator==(const AnnotError&) const = default;

  private:
    explicit AnnotError(Kind kind, std::string text = {})
        : kind_(kind), text_(std::move(text)), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    std::string text_;
    std::uint64_t page_ = 0;
    std::uint64_t position_ = 0;
    cos::Error cos_;  // meaningful for Cos only
};

template <typename T>
using Result = std::expected<T, AnnotError>;

}  // namespace folionix::annot

template <>
struct fmt::formatter<folionix::annot::AnnotError> : fmt::formatter<std::string_view> {
    auto format(const folionix::annot::AnnotError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
