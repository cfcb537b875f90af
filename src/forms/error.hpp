#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "cos/error.hpp"

namespace folionix::forms {

// The error of every form operation. Names are kept as given and quoted when shown, so a name
// with quotes or line breaks stays readable in a message.
class FormError {
  public:
    enum class Kind : std::uint8_t {
        NoFields,
        NoSuchField,
        ReadOnly,
        Message,
        Cos,
    };

    // Implicit, so that object-layer failures propagate with FOLIONIX_TRY.
    FormError(cos::Error error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static FormError no_fields() { return FormError(Kind::NoFields); }
    static FormError no_such_field(std::string name) {
        return FormError(Kind::NoSuchField, std::move(name));
    }
    static FormError read_only(std::string name) {
        return FormError(Kind::ReadOnly, std::move(name));
    }
    static FormError message(std::string text) { return FormError(Kind::Message, std::move(text)); }

    Kind kind() const { return kind_; }
    // NoSuchField and ReadOnly: the field name; Message: the text.
    const std::string& text() const { return text_; }

    std::string to_string() const;

    bool operator==(const FormError&) const = default;

  private:
    explicit FormError(Kind kind, std::string text = {})
        : kind_(kind), text_(std::move(text)), cos_(cos::Error::not_pdf()) {}

    Kind kind_;
    std::string text_;
    cos::Error cos_;  // meaningful for Cos only
};

template <typename T>
using Result = std::expected<T, FormError>;

}  // namespace folionix::forms

template <>
struct fmt::formatter<folionix::forms::FormError> : fmt::formatter<std::string_view> {
    auto format(const folionix::forms::FormError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
