/*
 * Describes failed opens and failed combines as value types: a kind plus the detail that kind
 * needs. The constructors are private, so values are made through the named factories, which pair
 * each kind with its own detail. Callers branch on kind() first and then read the accessor that
 * belongs to it. Both types compare member by member and print through fmt by way of to_string().
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

#include "engine/error.hpp"

namespace folionix::engine {

// Why a document could not be opened. The interface asks for a password on the two password
// kinds and shows the others.
class OpenError {
public:
    enum class Kind : std::uint8_t { NotPdf, PasswordRequired, WrongPassword, Engine };

    // error_ has no empty state, so the kinds without an engine error store no_such_document() as
    // a filler. Check kind() before reading error().
    static OpenError not_pdf(std::string reason) {
        return OpenError(Kind::NotPdf, std::move(reason), Error::no_such_document());
    }
    static OpenError password_required() {
        return OpenError(Kind::PasswordRequired, {}, Error::no_such_document());
    }
    static OpenError wrong_password() {
        return OpenError(Kind::WrongPassword, {}, Error::no_such_document());
    }
    static OpenError engine(Error error) { return OpenError(Kind::Engine, {}, std::move(error)); }

    Kind kind() const { return kind_; }
    // NotPdf: the parser's reason.
    const std::string& reason() const { return reason_; }
    // Engine: the wrapped error.
    const Error& error() const { return error_; }

    std::string to_string() const;

    // Compares the reason and the wrapped error as well as the kind, so two NotPdf values with
    // different reasons are unequal.
    bool operator==(const OpenError&) const = default;

private:
    OpenError(Kind kind, std::string reason, Error error)
        : kind_(kind), reason_(std::move(reason)), error_(std::move(error)) {}

    Kind kind_;
    std::string reason_;
    Error error_;
};

// Why a file can't join a combination.
class CombineCheckError {
public:
    enum class Kind : std::uint8_t { PasswordRequired, WrongPassword, NotPermitted, Other };

    static CombineCheckError password_required() { return {Kind::PasswordRequired, {}}; }
    static CombineCheckError wrong_password() { return {Kind::WrongPassword, {}}; }
    static CombineCheckError not_permitted() { return {Kind::NotPermitted, {}}; }
    // Only this kind carries text; message() is empty for the other three.
    static CombineCheckError other(std::string message) { return {Kind::Other, std::move(message)}; }

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    std::string to_string() const;

    bool operator==(const CombineCheckError&) const = default;

private:
    CombineCheckError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_;
    std::string message_;
};

}  // namespace folionix::engine

// Inherits the string_view parsing, so a spec such as {:>40} pads the whole message.
template <>
struct fmt::formatter<folionix::engine::OpenError> : fmt::formatter<std::string_view> {
    auto format(const folionix::engine::OpenError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};

template <>
struct fmt::formatter<folionix::engine::CombineCheckError> : fmt::formatter<std::string_view> {
    auto format(const folionix::engine::CombineCheckError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
