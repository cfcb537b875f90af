/*
 * Carries a redaction failure as a kind plus the payload that kind needs, and defines the `Result`
 * that redaction functions return. Errors of other modules enter through the converting
 * constructors, redaction's own through the static factories. Both routes set kind and payload
 * together, and `to_string` relies on that match when it unpacks them. The formatter at the end
 * prints the same text through fmt.
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <variant>

#include "cos/error.hpp"
#include "edit/error.hpp"
#include "forms/error.hpp"

namespace folionix::redact {

// The error of redaction and of removing hidden information. Failures of the modules met on the
// way travel inside it and are shown with their own texts.
class RedactError {
  public:
    enum class Kind : std::uint8_t {
        NoMarks,
        UnreadableContent,  // number: the page, counted from 1
        NotVerified,        // number: items still found under the marks
        OverlayText,        // text: a finished sentence
        VerticalText,       // number: the page, counted from 1
        AppearanceBudget,
        TagsNotCleanable,
        Edit,
        Form,
        Cos,
        NoMarksToRemove,
        NothingHidden,
    };

    // These three are not explicit, so a wrapped module's error converts wherever a RedactError is
    // expected.
    RedactError(cos::Error error) : kind_(Kind::Cos), wrapped_(std::move(error)) {}
    RedactError(edit::EditError error) : kind_(Kind::Edit), wrapped_(std::move(error)) {}
    RedactError(forms::FormError error) : kind_(Kind::Form), wrapped_(std::move(error)) {}

    static RedactError no_marks() { return RedactError(Kind::NoMarks); }
    static RedactError unreadable_content(std::uint64_t page) {
        return RedactError(Kind::UnreadableContent, page);
    }
    static RedactError not_verified(std::uint64_t count) {
        return RedactError(Kind::NotVerified, count);
    }
    // The private constructor takes only a number, so the sentence is set afterwards.
    static RedactError overlay_text(std::string sentence) {
        RedactError e(Kind::OverlayText);
        e.text_ = std::move(sentence);
        return e;
    }
    static RedactError vertical_text(std::uint64_t page) {
        return RedactError(Kind::VerticalText, page);
    }
    static RedactError appearance_budget() { return RedactError(Kind::AppearanceBudget); }
    static RedactError tags_not_cleanable() { return RedactError(Kind::TagsNotCleanable); }
    static RedactError no_marks_to_remove() { return RedactError(Kind::NoMarksToRemove); }
    static RedactError nothing_hidden() { return RedactError(Kind::NothingHidden); }

    Kind kind() const { return kind_; }
    std::uint64_t number() const { return number_; }
    const std::string& text() const { return text_; }

    std::string to_string() const;

    // Compares the wrapped error too, so each type in the variant needs its own equality.
    bool operator==(const RedactError&) const = default;

  private:
    // Private, so outside code can't pair a kind with the wrong payload.
    explicit RedactError(Kind kind, std::uint64_t number = 0) : kind_(kind), number_(number) {}

    Kind kind_;
    std::uint64_t number_ = 0;
    std::string text_;
    // Stays `monostate` for every kind except Edit, Form and Cos.
    std::variant<std::monostate, cos::Error, edit::EditError, forms::FormError> wrapped_;
};

template <typename T>
using Result = std::expected<T, RedactError>;

}  // namespace folionix::redact

template <>
struct fmt::formatter<folionix::redact::RedactError> : fmt::formatter<std::string_view> {
    // The temporary string lives until the full return expression is evaluated, so the view made
    // from it stays valid while it is written.
    auto format(const folionix::redact::RedactError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
