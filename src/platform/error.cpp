/*
 * Builds Error values from two sources, errno codes and fixed texts, and turns either into a
 * message. os_code_ tells them apart: fixed stores 0 there, and to_string asks the system for text
 * only when it is nonzero. The named failures all go through fixed, so each keeps its own wording.
 */
#include "platform/error.hpp"

#include <cerrno>
#include <cstring>

namespace folionix::platform {

namespace {

// Codes without a case still keep their number: ENOSPC becomes Other, yet to_string gives the
// system's text for it.
Error::Kind kind_of(int code) {
    switch (code) {
        case EACCES:
        case EPERM:
            return Error::Kind::PermissionDenied;
        case EEXIST:
            return Error::Kind::AlreadyExists;
        case ENOENT:
            return Error::Kind::NotFound;
        default:
            return Error::Kind::Other;
    }
}

}  // namespace

Error Error::from_errno(int code) { return Error(kind_of(code), code, {}); }

Error Error::fixed(Kind kind, std::string message) { return Error(kind, 0, std::move(message)); }

Error Error::read_only() {
    return fixed(Kind::PermissionDenied, "the file is read-only; save a copy with Save As");
}

Error Error::is_folder() {
    return fixed(Kind::Other, "that is a folder; choose a file name");
}

Error Error::no_folder(std::string_view folder) {
    return fixed(Kind::NotFound, "the folder " + std::string(folder) + " doesn't exist");
}

Error Error::names_taken() {
    return fixed(Kind::AlreadyExists, "every temporary file name tried is taken");
}

Error Error::write_zero() { return fixed(Kind::WriteZero, "failed to write whole buffer"); }

std::string Error::to_string() const {
    if (os_code_ != 0) {
        char buffer[256];
        // The GNU form returns the message, which may or may not live in the buffer.
        return ::strerror_r(os_code_, buffer, sizeof buffer);
    }
    return message_;
}

}  // namespace folionix::platform
