#pragma once

#include <fmt/format.h>

#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "cos/error.hpp"

namespace folionix::xfa {

// Why an XFA operation failed. Notes about what a reading left out are not errors: they come
// back beside the result.
class XfaError {
public:
    enum class Kind { NotXfa, TemplateUnreadable, Message, Pdf };

    static XfaError not_xfa() { return XfaError(Kind::NotXfa, std::string()); }
    static XfaError template_unreadable(std::string why) {
        return XfaError(Kind::TemplateUnreadable, std::move(why));
    }
    static XfaError message(std::string text) { return XfaError(Kind::Message, std::move(text)); }
    static XfaError pdf(cos::Error error) { return XfaError(std::move(error)); }

    Kind kind() const { return kind_; }
    // TemplateUnreadable: the reason; Message: the text.
    const std::string& text() const { return text_; }

    // "the document is not an XFA form", "the XFA template could not be read: {}", the message
    // alone, or the object layer's own text.
    std::string to_string() const {
        switch (kind_) {
            case Kind::NotXfa: return "the document is not an XFA form";
            case Kind::TemplateUnreadable:
                return fmt::format("the XFA template could not be read: {}", text_);
            case Kind::Message: return text_;
            case Kind::Pdf: return pdf_->to_string();
        }
        return text_;
    }

private:
    XfaError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    explicit XfaError(cos::Error error) : kind_(Kind::Pdf), pdf_(std::move(error)) {}

    Kind kind_;
    std::string text_;
    std::optional<cos::Error> pdf_;
};

template <typename T>
using Result = std::expected<T, XfaError>;

}  // namespace folionix::xfa

template <>
struct fmt::formatter<folionix::xfa::XfaError> : fmt::formatter<std::string_view> {
    auto format(const folionix::xfa::XfaError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
