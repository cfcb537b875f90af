#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/error.hpp"

namespace folionix::sign {

// A failure of the signature library. Findings of validation are not errors: they are
// sign::Message values collected into a report.
class Error {
public:
    // The order is the value order of the kind.
    enum class Kind : std::uint8_t {
        Malformed,          // input without the expected structure
        Unsupported,        // well formed, but an algorithm or form the library lacks
        PasswordIncorrect,  // the password of a digital-ID file does not open it
        Crypto,             // a cryptographic operation or the key store failed
        Document,           // the PDF document cannot take the signature as asked
        Pdf,                // a failure of the PDF object layer, passed through
    };

    static Error malformed(std::string text) { return Error(Kind::Malformed, std::move(text)); }
    static Error unsupported(std::string text) { return Error(Kind::Unsupported, std::move(text)); }
    static Error password_incorrect() { return Error(Kind::PasswordIncorrect, {}); }
    static Error crypto(std::string text) { return Error(Kind::Crypto, std::move(text)); }
    static Error document(std::string text) { return Error(Kind::Document, std::move(text)); }
    static Error pdf(cos::Error error);

    Kind kind() const { return kind_; }
    // The carried text of Malformed, Unsupported, Crypto and Document (empty otherwise).
    const std::string& text() const { return text_; }

    // The display text, for example "malformed data: truncated DER".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    Error(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
    std::optional<cos::Error> pdf_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::sign

template <>
struct fmt::formatter<folionix::sign::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::sign::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
