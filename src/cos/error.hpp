#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "cos/object_id.hpp"

namespace folionix::cos {

// The error of the PDF object and file layer. Each kind carries only what its display text needs.
class Error {
public:
    enum class Kind : std::uint8_t {
        NotPdf,
        Syntax,
        Missing,
        NotDictionary,
        Decode,
        PasswordRequired,
        WrongPassword,
        UnsupportedSecurity,
        LockPoisoned,
        DecodeLimitedReadOnly,
    };

    static Error not_pdf() { return Error(Kind::NotPdf); }
    static Error syntax(std::string message, std::uint64_t offset);
    static Error missing(std::uint32_t number);
    static Error not_dictionary(ObjectId id);
    static Error decode(std::string message);
    static Error password_required() { return Error(Kind::PasswordRequired); }
    static Error wrong_password() { return Error(Kind::WrongPassword); }
    static Error unsupported_security(std::string message);
    static Error lock_poisoned() { return Error(Kind::LockPoisoned); }
    static Error decode_limited_read_only() { return Error(Kind::DecodeLimitedReadOnly); }

    Kind kind() const { return kind_; }
    // Syntax, Decode and UnsupportedSecurity: the message shown inside the display text.
    const std::string& message() const { return message_; }
    // Syntax: the byte offset (0 when no position is meaningful).
    std::uint64_t offset() const { return offset_; }

    // The display text, for example "syntax error at byte 57: unterminated array".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    explicit Error(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string message_;
    std::uint64_t offset_ = 0;
    ObjectId id_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::cos

template <>
struct fmt::formatter<folionix::cos::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::cos::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
