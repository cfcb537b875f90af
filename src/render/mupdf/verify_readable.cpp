/*
 * Checks a PDF held in memory by opening it with the renderer's own loader and comparing its page
 * count with the expected one. Exceptions from the loader and the errors it returns are both
 * turned into a VerifyError, whose kind selects the wording in to_string(). No page is drawn here.
 */
#include "render/mupdf/verify_readable.hpp"

#include "render/mupdf/mupdf_document.hpp"
#include "render/page_job.hpp"

namespace folionix::render {

std::string VerifyError::to_string() const {
    switch (kind) {
        case Kind::Unreadable: return fmt::format(" the file is not a readable PDF: {}", message);
        case Kind::PasswordRequired: return "the document is protected by a password";
        case Kind::WrongPassword: return "the password is incorrect";
        case Kind::Unsupported: return message;
    }
    // Reached only for a kind outside the enumerators above.
    return message;
}

std::expected<void, VerifyError> verify_readable(const cos::SharedBuffer& bytes,
                                                 const std::optional<std::string>& password,
                                                 std::uint64_t expected_pages) {
    using Kind = VerifyError::Kind;
    // Declared outside the try so that the result outlives it. The initial error is a placeholder
    // that is never read: the loader's result replaces it, or the catch block returns.
    std::expected<std::shared_ptr<mupdf::MupdfDocument>, mupdf::LoadError> opened =
        std::unexpected(mupdf::LoadError{mupdf::LoadErrorKind::NoStructure, {}});
    try {
        opened = mupdf::open_document(bytes, password.value_or(std::string()));
    } catch (...) {
        return std::unexpected(VerifyError{
            Kind::Unreadable,
            fmt::format("the parser crashed: {}", panic_message(std::current_exception()))});
    }
    if (!opened) {
        // Each case returns, because the code after this block dereferences opened.
        switch (opened.error().kind) {
            case mupdf::LoadErrorKind::Password:
                // The loader reports one password error; whether the caller supplied a password
                // decides which of the two kinds it becomes.
                return std::unexpected(VerifyError{
                    password ? Kind::WrongPassword : Kind::PasswordRequired, {}});
            case mupdf::LoadErrorKind::NoStructure:
                return std::unexpected(VerifyError{
                    Kind::Unreadable, "no readable page tree or cross-reference data was found"});
            case mupdf::LoadErrorKind::Unsupported:
                return std::unexpected(VerifyError{
                    Kind::Unsupported,
                    fmt::format("encryption not supported: {}", opened.error().message)});
        }
    }
    const std::uint64_t found = (*opened)->page_count();
    // Extra pages fail just as missing ones do: with 12 expected, both 11 and 13 are reported as
    // Unreadable.
    if (found != expected_pages) {
        return std::unexpected(VerifyError{
            Kind::Unreadable,
            fmt::format("the edit changed the page count from {} to {}", expected_pages, found)});
    }
    return {};
}

}  // namespace folionix::render
