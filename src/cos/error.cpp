/*
 * Builds the errors that need more than a kind and renders each kind as display text. Each factory
 * fills only the fields that to_string reads for its kind; the rest keep their defaults, so the
 * defaulted equality compares nothing but the kind and its own details.
 */
#include "cos/error.hpp"

#include <fmt/format.h>

namespace folionix::cos {

Error Error::syntax(std::string message, std::uint64_t offset) {
    Error e(Kind::Syntax);
    e.message_ = std::move(message);
    e.offset_ = offset;
    return e;
}

Error Error::missing(std::uint32_t number) {
    Error e(Kind::Missing);
    // Only the number is known and shown, so the generation is always 0 and two errors for the
    // same number compare equal.
    e.id_ = ObjectId{number, 0};
    return e;
}

Error Error::not_dictionary(ObjectId id) {
    Error e(Kind::NotDictionary);
    e.id_ = id;
    return e;
}

Error Error::decode(std::string message) {
    Error e(Kind::Decode);
    e.message_ = std::move(message);
    return e;
}

Error Error::unsupported_security(std::string message) {
    Error e(Kind::UnsupportedSecurity);
    e.message_ = std::move(message);
    return e;
}

std::string Error::to_string() const {
    switch (kind_) {
        case Kind::NotPdf:
            return "not a PDF file (no %PDF- header)";
        case Kind::Syntax:
            return fmt::format("syntax error at byte {}: {}", offset_, message_);
        case Kind::Missing:
            return fmt::format("object {} is missing", id_.number);
        case Kind::NotDictionary:
            return fmt::format("object {} is not a dictionary", id_);
        case Kind::Decode:
            return fmt::format("stream data could not be decoded: {}", message_);
        case Kind::PasswordRequired:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::UnsupportedSecurity:
            return fmt::format("unsupported security: {}", message_);
        case Kind::LockPoisoned:
            return "internal lock poisoned";
        case Kind::DecodeLimitedReadOnly:
            return "this document was opened read-only with a decode limit and cannot be saved";
    }
    // The switch has no default case: a kind added without a case of its own ends up here.
    return "unknown error";
}

}  // namespace folionix::cos
