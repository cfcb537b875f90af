/*
 * Turns the two error types into message text by switching on the stored kind, with password
 * failures worded identically in both.
 */
#include "engine/session/open_error.hpp"

namespace folionix::engine {

std::string OpenError::to_string() const {
    switch (kind_) {
        case Kind::NotPdf:
            return "the file is not a readable PDF: " + reason_;
        case Kind::PasswordRequired:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::Engine:
            // The wrapped error words itself; reason_ is not used here.
            return error_.to_string();
    }
    // Reached only when kind_ matches no case; without it control would run off a non-void
    // function, which is undefined.
    return {};
}

std::string CombineCheckError::to_string() const {
    switch (kind_) {
        case Kind::PasswordRequired:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::NotPermitted:
            // Builds a temporary Error just for its wording.
            return Error::not_permitted("combining files").to_string();
        case Kind::Other:
            return message_;
    }
    return {};
}

}  // namespace folionix::engine
