// Opening bytes for a look inside them, without a document of the session.
#include "engine/session/engine.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

// Folds the OpenError into one text, so "a.pdf" fails as "a.pdf: " plus the reason. The kind is
// gone afterwards, so a caller that has to ask for a password can't learn it from this result.
Result<cos::Document> open_pdf_bytes_named(std::string_view name, cos::SharedBuffer bytes,
                                           std::optional<std::string_view> password) {
    auto parsed = parse_document(std::move(bytes), password);
    if (!parsed) {
        return std::unexpected(
            Error::could_not_use(std::string(name) + ": " + parsed.error().to_string()));
    }
    return std::move(*parsed);
}

// None stands for bytes that did not parse and for a page walk that threw; an empty page list
// still counts, as 0.
std::optional<std::uint64_t> count_pages(cos::SharedBuffer bytes,
                                         std::optional<std::string_view> password) {
    auto parsed = parse_document(std::move(bytes), password);
    if (!parsed) return std::nullopt;
    try {
        return pages::catalog_pages(*parsed).size();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::expected<cos::Document, CombineCheckError> open_for_combine(
    cos::SharedBuffer bytes, std::optional<std::string_view> password) {
    auto parsed = parse_document(std::move(bytes), password);
    if (!parsed) {
        const OpenError& e = parsed.error();
        switch (e.kind()) {
            case OpenError::Kind::PasswordRequired:
                return std::unexpected(CombineCheckError::password_required());
            case OpenError::Kind::WrongPassword:
                return std::unexpected(CombineCheckError::wrong_password());
            default:
                // Matches the start of the reason text, so rewording that text where it is made
                // would send these files to the general message below.
                if (e.kind() == OpenError::Kind::NotPdf &&
                    e.reason().starts_with("reading it failed unexpectedly")) {
                    return std::unexpected(CombineCheckError::other("the file could not be read"));
                }
                return std::unexpected(CombineCheckError::other(e.to_string()));
        }
    }
    if (const auto& handler = parsed->read_handler) {
        const crypt::Permissions permissions = handler->permissions();
        const auto bits = static_cast<std::uint32_t>(permissions.bits);
        constexpr std::uint32_t kModify = 0x8, kAssemble = 0x400;
        // Either bit is enough, and the owner passes whatever the bits say. Bits 0x400 masked with
        // 0x408 leave 0x400, so the file is accepted; bits 0x4 leave 0 and it is refused.
        if (!permissions.owner && (bits & (kModify | kAssemble)) == 0) {
            return std::unexpected(CombineCheckError::not_permitted());
        }
    }
    return std::move(*parsed);
}

// Does the whole open and drops the document, so it costs a full parse and agrees with
// open_for_combine.
std::expected<void, CombineCheckError> check_combinable(cos::SharedBuffer bytes,
                                                        std::optional<std::string_view> password) {
    auto opened = open_for_combine(std::move(bytes), password);
    if (!opened)
        return std::unexpected(std::move(opened.error()));
    return {};
}

// Drops leading whitespace and each trailing ".pdf": " report.pdf.pdf" with n = 3 becomes "report
// (revision 3).pdf". The match is case-sensitive, so "a.PDF" keeps its ending.
std::string revision_name(std::string_view name, std::uint64_t n) {
    const auto first = name.find_first_not_of(" \t\r\n\f\v");
    // A name of whitespace alone gives npos, and remove_prefix must not be asked for more than the
    // length.
    name.remove_prefix(first == std::string_view::npos ? name.size() : first);
    while (name.ends_with(".pdf")) name.remove_suffix(4);
    return std::string(name) + " (revision " + std::to_string(n) + ").pdf";
}

}  // namespace folionix::engine
