/*
 * Runs the check it is given over a buffer and turns each way that can fail into one reopen_failed
 * error. confirm_readable makes the call and catches what it throws, and readable_text words the
 * failure.
 */
#include "engine/session/readable_check.hpp"

#include <exception>

namespace folionix::engine {
namespace {

std::string readable_text(const ReadableFailure& failure) {
    switch (failure.kind) {
        case ReadableFailure::Kind::Unreadable:
            return "the file is not a readable PDF: " + failure.message;
        case ReadableFailure::Kind::PasswordRequired:
            return "the document is protected by a password";
        case ReadableFailure::Kind::WrongPassword:
            return "the password is incorrect";
        case ReadableFailure::Kind::Other:
            return failure.message;
    }
    return failure.message;
}

}  // namespace

Result<void> confirm_readable(const ReadableCheck& check, const cos::SharedBuffer& bytes,
                              std::optional<std::string_view> password,
                              std::uint64_t expected_pages) {
    // Tested before the call because an empty std::function throws when called, and the catch
    // below would then report the file as unreadable.
    if (!check)
        return std::unexpected(
            Error::reopen_failed("no page renderer is set up to read the file back"));
    // Starts out as a failure, so only the check's own answer can make it a success.
    std::expected<void, ReadableFailure> readable = std::unexpected(ReadableFailure{});
    try {
        readable = check(bytes, password, expected_pages);
    } catch (const std::exception& e) {
        readable = std::unexpected(ReadableFailure{ReadableFailure::Kind::Unreadable, e.what()});
    } catch (...) {
        readable =
            std::unexpected(ReadableFailure{ReadableFailure::Kind::Unreadable, "unknown error"});
    }
    if (!readable)
        return std::unexpected(Error::reopen_failed(readable_text(readable.error())));
    return {};
}

}  // namespace folionix::engine
